/*
 * Loads the stored probe settings, applies a checked change the way the administration window
 * would, and writes back only the registry values of settings that actually changed.
 * UpdateSettings needs the settings lock held. It loads, turns the change into edit fields, and
 * runs ApplyProbeEdit with the data directory rule. It then compares before and after, and hands
 * the changed settings' registry values to Save. Each refusal comes back as a TUpdateOutcome
 * naming the argument at fault.
 */
#include "SettingsUpdate.h"

#include "environment/QelGlobals.h"
#include "platform/Platform.h"
#include "platform/RegistryAccess.h"
#include "platform/SystemErrorText.h"
#include "service/DataPathRule.h"
#include "settings/ProbeDefaults.h"
#include "settings/SettingsLock.h"
#include "translation/DorTranslation.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace {
constexpr std::uint32_t ErrorAccessDenied = 5;

// A refusal never carries changed settings and never counts as saved.
TUpdateOutcome Refusal(const std::string& argument, const std::string& message) {
    return {TExitCode::Refused, argument, message, {}, false};
}

// Gives the argument that ApplyProbeEdit's refused field came from; a field outside these five
// gives an empty argument.
std::string ArgumentOf(TProbeField field) {
    switch (field) {
    case TProbeField::AccessKey:
        return "access-key";
    case TProbeField::GId:
        return "gid";
    case TProbeField::Server:
        return "server";
    case TProbeField::Name:
        return "name";
    case TProbeField::DataPath:
        return "data-path";
    }
    return {};
}

std::vector<std::string> LocalAddresses() {
    try {
        return Platform().System->HostAddresses();
    } catch (const std::exception&) {
        // Then no stored address is one of this computer's, as in the window.
        return {};
    }
}

// The language's file: by its display name first, as the window reads its drop-down, then by
// the file's name.
std::optional<std::string> LanguageFileOf(const std::string& given,
                                          const TQelLanguageFileList& languages) {
    // Display names are matched through IndexOf. File names are matched case-insensitively, with
    // or without ".lng", so "german" would match "German.lng".
    if (const int index = languages.IndexOf(given); index >= 0)
        return languages.File(static_cast<std::size_t>(index)).FileName;
    ISystem& system = *Platform().System;
    for (std::size_t i = 0; i < languages.Count(); ++i) {
        const std::string& file = languages.File(i).FileName;
        if (system.CompareTextIgnoreCase(file, given) == 0 ||
            system.CompareTextIgnoreCase(file, given + ".lng") == 0)
            return file;
    }
    return std::nullopt;
}

// Lists every language as "Name (file)", comma separated, for the refusal message.
std::string LanguageList(const TQelLanguageFileList& languages) {
    std::string list;
    for (std::size_t i = 0; i < languages.Count(); ++i)
        list += (list.empty() ? "" : ", ") + languages.Name(i) + " (" + languages.File(i).FileName +
                ")";
    return list;
}

std::optional<TUpdateOutcome> Save(TQelOptionsProbe& settings,
                                   const std::vector<std::string>& values) {
    ISystem& system = *Platform().System;
    {
        // Asked first, so that missing rights are told as such.
        TRegKey key;
        if (const std::uint32_t error =
                OpenOrCreateKey(*Platform().Registry, reg::HKeyLocalMachine, ProbeKeyPath, key))
            return TUpdateOutcome{
                TExitCode::Registry,
                "",
                Tr(error == ErrorAccessDenied ? text::NoAdministrator : text::SaveFailed,
                   {SystemErrorText(system, error)}),
                {},
                false};
    }
    try {
        // Writes only the given registry values; an exception from the write becomes a registry
        // failure.
        settings.SaveValues(values);
    } catch (const std::exception& error) {
        return TUpdateOutcome{
            TExitCode::Registry, "", Tr(text::SaveFailed, {error.what()}), {}, false};
    }
    return std::nullopt;
}

// The settings of the change that own one of these registry values.
std::vector<const TProbeSetting*> Owners(const TSettingsChange& change,
                                         const std::vector<std::string>& values) {
    // A setting is listed once for each of its registry values found, so it may appear more than
    // once; UpdateSettings adds each to the changed list only once.
    std::vector<const TProbeSetting*> owners;
    for (const auto& [setting, value] : change.Values)
        for (const std::string& owned : setting->RegistryValues)
            if (std::find(values.begin(), values.end(), owned) != values.end())
                owners.push_back(setting);
    return owners;
}
} // namespace

TUpdateOutcome LoadSettings(TQelOptionsProbe& settings) {
    try {
        settings.Load();
    } catch (const std::exception& error) {
        return {TExitCode::Registry, "", Tr(text::LoadFailed, {error.what()}), {}, false};
    }
    return {};
}

TProbeEdit StoredFields(const TQelOptionsProbe& settings) {
    return FieldsOf(settings, LocalAddresses());
}

