#pragma once

#include <cstdint>
#include <string>

class IShell {
public:
    virtual ~IShell() = default;

    // The computer-wide application-data folder (CSIDL_COMMON_APPDATA); false when the shell
    // cannot name it.
    virtual bool CommonAppDataFolder(std::string& path) = 0;
    // Carries out a verb ("open", "explore") on a file, folder or address; the shell's result
    // code (above 32 for success).
    virtual std::intptr_t Execute(std::uintptr_t owner, const std::string& verb,
                                  const std::string& file, int showCommand) = 0;
    // The save dialog, modal to `owner`, for files of one type (`typeName`, `extension` without
    // its dot, added to a name typed without one); it asks before replacing a file. `fileName`
    // holds the proposed name and receives the chosen path; false when cancelled.
    virtual bool ChooseSaveFile(std::uintptr_t owner, const std::string& title,
                                const std::string& typeName, const std::string& extension,
                                std::string& fileName) = 0;
};
