#include "AdminWindow.h"

#include "platform/Platform.h"

namespace {
constexpr std::uint32_t ErrorAccessDenied = 5;
constexpr std::uint32_t ErrorAlreadyExists = 183;

// Takes the window's mutex when no window holds it: a window that starts meanwhile waits for
// the change to be saved, and then reads it.
bool HoldWhileNoWindow(IPeers& peers, TMutexHandle& held) {
    if (peers.MutexExists(AdminWindowMutex)) return false;
    ISystem& system = *Platform().System;
    const std::uintptr_t mutex = system.CreateNamedMutex(AdminWindowMutex, true);
    const std::uint32_t error = system.LastError();
    if (mutex) held = TMutexHandle(system, mutex);
    // A window took it between the look and the take.
    if (error == ErrorAlreadyExists || error == ErrorAccessDenied) {
        held.Reset();
        return false;
    }
    return true;
}
} // namespace

std::optional<TUpdateOutcome> EnsureNoAdminWindow(IPeers& peers, IConsole& console,
                                                  bool closeWindow, TMutexHandle& held) {
    if (HoldWhileNoWindow(peers, held)) return std::nullopt;
    if (!closeWindow)
        return TUpdateOutcome{TExitCode::Refused, "", Tr(text::WindowOpen), {}, false};
    ISystem& system = *Platform().System;
    const std::uint32_t message = system.RegisterMessage(AdminWindowCloseMessage);
    console.Write(IConsole::TStream::Err, Tr(text::WindowClosing) + "\n");
    constexpr unsigned PollMs = 100;
    for (unsigned waited = 0; waited < AdminWindowCloseSeconds * 1000; waited += PollMs) {
        // Again every second: a window still starting may not have its handler yet.
        if (waited % 1000 == 0) peers.PostToProductWindows(message);
        system.Sleep(PollMs);
        // The window lets its mutex go as it closes.
        if (HoldWhileNoWindow(peers, held)) return std::nullopt;
    }
    return TUpdateOutcome{TExitCode::Refused,
                          "",
                          Tr(text::WindowNotClosed, {std::to_string(AdminWindowCloseSeconds)}),
                          {},
                          false};
}
