/*
 * Runs one command of the probe configuration tool and returns its exit code. `RunProbeConfig`
 * first checks for `--json` and builds the console GUI, quiet in JSON mode. It loads the stored
 * language before the title is translated and before the arguments are parsed. `Dispatch` answers
 * version and help requests itself and hands every other command to its runner. Exceptions are
 * turned into a registry or service exit code. `Print` writes either plain lines, with the error
 * on the error stream, or a single JSON object on the output stream.
 */
#include "ProbeConfig.h"

#include "Commands.h"
#include "Usage.h"
#include "platform/Platform.h"
#include "translation/DorTranslation.h"
#include "translation/QelLanguage.h"

#include <algorithm>

namespace {
// The catalogue of the stored language for as long as the program runs, English when the
// settings cannot be read.
class TLanguageScope {
public:
    TLanguageScope() {
        TQelOptionsProbe settings;
        try {
            settings.Load();
        } catch (const std::exception&) {
            // A failed load clears only the language file name, so LoadLanguage gets an empty
            // name.
            settings.LanguageFile.clear();
        }
        LoadLanguage(settings.LanguageFile);
    }
    // The scope lives for the whole of RunProbeConfig, so the catalogue is freed only after the
    // result is printed.
    ~TLanguageScope() { FreeLanguage(); }
    TLanguageScope(const TLanguageScope&) = delete;
    TLanguageScope& operator=(const TLanguageScope&) = delete;
};

bool WantsJson(const std::vector<std::string>& arguments) {
    // Only arguments before "--" count: "set -- --json" does not ask for JSON.
    const auto end = std::find(arguments.begin(), arguments.end(), "--");
    return std::find(arguments.begin(), end, "--json") != end;
}

TCommandResult Dispatch(TConfigSession& session, const std::string& version) {
    const TCommandLine& line = session.Line;
    TCommandResult result;
    // The version option wins over the command and every other option.
    if (line.Has(TOption::Version)) {
        result.Lines.push_back("VELKProbeConfig " + version);
        result.Data.Set("version", TJsonValue::String(version));
        return result;
    }
    const TCommandRow* command = FindCommand(line.Command);
    std::string usage;
    // An unknown command, or "help" alone, gets the full usage text.
    if (!command || (line.Command == "help" && line.Operands.empty())) {
        usage = UsageText(version);
    } else if (line.Command == "help") {
        const TCommandRow* asked = FindCommand(line.Operands[0]);
        if (!asked || line.Operands.size() > 1) {
            // "help bogus" is refused as an unknown command naming "bogus"; "help show extra" is
            // refused naming "extra" as unexpected.
            const std::string& wrong = asked ? line.Operands[1] : line.Operands[0];
            return UsageFailure(
                {wrong, Tr(asked ? text::Unexpected : text::UnknownCommand, {wrong})});
        }
        usage = CommandUsage(*asked);
    } else if (line.Has(TOption::Help)) {
        usage = CommandUsage(*command);
    }
    if (!usage.empty()) {
        result.Lines.push_back(usage);
        result.Data.Set("usage", TJsonValue::String(usage));
        return result;
    }
    // From here the command is known and is not help, so every name not matched above goes to
    // RunImport.
    if (line.Command == "show") return RunShow(session);
    if (line.Command == "set") return RunSet(session);
    if (line.Command == "service") return RunService(session);
    if (line.Command == "test-connection") return RunTestConnection(session);
    if (line.Command == "export") return RunExport(session);
    if (line.Command == "support-bundle") return RunSupportBundle(session);
    return RunImport(session);
}

void Print(IConsole& console, TConsoleGui& gui, const TCommandResult& result, bool json) {
    if (json) {
        TJsonValue out = TJsonValue::Object();
        // "ok" and "exit-code" come first, and the error and argument are added only when set.
        out.Set("ok", TJsonValue::Bool(result.Code == TExitCode::Done));
        out.Set("exit-code", TJsonValue::Integer(static_cast<int>(result.Code)));
        if (!result.Error.empty()) out.Set("error", TJsonValue::String(result.Error));
        if (!result.Argument.empty()) out.Set("argument", TJsonValue::String(result.Argument));
        for (const auto& [name, value] : result.Data.Members())
            out.Set(name, value);
        if (!gui.Messages.empty()) {
            TJsonValue messages = TJsonValue::Array();
            for (const std::string& message : gui.Messages)
                messages.Append(TJsonValue::String(message));
            out.Set("messages", messages);
        }
        console.Write(IConsole::TStream::Out, WriteJson(out));
        return;
    }
    for (const std::string& line : result.Lines)
        console.Write(IConsole::TStream::Out, line.back() == '\n' ? line : line + "\n");
    if (!result.Error.empty() && !result.ErrorShown)
        console.Write(IConsole::TStream::Err,
                      (result.Argument.empty() ? "" : result.Argument + ": ") + result.Error +
                          "\n");
}
} // namespace

int RunProbeConfig(const std::vector<std::string>& arguments,
                   const TProbeConfigEnvironment& environment) {
    const bool json = WantsJson(arguments);
    TConsoleGui gui(environment.Console, [] { return Platform().System->Milliseconds(); });
    // In JSON mode messages are only collected, so Print can add them under "messages".
    gui.Quiet = json;
    const TLanguageScope language;
    gui.SetApplicationTitle(Translate("pas.probeadmin.title", "VELK 7 Probe Administration Tool"));

    TCommandLine line;
    TCommandResult result;
    if (const auto refused = ParseCommandLine(arguments, line)) {
        // A refused command line never reaches the admin tool or the registry.
        result = UsageFailure(*refused);
    } else {
        TQelAdminTool tool(gui, 0);
        try {
            tool.ListLanguageFiles();
        } catch (const std::exception&) {
            // Only a language argument needs the list; it then names no language.
        }
        TConfigSession session{environment.Console, environment.Peers, gui, tool, line};
        try {
            result = Dispatch(session, environment.Version);
        } catch (const std::exception& error) {
            // No command lets an error through on purpose; the registry is what is left.
            result = TCommandResult{};
            result.Code = line.Command == "service" ? TExitCode::Service : TExitCode::Registry;
            result.Error = error.what();
        }
    }
    Print(environment.Console, gui, result, json);
    // The exit code is the enum's value, from 0 for Done to 5 for Unreachable.
    return static_cast<int>(result.Code);
}
