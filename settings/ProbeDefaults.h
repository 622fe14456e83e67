#pragma once

#include "environment/ProductIdentity.h"

#include <cstdint>

// Defaults of the probe settings, shared by the settings store and the window.
inline constexpr std::int32_t DefaultReconnectTime = 300; // seconds
// The address of a core server on this computer.
inline constexpr const char* LocalServerAddress = "127.0.0.1";
// The outgoing address that leaves the choice to the system.
inline constexpr const char* AutomaticLocalIP = "0.0.0.0";
