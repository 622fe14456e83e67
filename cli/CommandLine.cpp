/*
 * Turns the program's arguments into a command, its operands and a set of options, using two
 * tables that also feed the usage text. ParseCommandLine sorts every argument in one pass, then
 * checks in order: version, or help without a command, ends the check; then a command must be
 * given and known; then each option, as typed, must be one that command takes. Each refusal names
 * the argument it is about, and its message comes from the catalogue.
 */
#include "CommandLine.h"

// Each row's name is the exact spelling that OptionNamed matches; -h and /? are extra spellings of
// --help that have no row here.
const std::vector<TOptionRow> OptionRows{
    {TOption::Json, "--json", text::OptionJson},
    {TOption::CreateDataPath, "--create-data-path", text::OptionCreateDataPath},
    {TOption::CloseWindow, "--close-window", text::OptionCloseWindow},
    {TOption::WithIdentity, "--with-identity", text::OptionWithIdentity},
    {TOption::RestartComputer, "--restart-computer", text::OptionRestartComputer},
    {TOption::Help, "--help", text::OptionHelp},
    {TOption::Version, "--version", text::OptionVersion},
};

// Options lists only the command's own options; Takes adds --json, --help and --version for every
// command, so they never appear in a row.
const std::vector<TCommandRow> CommandRows{
    {"show", "", text::CommandShow, {}},
    {"set", "NAME=VALUE ...", text::CommandSet, {TOption::CreateDataPath, TOption::CloseWindow}},
    {"service",
     "status|install|uninstall|start|stop|restart",
     text::CommandService,
     {TOption::RestartComputer}},
    {"test-connection", "[NAME=VALUE ...]", text::CommandTestConnection, {}},
    {"export", "FILE", text::CommandExport, {}},
    {"import",
     "FILE",
     text::CommandImport,
     {TOption::CreateDataPath, TOption::CloseWindow, TOption::WithIdentity}},
    {"support-bundle", "FILE.zip", text::CommandSupportBundle, {}},
    {"help", "[COMMAND]", text::CommandHelp, {}},
};

// Linear, case-sensitive search by exact name; the pointer goes into CommandRows, which lives for
// the whole program, and is nullptr when no row matches.
const TCommandRow* FindCommand(const std::string& name) {
    for (const TCommandRow& row : CommandRows)
        if (name == row.Name) return &row;
    return nullptr;
}

namespace {
bool IsOption(const std::string& argument) {
    // A lone "-" is an operand, not an option; "/?" does not start with '-', so ParseCommandLine
    // tests for it separately.
    return argument.size() > 1 && argument[0] == '-';
}

std::optional<TOption> OptionNamed(const std::string& name) {
    if (name == "-h" || name == "/?") return TOption::Help;
    for (const TOptionRow& row : OptionRows)
        if (name == row.Name) return row.Option;
    return std::nullopt;
}

bool Takes(const TCommandRow& command, TOption option) {
    if (option == TOption::Json || option == TOption::Help || option == TOption::Version)
        return true;
    for (const TOption taken : command.Options)
        if (taken == option) return true;
    return false;
}
} // namespace

std::optional<TUsageError> ParseCommandLine(const std::vector<std::string>& arguments,
                                            TCommandLine& line) {
    // Resets line first, so nothing from an earlier parse survives, even when a refusal returns
    // early.
    line = {};
    // Keeps each option in the spelling typed and in order, so the later check names the first
    // unfit option as the user wrote it, e.g. -h rather than --help.
    std::vector<std::pair<std::string, TOption>> given;
    bool operandsOnly = false;
    for (const std::string& argument : arguments) {
        // Only the first "--" switches modes; a second one becomes an operand. Example: set --
        // --json gives Command set and one operand, --json.
        if (!operandsOnly && argument == "--") {
            operandsOnly = true;
        } else if (!operandsOnly && (IsOption(argument) || argument == "/?")) {
            const auto option = OptionNamed(argument);
            if (!option) return TUsageError{argument, Tr(text::UnknownOption, {argument})};
            line.Options.insert(*option);
            given.emplace_back(argument, *option);
        } else if (line.Command.empty()) {
            line.Command = argument;
        } else {
            line.Operands.push_back(argument);
        }
    }
    // Asking for the version or for help is never wrong, whatever else was given.
    if (line.Has(TOption::Version) || (line.Command.empty() && line.Has(TOption::Help)))
        return std::nullopt;
    if (line.Command.empty()) return TUsageError{"", Tr(text::NoCommand)};
    const TCommandRow* command = FindCommand(line.Command);
    if (!command) return TUsageError{line.Command, Tr(text::UnknownCommand, {line.Command})};
    // Checked only once the command is known, so an unknown command is reported before an unfit
    // option.
    for (const auto& [name, option] : given)
        if (!Takes(*command, option))
            return TUsageError{name, Tr(text::OptionNotFor, {name, line.Command})};
    return std::nullopt;
}
