#pragma once

#include "platform/Shell.h"

#include <optional>
#include <string>
#include <vector>

class TFakeShell : public IShell {
public:
    std::optional<std::string> CommonAppData = std::string("C:\\ProgramData");

    bool CommonAppDataFolder(std::string& path) override {
        // An emptied optional makes the lookup fail and leaves `path` as the caller had it.
        if (!CommonAppData) return false;
        path = *CommonAppData;
        return true;
    }

    struct TExecuted {
        std::uintptr_t Owner;
        std::string Verb, File;
        int ShowCommand;
    };
    std::vector<TExecuted> Executed;
    std::intptr_t ExecuteResult = 42;

    std::intptr_t Execute(std::uintptr_t owner, const std::string& verb, const std::string& file,
                          int showCommand) override {
        Executed.push_back({owner, verb, file, showCommand});
        return ExecuteResult;
    }

    // The save dialog's answer: the path chosen, none for cancel. The proposed name is kept.
    std::optional<std::string> SaveChoice;
    std::string ProposedFileName;
    bool ChooseSaveFile(std::uintptr_t, const std::string&, const std::string&, const std::string&,
                        std::string& fileName) override {
        // The proposed name is recorded before the cancel check, so a cancelled dialog still shows
        // what was offered.
        ProposedFileName = fileName;
        if (!SaveChoice) return false;
        fileName = *SaveChoice;
        return true;
    }
};
