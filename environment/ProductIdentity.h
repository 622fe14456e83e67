#pragma once

#include <string>

// The product's names as the system knows them: both programs and their tests take them here.
inline const std::string ProbeServiceName = "VELK7ProbeService";
inline const std::string ProbeServiceDisplayName = "VELK 7 Probe Service";
// Beside the administration programs.
inline const std::string ProbeServiceExeName = "VELK Probe.exe";
// Held by the open administration window, in the computer's global name space.
inline const std::string AdminWindowMutex = "Global\\VELK7-ProbeAdmin";
// Asks every open administration window to close without saving.
inline const std::string AdminWindowCloseMessage = "VELK7PROBEADMIN";
// Held by every writer of the probe's settings from its read to its last write.
inline const std::string SettingsLockName = "Global\\VELK7-ProbeSettings";
inline constexpr int DefaultServerPort = 23560;
