#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The service's state as the service control manager reports it now (a SERVICE_STATUS state);
// none when it does not know the service. Raises with the system's text on any other failure.
std::optional<std::uint32_t> QueryServiceState(const std::string& serviceName);

// The state in a word or two for the administrator, translated.
std::string ServiceStateText(const std::optional<std::uint32_t>& state);
// For a state that could not be queried.
std::string UnknownServiceStateText();
