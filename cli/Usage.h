#pragma once

#include "CommandLine.h"

#include <string>

// The whole usage, with every command, setting, option and exit code.
std::string UsageText(const std::string& version);
// The usage of one command: its settings or operands, the options it takes, the exit codes.
std::string CommandUsage(const TCommandRow& command);
