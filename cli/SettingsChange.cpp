#include "SettingsChange.h"
#include "settings/ProbeDefaults.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>

const std::vector<TSettingRow> SettingRows{
    {"name", "TEXT", text::SettingName},
    {"reconnect-time", "SECONDS", text::SettingReconnectTime},
    {"mode", "local|remote", text::SettingMode},
    {"server", "HOST[:PORT]", text::SettingServer},
    {"port", "PORT", text::SettingPort},
    {"access-key", "TEXT", text::SettingAccessKey},
    {"gid", "GID", text::SettingGId},
    {"outgoing-ip", "auto|ADDRESS", text::SettingOutgoingIp},
    {"data-path", "FOLDER", text::SettingDataPath},
    {"language", "NAME|FILE", text::SettingLanguage},
};

namespace {
// Plain decimal digits with an optional minus sign, within [minimum, maximum].
std::optional<std::int64_t> WholeNumber(const std::string& text, std::int64_t minimum,
                                        std::int64_t maximum) {
    if (text.empty() || text.size() > 20) return std::nullopt;
    std::int64_t value = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || value < minimum || value > maximum)
        return std::nullopt;
    // from_chars reads "-0" and a leading '+' is refused by it; leading zeros are harmless.
    return value;
}

bool IsIpv4(const std::string& text) {
    int parts = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = text.find('.', start);
        const std::string part = text.substr(start, dot == std::string::npos ? dot : dot - start);
        if (part.empty() || part.size() > 3 ||
            !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
            std::stoi(part) > 255)
            return false;
        ++parts;
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return parts == 4;
}

bool HasBlankOrControl(const std::string& text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string SettingNames() {
    std::string names;
    for (const TSettingRow& row : SettingRows)
        names += (names.empty() ? "" : ", ") + std::string(row.Name);
    return names;
}

template <typename T> bool Once(std::optional<T>& slot, T value) {
    if (slot) return false;
    slot = std::move(value);
    return true;
}
} // namespace

bool IsPortText(const std::string& text) {
    return !text.empty() && text[0] != '-' && text[0] != '0' && WholeNumber(text, 1, 65535);
}

std::optional<std::string> ParseSetting(const std::string& name, const std::string& value,
                                        TSettingsChange& change, bool fromFile) {
    const auto once = [](auto& slot, auto parsed) -> std::optional<std::string> {
        if (!Once(slot, std::move(parsed))) return Tr(text::GivenTwice);
        return std::nullopt;
    };
    if (name == "name") return once(change.Name, value);
    if (name == "access-key") return once(change.AccessKey, value);
    if (name == "gid") return once(change.GId, value);
    if (name == "data-path") return once(change.DataPath, value);
    if (name == "language") return once(change.Language, value);
    if (name == "reconnect-time") {
        const auto seconds = WholeNumber(value, 0, std::numeric_limits<std::int32_t>::max());
        if (!seconds || value[0] == '-') return Tr(text::BadReconnectTime);
        return once(change.ReconnectTime, static_cast<std::int32_t>(*seconds));
    }
    if (name == "mode") {
        const std::string mode = Lower(value);
        if (mode != "local" && mode != "remote") return Tr(text::BadMode);
        return once(change.IsLocalProbe, mode == "local");
    }
    if (name == "port") {
        if (!IsPortText(value)) return Tr(text::BadPort);
        if (change.Port && *change.Port != value)
            return Tr(text::PortConflict, {*change.Port, value});
        change.Port = value;
        return std::nullopt;
    }
    if (name == "server") {
        if (HasBlankOrControl(value)) return Tr(text::BadServer);
        std::string host = value;
        // One colon parts HOST:PORT; more are an IPv6 address without a port.
        if (std::count(value.begin(), value.end(), ':') == 1) {
            const std::size_t colon = value.find(':');
            const std::string port = value.substr(colon + 1);
            host = value.substr(0, colon);
            if (host.empty() || !IsPortText(port)) return Tr(text::BadServer);
            if (change.Port && *change.Port != port)
                return Tr(text::PortConflict, {port, *change.Port});
            if (change.Server) return Tr(text::GivenTwice);
            change.Port = port;
        }
        return once(change.Server, host);
    }
    if (name == "outgoing-ip") {
        if (Lower(value) == "auto" || value == AutomaticLocalIP)
            return once(change.OutgoingIp, std::string(AutomaticLocalIP));
        if (!IsIpv4(value)) return Tr(text::BadAddress);
        return once(change.OutgoingIp, value);
    }
    if (fromFile && name == AccessKeyHashName) {
        const auto hash = WholeNumber(value, 0, std::numeric_limits<std::uint32_t>::max());
        if (!hash) return Tr(text::BadHash);
        return once(change.AccessKeyHash, static_cast<std::uint32_t>(*hash));
    }
    if (fromFile && name == IdName) {
        const auto id = WholeNumber(value, std::numeric_limits<std::int32_t>::min(),
                                    std::numeric_limits<std::int32_t>::max());
        if (!id) return Tr(text::BadId);
        return once(change.Id, static_cast<std::int32_t>(*id));
    }
    return Tr(text::UnknownSetting, {SettingNames()});
}

std::optional<TUsageError> ParseAssignments(const std::vector<std::string>& arguments,
                                            TSettingsChange& change) {
    if (arguments.empty()) return TUsageError{"", Tr(text::NoSettings)};
    for (const std::string& argument : arguments) {
        const std::size_t equals = argument.find('=');
        if (equals == std::string::npos || equals == 0)
            return TUsageError{argument, Tr(text::NotAssignment)};
        const std::string name = argument.substr(0, equals);
        if (auto refused = ParseSetting(name, argument.substr(equals + 1), change, false))
            return TUsageError{name, *refused};
    }
    return std::nullopt;
}
