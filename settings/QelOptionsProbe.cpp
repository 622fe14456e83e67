/*
 * Loads and saves the probe's settings as values of one registry key under HKEY_LOCAL_MACHINE,
 * reached through the platform's IRegistry. Load reads each value through TValueReader, which
 * raises EQelError on a failed read or a wrong type, and treats skipped names as missing. A core
 * server key can then override the data path, a GID of "-1" is replaced with a fresh one, and a
 * port left inside the server text is split off. Save takes the settings lock and hands every name
 * from ValuesToSave to SaveValues, which writes them in that list's order and rolls back earlier
 * writes if one fails.
 */
#include "QelOptionsProbe.h"

#include "ProbeSettingsText.h"
#include "SettingsLock.h"
#include "environment/QelGlobals.h"
#include "platform/Platform.h"
#include "platform/QelError.h"
#include "platform/RegistryAccess.h"
#include "platform/SystemErrorText.h"
#include "translation/DorTranslation.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace {
// Registry value names do not heed case.
bool EqualNames(const std::string& a, const std::string& b) {
    // The size check comes first so std::equal never reads past b. Each char is cast to unsigned
    // char because passing a negative char to tolower is undefined. For example, "temppath" and
    // "Temppath" compare equal.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Reads the values of one open key, raising the store's errors for bad values.
class TValueReader {
public:
    // The reader holds references only, so the registry, the key and the skipped list must outlive
    // it; in Load all three are locals of the same block.
    TValueReader(IRegistry& registry, const TRegKey& key, const std::vector<std::string>& skipped)
        : Registry(registry), Key(key), Skipped(skipped) {}

    // A skipped name counts as absent even when it is stored. For example, Load({"Password"})
    // leaves PasswordHash as it was before the call.
    bool Has(const std::string& name) const {
        for (const std::string& skipped : Skipped)
            if (EqualNames(skipped, name)) return false;
        return ValueExists(Registry, Key, name);
    }

    // Either string type is accepted, and any other type raises inside Read.
    std::string String(const std::string& name) const {
        return StringFromRegistryData(Read(name, reg::RegSz, reg::RegExpandSz));
    }

    // The same type is passed twice because only one type is valid here. The value raises when
    // DwordFromRegistryData reports that the data could not be converted.
    std::uint32_t Dword(const std::string& name) const {
        std::uint32_t value = 0;
        if (!DwordFromRegistryData(Read(name, reg::RegDword, reg::RegDword), value))
            throw EQelError("Failed to get data for '" + name + "'");
        return value;
    }

private:
    IRegistry& Registry;
    const TRegKey& Key;
    const std::vector<std::string>& Skipped;

    // Both allowed types are checked in one test, so a single reader serves both string kinds. A
    // nonzero query result raises with the value's name.
    std::string Read(const std::string& name, std::uint32_t type1, std::uint32_t type2) const {
        std::uint32_t type = 0;
        std::string data;
        if (Registry.QueryValue(Key.Get(), name, type, data) != 0)
            throw EQelError("Failed to get data for '" + name + "'");
        if (type != type1 && type != type2) throw EQelError("Invalid data type for '" + name + "'");
        return data;
    }
};

// These lists name the same eleven values that ValuesToSave writes, split by type.
// WronglyTypedValues checks each list against the type pair that Read accepts for it.
const std::vector<std::string> DwordValues{"Id", "IsLocalProbe", "Password", "ReconnectTime"};
const std::vector<std::string> StringValues{"GId",  "LocalIP",  "Server",      "ServerPort",
                                            "Name", "Temppath", "LanguageFile"};
} // namespace

// Every other member takes its in-class default.
TQelOptionsProbe::TQelOptionsProbe() : DataPath(DefaultDataDir()) {}

void TQelOptionsProbe::Load() {
    Load({});
}

