#pragma once

#include "ProbeDefaults.h"

#include <cstdint>
#include <string>
#include <vector>

inline const std::string ProbeKeyPath = "\\software\\Dorvasen\\VELK Network Monitor\\V7\\Probe";
inline const std::string CoreServerKeyPath =
    "\\software\\Dorvasen\\VELK Network Monitor\\V7\\Server\\Core";

// The probe's settings, shared with the probe service through HKEY_LOCAL_MACHINE.
class TQelOptionsProbe {
public:
    std::int32_t Id = -1;
    std::uint32_t PasswordHash = 0;
    std::string Server = LocalServerAddress;
    std::string LocalIP = AutomaticLocalIP;
    std::string Name;
    std::string DataPath;
    std::int32_t ReconnectTime = DefaultReconnectTime;
    std::string GId = "-1";
    bool IsLocalProbe = true;
    std::string ServerPort = std::to_string(DefaultServerPort);
    std::string LanguageFile;
    // Load made the GID: none was stored.
    bool GIdIsNew = false;

    TQelOptionsProbe();

    void Load();
    // Load, reading the named values as if they were missing.
    void Load(const std::vector<std::string>& skipped);
    // Writes the eleven values under the settings lock.
    void Save();
    // Writes only the named values, in Save's order; the caller holds the settings lock. A write
    // that fails puts back the values already written and raises.
    void SaveValues(const std::vector<std::string>& names);
    // The probe key's values that Load would refuse for their type.
    static std::vector<std::string> WronglyTypedValues();

    // A value of the probe key as Save writes it.
    struct TStoredValue {
        std::string Name;
        std::uint32_t Type = 0;
        std::string Data;
    };
    // The eleven values that Save writes, in its order.
    std::vector<TStoredValue> ValuesToSave() const;

    void SetGId(const std::string& value) { GId = value; }
    void SetIsLocalProbe(bool value) { IsLocalProbe = value; }
    void SetLanguageFile(const std::string& value) { LanguageFile = value; }
    void SetLocalIP(const std::string& value) { LocalIP = value; }
    void SetName(const std::string& value) { Name = value; }
    void SetReconnectTime(std::int32_t value) { ReconnectTime = value; }
    void SetServer(const std::string& value) { Server = value; }
    void SetServerPort(const std::string& value) { ServerPort = value; }
    void SetDataPath(const std::string& value) { DataPath = value; }
    void SetPassword(const std::string& accessKey) { PasswordHash = AccessKeyHash(accessKey); }

    static std::string NewProbeGid();
    static std::uint32_t AccessKeyHash(const std::string& text);
};
