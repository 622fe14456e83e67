// The connection test against the real Winsock, on this machine only: a listener of the test's
// own on 127.0.0.1, a port that nothing listens on, and a name that cannot resolve.
#include "LoopbackSocket.h"
#include "platform/win32/Win32Api.h"
#include "platform/win32/Win32Platform.h"
#include "service/ConnectionTest.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// Runs TestConnection against the real platform; each test makes its own listener or closed port,
// so outcomes depend on this machine alone.
class Sockets : public ::testing::Test {
protected:
    TWin32Platform Real;
    TPlatform Previous = Platform();
    int Served = 0; // the waits' callbacks: the window would have been served this often

    void SetUp() override { SetPlatform(Real.Get()); }
    void TearDown() override { SetPlatform(Previous); }

    TConnectionResult Run(const TConnectionTarget& target) {
        // The progress callback ignores its arguments and only counts its calls in Served.
        return TestConnection(
            Real.Sockets, Real.System, target,
            [this](TConnectionStage, const std::string&, std::uint64_t) { ++Served; });
    }
};
} // namespace

TEST_F(Sockets, ConnectsToAListenerOfItsOwn) {
    const TLoopbackSocket listener(true);
    const TConnectionTarget target{"127.0.0.1", listener.Port, ""};
    const TConnectionResult result = Run(target);
    EXPECT_EQ(result.Outcome, TConnectionOutcome::Connected);
    EXPECT_EQ(result.Address, "127.0.0.1:" + std::to_string(listener.Port));
    EXPECT_LT(result.ElapsedMs, 5000u);
    // rfind with position 0 only looks at the start, so comparing its result to 0 is a starts-with
    // check.
    EXPECT_EQ(ConnectionResultText(result, target).rfind("Connected to 127.0.0.1:", 0), 0u);
}

TEST_F(Sockets, BindsToTheOutgoingAddress) {
    const TLoopbackSocket listener(true);
    // Binding to the loopback address itself is accepted, so only the foreign address below fails.
    EXPECT_EQ(Run({"127.0.0.1", listener.Port, "127.0.0.1"}).Outcome,
              TConnectionOutcome::Connected);
    // 192.0.2.1 is reserved for documentation: no computer has it.
    const TConnectionTarget foreign{"127.0.0.1", listener.Port, "192.0.2.1"};
    const TConnectionResult result = Run(foreign);
    EXPECT_EQ(result.Outcome, TConnectionOutcome::LocalAddressUnusable);
    // The socket error is kept unchanged alongside the classified outcome.
    EXPECT_EQ(result.Error, static_cast<std::uint32_t>(WSAEADDRNOTAVAIL));
    EXPECT_EQ(ConnectionResultText(result, foreign)
                  .rfind("The outgoing address 192.0.2.1 cannot be used.", 0),
              0u);
}

TEST_F(Sockets, AClosedPortRefuses) {
    // The port comes from a socket that is closed before Run, so nothing listens there when the
    // connection is tried.
    TLoopbackSocket closed(false);
    const int port = closed.Port;
    closed.Close();
    const TConnectionTarget target{"127.0.0.1", port, ""};
    const TConnectionResult result = Run(target);
    EXPECT_EQ(result.Outcome, TConnectionOutcome::Refused);
    EXPECT_EQ(result.Error, static_cast<std::uint32_t>(WSAECONNREFUSED));
    const std::string text = ConnectionResultText(result, target);
    EXPECT_EQ(text.rfind("127.0.0.1:" + std::to_string(port) + " refused the connection.\r\n", 0),
              0u)
        << text;
}

TEST_F(Sockets, AnUnresolvableNameIsReportedWithinTheLimit) {
    // Names under .invalid never resolve; what varies is how long the resolver takes to say so.
    const TConnectionTarget target{"nonexistent.invalid", 23560, ""};
    const std::uint64_t start = GetTickCount64();
    const TConnectionResult result = Run(target);
    // Measured around the whole Run call, so the bound also covers the work before and after name
    // resolution.
    EXPECT_LE(GetTickCount64() - start, 5500u);
    if (result.Outcome == TConnectionOutcome::TimedOut) {
        // A name server that does not answer in time: the bound held.
        EXPECT_EQ(result.Address, "nonexistent.invalid");
    } else {
        EXPECT_EQ(result.Outcome, TConnectionOutcome::NotResolved);
        // Only a lower bound, since the resolver may report one of several codes from
        // WSAHOST_NOT_FOUND upward.
        EXPECT_GE(result.Error, static_cast<std::uint32_t>(WSAHOST_NOT_FOUND));
        EXPECT_EQ(ConnectionResultText(result, target)
                      .rfind("The name nonexistent.invalid could not be resolved.", 0),
                  0u);
    }
}

TEST_F(Sockets, ResolvesLocalhost) {
    const TLoopbackSocket listener(true);
    const TConnectionResult result = Run({"localhost", listener.Port, ""});
    EXPECT_EQ(result.Outcome, TConnectionOutcome::Connected);
    // localhost must end up at the IPv4 loopback address.
    EXPECT_EQ(result.Address, "127.0.0.1:" + std::to_string(listener.Port));
}
