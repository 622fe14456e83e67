#include "SettingsUpdate.h"

#include "environment/QelGlobals.h"
#include "platform/Platform.h"
#include "platform/RegistryAccess.h"
#include "platform/SystemErrorText.h"
#include "service/DataPathRule.h"
#include "settings/ProbeDefaults.h"
#include "settings/ProbeSettingsEdit.h"
#include "translation/DorTranslation.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace {
constexpr std::uint32_t ErrorAccessDenied = 5;

TUpdateOutcome Refusal(const std::string& argument, const std::string& message) {
    return {TExitCode::Refused, argument, message, {}, false};
}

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

// The settings' values by the names of the command line, in the usage's order.
std::vector<std::pair<std::string, std::string>> NamedValues(const TQelOptionsProbe& settings) {
    return {
        {"name", settings.Name},
        {"reconnect-time", std::to_string(settings.ReconnectTime)},
        {"mode", settings.IsLocalProbe ? "local" : "remote"},
        {"server", settings.Server},
        {"port", settings.ServerPort},
        {"access-key", std::to_string(settings.PasswordHash)},
        {"gid", settings.GId},
        {"outgoing-ip", settings.LocalIP},
        {"data-path", settings.DataPath},
        {"language", settings.LanguageFile},
        {"id", std::to_string(settings.Id)},
    };
}

std::optional<TUpdateOutcome> CheckOutgoingIp(const std::string& address) {
    if (address == AutomaticLocalIP) return std::nullopt;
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

// The language's file: by its display name first, as the window reads its drop-down, then by
// the file's name.
std::optional<std::string> LanguageFileOf(const std::string& given,
                                          const TQelLanguageFileList& languages) {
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

std::string LanguageList(const TQelLanguageFileList& languages) {
    std::string list;
    for (std::size_t i = 0; i < languages.Count(); ++i)
        list += (list.empty() ? "" : ", ") + languages.Name(i) + " (" + languages.File(i).FileName +
                ")";
    return list;
}

// The window shows the stored settings in its fields; the command line starts from them too.
TProbeEdit EditOf(const TQelOptionsProbe& settings, const TSettingsChange& change) {
    TProbeEdit edit;
    if (change.AccessKey) {
        edit.AccessKey = *change.AccessKey;
        edit.AccessKeyConfirmation = *change.AccessKey;
    }
    edit.GId = change.GId.value_or(settings.GId);
    edit.GIdEditable = change.GId.has_value();
    edit.IsLocalProbe = change.IsLocalProbe.value_or(settings.IsLocalProbe);
    edit.Server = change.Server.value_or(settings.Server);
    edit.ServerPort = change.Port.value_or(settings.ServerPort);
    edit.LocalIP = change.OutgoingIp.value_or(settings.LocalIP);
    edit.Name = change.Name.value_or(settings.Name);
    edit.DataPath = change.DataPath.value_or(settings.DataPath);
    edit.ReconnectTime = std::to_string(change.ReconnectTime.value_or(settings.ReconnectTime));
    return edit;
}

std::optional<TUpdateOutcome> Save(TQelOptionsProbe& settings) {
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
        settings.Save();
    } catch (const std::exception& error) {
        return TUpdateOutcome{
            TExitCode::Registry, "", Tr(text::SaveFailed, {error.what()}), {}, false};
    }
    return std::nullopt;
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

TUpdateOutcome UpdateSettings(const TSettingsChange& change, const TQelLanguageFileList& languages,
                              bool createDataPath) {
    TQelOptionsProbe settings;
    if (TUpdateOutcome loaded = LoadSettings(settings); loaded.Code != TExitCode::Done)
        return loaded;
    const TQelOptionsProbe before = settings;

    if (change.OutgoingIp)
        if (auto refused = CheckOutgoingIp(*change.OutgoingIp)) return *refused;
    TProbeEdit edit = EditOf(settings, change);
    if (change.Language) {
        // No language file at all is the English of the program itself.
        edit.LanguageFile = change.Language->empty() ? std::optional<std::string>("")
                                                     : LanguageFileOf(*change.Language, languages);
        if (!edit.LanguageFile)
            return Refusal("language",
                           Tr(text::UnknownLanguage, {LanguageDir, LanguageList(languages)}));
    }

    // The data directory's rules without questions: a refusal refuses the whole change.
    std::optional<TUpdateOutcome> pathRefused;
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
    if (const auto refused = ApplyProbeEdit(edit, settings, adoptDataPath))
        return Refusal(ArgumentOf(refused->Field), Translate(refused->Key, refused->English));
    if (pathRefused) return *pathRefused;
    if (change.AccessKeyHash) settings.PasswordHash = *change.AccessKeyHash;
    if (change.Id) settings.Id = *change.Id;

    TUpdateOutcome outcome;
    const auto old = NamedValues(before);
    const auto now = NamedValues(settings);
    for (std::size_t i = 0; i < now.size(); ++i)
        if (old[i].second != now[i].second) outcome.Changed.push_back(now[i].first);
    // Compared with what is stored, not with what was loaded: a value that only Load supplied
    // (a default, a converted older layout, a new GID) is stored by the first run.
    if (settings.IsSaved()) {
        outcome.Message = Tr(text::NoChange);
        return outcome;
    }
    if (auto failed = Save(settings)) return *failed;
    outcome.Saved = true;
    std::string names;
    for (const std::string& name : outcome.Changed)
        names += (names.empty() ? "" : ", ") + name;
    outcome.Message = names.empty() ? Tr(text::SavedAsShown) : Tr(text::Saved, {names});
    return outcome;
}
