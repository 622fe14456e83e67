/*
 * Turns NAME=VALUE text into a TSettingsChange. ParseAssignments splits each argument at its first
 * '=', and ParseSetting checks the name against the settings a use takes and the value against its
 * kind. ParseSetting also refuses a name given twice, or a port that disagrees with the server's.
 * Values build up in argument order, and parsing stops at the first refusal, leaving the values
 * accepted before it in the change.
 */
#include "SettingsChange.h"

#include <algorithm>

namespace {
constexpr const char* AccessKeyName = "access-key";

// The port that a HOST:PORT server names, if it names one.
std::optional<std::string> PortOfServer(const std::string& server) {
    // Exactly one colon is needed. "host:80" gives "80" and "host:" gives an empty port, while
    // text with no colon or several colons, such as an IPv6 address, names no port.
    if (std::count(server.begin(), server.end(), ':') != 1) return std::nullopt;
    return server.substr(server.find(':') + 1);
}

// The port the change gives, from either argument.
std::optional<std::string> GivenPort(const TSettingsChange& change) {
    // An explicit port wins over the one inside server.
    if (const std::string* port = change.Find("port")) return *port;
    if (const std::string* server = change.Find("server")) return PortOfServer(*server);
    return std::nullopt;
}
} // namespace

const std::string* TSettingsChange::Find(const std::string& name) const {
    for (const auto& [setting, value] : Values)
        if (name == setting->Name) return &value;
    return nullptr;
}

std::string SettingNames(unsigned use) {
    std::string names;
    for (const TProbeSetting& setting : ProbeSettings)
        if (setting.Takes(use)) names += (names.empty() ? "" : ", ") + std::string(setting.Name);
    return names;
}

std::optional<std::string> ParseSetting(const std::string& name, const std::string& value,
                                        unsigned use, TSettingsChange& change) {
    const TProbeSetting* setting = FindProbeSetting(name);
    if (!setting || !setting->Takes(use)) return Tr(text::UnknownSetting, {SettingNames(use)});
    std::string checked;
    if (const auto refused = CheckSettingValue(*setting, value, use == settinguse::File, checked))
        return Tr(refused->Text, refused->Args);
    // The duplicate check comes after the value check, so a malformed repeat is refused for its
    // value.
    if (change.Find(name)) return Tr(text::GivenTwice);
    // The server's HOST:PORT and the port must not disagree.
    const std::optional<std::string> before = GivenPort(change);
    const std::optional<std::string> now = setting->Kind == TSettingKind::Host
                                               ? PortOfServer(checked)
                                           : name == "port" ? std::optional<std::string>(checked)
                                                            : std::nullopt;
    // Either order compares the same pair, and the message always names the server's port first,
    // then the port's. Example: server=h:80 then port=81 gives before "80" and now "81", so the
    // message gets (80, 81). port=81 then server=h:80 gives before "81" and now "80", and the
    // message again gets (80, 81).
    if (before && now && *before != *now)
        return name == "port" ? Tr(text::PortConflict, {*before, *now})
                              : Tr(text::PortConflict, {*now, *before});
    change.Values.emplace_back(setting, checked);
    return std::nullopt;
}

std::optional<TUsageError> ParseAssignments(const std::vector<std::string>& arguments, unsigned use,
                                            TSettingsChange& change) {
    for (const std::string& argument : arguments) {
        const std::size_t equals = argument.find('=');
        // A missing '=' or an empty name makes no assignment.
        if (equals == std::string::npos || equals == 0) {
            // A mistyped access key ("access-key:secret") is named, never repeated.
            const bool secret = argument.rfind(AccessKeyName, 0) == 0;
            return TUsageError{secret ? AccessKeyName : argument, Tr(text::NotAssignment)};
        }
        const std::string name = argument.substr(0, equals);
        if (auto refused = ParseSetting(name, argument.substr(equals + 1), use, change))
            return TUsageError{name, *refused};
    }
    return std::nullopt;
}
