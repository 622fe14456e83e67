// test-connection: the window's connection test, on the stored settings or on values given in
// their place, told as one result and an exit code.
#include "Commands.h"
#include "platform/Platform.h"
#include "service/ConnectionTest.h"
#include "settings/ProbeDefaults.h"
#include "settings/ProbeSettingsText.h"
#include "translation/DorTranslation.h"

#include <algorithm>

namespace {
// The fields as the window fills them from the stored settings, with the values given in
// their place.
TProbeEdit FieldsToTest(const TQelOptionsProbe& settings, const TSettingsChange& change) {
    TProbeEdit fields = StoredFields(settings);
    for (const auto& [setting, value] : change.Values)
        setting->Give(fields, value);
    return fields;
}

// The same in every language, for scripts.
std::string OutcomeWord(TConnectionOutcome outcome) {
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
// What the fields ask to reach: the outgoing address "auto" binds none.
TConnectionTarget TargetOf(const TProbeEdit& fields) {
    return ConnectionTargetOf(!fields.IsLocalProbe, fields.Server,
                              IntegerOr(fields.ServerPort, DefaultServerPort),
                              fields.LocalIP == AutomaticLocalIP ? "" : fields.LocalIP);
}
} // namespace

TCommandResult RunTestConnection(TConfigSession& session) {
    TSettingsChange change;
    if (const auto refused =
            ParseAssignments(session.Line.Operands, settinguse::Connection, change))
        return UsageFailure(*refused);
    if (const std::string* address = change.Find("outgoing-ip"))
        if (auto refused = CheckOutgoingIp(*address)) return ResultOf(*refused);
    TQelOptionsProbe settings;
    if (const TUpdateOutcome loaded = LoadSettings(settings); loaded.Code != TExitCode::Done)
        return ResultOf(loaded);
    const TProbeEdit fields = FieldsToTest(settings, change);

    TCommandResult result;
    // The server that set would refuse is not tried either.
    if (!fields.IsLocalProbe && fields.Server.find(LocalServerAddress) != std::string::npos) {
        result.Code = TExitCode::Refused;
        result.Argument = "server";
        result.Error =
            Translate(probecheck::LoopbackServer.Key, probecheck::LoopbackServer.English);
        return result;
    }
    const TConnectionTarget target = TargetOf(fields);
    if (const std::string problem = ConnectionTargetProblem(target); !problem.empty()) {
        result.Code = TExitCode::Refused;
        result.Argument = target.Host.empty() ? "server" : "port";
        result.Error = problem;
        return result;
    }
    std::string shown;
    const auto progress = [&](TConnectionStage stage, const std::string& address,
                              std::uint64_t elapsedMs) {
        if (session.Gui.Quiet) return;
        std::string line = ConnectionProgressText(stage, address, elapsedMs);
        if (line != shown) session.Console.Write(IConsole::TStream::Err, (shown = line) + "\n");
    };
    const TConnectionResult tested =
        TestConnection(*Platform().Sockets, *Platform().System, target, progress);
    const std::string message = ConsoleLines(ConnectionResultText(tested, target));
    result.Data.Set("outcome", TJsonValue::String(OutcomeWord(tested.Outcome)));
    result.Data.Set("host", TJsonValue::String(target.Host));
    result.Data.Set("address", TJsonValue::String(AddressOnly(tested.Address, target.Port)));
    result.Data.Set("port", TJsonValue::Integer(target.Port));
    result.Data.Set("milliseconds",
                    TJsonValue::Integer(static_cast<std::int64_t>(tested.ElapsedMs)));
    result.Data.Set("message", TJsonValue::String(message));
    if (tested.Outcome == TConnectionOutcome::Connected) {
        result.Lines.push_back(message);
    } else {
        result.Code = TExitCode::Unreachable;
        result.Error = message;
    }
    return result;
}

TConnectionTarget StoredConnectionTarget(const TQelOptionsProbe& settings) {
    return TargetOf(StoredFields(settings));
}
