/*
 * Tests test-connection against fake sockets and registry. TStoredProbe stores a remote probe
 * whose server core.example resolves to 10.0.0.5. Each case scripts endpoints, name results or
 * bind errors, runs the command, then checks the exit code (0 connected, 5 failed, 1 refused
 * stored settings) and where the message goes. It also checks a socket call that proves what was
 * tried, that the fake clock stayed within ConnectionTestLimitMs, that no socket is left open and
 * that nothing was written to the registry. JSON output and the German message get tests of their
 * own.
 */
#include "ProbeConfigFixture.h"
#include "cli/Json.h"
#include "service/ConnectionTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {
using TOutcome = TFakeSockets::TOutcome;

// A remote probe whose core server resolves to 10.0.0.5.
struct TStoredProbe : TProbeConfigFixture {
    TStoredProbe() {
        Platform.Registry.PutDword(ProbeKey, "IsLocalProbe", 0);
        Platform.Registry.PutString(ProbeKey, "Server", "core.example");
        Platform.Registry.PutString(ProbeKey, "ServerPort", "23560");
        Platform.Registry.PutString(ProbeKey, "LocalIP", "0.0.0.0");
        // An empty TOutcome is a successful lookup, yielding the single address 10.0.0.5.
        Platform.Sockets.Names["core.example"] = {TOutcome{}, {"10.0.0.5"}};
    }

    bool Called(const std::string& call) const {
        const auto& calls = Platform.Sockets.Calls;
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
};

class TestConnectionCommand : public ::testing::Test, public TStoredProbe {};
} // namespace

TEST_F(TestConnectionCommand, EachOutcomeHasItsMessageAndExitCode) {
    const struct {
        const char* Case;
        std::vector<std::string> Arguments;
        // Changes the fresh fixture's platform before the run.
        std::function<void(TFakePlatform&)> Script;
        int Code;
        const char* Message; // the result's line, on standard output when connected
        const char* Call;    // a call that shows what was tested
    } cases[] = {
        {"the stored server answers",
         {},
         [](TFakePlatform& p) {
             // The first TOutcome field is the time reported on success, here 12 ms.
             p.Sockets.Endpoints["10.0.0.5:23560"] = TOutcome{12, 0};
         },
         0,
         "Connected to 10.0.0.5:23560 in 12 ms.",
         "Connect 10.0.0.5:23560"},
        {"nothing listens",
         {},
         [](TFakePlatform&) {},
         5,
         "10.0.0.5:23560 refused the connection.\nSystem error 10061",
         "Connect 10.0.0.5:23560"},
        {"no answer",
         {},
         [](TFakePlatform& p) {
             // The third field set to true means no answer, which the message reports as 5
             // seconds.
             p.Sockets.Endpoints["10.0.0.5:23560"] = TOutcome{0, 0, true};
         },
         5,
         "No answer from 10.0.0.5:23560 within 5 seconds.",
         "Connect 10.0.0.5:23560"},
        {"an unknown name",
         {"server=nowhere.example"},
         [](TFakePlatform&) {},
         5,
         "The name nowhere.example could not be resolved.\nSystem error 11001",
         "Resolve nowhere.example"},
        {"an outgoing address that cannot be bound",
         {"outgoing-ip=10.0.0.7"},
         [](TFakePlatform& p) { p.Sockets.BindErrors["10.0.0.7"] = net::ErrorAddressNotAvailable; },
         5,
         "The outgoing address 10.0.0.7 cannot be used.\nSystem error 10049",
         "Bind 10.0.0.7"},
        {"local mode tests this computer on the port given",
         {"mode=local", "port=9000"},
         [](TFakePlatform& p) {
             p.Sockets.Endpoints["127.0.0.1:9000"] = TOutcome{0, 0, false, true};
         },
         0,
         "Connected to 127.0.0.1:9000 in 0 ms.",
         "Connect 127.0.0.1:9000"},
        {"a server with its own port",
         {"server=10.1.1.1:81"},
         [](TFakePlatform& p) {
             p.Sockets.Endpoints["10.1.1.1:81"] = TOutcome{3, 0};
         },
         0,
         "Connected to 10.1.1.1:81 in 3 ms.",
         "Connect 10.1.1.1:81"},
        {"a stored outgoing address is bound",
         {},
         [](TFakePlatform& p) {
             p.Registry.PutString(ProbeKey, "LocalIP", "10.0.0.7");
             p.Sockets.Endpoints["10.0.0.5:23560"] = TOutcome{1, 0};
         },
         0,
         "Connected to 10.0.0.5:23560 in 1 ms.",
         "Bind 10.0.0.7"},
    };
    // Each case gets its own fixture, so recorded calls, the clock and writes start empty.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        TStoredProbe fixture;
        c.Script(fixture.Platform);
        std::vector<std::string> arguments{"test-connection"};
        arguments.insert(arguments.end(), c.Arguments.begin(), c.Arguments.end());
        EXPECT_EQ(fixture.Config(arguments), c.Code) << fixture.Console.Err;
        const std::string line = std::string(c.Message) + "\n";
        // On success the message alone is on standard output. On failure standard output is empty
        // and the message is the tail of the error stream, after any progress lines.
        if (c.Code == 0) {
            EXPECT_EQ(fixture.Console.Out, line);
        } else {
            EXPECT_EQ(fixture.Console.Out, "");
            ASSERT_GE(fixture.Console.Err.size(), line.size());
            EXPECT_EQ(fixture.Console.Err.substr(fixture.Console.Err.size() - line.size()), line)
                << fixture.Console.Err;
        }
        EXPECT_TRUE(fixture.Called(c.Call));
        // Even the no-answer case must not move the fake clock past the limit.
        EXPECT_LE(fixture.Platform.System.Clock, ConnectionTestLimitMs);
        // Every socket the test opened must be closed again.
        EXPECT_EQ(fixture.Platform.Sockets.OpenHandles(), 0);
        EXPECT_TRUE(fixture.Platform.Registry.Written.empty()) << "a test saves nothing";
    }
}

