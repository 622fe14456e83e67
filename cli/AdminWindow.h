#pragma once

#include "SettingsUpdate.h"
#include "platform/Console.h"
#include "platform/Peers.h"
#include "platform/System.h"

#include <optional>

// The administration window's single-instance mutex and its registered close message.
inline const std::string AdminWindowMutex = "Global\\VELK7-ProbeAdmin";
inline const std::string AdminWindowCloseMessage = "VELK7PROBEADMIN";
// How long a window asked to close may take.
inline constexpr unsigned AdminWindowCloseSeconds = 15;

// An open administration window would save its own fields over a change with its Ok: none when
// no window is open or it has closed when asked (`closeWindow`), else the refusal. With none,
// `held` keeps the window's mutex, so that no window starts until the change is saved.
std::optional<TUpdateOutcome> EnsureNoAdminWindow(IPeers& peers, IConsole& console,
                                                  bool closeWindow, TMutexHandle& held);
