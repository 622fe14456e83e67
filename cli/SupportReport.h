#pragma once

#include "service/SupportBundle.h"

#include <cstdint>
#include <string>

// The support bundle of this computer, as the window's About page and support-bundle write it:
// the report (versions, Windows, the settings as show prints them, the service's configuration
// and state, a connection test on the stored settings, the data folder, the language), the
// settings as export writes them but without the access key's hash, the probe's logs and the
// language file in use. Returns the file's size; raises EQelError with the message when the
// file cannot be written.
std::uint64_t WriteSupportBundle(const std::string& fileName, const TBundleProgress& progress);
