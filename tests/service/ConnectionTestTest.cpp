/*
 * Drives TestConnection through fake sockets and a fake clock, one scripted network per case. The
 * call resolves the host, opens a socket, binds it to the outgoing address when one is given,
 * connects, and reports each stage through a progress callback. It returns an outcome, the elapsed
 * milliseconds and the address reached, which ConnectionResultText turns into the user's message.
 * The fake records each platform call as a string in Calls, takes answers from Endpoints (keyed
 * host:port) and Names, and counts what is still open; ConnectionTargetOf and
 * ConnectionTargetProblem, which build and check a target from separate fields, come last.
 */
#include "service/ConnectionTest.h"
#include "platform/fake/FakePlatform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {
using TOutcome = TFakeSockets::TOutcome;
using O = TConnectionOutcome;

// Runs one connection test and keeps the progress lines in the order the callback produced them;
// each run also checks that every socket and name resolution it opened was closed, whatever the
// outcome.
struct TConnectionFixture {
    TFakePlatform Platform;
    TFakeSockets& Sockets = Platform.Sockets;
    std::vector<std::string> Progress;

    TConnectionResult Run(const TConnectionTarget& target) {
        const auto result = TestConnection(
            Sockets, Platform.System, target,
            [this](TConnectionStage stage, const std::string& address, std::uint64_t elapsed) {
                Progress.push_back(ConnectionProgressText(stage, address, elapsed));
            });
        EXPECT_EQ(Sockets.OpenHandles(), 0) << "a socket or a resolution was left open";
        return result;
    }
};
} // namespace

// In these scripts a TOutcome gives the milliseconds until an answer and that answer's error, and
// its third and fourth values mark an endpoint that never answers and one that connects at once.
// An address missing from Endpoints is refused at 0 ms, and a name missing from Names is not
// resolved. The wait is bound to 5 seconds; where the system gives up first, at 4000 ms, the
// outcome is still a timeout and the message adds the system's error line after \r\n.
TEST(ConnectionTest, EachOutcomeAndItsMessage) {
    const TConnectionTarget local{"127.0.0.1", 23560, ""};
    const struct {
        const char* Case;
        TConnectionTarget Target;
        std::function<void(TFakeSockets&)> Script;
        O Outcome;
        std::uint64_t Elapsed;
        std::string Message;
    } cases[] = {
        {"connected after a while", local,
         [](TFakeSockets& s) {
             s.Endpoints["127.0.0.1:23560"] = TOutcome{30, 0};
         },
         O::Connected, 30, "Connected to 127.0.0.1:23560 in 30 ms."},
        {"connected at once", local,
         [](TFakeSockets& s) {
             s.Endpoints["127.0.0.1:23560"] = TOutcome{0, 0, false, true};
         },
         O::Connected, 0, "Connected to 127.0.0.1:23560 in 0 ms."},
        {"refused at once", local, [](TFakeSockets&) {}, O::Refused, 0,
         "127.0.0.1:23560 refused the connection.\r\nSystem error 10061"},
        {"refused after a while", local,
         [](TFakeSockets& s) {
             s.Endpoints["127.0.0.1:23560"] = TOutcome{20, net::ErrorConnectionRefused};
         },
         O::Refused, 20, "127.0.0.1:23560 refused the connection.\r\nSystem error 10061"},
        {"no answer",
         {"10.0.0.5", 80, ""},
         [](TFakeSockets& s) {
             s.Endpoints["10.0.0.5:80"] = TOutcome{0, 0, true};
         },
         O::TimedOut,
         5000,
         "No answer from 10.0.0.5:80 within 5 seconds."},
        {"the system gives up first",
         {"10.0.0.5", 80, ""},
         [](TFakeSockets& s) {
             s.Endpoints["10.0.0.5:80"] = TOutcome{4000, net::ErrorTimedOut};
         },
         O::TimedOut,
         4000,
         "No answer from 10.0.0.5:80 within 5 seconds.\r\nSystem error 10060"},
        {"name not resolved",
         {"nonexistent.invalid", 23560, ""},
         [](TFakeSockets&) {},
         O::NotResolved,
         0,
         "The name nonexistent.invalid could not be resolved.\r\nSystem error 11001"},
        {"name resolves to nothing",
         {"empty.example", 23560, ""},
         [](TFakeSockets& s) {
             s.Names["empty.example"] = {TOutcome{15, 0}, {}};
         },
         O::NotResolved,
         15,
         "The name empty.example could not be resolved.\r\nSystem error 11004"},
        {"the resolution cannot start",
         {"core.example", 23560, ""},
         [](TFakeSockets& s) { s.StartResolveError = 10093; },
         O::NotResolved,
         0,
         "The name core.example could not be resolved.\r\nSystem error 10093"},
        {"the name server never answers",
         {"core.example", 23560, ""},
         [](TFakeSockets& s) {
             s.Names["core.example"] = {TOutcome{0, 0, true}, {}};
         },
         O::TimedOut,
         5000,
         "No answer from core.example within 5 seconds."},
        {"outgoing address not usable",
         {"127.0.0.1", 23560, "10.9.9.9"},
         [](TFakeSockets& s) { s.BindErrors["10.9.9.9"] = net::ErrorAddressNotAvailable; },
         O::LocalAddressUnusable,
         0,
         "The outgoing address 10.9.9.9 cannot be used.\r\nSystem error 10049"},
        {"unreachable",
         {"10.0.0.5", 80, ""},
         [](TFakeSockets& s) {
             s.Endpoints["10.0.0.5:80"] = TOutcome{5, net::ErrorHostUnreachable};
         },
         O::Failed,
         5,
         "The connection to 10.0.0.5:80 failed.\r\nSystem error 10065"},
        {"no socket", local, [](TFakeSockets& s) { s.OpenError = 10024; }, O::Failed, 0,
         "The connection to 127.0.0.1:23560 failed.\r\nSystem error 10024"},
    };
    // Every case gets a new fixture, so scripts and recorded calls never carry over from one case
    // to the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        TConnectionFixture fixture;
        c.Script(fixture.Sockets);
        const TConnectionResult result = fixture.Run(c.Target);
        EXPECT_EQ(result.Outcome, c.Outcome);
        EXPECT_EQ(result.ElapsedMs, c.Elapsed);
        EXPECT_EQ(ConnectionResultText(result, c.Target), c.Message);
    }
}