// "auto" needs no check. Any other address must be one of this computer's at the time of the
// change, and the refusal lists the addresses there are, or a fallback text when there are none.
std::optional<TUpdateOutcome> CheckOutgoingIp(const std::string& address) {
    if (address == "auto") return std::nullopt;
    std::vector<std::string> addresses;
    try {
        addresses = Platform().System->HostAddresses();
    } catch (const std::exception& error) {
        return Refusal("outgoing-ip", Tr(text::AddressLookup, {error.what()}));
    }
    if (std::find(addresses.begin(), addresses.end(), address) != addresses.end())
        return std::nullopt;
    std::string list;
    for (const std::string& known : addresses)
        list += (list.empty() ? "" : ", ") + known;
    if (list.empty()) list = Translate("pas.probeadmin.nolocalip", "No local IP address available");
    return Refusal("outgoing-ip", Tr(text::NotLocalAddress, {address, list}));
}

TUpdateOutcome UpdateSettings(const TSettingsLock& held, const TSettingsChange& change,
                              const TQelLanguageFileList& languages, bool createDataPath) {
    // Checked again here, so a caller that did not get the lock saves nothing.
    if (!held.Held()) return Refusal("", Tr(text::SettingsBusy));

    // A value of the wrong type is read as missing only when the change replaces it.
    std::vector<std::string> skipped;
    // A wrongly typed registry value is skipped on load only when a setting of the change owns it.
    // It is then counted as replaced, so it is rewritten even if the new field equals what the
    // load gave.
    for (const std::string& value : TQelOptionsProbe::WronglyTypedValues())
        if (!Owners(change, {value}).empty()) skipped.push_back(value);
    TQelOptionsProbe settings;
    try {
        settings.Load(skipped);
    } catch (const std::exception& error) {
        return {TExitCode::Registry, "", Tr(text::LoadFailed, {error.what()}), {}, false};
    }

    const std::vector<std::string> addresses = LocalAddresses();
    // before is kept to find what changed, and fields starts as a copy of it; settings not in the
    // change keep their stored fields.
    const TProbeEdit before = FieldsOf(settings, addresses);
    TProbeEdit fields = before;
    for (const auto& [setting, value] : change.Values) {
        std::string given = value;
        if (setting->Kind == TSettingKind::LocalAddress) {
            if (auto refused = CheckOutgoingIp(value)) return *refused;
        } else if (setting->Kind == TSettingKind::Language && !value.empty()) {
            // No language file at all is the English of the program itself.
            const auto file = LanguageFileOf(value, languages);
            if (!file)
                return Refusal(setting->Name,
                               Tr(text::UnknownLanguage, {LanguageDir, LanguageList(languages)}));
            given = *file;
        }
        setting->Give(fields, given);
    }

    // The data directory's rules without questions: a refusal refuses the whole change.
    std::optional<TUpdateOutcome> pathRefused;
    // Called by ApplyProbeEdit for the data directory. An unchanged or existing path passes, an
    // empty one is refused, and a missing one is created only with --create-data-path. The refusal
    // is kept in pathRefused, since the callback can only answer true or false.
    const auto adoptDataPath = [&](const std::string& oldPath, const std::string& newPath) {
        const auto [status, path] = ClassifyDataPath(oldPath, newPath);
        switch (status) {
        case TDataPathStatus::Unchanged:
        case TDataPathStatus::Exists:
            return true;
        case TDataPathStatus::Empty:
            pathRefused = Refusal("data-path", Tr(text::PathEmpty));
            return false;
        case TDataPathStatus::Missing:
            break;
        }
        if (!createDataPath)
            pathRefused = Refusal("data-path", Tr(text::PathMissing, {path}));
        else if (!Platform().Files->CreateDirectories(path))
            pathRefused = Refusal("data-path", Tr(text::PathNotCreated, {path}));
        return !pathRefused;
    };
    // A refusal from ApplyProbeEdit itself comes first; otherwise the data directory's own
    // refusal, if any, is returned.
    if (const auto refused = ApplyProbeEdit(fields, settings, adoptDataPath))
        return Refusal(ArgumentOf(refused->Field), Translate(refused->Key, refused->English));
    if (pathRefused) return *pathRefused;

    TUpdateOutcome outcome;
    // Fields after the edit are compared with those before it, so a value set to what is already
    // stored changes nothing.
    std::vector<const TProbeSetting*> changed =
        ChangedSettings(before, FieldsOf(settings, addresses));
    std::vector<const TProbeSetting*> replaced = Owners(change, skipped);
    // A probe's first GID is kept from the first write on, as the window's Ok keeps it.
    if (settings.GIdIsNew) replaced.push_back(&ProbeSetting("gid"));
    for (const TProbeSetting* setting : replaced)
        if (std::find(changed.begin(), changed.end(), setting) == changed.end())
            changed.push_back(setting);
    // Nothing to write: the outcome keeps its constructed values apart from the message, with
    // Saved false and no changed names.
    if (changed.empty()) {
        outcome.Message = Tr(text::NoChange);
        return outcome;
    }
    if (auto failed = Save(settings, RegistryValuesOf(changed))) return *failed;
    outcome.Saved = true;
    std::string names;
    // Names are listed in ProbeSettings order, not in the order of the change.
    for (const TProbeSetting& setting : ProbeSettings)
        if (std::find(changed.begin(), changed.end(), &setting) != changed.end()) {
            outcome.Changed.push_back(setting.Name);
            names += (names.empty() ? "" : ", ") + std::string(setting.Name);
        }
    outcome.Message = Tr(text::Saved, {names});
    return outcome;
}
