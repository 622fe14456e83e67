/*
 * Defines the probe's settings table and the checks and conversions around it. Each row ties a
 * setting's name to its registry values, its kind, two pairs of number limits, and Read and Give
 * functions over a TProbeEdit. FieldsOf fills such an edit from the stored record, and
 * CheckSettingValue validates and normalizes text before it goes to Give. ChangedSettings compares
 * two edits through Read, and RegistryValuesOf turns the changed rows into the registry values to
 * store.
 */
#include "ProbeSettings.h"

#include "ProbeDefaults.h"
#include "ProbeSettingsText.h"
#include "environment/QelGlobals.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>

namespace {
constexpr std::int64_t Int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t Int32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t UInt32Max = std::numeric_limits<std::uint32_t>::max();
// Shared by mode, server and port, so a change to any one of them stores all three together.
const std::vector<std::string> ConnectionValues{"IsLocalProbe", "Server", "ServerPort"};
constexpr const char* AutoWord = "auto";

// The hash of a newly given key when there is one, otherwise the stored hash, otherwise 0; both
// access-key rows read through this.
std::uint32_t HashOf(const TProbeEdit& fields) {
    return fields.AccessKey ? TQelOptionsProbe::AccessKeyHash(*fields.AccessKey)
                            : fields.AccessKeyHash.value_or(0);
}

bool IsControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

bool IsIpv4(const std::string& text) {
    int parts = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = text.find('.', start);
        // With no dot left, npos as the length takes the rest of the text.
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

// Compares position by position with the braced 8-4-4-4-12 form: each x takes a hexadecimal digit
// of either case, and every other position must match exactly.
bool IsGId(const std::string& text) {
    static constexpr std::string_view form = "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}";
    if (text.size() != form.size()) return false;
    for (std::size_t i = 0; i < form.size(); ++i)
        if (form[i] == 'x' ? !std::isxdigit(static_cast<unsigned char>(text[i]))
                           : text[i] != form[i])
            return false;
    return true;
}

// A drive ("C:\...") or a network share ("\\server\share...").
bool IsAbsolutePath(const std::string& text) {
    // A drive letter, a colon and a backslash; "C:" or "C:folder" alone fail.
    if (text.size() >= 3 && std::isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':' &&
        text[2] == '\\')
        return true;
    if (text.size() < 5 || text.compare(0, 2, "\\\\") != 0) return false;
    const std::size_t serverEnd = text.find('\\', 2);
    // The server name must be non-empty and followed by a share part: "\\srv\share" passes, while
    // "\\\srv" and "\\srv\" fail.
    return serverEnd != std::string::npos && serverEnd > 2 && serverEnd + 1 < text.size() &&
           text[serverEnd + 1] != '\\';
}

std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Blanks only at either end, as a pasted path brings them.
std::string TrimBlanks(const std::string& text) {
    // Only spaces are trimmed; a tab never gets this far, since control characters are refused
    // first.
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

TSettingRefusal Refusal(const TConfigText& text) {
    return {text, {}};
}

// Rows are built with zero limits; this fills all four, the first pair for set and
// test-connection, the second for the window's field and settings files.
TProbeSetting Number(TProbeSetting row, std::int64_t minimum, std::int64_t maximum,
                     std::int64_t fieldMinimum, std::int64_t fieldMaximum) {
    row.Minimum = minimum;
    row.Maximum = maximum;
    row.FieldMinimum = fieldMinimum;
    row.FieldMaximum = fieldMaximum;
    return row;
}
} // namespace

const std::vector<TProbeSetting> ProbeSettings{
    {"name",
     "TEXT",
     text::SettingName,
     TSettingKind::Text,
     settinguse::Set | settinguse::Shown | settinguse::File,
     {"Name"},
     0,
     0,
     0,
     0,
     text::ControlCharacter,
     [](const TProbeEdit& f) { return f.Name; },
     [](TProbeEdit& f, const std::string& v) { f.Name = v; }},
    Number({"reconnect-time",
            "SECONDS",
            text::SettingReconnectTime,
            TSettingKind::WholeNumber,
            settinguse::Set | settinguse::Shown | settinguse::File,
            {"ReconnectTime"},
            0,
            0,
            0,
            0,
            text::BadReconnectTime,
            [](const TProbeEdit& f) { return f.ReconnectTime; },
            [](TProbeEdit& f, const std::string& v) { f.ReconnectTime = v; }},
           0, Int32Max, Int32Min, Int32Max),
    {"mode", "local|remote", text::SettingMode, TSettingKind::Choice,
     settinguse::Set | settinguse::Shown | settinguse::File | settinguse::Connection,
     ConnectionValues, 0, 0, 0, 0, text::BadMode,
     [](const TProbeEdit& f) { return std::string(f.IsLocalProbe ? "local" : "remote"); },
     [](TProbeEdit& f, const std::string& v) { f.IsLocalProbe = v == "local"; }},
    {"server", "HOST[:PORT]", text::SettingServer, TSettingKind::Host,
     settinguse::Set | settinguse::Shown | settinguse::File | settinguse::Connection,
     ConnectionValues, 0, 0, 0, 0, text::BadServer, [](const TProbeEdit& f) { return f.Server; },
     [](TProbeEdit& f, const std::string& v) {
         // One colon parts HOST:PORT; more are an IPv6 address without a port.
         if (std::count(v.begin(), v.end(), ':') == 1) {
             // "host:8080" gives Server "host" and ServerPort "8080"; "fe80::1" has two colons, so
             // it goes whole into Server and the port is kept.
             f.Server = v.substr(0, v.find(':'));
             f.ServerPort = v.substr(v.find(':') + 1);
         } else {
             f.Server = v;
         }
     }},
    Number({"port", "PORT", text::SettingPort, TSettingKind::WholeNumber,
            settinguse::Set | settinguse::Shown | settinguse::File | settinguse::Connection,
            ConnectionValues, 0, 0, 0, 0, text::BadPort,
            [](const TProbeEdit& f) { return f.ServerPort; },
            [](TProbeEdit& f, const std::string& v) { f.ServerPort = v; }},
           1, 65535, 0, 65535),
    {"access-key",
     "TEXT",
     text::SettingAccessKey,
     TSettingKind::Secret,
     settinguse::Set | settinguse::Shown | settinguse::File,
     {"Password"},
     0,
     0,
     0,
     0,
     text::ControlCharacter,
     [](const TProbeEdit& f) { return std::to_string(HashOf(f)); },
     [](TProbeEdit& f, const std::string& v) {
         // The confirmation gets the same value, so ApplyProbeEdit's comparison of the two passes.
         f.AccessKey = v;
         f.AccessKeyConfirmation = v;
     }},
    Number({"access-key-hash",
            "NUMBER",
            text::SettingAccessKey,
            TSettingKind::Hash,
            settinguse::File,
            {"Password"},
            0,
            0,
            0,
            0,
            text::BadHash,
            [](const TProbeEdit& f) { return std::to_string(HashOf(f)); },
            [](TProbeEdit& f, const std::string& v) {
                // Dropping the key makes HashOf and ApplyProbeEdit use this hash; the value was
                // checked to 0..UInt32Max, so the cast keeps it.
                f.AccessKey.reset();
                f.AccessKeyHash = static_cast<std::uint32_t>(std::stoull(v));
            }},
           0, UInt32Max, 0, UInt32Max),
    {"gid",
     "GID",
     text::SettingGId,
     TSettingKind::GId,
     settinguse::Set | settinguse::Shown | settinguse::File,
     {"GId"},
     0,
     0,
     0,
     0,
     text::BadGId,
     [](const TProbeEdit& f) { return f.GId; },
     [](TProbeEdit& f, const std::string& v) {
         // Marks the GID as edited, so ApplyProbeEdit refuses it when empty.
         f.GId = v;
         f.GIdEditable = true;
     }},
    Number({"id",
            "NUMBER",
            text::SettingId,
            TSettingKind::WholeNumber,
            settinguse::Shown | settinguse::File,
            {"Id"},
            0,
            0,
            0,
            0,
            text::BadId,
            [](const TProbeEdit& f) { return std::to_string(f.Id.value_or(-1)); },
            [](TProbeEdit& f, const std::string& v) {
                // Checked to the 32-bit range before Give; Read shows an absent Id as -1.
                f.Id = static_cast<std::int32_t>(std::stoll(v));
            }},
           Int32Min, Int32Max, Int32Min, Int32Max),
    {"outgoing-ip",
     "auto|ADDRESS",
     text::SettingOutgoingIp,
     TSettingKind::LocalAddress,
     settinguse::Set | settinguse::Shown | settinguse::File | settinguse::Connection,
     {"LocalIP"},
     0,
     0,
     0,
     0,
     text::BadAddress,
     [](const TProbeEdit& f) { return f.LocalIP == AutomaticLocalIP ? AutoWord : f.LocalIP; },
     [](TProbeEdit& f, const std::string& v) { f.LocalIP = v == AutoWord ? AutomaticLocalIP : v; }},
    {"data-path",
     "FOLDER",
     text::SettingDataPath,
     TSettingKind::Folder,
     settinguse::Set | settinguse::Shown | settinguse::File,
     {"Temppath"},
     0,
     0,
     0,
     0,
     text::PathNotAbsolute,
     [](const TProbeEdit& f) { return f.DataPath; },
     [](TProbeEdit& f, const std::string& v) { f.DataPath = v; }},
    {"language",
     "NAME|FILE",
     text::SettingLanguage,
     TSettingKind::Language,
     settinguse::Set | settinguse::Shown | settinguse::File,
     {"LanguageFile"},
     0,
     0,
     0,
     0,
     text::ControlCharacter,
     [](const TProbeEdit& f) { return f.LanguageFile.value_or(""); },
     [](TProbeEdit& f, const std::string& v) { f.LanguageFile = v; }},
};

// Exact-name linear search; null when no row matches.
const TProbeSetting* FindProbeSetting(const std::string& name) {
    for (const TProbeSetting& setting : ProbeSettings)
        if (name == setting.Name) return &setting;
    return nullptr;
}

// Expects a name that the table holds, as each call in this file passes.
const TProbeSetting& ProbeSetting(const std::string& name) {
    return *FindProbeSetting(name);
}

TProbeEdit FieldsOf(const TQelOptionsProbe& settings,
                    const std::vector<std::string>& localAddresses) {
    TProbeEdit fields;
    fields.AccessKeyHash = settings.PasswordHash;
    fields.Id = settings.Id;
    fields.GId = settings.GId;
    fields.IsLocalProbe = settings.IsLocalProbe;
    std::string port = settings.ServerPort;
    fields.Server = settings.Server;
    SplitAtLastColon(settings.Server, fields.Server, port);
    const TProbeSetting& portSetting = ProbeSetting("port");
    // Whatever number is read is clamped to the port row's field range, 0 to 65535.
    fields.ServerPort = std::to_string(std::clamp<std::int64_t>(
        IntegerOr(port, DefaultServerPort), portSetting.FieldMinimum, portSetting.FieldMaximum));
    fields.LocalIP = std::find(localAddresses.begin(), localAddresses.end(), settings.LocalIP) !=
                             localAddresses.end()
                         ? settings.LocalIP
                         : AutomaticLocalIP;
    fields.Name = settings.Name;
    fields.DataPath = settings.DataPath.empty() ? "" : IncludeTrailingBackslash(settings.DataPath);
    fields.ReconnectTime = std::to_string(settings.ReconnectTime);
    fields.LanguageFile = settings.LanguageFile;
    return fields;
}

std::optional<std::int64_t> WholeNumber(const std::string& text, std::int64_t minimum,
                                        std::int64_t maximum) {
    // Text longer than 20 characters cannot be an int64 ("-9223372036854775808" is exactly 20), so
    // it is refused before parsing.
    if (text.empty() || text.size() > 20) return std::nullopt;
    std::int64_t value = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars must use up the whole text, so "+5", " 5" and "5s" are refused, as is anything
    // outside int64 or outside the limits.
    if (error != std::errc() || stop != end || value < minimum || value > maximum)
        return std::nullopt;
    return value;
}

std::optional<TSettingRefusal> CheckSettingValue(const TProbeSetting& setting,
                                                 const std::string& value, bool fromFile,
                                                 std::string& checked) {
    checked = value;
    if (setting.IsNumber()) {
        // A settings file uses the field limits: port 0 is refused through set but passes from a
        // file.
        const std::int64_t minimum = fromFile ? setting.FieldMinimum : setting.Minimum;
        const std::int64_t maximum = fromFile ? setting.FieldMaximum : setting.Maximum;
        const auto number = WholeNumber(value, minimum, maximum);
        if (!number) {
            // From set, or for a hash, the row's own text; from a file, the general text with both
            // limits as arguments.
            if (!fromFile || setting.Kind == TSettingKind::Hash) return Refusal(setting.BadValue);
            return TSettingRefusal{text::BadWholeNumber,
                                   {std::to_string(minimum), std::to_string(maximum)}};
        }
        // Normalized, so "0042" goes on as "42".
        checked = std::to_string(*number);
        return std::nullopt;
    }
    if (std::any_of(value.begin(), value.end(), IsControl)) return Refusal(text::ControlCharacter);
    switch (setting.Kind) {
    case TSettingKind::Choice:
        // "Local" and "LOCAL" both go on as "local".
        checked = Lower(value);
        if (checked != "local" && checked != "remote") return Refusal(setting.BadValue);
        break;
    case TSettingKind::Host:
        if (value.find(' ') != std::string::npos) return Refusal(setting.BadValue);
        // With one colon, the host must be non-empty and the port must fall within the port row's
        // set range, so "srv:080" becomes "srv:80"; with several colons only blanks are refused.
        if (std::count(value.begin(), value.end(), ':') == 1) {
            const std::size_t colon = value.find(':');
            const TProbeSetting& port = ProbeSetting("port");
            const auto number = WholeNumber(value.substr(colon + 1), port.Minimum, port.Maximum);
            if (colon == 0 || !number) return Refusal(setting.BadValue);
            checked = value.substr(0, colon) + ":" + std::to_string(*number);
        }
        break;
    case TSettingKind::LocalAddress:
        if (Lower(value) == AutoWord || value == AutomaticLocalIP)
            checked = AutoWord;
        else if (!IsIpv4(value))
            return Refusal(setting.BadValue);
        break;
    case TSettingKind::Folder:
        // The text checked is the text stored.
        checked = TrimBlanks(value);
        // An empty path passes here, and ApplyProbeEdit then refuses it as EmptyDataPath.
        if (!checked.empty() && !IsAbsolutePath(checked)) return Refusal(setting.BadValue);
        break;
    case TSettingKind::GId:
        // An empty GID is the window's own check.
        if (!value.empty() && !IsGId(value)) return Refusal(setting.BadValue);
        break;
    default:
        break;
    }
    return std::nullopt;
}

std::vector<const TProbeSetting*> ChangedSettings(const TProbeEdit& before,
                                                  const TProbeEdit& after) {
    std::vector<const TProbeSetting*> changed;
    // Both key rows read HashOf, so without the skip a new key would be listed twice.
    for (const TProbeSetting& setting : ProbeSettings)
        // The hash is the access key's stored form, told as the key.
        if (setting.Kind != TSettingKind::Hash && setting.Read(before) != setting.Read(after))
            changed.push_back(&setting);
    return changed;
}

std::vector<std::string> RegistryValuesOf(const std::vector<const TProbeSetting*>& settings) {
    std::vector<std::string> values;
    // Keeps the first occurrence in order; mode, server and port changed together yield the three
    // connection values once.
    for (const TProbeSetting* setting : settings)
        for (const std::string& value : setting->RegistryValues)
            if (std::find(values.begin(), values.end(), value) == values.end())
                values.push_back(value);
    return values;
}
