/*
 * Test fixture that wires the probe configuration command to a fake platform, console and peers.
 * Its constructor lays out an installed program folder with the shipped language files and an
 * existing data folder, then initialises the globals. Config reruns the command with fresh console
 * output against the same platform, so registry, files and services persist between runs. Stored
 * reads back what the command wrote.
 */
#pragma once

#include "cli/ProbeConfig.h"
#include "environment/ProductIdentity.h"
#include "environment/QelGlobals.h"
#include "platform/fake/FakeConsole.h"
#include "platform/fake/FakePeers.h"
#include "platform/fake/FakePlatform.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

inline const std::string ProbeKey = "software\\Dorvasen\\VELK Network Monitor\\V7\\Probe";
inline const std::string ProgramFolder = "C:\\Program Files\\VELK Network Monitor\\";
inline const std::string DataFolder = "C:\\ProgramData\\Dorvasen\\VELK Network Monitor\\V7\\";
inline const std::string ServiceKey = ProbeServiceName;

inline std::string ShippedLanguage(const std::string& name) {
    // Reads a language file from the source tree so the fake folder holds the real shipped text;
    // an unreadable file gives an empty text.
    std::ifstream file(std::string(VELK_LANGUAGE_SOURCE_DIR) + "/" + name, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

// The command line against every fake: an installed product with its language files, this
// computer's addresses 192.168.0.5 and 10.0.0.7, and an empty registry.
struct TProbeConfigFixture {
    TFakePlatform Platform;
    TFakeConsole Console;
    TFakePeers Peers;

    TProbeConfigFixture() {
        Platform.System.ModulePath = ProgramFolder + "VELKProbeConfig.exe";
        Platform.Files.PutFile(ProgramFolder + "VELK Probe.exe", "MZ");
        for (const char* language : {"English.lng", "Deutsch.lng"})
            Platform.Files.PutFile(ProgramFolder + "language\\" + language,
                                   ShippedLanguage(language));
        Platform.Files.PutDirectory(DataFolder);
        InitGlobals();
    }

    int Config(const std::vector<std::string>& arguments) {
        // Cleared so Out and Err hold only this run's output.
        Console = {};
        // The version given here is what --version prints.
        return RunProbeConfig(arguments, {Console, Peers, "7.0.0", {}});
    }
    // The probe key's text value, or "(none)".
    std::string Stored(const std::string& name) const {
        const auto value = Platform.Registry.Get(ProbeKey, name);
        if (!value) return "(none)";
        // Type 4 values are read as four bytes, least significant first, so bytes 0x2C 0x01 0 0
        // give 300. Other values are text cut at the first NUL byte.
        if (value->Type == 4) {
            std::uint32_t number = 0;
            for (int i = 3; i >= 0; --i)
                number = number * 256 + static_cast<unsigned char>(value->Data[i]);
            return std::to_string(number);
        }
        return value->Data.substr(0, value->Data.find('\0'));
    }
    void Installed(std::uint32_t state) {
        // Adds or updates the entry under the probe's service name; having an entry is what makes
        // the service count as installed.
        Platform.ServiceControl.Services[ServiceKey].State = state;
    }
};
