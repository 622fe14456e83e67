#pragma once

#include <string>

// The probe service as the product registers it; the same for every front end.
inline const std::string ProbeServiceName = "VELK7ProbeService";
inline const std::string ProbeServiceDisplayName = "VELK 7 Probe Service";
// Beside the administration programs.
inline const std::string ProbeServiceExeName = "VELK Probe.exe";

// The service's description in the catalogue's language, as its installation writes it.
std::string ProbeServiceDescription();