TEST_F(TestConnectionCommand, ItsAutoBindsNothingAndAWaitShowsItsProgressOnStandardError) {
    // A connect that takes 2500 ms prints a progress line at 0, 1 and 2 seconds on the error
    // stream, and only the result goes to standard output.
    Platform.Sockets.Endpoints["10.0.0.5:23560"] = TOutcome{2500, 0};
    ASSERT_EQ(Config({"test-connection", "outgoing-ip=auto"}), 0);
    // outgoing-ip=auto binds nothing: no recorded call starts with "Bind".
    EXPECT_FALSE(std::any_of(Platform.Sockets.Calls.begin(), Platform.Sockets.Calls.end(),
                             [](const std::string& call) { return call.rfind("Bind", 0) == 0; }));
    EXPECT_EQ(Console.Err, "Connecting to 10.0.0.5:23560... (0 s)\n"
                           "Connecting to 10.0.0.5:23560... (1 s)\n"
                           "Connecting to 10.0.0.5:23560... (2 s)\n");
    EXPECT_EQ(Console.Out, "Connected to 10.0.0.5:23560 in 2500 ms.\n");
}

TEST_F(TestConnectionCommand, JsonTellsTheOutcomeAddressPortTimeAndMessage) {
    const struct {
        std::function<void(TFakePlatform&)> Script;
        int Code;
        const char* Outcome;
        const char* Address;
        std::int64_t Milliseconds;
        const char* Message;
    } cases[] = {
        {[](TFakePlatform& p) {
             p.Sockets.Endpoints["10.0.0.5:23560"] = TOutcome{40, 0};
         },
         0, "connected", "10.0.0.5", 40, "Connected to 10.0.0.5:23560 in 40 ms."},
        {[](TFakePlatform& p) {
             p.Sockets.Endpoints["10.0.0.5:23560"] = TOutcome{0, 0, true};
         },
         5, "timed out", "10.0.0.5", 5000, "No answer from 10.0.0.5:23560 within 5 seconds."},
        {[](TFakePlatform& p) { p.Sockets.Names.erase("core.example"); }, 5, "not resolved",
         "core.example", 0, "The name core.example could not be resolved.\nSystem error 11001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Outcome);
        TStoredProbe fixture;
        c.Script(fixture.Platform);
        EXPECT_EQ(fixture.Config({"test-connection", "--json"}), c.Code);
        // With --json there is no progress text on the error stream.
        EXPECT_EQ(fixture.Console.Err, "") << "no progress lines beside JSON";
        TJsonError error;
        const auto json = ParseJson(fixture.Console.Out, error);
        ASSERT_TRUE(json) << fixture.Console.Out;
        EXPECT_EQ(json->Find("exit-code")->AsInteger(), c.Code);
        EXPECT_EQ(json->Find("outcome")->Text(), c.Outcome);
        EXPECT_EQ(json->Find("host")->Text(), "core.example");
        EXPECT_EQ(json->Find("address")->Text(), c.Address);
        EXPECT_EQ(json->Find("port")->AsInteger(), 23560);
        EXPECT_EQ(json->Find("milliseconds")->AsInteger(), c.Milliseconds);
        EXPECT_EQ(json->Find("message")->Text(), c.Message);
        // The error field is checked only on failure, where it equals the message.
        if (c.Code != 0) {
            EXPECT_EQ(json->Find("error")->Text(), c.Message);
        }
    }
}

TEST_F(TestConnectionCommand, TheMessageIsTheWindowsInTheStoredLanguage) {
    Platform.Registry.PutString(ProbeKey, "LanguageFile", "Deutsch.lng");
    // No endpoint is scripted, so the connection is refused; the message is German while its
    // "System error" line stays in English.
    EXPECT_EQ(Config({"test-connection", "server=10.0.0.5"}), 5);
    EXPECT_EQ(Console.Err, "10.0.0.5:23560 hat die Verbindung abgelehnt.\nSystem error 10061\n");
}

TEST_F(TestConnectionCommand, AStoredPortOutOfRangeIsRefusedBeforeAnyTest) {
    // The port comes from the Server value, here 0, and fails the range check with exit code 1
    // before any socket call is made.
    Platform.Registry.PutString(ProbeKey, "Server", "core.example:0");
    EXPECT_EQ(Config({"test-connection"}), 1);
    EXPECT_EQ(Console.Err, "port: 0 is not a port to connect to (1 to 65535).\n");
    EXPECT_TRUE(Platform.Sockets.Calls.empty());
}
