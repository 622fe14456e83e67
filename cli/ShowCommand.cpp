/*
 * Prints the stored probe settings as name and value rows aligned in two columns, followed by the
 * probe service's state, and fills a JSON object with the same data. RunShow refuses any operand
 * and passes control to ShowStoredSettings, which the support report also calls to write its
 * settings section.
 */
#include "Commands.h"
#include "SettingsFile.h"
#include "service/ProbeService.h"
#include "service/ServiceState.h"

TCommandResult RunShow(TConfigSession& session) {
    if (!session.Line.Operands.empty())
        return UsageFailure(
            {session.Line.Operands[0], Tr(text::Unexpected, {session.Line.Operands[0]})});
    return ShowStoredSettings();
}

TCommandResult ShowStoredSettings() {
    TQelOptionsProbe settings;
    // A registry failure ends the command before any row is built; ResultOf carries the outcome's
    // code and message over.
    if (const TUpdateOutcome loaded = LoadSettings(settings); loaded.Code != TExitCode::Done)
        return ResultOf(loaded);
    TCommandResult result;
    const TJsonValue shown = ShownSettings(settings);
    result.Data.Set("settings", shown);

    std::vector<std::pair<std::string, std::string>> rows;
    for (const auto& [name, value] : shown.Members())
        rows.emplace_back(
            name, name == "access-key"
                      ? Tr(settings.PasswordHash ? text::AccessKeySet : text::AccessKeyNotSet)
                      : value.Text());
    try {
        const auto state = QueryServiceState(ProbeServiceName);
        result.Data.Set("service", TJsonValue::String(StateWord(state)));
        rows.emplace_back("service", ServiceStateText(state));
    } catch (const std::exception& error) {
        // The settings are shown all the same.
        result.Code = TExitCode::Service;
        result.Error = Tr(text::StateUnknown, {ProbeServiceDisplayName, error.what()});
    }
    // Each name is padded to the longest name plus two spaces. With "server" (6) and "access-key"
    // (10), "server" gets six spaces before its value.
    std::size_t width = 0;
    for (const auto& row : rows)
        width = std::max(width, row.first.size());
    for (const auto& [name, value] : rows)
        result.Lines.push_back(name + std::string(width - name.size() + 2, ' ') + value);
    return result;
}
