/*
 * Turns the configuration step's line-based data into the program's path and the ordered argument
 * lists to run it with: one set run for all settings, then the service steps. QuoteArgument builds
 * a Windows command line from such a list. LoggedCommand builds the list's logged form, with the
 * access key masked.
 */
#include "PackagePlan.h"

#include "platform/QelError.h"

#include <sstream>

namespace {
// Drops one trailing CR, so data with CR LF line ends reads the same as data with LF.
std::string WithoutCr(std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

const std::vector<std::string> ServiceSteps = {"install", "start", "restart"};
} // namespace

TPackagePlan ParsePackagePlan(const std::string& data) {
    std::istringstream lines(data);
    std::string line;
    TPackagePlan plan;
    if (!std::getline(lines, line) || WithoutCr(line).empty())
        throw EQelError("The configuration step names no program to run.");
    plan.Program = WithoutCr(line);

    std::vector<std::string> settings;
    bool createDataPath = false;
    std::string service;
    while (std::getline(lines, line)) {
        line = WithoutCr(line);
        if (line.empty()) continue;
        const auto equals = line.find('=');
        // A line with no '=' or with an empty name is refused; the value may hold further '='
        // signs.
        if (equals == std::string::npos || equals == 0)
            throw EQelError("The configuration step got a malformed line: \"" + line + "\".");
        const std::string name = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        if (value.empty()) continue;
        if (name == "create-data-path") {
            if (value != "1")
                throw EQelError("CREATE_DATA_PATH is 1 or not given, not \"" + value + "\".");
            createDataPath = true;
        } else if (name == "service") {
            bool known = false;
            for (const auto& step : ServiceSteps)
                known = known || step == value;
            if (!known)
                throw EQelError("PROBE_SERVICE is install, start or restart, not \"" + value +
                                "\".");
            service = value;
        } else {
            // The whole NAME=VALUE line becomes one argument of the set run. Repeated setting
            // names are all kept, while a repeated service line keeps only the last value.
            settings.push_back(line);
        }
    }

    // Without settings there is no set run, so create-data-path alone adds nothing. Example: the
    // lines a=1 and service=start give {set, a=1, --close-window}, then {service, install}, then
    // {service, start}.
    if (!settings.empty()) {
        std::vector<std::string> set = {"set"};
        set.insert(set.end(), settings.begin(), settings.end());
        if (createDataPath) set.push_back("--create-data-path");
        set.push_back("--close-window");
        plan.Runs.push_back(std::move(set));
    }
    // Starting or restarting a service that is not installed fails: install it first.
    if (!service.empty()) plan.Runs.push_back({"service", "install"});
    if (service == "start" || service == "restart") plan.Runs.push_back({"service", service});
    return plan;
}

std::string QuoteArgument(const std::string& argument) {
    // The argument is returned as is when it is non-empty and has no blank, tab, newline, vertical
    // tab or quote. An empty argument becomes a pair of quotes.
    if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string::npos)
        return argument;
    // Backslashes double only where a quote follows them, the closing one included.
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (const char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote double, and one more escapes the quote itself: a\"b becomes
        // a\\\"b inside the quotes. Other backslashes stay single.
        quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, '\\');
    return quoted + '"';
}

std::string LoggedCommand(const std::vector<std::string>& arguments) {
    const std::string secret = "access-key=";
    std::string command;
    for (const auto& argument : arguments) {
        if (!command.empty()) command += ' ';
        // rfind at 0 is a prefix test: any argument starting with access-key= is logged as that
        // prefix plus eight asterisks, unquoted.
        command += argument.rfind(secret, 0) == 0 ? secret + "********" : QuoteArgument(argument);
    }
    return command;
}
