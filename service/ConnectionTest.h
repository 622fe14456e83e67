#pragma once

#include "platform/Sockets.h"
#include "platform/System.h"

#include <cstdint>
#include <functional>
#include <string>

// A test of the probe's connection to its core server: resolve, bind, connect over TCP, within a
// fixed time, on the caller's thread.

struct TConnectionTarget {
    std::string Host; // a name or a dotted address
    int Port = 0;
    std::string LocalAddress; // the outgoing address; empty lets the system choose
};

// The target that the connection fields name: 127.0.0.1 in local mode; in remote mode the
// server text, whose "host:port" form gives its own port as a stored server does.
TConnectionTarget ConnectionTargetOf(bool remote, const std::string& serverText, int portField,
                                     const std::string& localAddress);

// Why the target cannot be tried at all, as a message; empty when it can.
std::string ConnectionTargetProblem(const TConnectionTarget& target);

enum class TConnectionOutcome {
    Connected,
    Refused,
    TimedOut,
    NotResolved,
    LocalAddressUnusable,
    Failed,
};

enum class TConnectionStage { Resolving, Connecting };

struct TConnectionResult {
    TConnectionOutcome Outcome = TConnectionOutcome::Failed;
    std::string Address; // "a.b.c.d:port" reached or last tried; the host before resolving
    std::uint64_t ElapsedMs = 0;
    std::uint32_t Error = 0; // the platform's code; 0 for none
};

// The whole test, resolution included, ends within this time.
inline constexpr std::uint64_t ConnectionTestLimitMs = 5000;

// Runs between two short waits: keeps a window alive and shows where the test stands.
using TConnectionProgress = std::function<void(TConnectionStage stage, const std::string& address,
                                               std::uint64_t elapsedMs)>;

// Tries each address that the host resolves to, in turn, until one connects; the result is the
// first connection or the last failure.
TConnectionResult TestConnection(ISockets& sockets, ISystem& system,
                                 const TConnectionTarget& target,
                                 const TConnectionProgress& progress);

// One clear message for the administrator, translated, with the system's text where it has one.
std::string ConnectionResultText(const TConnectionResult& result, const TConnectionTarget& target);

// The progress line while the test runs, translated.
std::string ConnectionProgressText(TConnectionStage stage, const std::string& address,
                                   std::uint64_t elapsedMs);
