#pragma once

#include "CommandLine.h"
#include "ConfigTexts.h"
#include "settings/ProbeSettings.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

// The settings a command changes, each value already checked for its kind, in the order given;
// what is not given stays as stored.
struct TSettingsChange {
    std::vector<std::pair<const TProbeSetting*, std::string>> Values;

    const std::string* Find(const std::string& name) const;
};

// Reads one value into the change; the reason when the name is unknown among the settings that
// `use` takes, was given before, or its value is malformed.
std::optional<std::string> ParseSetting(const std::string& name, const std::string& value,
                                        unsigned use, TSettingsChange& change);

// The NAME=VALUE arguments of a command taking the settings of `use`; the first one refused,
// named. An access key is never repeated, not even from a malformed argument.
std::optional<TUsageError> ParseAssignments(const std::vector<std::string>& arguments, unsigned use,
                                            TSettingsChange& change);

// The names of the settings that `use` takes, for a message.
std::string SettingNames(unsigned use);
