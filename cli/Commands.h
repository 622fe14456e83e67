#pragma once

#include "CommandLine.h"
#include "ConsoleGui.h"
#include "ExitCodes.h"
#include "Json.h"
#include "SettingsUpdate.h"
#include "platform/Console.h"
#include "platform/Peers.h"
#include "service/ConnectionTest.h"
#include "service/QelAdminTools.h"

#include <string>
#include <vector>

// What a command tells its caller: lines for a person, members for --json, an error.
struct TCommandResult {
    TExitCode Code = TExitCode::Done;
    // The argument an error is about, when one is.
    std::string Argument;
    std::string Error;
    // The error has been shown already, as the workflows' messages.
    bool ErrorShown = false;
    std::vector<std::string> Lines;
    TJsonValue Data = TJsonValue::Object();
};

TCommandResult ResultOf(const TUpdateOutcome& outcome);
TCommandResult UsageFailure(const TUsageError& error);

// What every command works with.
struct TConfigSession {
    IConsole& Console;
    IPeers& Peers;
    TConsoleGui& Gui;
    TQelAdminTool& Tool;
    const TCommandLine& Line;
};

TCommandResult RunShow(TConfigSession& session);
TCommandResult RunSet(TConfigSession& session);
TCommandResult RunImport(TConfigSession& session);
TCommandResult RunExport(TConfigSession& session);
TCommandResult RunService(TConfigSession& session);
TCommandResult RunTestConnection(TConfigSession& session);
TCommandResult RunSupportBundle(TConfigSession& session);

// What show prints, without its arguments.
TCommandResult ShowStoredSettings();
// The core server that test-connection tries on the stored settings.
TConnectionTarget StoredConnectionTarget(const TQelOptionsProbe& settings);

// The service's state as the machine-readable output names it, the same in every language:
// "not installed", "stopped", "running", "pending" or "paused".
std::string StateWord(const std::optional<std::uint32_t>& state);
