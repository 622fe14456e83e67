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

// Checks for strict UTF-8 by decoding each sequence: the lead byte gives the length and its
// payload bits, and each continuation byte must be 10xxxxxx and adds six bits. Example: C3 A9
// gives 0x03, then (0x03 << 6) | 0x29 = 0xE9, which is accepted; E0 80 80 decodes to 0 with length
// 3, below 0x800, and is refused. Empty text counts as UTF-8.
bool IsUtf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        char32_t c = lead;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            c = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            c = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            c = lead & 0x07;
        } else if (lead >= 0x80) {
            return false;
        }
        // A sequence cut off by the end of the text makes the whole text invalid.
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            c = (c << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and beyond Unicode are no UTF-8.
        if ((length == 3 && c < 0x800) || (length == 4 && (c < 0x10000 || c > 0x10FFFF)) ||
            (c >= 0xD800 && c <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

// Saves a checked change under the settings lock and reports it. A refused or failed step returns
// its outcome, and nothing is saved.
TCommandResult Apply(TConfigSession& session, const TSettingsChange& change) {
    const TCommandLine& line = session.Line;
    // Taken before the look for a window: another writer holds the window's mutex while it
    // saves, and must not be taken for a window.
    const TSettingsLock lock;
    if (!lock.Held())
        return ResultOf(TUpdateOutcome{TExitCode::Refused, "", Tr(text::SettingsBusy), {}, false});
    // Handed to EnsureNoAdminWindow and kept alive, together with the lock, until the function
    // returns.
    TMutexHandle windowMutex;
    if (auto refused = EnsureNoAdminWindow(session.Peers, session.Console,
                                           line.Has(TOption::CloseWindow), windowMutex))
        return ResultOf(*refused);
    const TUpdateOutcome outcome =
        UpdateSettings(lock, change, session.Tool.LanguageFiles, line.Has(TOption::CreateDataPath));
    TCommandResult result = ResultOf(outcome);
    // A refused or failed update is returned as it is, without the saved, changed and
    // restart-needed fields.
    if (outcome.Code != TExitCode::Done) return result;
    TJsonValue changed = TJsonValue::Array();
    for (const std::string& name : outcome.Changed)
        changed.Append(TJsonValue::String(name));
    result.Data.Set("saved", TJsonValue::Bool(outcome.Saved));
    result.Data.Set("changed", changed);
    bool restart = false;
    // The restart hint is given only for a saved change while the service is running; a state that
    // cannot be read counts as not running.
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

// set NAME=VALUE...: each operand is one assignment, and all are parsed before anything is saved,
// so one bad operand saves nothing.
TCommandResult RunSet(TConfigSession& session) {
    std::vector<std::string> operands = session.Line.Operands;
    if (operands.empty()) return UsageFailure({"", Tr(text::NoSettings)});
    // Only an operand that is exactly access-key=- is replaced, and only in the local copy of the
    // operands, not in the session's command line.
    for (std::string& operand : operands) {
        // The key from standard input, so that no process list shows it.
        if (operand != "access-key=-") continue;
        std::string key;
        // No line on input, or a key the ANSI code page cannot hold, is a usage failure that names
        // only access-key, never the key.
        switch (session.Console.ReadHiddenLine(key)) {
        case IConsole::TRead::Line:
            operand = "access-key=" + key;
            break;
        case IConsole::TRead::Nothing:
            return UsageFailure({"access-key", Tr(text::NoKeyOnInput)});
        case IConsole::TRead::NotInCodePage:
            return UsageFailure(
                {"access-key",
                 Tr(text::NotInCodePage, {std::to_string(Platform().System->AnsiCodePage())})});
        }
    }
    TSettingsChange change;
    if (const auto refused = ParseAssignments(operands, settinguse::Set, change))
        return UsageFailure(*refused);
    return Apply(session, change);
}

// import FILE: reads one settings file, takes its values as a change and applies it the way set
// does; the identity is imported only with --with-identity.
TCommandResult RunImport(TConfigSession& session) {
    const std::vector<std::string>& operands = session.Line.Operands;
    if (operands.empty()) return UsageFailure({"", Tr(text::NoFile, {"import"})});
    if (operands.size() > 1)
        return UsageFailure({operands[1], Tr(text::Unexpected, {operands[1]})});
    const std::string& fileName = operands[0];
    std::string bytes;
    // Reading one byte past the limit lets a file of exactly SettingsFileLimit bytes pass and
    // shows any larger one as too large, without reading all of it. The file may be open elsewhere
    // for reading or writing.
    if (const std::uint32_t error = Platform().Files->ReadFileHead(
            fileName, files::ShareRead | files::ShareWrite, SettingsFileLimit + 1, bytes))
        return UsageFailure(
            {"", Tr(text::FileUnreadable, {fileName, SystemErrorText(*Platform().System, error)})});
    if (bytes.size() > SettingsFileLimit)
        return UsageFailure({"", Tr(text::FileTooLarge, {fileName})});
    // UTF-8, as JSON is exchanged; a file that is none is one of the ANSI files of old.
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
    // Text that is valid UTF-8 is converted to the ANSI code page, and a character the code page
    // lacks refuses the file. Text that is not UTF-8 is taken as ANSI as it stands.
    if (IsUtf8(bytes)) {
        std::string ansi;
        if (!Platform().System->Utf8ToAnsi(bytes, ansi))
            return UsageFailure({"", fileName + ": " +
                                         Tr(text::NotInCodePage,
                                            {std::to_string(Platform().System->AnsiCodePage())})});
        bytes = ansi;
    }
    TSettingsChange change;
    bool identitySkipped = false;
    if (const auto refused = ChangeFromFile(
            fileName, bytes, session.Line.Has(TOption::WithIdentity), change, identitySkipped))
        return UsageFailure({refused->Argument, refused->Message});
    TCommandResult result = Apply(session, change);
    // The note about a kept identity is added only when the change was applied, while the
    // identity-kept field is set after every outcome of Apply.
    if (identitySkipped && result.Code == TExitCode::Done)
        result.Lines.push_back(Tr(text::IdentityKept));
    result.Data.Set("identity-kept", TJsonValue::Bool(identitySkipped));
    return result;
}

// export FILE: writes the stored settings as UTF-8 JSON in the form import reads; no lock is taken
// and nothing in the settings is written.
TCommandResult RunExport(TConfigSession& session) {
    const std::vector<std::string>& operands = session.Line.Operands;
    if (operands.empty()) return UsageFailure({"", Tr(text::NoFile, {"export"})});
    if (operands.size() > 1)
        return UsageFailure({operands[1], Tr(text::Unexpected, {operands[1]})});
    TQelOptionsProbe settings;
    if (const TUpdateOutcome loaded = LoadSettings(settings); loaded.Code != TExitCode::Done)
        return ResultOf(loaded);
    const std::string& fileName = operands[0];
    // The JSON is built from the stored fields in the ANSI code page and converted to UTF-8 for
    // the file.
    const std::string content =
        Platform().System->AnsiToUtf8(WriteJson(ExportedSettings(StoredFields(settings))));
    // What import would refuse is not written.
    if (content.size() > SettingsFileLimit)
        return UsageFailure({"", Tr(text::FileTooLarge, {fileName})});
    if (const std::uint32_t error = Platform().Files->WriteWholeFile(fileName, content))
        return UsageFailure(
            {"", Tr(text::FileUnwritable, {fileName, SystemErrorText(*Platform().System, error)})});
    TCommandResult result;
    result.Lines.push_back(Tr(text::Exported, {fileName}));
    result.Data.Set("file", TJsonValue::String(fileName));
    return result;
}