// When the key is missing, no error is raised and every member keeps its current value. This means
// constructor defaults on a fresh object, or earlier values on a second Load.
void TQelOptionsProbe::Load(const std::vector<std::string>& skipped) {
    IRegistry& registry = *Platform().Registry;
    {
        const TRegKey key = OpenKeyReadOnly(registry, reg::HKeyLocalMachine, ProbeKeyPath);
        if (key) {
            const TValueReader values(registry, key, skipped);
            // The DWORD is cast back to a signed value, so a stored 0xFFFFFFFF reads as -1,
            // matching what ValuesToSave writes for -1.
            if (values.Has("Id")) Id = static_cast<std::int32_t>(values.Dword("Id"));
            if (values.Has("GId")) GId = values.String("GId");
            if (values.Has("LocalIP")) LocalIP = values.String("LocalIP");
            // This runs even when LocalIP was not stored. A local IP equal to the local server
            // address, after trimming, becomes the automatic choice.
            if (TrimText(LocalIP) == LocalServerAddress) LocalIP = AutomaticLocalIP;
            if (values.Has("Server")) Server = values.String("Server");
            // A missing port becomes empty, so the split at the end of Load takes the port out of
            // Server.
            ServerPort = values.Has("ServerPort") ? values.String("ServerPort") : std::string();
            LanguageFile =
                values.Has("LanguageFile") ? values.String("LanguageFile") : "English.lng";
            // A stored flag wins. Without one, the probe counts as local when either text contains
            // the local server address. Server is then reset to that address and the port is taken
            // from the text after the last colon, with DefaultServerPort as IntegerTextOr's
            // fallback.
            if (values.Has("IsLocalProbe")) {
                IsLocalProbe = values.Dword("IsLocalProbe") != 0;
            } else if (Server.find(LocalServerAddress) != std::string::npos ||
                       LocalIP.find(LocalServerAddress) != std::string::npos) {
                // Older versions kept the port inside the server text.
                IsLocalProbe = true;
                std::string host, port;
                SplitAtLastColon(Server, host, port);
                Server = LocalServerAddress;
                ServerPort = IntegerTextOr(port, DefaultServerPort);
            } else {
                IsLocalProbe = false;
            }
            // Only the hash is stored, never the access key itself.
            if (values.Has("Name")) Name = values.String("Name");
            if (values.Has("Password")) PasswordHash = values.Dword("Password");
            // Unlike most values, a missing ReconnectTime resets to the default instead of keeping
            // the previous value.
            ReconnectTime = values.Has("ReconnectTime")
                                ? static_cast<std::int32_t>(values.Dword("ReconnectTime"))
                                : DefaultReconnectTime;
            // A trailing backslash is added so the path can be joined with file names directly.
            DataPath = values.Has("Temppath") ? IncludeTrailingBackslash(values.String("Temppath"))
                                              : DefaultDataDir();
        }
    }
    {
        // A core server on this computer fixes the data directory for both.
        const TRegKey core = OpenKeyReadOnly(registry, reg::HKeyLocalMachine, CoreServerKeyPath);
        // No names are skipped here, so a skipped list never hides the core server's data path,
        // which replaces Temppath.
        if (core) {
            const std::vector<std::string> none;
            const TValueReader values(registry, core, none);
            if (values.Has("Datapath"))
                DataPath = IncludeTrailingBackslash(values.String("DataPath"));
        }
    }
    // Only the exact text "-1" counts as no GID. This is also the member's default, so a key
    // without GId gets a new one, and GIdIsNew tells the caller it still has to be saved.
    GIdIsNew = GId == "-1";
    if (GIdIsNew) GId = NewProbeGid();
    // Runs only when no port is known. For example, Server "core.example:8080" becomes Server
    // "core.example" and ServerPort "8080".
    if (ServerPort.empty()) {
        std::string port;
        SplitAtLastColon(Server, Server, port);
        ServerPort = IntegerTextOr(port, DefaultServerPort);
    }
}

void TQelOptionsProbe::Save() {
    // The lock waits up to TSettingsLock::WaitMs. If it is not held, nothing is written and the
    // translated message is raised.
    const TSettingsLock lock;
    if (!lock.Held())
        throw EQelError(Translate("pas.probeconfig.refused.busy",
                                  "Another program is changing the probe's settings; nothing was "
                                  "saved. Try again."));
    std::vector<std::string> names;
    for (const TStoredValue& value : ValuesToSave())
        names.push_back(value.Name);
    SaveValues(names);
}

