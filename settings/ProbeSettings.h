#pragma once

#include "ProbeSettingTexts.h"
#include "ProbeSettingsEdit.h"
#include "QelOptionsProbe.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Every setting of the probe once: its name on the command line and in JSON, the registry
// values Ok stores for it, its kind and limits, how it reads from the fields that the window's
// show step fills, and how a value goes into those fields. The window, show, set, export,
// import, test-connection and the usage all go through this table.

enum class TSettingKind {
    Text,
    WholeNumber,
    Choice,       // local or remote
    Host,         // a host, or HOST:PORT
    LocalAddress, // auto, or an IPv4 address of this computer
    Folder,       // an absolute path
    GId,          // the registry's GUID form
    Secret,       // never shown, never repeated
    Hash,         // the access key's hash, as a settings file carries it
    Language,     // a language's name or file
};

// Where a setting is taken or shown.
namespace settinguse {
inline constexpr unsigned Set = 1;        // set NAME=VALUE
inline constexpr unsigned Shown = 2;      // show
inline constexpr unsigned File = 4;       // export and import
inline constexpr unsigned Connection = 8; // test-connection
} // namespace settinguse

struct TProbeSetting {
    const char* Name;
    // The value's form in the usage.
    const char* ValueForm;
    TConfigText Meaning;
    TSettingKind Kind;
    unsigned Uses;
    // Ok stores these together whenever the setting's meaning changes.
    std::vector<std::string> RegistryValues;
    // Whole numbers: what set and test-connection take ...
    std::int64_t Minimum = 0;
    std::int64_t Maximum = 0;
    // ... and what the window's field and a settings file hold.
    std::int64_t FieldMinimum = 0;
    std::int64_t FieldMaximum = 0;
    // Why a value is no value of this kind.
    TConfigText BadValue{"", ""};
    // The setting's meaning in the fields, as text.
    std::string (*Read)(const TProbeEdit& fields) = nullptr;
    // Puts a checked value into the fields, as typing it into the window would.
    void (*Give)(TProbeEdit& fields, const std::string& value) = nullptr;

    bool Takes(unsigned use) const { return (Uses & use) != 0; }
    bool IsNumber() const {
        return Kind == TSettingKind::WholeNumber || Kind == TSettingKind::Hash;
    }
};

// In the order that the usage, show and export list them.
extern const std::vector<TProbeSetting> ProbeSettings;
const TProbeSetting* FindProbeSetting(const std::string& name);
const TProbeSetting& ProbeSetting(const std::string& name);

// The fields as the window's show step fills them from the record: the server's "host:port"
// split, the port read as a number within the field's range, a stored outgoing address that is
// none of `localAddresses` read as automatic. The name stays as stored (empty when none).
TProbeEdit FieldsOf(const TQelOptionsProbe& settings,
                    const std::vector<std::string>& localAddresses);

struct TSettingRefusal {
    TConfigText Text;
    std::vector<std::string> Args;
};

// Checks a value against the setting's kind and limits (a settings file's limits `fromFile`)
// and gives it in the form that Give takes; the refusal when it is no value of its kind.
std::optional<TSettingRefusal> CheckSettingValue(const TProbeSetting& setting,
                                                 const std::string& value, bool fromFile,
                                                 std::string& checked);

// The settings whose meaning differs between two sets of fields, in the table's order.
std::vector<const TProbeSetting*> ChangedSettings(const TProbeEdit& before,
                                                  const TProbeEdit& after);
// The registry values that storing these settings writes, without repeats.
std::vector<std::string> RegistryValuesOf(const std::vector<const TProbeSetting*>& settings);

// Plain decimal digits with an optional minus sign, within [minimum, maximum].
std::optional<std::int64_t> WholeNumber(const std::string& text, std::int64_t minimum,
                                        std::int64_t maximum);
