// service VERB: the window's service workflows, with their messages as text and their one
// question answered by an option.
#include "Commands.h"
#include "environment/QelGlobals.h"
#include "platform/Platform.h"
#include "platform/ServiceControl.h"
#include "service/DorServices.h"
#include "service/ProbeService.h"
#include "service/ServiceState.h"

namespace {
// A removed service goes once the service control manager lets go of it.
constexpr unsigned RemovalWaitMs = 5000;

// Runs one service verb against the probe service and builds its result as it goes. Result,
// Changed and MessagesBefore are shared by the helpers, so an object holds the state of one Run,
// and a second Run would add to the same Result.
class TServiceCommand {
public:
    explicit TServiceCommand(TConfigSession& session) : Session(session) {}

    // Reads the service state once, up front, and that state picks the branch. A second, fresh
    // query after the verb supplies the "service" field. If the first query fails, the command
    // ends with nothing done.
    TCommandResult Run(const std::string& verb) {
        // Empty when the service is not installed; otherwise it holds the service control
        // manager's state code.
        std::optional<std::uint32_t> state;
        try {
            state = QueryServiceState(ProbeServiceName);
        } catch (const std::exception& error) {
            return Failed(Tr(text::StateUnknown, {ProbeServiceDisplayName, error.what()}));
        }
        const bool running = state == svc::ServiceRunning;
        if (verb == "status") {
            Result.Lines.push_back(ProbeServiceDisplayName + ": " + ServiceStateText(state));
        } else if (verb == "install") {
            if (state) return Unchanged(text::ServiceAlreadyInstalled);
            Install();
        } else if (!state) {
            // Every other verb needs the service; a removal of none has nothing to do.
            if (verb == "uninstall") return Unchanged(text::ServiceNotInstalled);
            return Failed(Tr(text::ServiceNotInstalled, {ProbeServiceDisplayName}));
        } else if (verb == "uninstall") {
            Uninstall(running);
        } else if (verb == "start") {
            if (running) return Unchanged(text::ServiceAlreadyRunning);
            Done(Tool().StartProbeService(ProbeServiceDisplayName, ProbeServiceName),
                 text::ServiceStarted);
        } else if (verb == "stop") {
            if (state == svc::ServiceStopped) return Unchanged(text::ServiceAlreadyStopped);
            Done(Tool().StopProbeService(ProbeServiceDisplayName, ProbeServiceName),
                 text::ServiceStopped);
        } else {
            // For restart, a service that is already stopped is only started. Otherwise it is
            // stopped first, and the start is tried only when the stop succeeded, so a failed stop
            // reports the restart as failed, with the stop's messages.
            const bool stopped = state == svc::ServiceStopped ||
                                 Tool().StopProbeService(ProbeServiceDisplayName, ProbeServiceName);
            Done(stopped && Tool().StartProbeService(ProbeServiceDisplayName, ProbeServiceName),
                 text::ServiceRestarted);
        }
        // Every verb reaches this except those ended early by Unchanged or Failed in Run. Changed
        // stays false for status and for an install refused because its executable is missing.
        Result.Data.Set("changed", TJsonValue::Bool(Changed));
        try {
            Result.Data.Set("service",
                            TJsonValue::String(StateWord(QueryServiceState(ProbeServiceName))));
        } catch (const std::exception&) {
            // The verb's own outcome has been told.
        }
        return Result;
    }

private:
    TConfigSession& Session;
    TCommandResult Result;
    bool Changed = false;
    // Initialised after Session, in declaration order, so it counts the window messages already
    // present; Done reports only the messages a workflow adds later.
    std::size_t MessagesBefore = Session.Gui.Messages.size();

    TQelAdminTool& Tool() { return Session.Tool; }

