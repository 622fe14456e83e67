#pragma once

#include <string>
#include <vector>

// What the package's configuration step runs: the installed VELKProbeConfig with the settings
// that the installation's public properties gave, then the service steps they asked for.
struct TPackagePlan {
    std::string Program;
    std::vector<std::vector<std::string>> Runs;
};

// Reads the step's data: the program's path on the first line, then one NAME=VALUE per line in
// VELKProbeConfig's names; a line without a value is a property that was not given. A value
// that only the package takes (create-data-path, service) is checked here.
TPackagePlan ParsePackagePlan(const std::string& data);

// One argument as a Windows command line carries it to a program's argv.
std::string QuoteArgument(const std::string& argument);

// A command as the installer's log may show it: the access key's value masked.
std::string LoggedCommand(const std::vector<std::string>& arguments);
