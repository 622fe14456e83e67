// set and import: a change checked as the window checks it, saved only when the stored values
// differ, and never while the administration window could save over it.
#include "AdminWindow.h"
#include "Commands.h"
#include "SettingsFile.h"
#include "platform/Platform.h"
#include "platform/ServiceControl.h"
#include "platform/SystemErrorText.h"
#include "service/ProbeService.h"
#include "service/ServiceState.h"
#include "translation/DorTranslation.h"
#include "translation/QelLanguage.h"

namespace {
// Larger files are no settings file of ours.
constexpr std::uint64_t SettingsFileLimit = 1 << 20;

TCommandResult Apply(TConfigSession& session, const TSettingsChange& change) {
    const TCommandLine& line = session.Line;
    TMutexHandle windowMutex;
    if (auto refused = EnsureNoAdminWindow(session.Peers, session.Console,
                                           line.Has(TOption::CloseWindow), windowMutex))
        return ResultOf(*refused);
    const TUpdateOutcome outcome =
        UpdateSettings(change, session.Tool.LanguageFiles, line.Has(TOption::CreateDataPath));
    TCommandResult result = ResultOf(outcome);
    if (outcome.Code != TExitCode::Done) return result;
    TJsonValue changed = TJsonValue::Array();
    for (const std::string& name : outcome.Changed)
        changed.Append(TJsonValue::String(name));
    result.Data.Set("saved", TJsonValue::Bool(outcome.Saved));
    result.Data.Set("changed", changed);
    bool restart = false;
    if (outcome.Saved) {
        try {
            restart = QueryServiceState(ProbeServiceName) == svc::ServiceRunning;
        } catch (const std::exception&) {
            // Only a hint depends on it.
        }
    }
    if (restart)
        result.Lines.push_back(SafeFormat(CommonStrings.ServiceRestart, {ProbeServiceDisplayName}));
    result.Data.Set("restart-needed", TJsonValue::Bool(restart));
    return result;
}
} // namespace

TCommandResult RunSet(TConfigSession& session) {
    TSettingsChange change;
    if (const auto refused = ParseAssignments(session.Line.Operands, change))
        return UsageFailure(*refused);
    return Apply(session, change);
}

TCommandResult RunImport(TConfigSession& session) {
    const std::vector<std::string>& operands = session.Line.Operands;
    if (operands.empty()) return UsageFailure({"", Tr(text::NoFile, {"import"})});
    if (operands.size() > 1)
        return UsageFailure({operands[1], Tr(text::Unexpected, {operands[1]})});
    const std::string& fileName = operands[0];
    std::string bytes;
    if (const std::uint32_t error = Platform().Files->ReadFileHead(
            fileName, files::ShareRead | files::ShareWrite, SettingsFileLimit, bytes))
        return UsageFailure(
            {"", Tr(text::FileUnreadable, {fileName, SystemErrorText(*Platform().System, error)})});
    TSettingsChange change;
    bool identitySkipped = false;
    if (const auto refused = ChangeFromFile(
            fileName, bytes, session.Line.Has(TOption::WithIdentity), change, identitySkipped))
        return UsageFailure({refused->Argument, refused->Message});
    TCommandResult result = Apply(session, change);
    if (identitySkipped && result.Code == TExitCode::Done)
        result.Lines.push_back(Tr(text::IdentityKept));
    result.Data.Set("identity-kept", TJsonValue::Bool(identitySkipped));
    return result;
}

TCommandResult RunExport(TConfigSession& session) {
    const std::vector<std::string>& operands = session.Line.Operands;
    if (operands.empty()) return UsageFailure({"", Tr(text::NoFile, {"export"})});
    if (operands.size() > 1)
        return UsageFailure({operands[1], Tr(text::Unexpected, {operands[1]})});
    TQelOptionsProbe settings;
    if (const TUpdateOutcome loaded = LoadSettings(settings); loaded.Code != TExitCode::Done)
        return ResultOf(loaded);
    const std::string& fileName = operands[0];
    if (const std::uint32_t error =
            Platform().Files->WriteWholeFile(fileName, WriteJson(ExportedSettings(settings))))
        return UsageFailure(
            {"", Tr(text::FileUnwritable, {fileName, SystemErrorText(*Platform().System, error)})});
    TCommandResult result;
    result.Lines.push_back(Tr(text::Exported, {fileName}));
    result.Data.Set("file", TJsonValue::String(fileName));
    return result;
}
