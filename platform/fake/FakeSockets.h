#pragma once

#include "FakeSystem.h"
#include "platform/Sockets.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Resolution and connects in memory, on the fake system's virtual clock: a wait advances the
// clock to the scripted moment of the outcome, or by its whole time-out when the outcome lies
// later. Every call is recorded in order.
class TFakeSockets : public ISockets {
public:
    explicit TFakeSockets(TFakeSystem& system) : System(system) {}
    TFakeSockets(const TFakeSockets&) = delete;
    TFakeSockets& operator=(const TFakeSockets&) = delete;

    // What happens `After` milliseconds after the start; never, when `Never` is set.
    struct TOutcome {
        std::uint64_t After = 0;
        std::uint32_t Error = 0;
        bool Never = false;
        bool AtOnce = false; // connects: the connect call itself reports the outcome
    };
    struct TResolution {
        TOutcome Outcome;
        std::vector<std::string> Addresses;
    };

    // By host. A host that is not listed resolves to itself at once when it is a dotted
    // address, and fails with ErrorHostNotFound otherwise.
    std::map<std::string, TResolution> Names;
    // By "address:port". An endpoint that is not listed refuses at once.
    std::map<std::string, TOutcome> Endpoints;
    // Local addresses that cannot be bound, with the code.
    std::map<std::string, std::uint32_t> BindErrors;
    std::uint32_t OpenError = 0;         // OpenSocket fails with it
    std::uint32_t StartResolveError = 0; // StartResolve fails with it

    // "Resolve core", "Open", "Bind 10.0.0.7", "Connect 10.0.0.5:8080", "Wait 50", ...
    std::vector<std::string> Calls;
    int OpenHandles() const { return static_cast<int>(Sockets.size() + Requests.size()); }

    TResolveHandle StartResolve(const std::string& host) override;
    bool WaitResolve(TResolveHandle request, std::uint32_t timeoutMs, std::uint32_t& error,
                     std::vector<std::string>& addresses) override;
    void EndResolve(TResolveHandle request) override;
    TSocketHandle OpenSocket() override;
    bool Bind(TSocketHandle socket, const std::string& address) override;
    bool Connect(TSocketHandle socket, const std::string& address, std::uint16_t port) override;
    bool WaitConnect(TSocketHandle socket, std::uint32_t timeoutMs, std::uint32_t& error) override;
    void CloseSocket(TSocketHandle socket) override;

private:
    struct TPending {
        std::uint64_t Started = 0;
        TOutcome Outcome;
        std::vector<std::string> Addresses;
        bool Connecting = false;
    };
    std::map<std::uintptr_t, TPending> Requests;
    std::map<std::uintptr_t, TPending> Sockets;
    std::uintptr_t NextHandle = 0x200;
    TFakeSystem& System;

    // Advances the clock by at most `timeoutMs` towards the outcome; true when it has come.
    bool WaitFor(const TPending& pending, std::uint32_t timeoutMs);
};
