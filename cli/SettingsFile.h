#pragma once

#include "Json.h"
#include "SettingsChange.h"
#include "settings/QelOptionsProbe.h"

#include <optional>
#include <string>

// The settings as JSON: shown by show, written by export, read back by import under the names
// of set.

// What a settings file says it is.
inline const std::string SettingsFileFormat = "VELK probe settings";
inline constexpr int SettingsFileVersion = 1;

inline constexpr const char* AccessKeyHashName = "access-key-hash";
inline constexpr const char* IdName = "id";
inline constexpr const char* GIdName = "gid";

// For show: the access key as "set" or "not set", never its hash.
TJsonValue ShownSettings(const TProbeEdit& fields);
// For export: everything import needs, the access key's hash included.
TJsonValue ExportedSettings(const TProbeEdit& fields);

struct TFileRefusal {
    std::string Argument;
    std::string Message;
};

// The change a settings file asks for; the Id and the GID only `withIdentity`. `identitySkipped`
// tells whether the file held an identity that was left out.
std::optional<TFileRefusal> ChangeFromFile(const std::string& fileName, const std::string& bytes,
                                           bool withIdentity, TSettingsChange& change,
                                           bool& identitySkipped);
