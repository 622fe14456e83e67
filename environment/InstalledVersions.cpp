/*
 * Reads file versions through the platform's version reader and lists the versions of the VELK
 * programs found in the program folder.
 */
#include "InstalledVersions.h"

#include "ProductIdentity.h"
#include "QelGlobals.h"
#include "platform/Platform.h"

#include <array>
#include <cstdint>
#include <utility>

std::string FileVersionText(const std::string& path) {
    std::uint32_t ms = 0;
    std::uint32_t ls = 0;
    if (!Platform().Versions->FixedFileVersion(path, ms, ls)) return {};
    return std::to_string(ms >> 16) + "." + std::to_string(ms & 0xFFFF) + "." +
           std::to_string(ls >> 16) + "." + std::to_string(ls & 0xFFFF);
}

std::string InstalledVersionsText() {
    static const std::array<std::pair<std::string, const char*>, 5> programs{{
        {"VELK Server.exe", "Server Service: V"},
        {ProbeServiceExeName, "Probe Service: V"},
        {"VELKServerAdmin.exe", "Server Administration Tool: V"},
        {"VELKProbeAdmin.exe", "Probe Administration Tool: V"},
        {"VELKImport.exe", "Import Tool: V"},
    }};
    std::string text;
    for (const auto& [file, label] : programs) {
        const std::string version = FileVersionText(ProgramDir + file);
        // Programs without a readable version are left out. Each line ends in a bare CR, which the
        // report's Lines turns into CR LF.
        if (!version.empty()) text += label + version + "\r";
    }
    return text;
}
