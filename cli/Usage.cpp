/*
 * Builds the help text from the command, setting, option and exit-code tables, and Table lays out
 * each one in two aligned columns. UsageText lists everything. CommandUsage gives one command's
 * synopsis, its settings where it takes them, its options and the exit codes.
 */
#include "Usage.h"

#include "ExitCodes.h"
#include "SettingsChange.h"

#include <algorithm>

namespace {
constexpr const char* Program = "VELKProbeConfig";

// A column of terms with their meanings beside them; a term too long for the column has its
// meaning on the next line.
std::string Table(const std::vector<std::pair<std::string, std::string>>& rows) {
    // A term longer than 28 characters does not widen the column; its meaning goes on the next
    // line. The indent matches the column: with a width of 10 it is 14 spaces (two leading spaces,
    // the term width and a two-space gap).
    constexpr std::size_t LongestInColumn = 28;
    std::size_t width = 0;
    for (const auto& row : rows)
        if (row.first.size() <= LongestInColumn) width = std::max(width, row.first.size());
    const std::string indent(width + 4, ' ');
    std::string text;
    for (const auto& [term, meaning] : rows)
        text += "  " + term +
                (term.size() <= width ? std::string(width - term.size() + 2, ' ') : "\n" + indent) +
                meaning + "\n";
    return text;
}

// The settings that `use` takes.
std::string SettingsTable(const TConfigText& heading, unsigned use) {
    std::vector<std::pair<std::string, std::string>> rows;
    for (const TProbeSetting& setting : ProbeSettings)
        if (setting.Takes(use))
            rows.emplace_back(std::string(setting.Name) + "=" + setting.ValueForm,
                              Tr(setting.Meaning));
    return Tr(heading) + "\n" + Table(rows);
}

std::string OptionsTable(const TCommandRow* command) {
    std::vector<std::pair<std::string, std::string>> rows;
    for (const TOptionRow& row : OptionRows) {
        // With no command, every option is listed. For a command, Json and Help are always listed,
        // along with the options the command names.
        bool listed = !command || row.Option == TOption::Json || row.Option == TOption::Help;
        if (command)
            for (const TOption option : command->Options)
                listed = listed || option == row.Option;
        if (listed) rows.emplace_back(row.Name, Tr(row.Meaning));
    }
    return Tr(text::UsageOptions) + "\n" + Table(rows);
}

std::string ExitCodesTable() {
    std::vector<std::pair<std::string, std::string>> rows;
    for (const TExitCodeRow& row : ExitCodeRows)
        rows.emplace_back(std::to_string(static_cast<int>(row.Code)), Tr(row.Meaning));
    return Tr(text::UsageExitCodes) + "\n" + Table(rows);
}

std::string Synopsis(const TCommandRow& command) {
    std::string line = std::string(Program) + " " + command.Name;
    // Operands is a C string, and an empty one adds nothing to the synopsis.
    if (*command.Operands) line += std::string(" ") + command.Operands;
    return line + " [OPTIONS]";
}
} // namespace

std::string UsageText(const std::string& version) {
    std::string text = Tr(text::UsageTitle, {version}) + "\n\n" + Tr(text::UsageLine) + "\n  " +
                       Program + " COMMAND [ARGUMENTS] [OPTIONS]\n\n" + Tr(text::UsageCommands) +
                       "\n";
    std::vector<std::pair<std::string, std::string>> rows;
    for (const TCommandRow& command : CommandRows)
        rows.emplace_back(std::string(command.Name) + (*command.Operands ? " " : "") +
                              command.Operands,
                          Tr(command.Meaning));
    text += Table(rows) + "\n" + SettingsTable(text::UsageSettings, settinguse::Set) + "\n" +
            OptionsTable(nullptr) + "\n" + ExitCodesTable() + "\n" + Tr(text::UsageMore) + "\n";
    return text;
}

std::string CommandUsage(const TCommandRow& command) {
    std::string text =
        Tr(text::UsageLine) + "\n  " + Synopsis(command) + "\n\n" + Tr(command.Meaning) + "\n\n";
    const std::string name = command.Name;
    // Only set and import list the settable settings, and only test-connection lists the
    // connection settings; other commands list none.
    if (name == "set" || name == "import")
        text += SettingsTable(text::UsageSettings, settinguse::Set) + "\n";
    if (name == "test-connection")
        text += SettingsTable(text::UsageTestSettings, settinguse::Connection) + "\n";
    return text + OptionsTable(&command) + "\n" + ExitCodesTable();
}