// The 5 second bound covers resolution and connect together: a 4990 ms resolution leaves 10 ms for
// a connect that never answers, so the clock ends at 5000. Each recorded Wait must last at most 50
// ms, which gives the callback its more than 90 lines. Those lines count whole seconds, from 0 s
// while resolving to 5 s while connecting.
TEST(ConnectionTest, TheWholeTestEndsWithinFiveSecondsInShortWaits) {
    TConnectionFixture fixture;
    // Slow name server, then a server that never answers: the bound spans both.
    fixture.Sockets.Names["slow.example"] = {TOutcome{4990, 0}, {"10.0.0.5"}};
    fixture.Sockets.Endpoints["10.0.0.5:23560"] = TOutcome{0, 0, true};
    const auto result = fixture.Run({"slow.example", 23560, ""});
    EXPECT_EQ(result.Outcome, O::TimedOut);
    EXPECT_EQ(result.Address, "10.0.0.5:23560");
    EXPECT_EQ(fixture.Platform.System.Clock, 5000u);
    for (const std::string& call : fixture.Sockets.Calls) {
        // "Wait " is five characters, so the rest of the call string is the waited time in
        // milliseconds.
        if (call.rfind("Wait ", 0) == 0) {
            EXPECT_LE(std::stoi(call.substr(5)), 50) << call;
        }
    }
    // The window was served between the waits, and saw each stage.
    EXPECT_EQ(fixture.Progress.front(), "Resolving slow.example... (0 s)");
    EXPECT_EQ(fixture.Progress.back(), "Connecting to 10.0.0.5:23560... (5 s)");
    EXPECT_GT(fixture.Progress.size(), 90u);
}

// Even a literal address goes through Resolve and EndResolve, and Bind appears between Open and
// Connect only when an outgoing address is chosen; Wait calls are dropped because their number
// depends on timing.
TEST(ConnectionTest, BindsToTheChosenOutgoingAddressOnly) {
    for (const std::string& local : {std::string("192.168.0.5"), std::string()}) {
        SCOPED_TRACE(local.empty() ? "auto" : local);
        TConnectionFixture fixture;
        fixture.Sockets.Endpoints["127.0.0.1:23560"] = TOutcome{0, 0, false, true};
        fixture.Run({"127.0.0.1", 23560, local});
        std::vector<std::string> expected = {"Resolve 127.0.0.1", "EndResolve", "Open"};
        if (!local.empty()) expected.push_back("Bind " + local);
        expected.insert(expected.end(), {"Connect 127.0.0.1:23560", "Close"});
        std::vector<std::string> calls = fixture.Sockets.Calls;
        std::erase_if(calls, [](const std::string& call) { return call.rfind("Wait", 0) == 0; });
        EXPECT_EQ(calls, expected);
    }
}

TEST(ConnectionTest, TriesTheNextAddressAfterARefusal) {
    TConnectionFixture fixture;
    fixture.Sockets.Names["core.example"] = {TOutcome{}, {"10.0.0.5", "10.0.0.6", "10.0.0.7"}};
    fixture.Sockets.Endpoints["10.0.0.6:23560"] = TOutcome{12, 0};
    const auto result = fixture.Run({"core.example", 23560, ""});
    EXPECT_EQ(result.Outcome, O::Connected);
    EXPECT_EQ(result.Address, "10.0.0.6:23560");
    EXPECT_EQ(std::count(fixture.Sockets.Calls.begin(), fixture.Sockets.Calls.end(),
                         "Connect 10.0.0.7:23560"),
              0);
}

TEST(ConnectionTest, TargetFromTheFields) {
    const struct {
        const char* Case;
        bool Remote;
        std::string Server;
        int Port;
        std::string Host;
        int ExpectedPort;
    } cases[] = {
        {"local mode ignores the server text", false, "core.example:9000", 1234, "127.0.0.1", 1234},
        {"remote with its own port", true, "core.example:8080", 1234, "core.example", 8080},
        {"remote with a port that is no number", true, "core.example:http", 1234, "core.example",
         23560},
        {"remote without a port", true, "10.0.0.5", 1234, "10.0.0.5", 1234},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        const TConnectionTarget target = ConnectionTargetOf(c.Remote, c.Server, c.Port, "");
        EXPECT_EQ(target.Host, c.Host);
        EXPECT_EQ(target.Port, c.ExpectedPort);
    }
}

// A problem comes back as the text to show, and an empty string means the target can be tried;
// ports run from 1 to 65535 inclusive, so 0 and 65536 fail and 65535 passes.
TEST(ConnectionTest, TargetsThatCannotBeTried) {
    EXPECT_EQ(ConnectionTargetProblem({"", 23560, ""}),
              "Please enter a server to connect the probe to.");
    EXPECT_EQ(ConnectionTargetProblem({"core", 0, ""}),
              "0 is not a port to connect to (1 to 65535).");
    EXPECT_EQ(ConnectionTargetProblem({"core", 65536, ""}),
              "65536 is not a port to connect to (1 to 65535).");
    EXPECT_EQ(ConnectionTargetProblem({"core", 65535, ""}), "");
}
