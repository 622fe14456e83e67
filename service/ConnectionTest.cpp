/*
 * Tests whether a server can be reached. The UI fields become a host, port and outgoing address,
 * which are checked for problems; then the host is resolved and a TCP connect is tried on each
 * IPv4 address in turn. TAttempt times the whole test against ConnectionTestLimitMs and waits in
 * slices of at most SliceMs. After each slice without an answer it calls the caller's progress
 * callback, which ConnectionProgressText can phrase. The outcome, the address tried, the elapsed
 * time and the system error make up a TConnectionResult, which ConnectionResultText turns into
 * translated text.
 */
#include "ConnectionTest.h"

#include "platform/Platform.h"
#include "platform/SystemErrorText.h"
#include "settings/ProbeDefaults.h"
#include "settings/ProbeSettingsText.h"
#include "translation/DorTranslation.h"

#include <algorithm>
#include <vector>

namespace {
// The longest single wait: the window is served at least this often.
constexpr std::uint32_t SliceMs = 50;

// Only refused and timed-out codes have their own outcome; every other code is Failed.
TConnectionOutcome OutcomeOf(std::uint32_t code) {
    if (code == net::ErrorConnectionRefused) return TConnectionOutcome::Refused;
    if (code == net::ErrorTimedOut) return TConnectionOutcome::TimedOut;
    return TConnectionOutcome::Failed;
}

// Start is read once at construction, so the lookup and every connect share one time limit.
class TAttempt {
public:
    TAttempt(ISockets& sockets, ISystem& system, const TConnectionProgress& progress)
        : Sockets(sockets), System(system), Progress(progress), Start(system.Milliseconds()) {}

    std::uint64_t Elapsed() const { return System.Milliseconds() - Start; }
    bool Expired() const { return Elapsed() >= ConnectionTestLimitMs; }
    // With 30 ms left, the wait is 30 ms, not 50. If the clock passes the limit between the
    // checks, the unsigned difference wraps to a huge value and the slice is SliceMs.
    std::uint32_t Slice() const {
        return static_cast<std::uint32_t>(
            std::min<std::uint64_t>(SliceMs, ConnectionTestLimitMs - Elapsed()));
    }

    TConnectionResult Finish(TConnectionOutcome outcome, const std::string& address,
                             std::uint32_t error) const {
        return {outcome, address, Elapsed(), error};
    }

    // False when the time ran out first.
    bool Resolve(const std::string& host, std::uint32_t& error,
                 std::vector<std::string>& addresses) {
        const TResolveHandle started = Sockets.StartResolve(host);
        // A lookup that cannot start still returns true, with the reason in error and addresses
        // untouched.
        if (!started) {
            error = System.LastError();
            return true;
        }
        const TResolveObject request(Sockets, started);
        for (;;) {
            if (Expired()) return false;
            if (Sockets.WaitResolve(request.Get(), Slice(), error, addresses)) return true;
            // Reports progress after each slice that ends without an answer.
            Progress(TConnectionStage::Resolving, host, Elapsed());
        }
    }

    TConnectionResult Connect(const std::string& address, int port,
                              const std::string& localAddress) {
        const std::string shown = address + ":" + std::to_string(port);
        const TSocketHandle opened = Sockets.OpenSocket();
        if (!opened) return Finish(TConnectionOutcome::Failed, shown, System.LastError());
        const TSocketObject socket(Sockets, opened);
        // Binding happens only when an outgoing address is given, and its failure is kept apart
        // from connect failures.
        if (!localAddress.empty() && !Sockets.Bind(socket.Get(), localAddress))
            return Finish(TConnectionOutcome::LocalAddressUnusable, shown, System.LastError());
        if (Sockets.Connect(socket.Get(), address, static_cast<std::uint16_t>(port)))
            return Finish(TConnectionOutcome::Connected, shown, 0);
        std::uint32_t error = System.LastError();
        // Would-block means the connect is under way. Any other code is the final outcome.
        if (error != net::ErrorWouldBlock) return Finish(OutcomeOf(error), shown, error);
        for (;;) {
            // A timeout reports error 0, so no system text is added to its sentence.
            if (Expired()) return Finish(TConnectionOutcome::TimedOut, shown, 0);
            if (Sockets.WaitConnect(socket.Get(), Slice(), error))
                return Finish(error == 0 ? TConnectionOutcome::Connected : OutcomeOf(error), shown,
                              error);
            Progress(TConnectionStage::Connecting, shown, Elapsed());
        }
    }

private:
    ISockets& Sockets;
    ISystem& System;
    // Held by reference, so the caller's callback must outlive the attempt.
    const TConnectionProgress& Progress;
    std::uint64_t Start;
};

// The sentence, and the system's own words for the error below it.
std::string WithSystemText(const std::string& sentence, std::uint32_t error) {
    if (error == 0) return sentence;
    const std::string text = SystemErrorText(*Platform().System, error);
    // When the system has no words for the code, the sentence stands alone.
    return text.empty() ? sentence : sentence + "\r\n" + text;
}
} // namespace

