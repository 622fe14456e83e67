#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The probe service's state: one type for the window's state line and buttons, show and
// service status.
enum class TServiceState {
    NotInstalled,
    Stopped,
    StartPending,
    StopPending,
    Running,
    ContinuePending,
    PausePending,
    Paused,
    // A state the service control manager has no name for.
    Unknown,
};

// The state of a SERVICE_STATUS state number; none is a service that is not installed.
TServiceState ServiceStateOf(const std::optional<std::uint32_t>& state);
// The state in a word or two for scripts: the same in every language.
std::string ServiceStateWord(TServiceState state);
// The state in a word or two for the administrator, translated.
std::string ServiceStateText(TServiceState state);
// The service has a process that a stop must end: every installed state but stopped.
bool IsServiceActive(TServiceState state);

// The service's state as the service control manager reports it now (a SERVICE_STATUS state);
// none when it does not know the service. Raises with the system's text on any other failure.
std::optional<std::uint32_t> QueryServiceState(const std::string& serviceName);

// The state in a word or two for the administrator, translated.
std::string ServiceStateText(const std::optional<std::uint32_t>& state);
// For a state that could not be queried.
std::string UnknownServiceStateText();