    // Marks the command as a service failure whose message has not been shown yet. Helpers that
    // call it only for its side effect still leave the member Result failed.
    TCommandResult Failed(const std::string& message) {
        Result.Code = TExitCode::Service;
        Result.Error = message;
        return Result;
    }
    // For a verb that needs no work: the message is a normal line, not an error, "changed" is
    // false and no "service" field is added.
    TCommandResult Unchanged(const TConfigText& text) {
        Result.Lines.push_back(Tr(text, {ProbeServiceDisplayName}));
        Result.Data.Set("changed", TJsonValue::Bool(false));
        return Result;
    }
    // A workflow has shown its failure itself; the result carries the same text.
    void Done(bool succeeded, const TConfigText& text) {
        // A workflow that was tried counts as a change, whether it succeeded or not.
        Changed = true;
        if (succeeded) {
            Result.Lines.push_back(Tr(text, {ProbeServiceDisplayName}));
            return;
        }
        Result.Code = TExitCode::Service;
        Result.ErrorShown = true;
        // The failure text is every message the workflow added to the window's list since this
        // object was made, joined by newlines; ErrorShown marks it as already told.
        const std::vector<std::string>& messages = Session.Gui.Messages;
        for (std::size_t i = MessagesBefore; i < messages.size(); ++i)
            Result.Error += (Result.Error.empty() ? "" : "\n") + messages[i];
    }

    void Install() {
        // The service executable must sit in the program's own directory; without it the install
        // is refused before the tool is asked.
        const std::string exePath = ProgramDir + ProbeServiceExeName;
        if (!Platform().Files->FileExists(exePath)) {
            Failed(Tr(text::ServiceExeMissing, {exePath}));
            return;
        }
        Done(Tool().InstallProbeService(exePath, ProbeServiceName, ProbeServiceDisplayName,
                                        ProbeServiceDescription()),
             text::ServiceInstalled);
    }

    void Uninstall(bool running) {
        const bool restartComputer = Session.Line.Has(TOption::RestartComputer);
        // The uninstall workflow's question, whether to restart the computer, is answered by
        // --restart-computer, whatever the question's text.
        Session.Gui.Answer = [restartComputer](const std::string&) { return restartComputer; };
        if (!Tool().UninstallProbeService(ProbeServiceDisplayName, ProbeServiceName, running)) {
            Done(false, text::ServiceRemoved);
            return;
        }
        ISystem& system = *Platform().System;
        // Polls every 100 ms for at most RemovalWaitMs, which makes 50 checks. A check that throws
        // counts as the service still being there.
        for (unsigned waited = 0; waited < RemovalWaitMs; waited += 100) {
            try {
                if (!ServiceExists(ProbeServiceName)) {
                    Done(true, text::ServiceRemoved);
                    return;
                }
            } catch (const std::exception&) {
                // Still on its way out.
            }
            system.Sleep(100);
        }
        // The service was deleted but is still registered. This is reported as a failure, yet
        // still counted as a change.
        Changed = true;
        Failed(Tr(text::ServiceMarkedForDelete, {ProbeServiceDisplayName}));
    }
};

// Run treats any verb that none of its branches names as restart, so this list is what keeps other
// words out.
const std::vector<std::string> Verbs = {"status", "install", "uninstall",
                                        "start",  "stop",    "restart"};
} // namespace

// Checks the command line before anything touches the service: exactly one verb from Verbs, and
// --restart-computer only with uninstall. Each refusal is a usage failure that names the argument
// at fault.
TCommandResult RunService(TConfigSession& session) {
    const std::vector<std::string>& operands = session.Line.Operands;
    if (operands.empty()) return UsageFailure({"", Tr(text::NoServiceVerb)});
    if (std::find(Verbs.begin(), Verbs.end(), operands[0]) == Verbs.end())
        return UsageFailure({operands[0], Tr(text::NoServiceVerb)});
    if (operands.size() > 1)
        return UsageFailure({operands[1], Tr(text::Unexpected, {operands[1]})});
    if (session.Line.Has(TOption::RestartComputer) && operands[0] != "uninstall")
        return UsageFailure(
            {"--restart-computer",
             Tr(text::OptionNotFor, {"--restart-computer", "service " + operands[0]})});
    return TServiceCommand(session).Run(operands[0]);
}