TConnectionTarget ConnectionTargetOf(bool remote, const std::string& serverText, int portField,
                                     const std::string& localAddress) {
    TConnectionTarget target{"127.0.0.1", portField, localAddress};
    if (!remote) return target;
    target.Host = serverText;
    std::string port;
    // When the server text splits at its last colon, "myhost:9000" gives the host "myhost" and
    // takes the port from "9000" instead of the port field.
    if (SplitAtLastColon(serverText, target.Host, port))
        target.Port = IntegerOr(port, DefaultServerPort);
    return target;
}

// An empty string means the target can be tried. The host is checked before the port.
std::string ConnectionTargetProblem(const TConnectionTarget& target) {
    if (target.Host.empty())
        return Translate("pas.probeadmin.enterserver",
                         "Please enter a server to connect the probe to.");
    if (target.Port < 1 || target.Port > 65535)
        return SafeFormat(Translate("pas.probeadmin.testconnection.badport",
                                    "%s is not a port to connect to (1 to 65535)."),
                          {std::to_string(target.Port)});
    return {};
}

TConnectionResult TestConnection(ISockets& sockets, ISystem& system,
                                 const TConnectionTarget& target,
                                 const TConnectionProgress& progress) {
    TAttempt attempt(sockets, system, progress);
    std::uint32_t error = 0;
    std::vector<std::string> addresses;
    // false means the time ran out before any answer.
    if (!attempt.Resolve(target.Host, error, addresses))
        return attempt.Finish(TConnectionOutcome::TimedOut, target.Host, 0);
    // An answer without IPv4 addresses counts as not resolved, with ErrorNoData as its error.
    if (error != 0 || addresses.empty())
        return attempt.Finish(TConnectionOutcome::NotResolved, target.Host,
                              error != 0 ? error : net::ErrorNoData);
    // Keeps the result of the last address tried. The list is not empty here, so it is always set.
    TConnectionResult result;
    for (const std::string& address : addresses) {
        result = attempt.Connect(address, target.Port, target.LocalAddress);
        // Another address cannot help when time is up or the outgoing address is the fault.
        if (result.Outcome == TConnectionOutcome::Connected ||
            result.Outcome == TConnectionOutcome::LocalAddressUnusable || attempt.Expired())
            break;
    }
    return result;
}

std::string ConnectionResultText(const TConnectionResult& result, const TConnectionTarget& target) {
    switch (result.Outcome) {
    case TConnectionOutcome::Connected:
        return SafeFormat(
            Translate("pas.probeadmin.testconnection.connected", "Connected to %0:s in %1:s ms."),
            {result.Address, std::to_string(result.ElapsedMs)});
    case TConnectionOutcome::Refused:
        return WithSystemText(SafeFormat(Translate("pas.probeadmin.testconnection.refused",
                                                   "%s refused the connection."),
                                         {result.Address}),
                              result.Error);
    case TConnectionOutcome::TimedOut:
        // Whole seconds of the limit, by integer division.
        return WithSystemText(
            SafeFormat(Translate("pas.probeadmin.testconnection.timedout",
                                 "No answer from %0:s within %1:s seconds."),
                       {result.Address, std::to_string(ConnectionTestLimitMs / 1000)}),
            result.Error);
    case TConnectionOutcome::NotResolved:
        return WithSystemText(SafeFormat(Translate("pas.probeadmin.testconnection.notresolved",
                                                   "The name %s could not be resolved."),
                                         {target.Host}),
                              result.Error);
    case TConnectionOutcome::LocalAddressUnusable:
        return WithSystemText(SafeFormat(Translate("pas.probeadmin.testconnection.localaddress",
                                                   "The outgoing address %s cannot be used."),
                                         {target.LocalAddress}),
                              result.Error);
    // Falls through to the text after the switch, which also covers any value outside the enum.
    case TConnectionOutcome::Failed:
        break;
    }
    return WithSystemText(SafeFormat(Translate("pas.probeadmin.testconnection.failed",
                                               "The connection to %s failed."),
                                     {result.Address}),
                          result.Error);
}

std::string ConnectionProgressText(TConnectionStage stage, const std::string& address,
                                   std::uint64_t elapsedMs) {
    // Whole seconds, truncated, so 1999 ms shows as "1".
    const std::string seconds = std::to_string(elapsedMs / 1000);
    if (stage == TConnectionStage::Resolving)
        return SafeFormat(
            Translate("pas.probeadmin.testconnection.resolving", "Resolving %0:s... (%1:s s)"),
            {address, seconds});
    return SafeFormat(
        Translate("pas.probeadmin.testconnection.connecting", "Connecting to %0:s... (%1:s s)"),
        {address, seconds});
}
