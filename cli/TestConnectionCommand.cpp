// test-connection: the window's connection test, on the stored settings or on values given in
// their place, told as one result and an exit code.
#include "Commands.h"
#include "platform/Platform.h"
#include "service/ConnectionTest.h"
#include "settings/ProbeDefaults.h"
#include "settings/ProbeSettingsText.h"

#include <algorithm>

namespace {
// Each operand must have the form name=value with a non-empty name, and only the connection
// settings are accepted. The first bad operand stops parsing and is returned as the refused
// argument.
std::optional<TUsageError> ParseOverrides(const std::vector<std::string>& arguments,
                                          TSettingsChange& change) {
    for (const std::string& argument : arguments) {
        const std::size_t equals = argument.find('=');
        if (equals == std::string::npos || equals == 0)
            return TUsageError{argument, Tr(text::NotAssignment)};
        const std::string name = argument.substr(0, equals);
        if (std::find(ConnectionSettingNames.begin(), ConnectionSettingNames.end(), name) ==
            ConnectionSettingNames.end()) {
            // The refusal lists every accepted name, separated by commas.
            std::string names;
            for (const std::string& known : ConnectionSettingNames)
                names += (names.empty() ? "" : ", ") + known;
            return TUsageError{name, Tr(text::UnknownSetting, {names})};
        }
        if (auto refused = ParseSetting(name, argument.substr(equals + 1), change, false))
            return TUsageError{name, *refused};
    }
    return std::nullopt;
}

// The fields as the window fills them from the stored settings, then the values given.
TConnectionTarget TargetOf(const TQelOptionsProbe& settings, const TSettingsChange& change) {
    std::string server = settings.Server;
    std::string port = settings.ServerPort;
    // Host and port start from the stored values, and the stored server text is split at its last
    // colon, as the window splits it.
    SplitAtLastColon(settings.Server, server, port);
    if (change.Server) server = *change.Server;
    if (change.Port) port = *change.Port;
    // The local-probe flag is inverted: a probe that is not local is tested as remote.
    const bool remote = !change.IsLocalProbe.value_or(settings.IsLocalProbe);
    std::string localAddress = change.OutgoingIp.value_or(settings.LocalIP);
    // The automatic marker means there is no fixed outgoing address, so it is passed on as empty.
    if (localAddress == AutomaticLocalIP) localAddress.clear();
    // A port that is not an integer falls back to DefaultServerPort (23560).
    return ConnectionTargetOf(remote, server, IntegerOr(port, DefaultServerPort), localAddress);
}

// The same in every language, for scripts.
std::string OutcomeWord(TConnectionOutcome outcome) {
    // Failed, and any value not listed here, falls through to "failed".
    switch (outcome) {
    case TConnectionOutcome::Connected:
        return "connected";
    case TConnectionOutcome::Refused:
        return "refused";
    case TConnectionOutcome::TimedOut:
        return "timed out";
    case TConnectionOutcome::NotResolved:
        return "not resolved";
    case TConnectionOutcome::LocalAddressUnusable:
        return "outgoing address unusable";
    case TConnectionOutcome::Failed:
        break;
    }
    return "failed";
}

// The result's address without the port that it carries once resolved.
std::string AddressOnly(const std::string& address, int port) {
    const std::string suffix = ":" + std::to_string(port);
    if (address.size() > suffix.size() &&
        address.compare(address.size() - suffix.size(), suffix.size(), suffix) == 0)
        return address.substr(0, address.size() - suffix.size());
    return address;
}
} // namespace

TCommandResult RunTestConnection(TConfigSession& session) {
    TSettingsChange change;
    // Operands are checked before the registry is read, so usage errors are returned without
    // loading the settings.
    if (const auto refused = ParseOverrides(session.Line.Operands, change))
        return UsageFailure(*refused);
    TQelOptionsProbe settings;
    if (const TUpdateOutcome loaded = LoadSettings(settings); loaded.Code != TExitCode::Done)
        return ResultOf(loaded);
    const TConnectionTarget target = TargetOf(settings, change);

    TCommandResult result;
    // This is Refused rather than Unreachable because the target could not be tested at all. The
    // server is named as the argument when the host is empty, otherwise the port.
    if (const std::string problem = ConnectionTargetProblem(target); !problem.empty()) {
        result.Code = TExitCode::Refused;
        result.Argument = target.Host.empty() ? "server" : "port";
        result.Error = problem;
        return result;
    }
    std::string shown;
    const auto progress = [&](TConnectionStage stage, const std::string& address,
                              std::uint64_t elapsedMs) {
        // Quiet only suppresses progress; the result and its data are still produced.
        if (session.Gui.Quiet) return;
        std::string line = ConnectionProgressText(stage, address, elapsedMs);
        // Only a changed line is written, so repeated ticks with the same text are printed once.
        if (line != shown) session.Console.Write(IConsole::TStream::Err, (shown = line) + "\n");
    };
    const TConnectionResult tested =
        TestConnection(*Platform().Sockets, *Platform().System, target, progress);
    const std::string message = ConsoleLines(ConnectionResultText(tested, target));
    // The JSON data is filled for every outcome, so scripts always get every field.
    result.Data.Set("outcome", TJsonValue::String(OutcomeWord(tested.Outcome)));
    result.Data.Set("host", TJsonValue::String(target.Host));
    result.Data.Set("address", TJsonValue::String(AddressOnly(tested.Address, target.Port)));
    result.Data.Set("port", TJsonValue::Integer(target.Port));
    result.Data.Set("milliseconds",
                    TJsonValue::Integer(static_cast<std::int64_t>(tested.ElapsedMs)));
    result.Data.Set("message", TJsonValue::String(message));
    // Only Connected counts as success. Every other outcome exits with Unreachable and uses the
    // message as the error.
    if (tested.Outcome == TConnectionOutcome::Connected) {
        result.Lines.push_back(message);
    } else {
        result.Code = TExitCode::Unreachable;
        result.Error = message;
    }
    return result;
}

// The support report's connection test uses the stored settings with no overrides, through the
// same TargetOf path.
TConnectionTarget StoredConnectionTarget(const TQelOptionsProbe& settings) {
    return TargetOf(settings, {});
}
