#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The probe service as the product registers it; the same for every front end.
inline const std::string ProbeServiceName = "VELK7ProbeService";
inline const std::string ProbeServiceDisplayName = "VELK 7 Probe Service";
// Beside the administration programs.
inline const std::string ProbeServiceExeName = "VELK Probe.exe";

// The service's description in the catalogue's language, as its installation writes it.
std::string ProbeServiceDescription();

// The service's current state in the platform's numbers; none when the service control manager
// does not know the name. Raises the system's text for any other failure.
std::optional<std::uint32_t> QueryServiceState(const std::string& serviceName);