// A failure to open or create the key raises the system's text for the error code.
void TQelOptionsProbe::SaveValues(const std::vector<std::string>& names) {
    IRegistry& registry = *Platform().Registry;
    TRegKey key;
    if (const std::uint32_t error =
            OpenOrCreateKey(registry, reg::HKeyLocalMachine, ProbeKeyPath, key))
        throw EQelError(SystemErrorText(*Platform().System, error));

    // What a value held before it was written; none when it did not exist.
    struct TBefore {
        std::string Name;
        std::optional<TStoredValue> Value;
    };
    std::vector<TBefore> written;
    // The loop follows ValuesToSave rather than names, so the write order is always Save's. Names
    // match without regard to case, a name outside the eleven is ignored, and a name listed twice
    // is written once.
    for (const TStoredValue& value : ValuesToSave()) {
        if (std::none_of(names.begin(), names.end(),
                         [&](const std::string& name) { return EqualNames(name, value.Name); }))
            continue;
        // The old value is read before the write. A failed read is taken to mean the value did not
        // exist, so a rollback deletes it.
        TBefore before{value.Name, TStoredValue{value.Name, 0, {}}};
        if (registry.QueryValue(key.Get(), value.Name, before.Value->Type, before.Value->Data) != 0)
            before.Value.reset();
        // Rollback runs newest first over the values already written. The value whose write failed
        // is not in the list yet, so nothing is done for it, and the rollback writes themselves
        // are not checked.
        if (registry.SetValue(key.Get(), value.Name, value.Type, value.Data) != 0) {
            // No half-written record: what the writes before changed goes back as it was.
            for (auto back = written.rbegin(); back != written.rend(); ++back)
                if (back->Value)
                    registry.SetValue(key.Get(), back->Name, back->Value->Type, back->Value->Data);
                else
                    registry.DeleteValue(key.Get(), back->Name);
            throw EQelError("Failed to set data for '" + value.Name + "'");
        }
        // A value is recorded only after its write succeeds.
        written.push_back(std::move(before));
    }
}

// A missing key yields an empty list. A value that cannot be queried is not reported; only a
// present value of a type outside the pair is.
std::vector<std::string> TQelOptionsProbe::WronglyTypedValues() {
    IRegistry& registry = *Platform().Registry;
    std::vector<std::string> wrong;
    const TRegKey key = OpenKeyReadOnly(registry, reg::HKeyLocalMachine, ProbeKeyPath);
    if (!key) return wrong;
    const auto check = [&](const std::vector<std::string>& names, std::uint32_t type1,
                           std::uint32_t type2) {
        for (const std::string& name : names) {
            std::uint32_t type = 0;
            if (registry.QueryValueType(key.Get(), name, type) == 0 && type != type1 &&
                type != type2)
                wrong.push_back(name);
        }
    };
    check(DwordValues, reg::RegDword, reg::RegDword);
    check(StringValues, reg::RegSz, reg::RegExpandSz);
    return wrong;
}

// Id and ReconnectTime are stored as their unsigned bit pattern, so -1 is written as 0xFFFFFFFF.
// Every text value is written as REG_SZ, and the data path always ends in a backslash.
std::vector<TQelOptionsProbe::TStoredValue> TQelOptionsProbe::ValuesToSave() const {
    const auto dword = [](const char* name, std::uint32_t value) {
        return TStoredValue{name, reg::RegDword, RegistryDataFromDword(value)};
    };
    const auto text = [](const char* name, const std::string& value) {
        return TStoredValue{name, reg::RegSz, RegistryDataFromString(value)};
    };
    return {
        dword("Id", static_cast<std::uint32_t>(Id)),
        text("GId", GId),
        dword("IsLocalProbe", IsLocalProbe ? 1 : 0),
        text("LocalIP", LocalIP),
        text("Server", Server),
        text("ServerPort", ServerPort),
        dword("Password", PasswordHash),
        text("Name", Name),
        dword("ReconnectTime", static_cast<std::uint32_t>(ReconnectTime)),
        text("Temppath", IncludeTrailingBackslash(DataPath)),
        text("LanguageFile", LanguageFile),
    };
}

std::string TQelOptionsProbe::NewProbeGid() {
    std::string text;
    Platform().System->CreateGuidText(text); // a failing generator still leaves the text it made
    return text;
}

// The hash walks the text from its last byte to its first, multiplying by 33 and adding each byte,
// with wrap-around modulo 2^32. For example, "ab" gives 98, then 98*33+97 = 3331. Empty text gives
// 0, the same as PasswordHash's default.
std::uint32_t TQelOptionsProbe::AccessKeyHash(const std::string& text) {
    std::uint32_t hash = 0;
    for (auto byte = text.rbegin(); byte != text.rend(); ++byte)
        hash = hash * 33 + static_cast<unsigned char>(*byte);
    return hash;
}
