// Platform code only: the shell's special folders, verbs and save dialog.
#pragma once

#include "platform/Shell.h"

class TWin32Shell : public IShell {
public:
    bool CommonAppDataFolder(std::string& path) override;
    std::intptr_t Execute(std::uintptr_t owner, const std::string& verb, const std::string& file,
                          int showCommand) override;
    bool ChooseSaveFile(std::uintptr_t owner, const std::string& title, const std::string& typeName,
                        const std::string& extension, std::string& fileName) override;
};
