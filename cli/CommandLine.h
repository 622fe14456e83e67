#pragma once

#include "ConfigTexts.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

enum class TOption {
    Json,
    Help,
    Version,
    CreateDataPath,
    CloseWindow,
    WithIdentity,
    RestartComputer
};

struct TOptionRow {
    TOption Option;
    const char* Name;
    TConfigText Meaning;
};

// The options in the order the usage lists them.
extern const std::vector<TOptionRow> OptionRows;

struct TCommandRow {
    const char* Name;
    // What follows the command's name in the usage.
    const char* Operands;
    TConfigText Meaning;
    // Besides --json, --help and --version, which every command takes.
    std::vector<TOption> Options;
};

// The commands in the order the usage lists them.
extern const std::vector<TCommandRow> CommandRows;
const TCommandRow* FindCommand(const std::string& name);

// A refused argument, named, with the reason in the catalogue's language.
struct TUsageError {
    std::string Argument;
    std::string Message;
};

struct TCommandLine {
    // Empty when none was given.
    std::string Command;
    std::vector<std::string> Operands;
    std::set<TOption> Options;

    bool Has(TOption option) const { return Options.count(option) != 0; }
};

// Options may stand anywhere; after "--" every argument is an operand. Checks that the command
// exists and takes the options given, not its operands.
std::optional<TUsageError> ParseCommandLine(const std::vector<std::string>& arguments,
                                            TCommandLine& line);
