#pragma once

#include "CommandLine.h"
#include "ConfigTexts.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The settings a command changes, each value already read strictly; what is not given stays.
struct TSettingsChange {
    std::optional<std::string> Name;
    std::optional<std::int32_t> ReconnectTime;
    std::optional<bool> IsLocalProbe;
    // Without the port when the argument gave HOST:PORT.
    std::optional<std::string> Server;
    // Decimal text, from the port argument or from HOST:PORT.
    std::optional<std::string> Port;
    std::optional<std::string> AccessKey;
    std::optional<std::string> GId;
    // "0.0.0.0" for auto.
    std::optional<std::string> OutgoingIp;
    std::optional<std::string> DataPath;
    // As given: a display name or a file name, resolved against the language folder later.
    std::optional<std::string> Language;
    // Only from a settings file.
    std::optional<std::uint32_t> AccessKeyHash;
    std::optional<std::int32_t> Id;
};

struct TSettingRow {
    const char* Name;
    // The value's form in the usage.
    const char* Value;
    TConfigText Meaning;
};

// The names of set, in the order the usage lists them.
extern const std::vector<TSettingRow> SettingRows;
// The names that test-connection takes in place of the stored values, in the usage's order.
inline const std::vector<std::string> ConnectionSettingNames{"mode", "server", "port",
                                                             "outgoing-ip"};
// The names that only a settings file carries.
inline constexpr const char* AccessKeyHashName = "access-key-hash";
inline constexpr const char* IdName = "id";

// Reads one value into the change; the reason when the name is unknown, was given before, or
// its value is malformed. The file's own names are known only `fromFile`.
std::optional<std::string> ParseSetting(const std::string& name, const std::string& value,
                                        TSettingsChange& change, bool fromFile);

// The NAME=VALUE arguments of set; the first one refused, named.
std::optional<TUsageError> ParseAssignments(const std::vector<std::string>& arguments,
                                            TSettingsChange& change);

// A port number from 1 to 65535, written as plain decimal digits.
bool IsPortText(const std::string& text);
