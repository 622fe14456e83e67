#pragma once

#include "platform/ServiceControl.h"

#include <cstdint>
#include <optional>
#include <string>

// How the service control manager runs the service: binary path, start type, account; none
// when it does not know the service. Raises with the system's text on any other failure.
std::optional<TServiceConfig> QueryServiceConfiguration(const std::string& serviceName);

// The start type as the service control manager's own tools name it: "auto", "demand",
// "disabled", "boot", "system", or the number.
std::string StartTypeWord(std::uint32_t startType);
