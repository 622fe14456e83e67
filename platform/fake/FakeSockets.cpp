/*
 * Scripted name resolution and non-blocking connects, timed by the fake system's virtual clock
 * rather than real time. Resolve requests and sockets draw their handles from one counter but live
 * in separate maps, each holding the start time and scripted outcome of its operation. The wait
 * calls share WaitFor, which moves the shared clock either to the outcome or by the whole
 * time-out. Failures go through the fake system's last error, as the real calls would report them.
 * The expected order is Start/Open, then Connect, then Wait, then End/Close.
 */
#include "FakeSockets.h"

#include <algorithm>
#include <stdexcept>

namespace {
bool IsDottedAddress(const std::string& text) {
    int dots = 0;
    int digits = 0;
    for (const char c : text) {
        if (c == '.') {
            if (digits == 0) return false;
            ++dots;
            digits = 0;
        } else if (c >= '0' && c <= '9' && digits < 3) {
            ++digits;
        } else {
            return false;
        }
    }
    return dots == 3 && digits > 0;
}
} // namespace

bool TFakeSockets::WaitFor(const TPending& pending, std::uint32_t timeoutMs) {
    Calls.push_back("Wait " + std::to_string(timeoutMs));
    // Example: a request started at 100 whose outcome has After 30, waited on at clock 110 with
    // timeout 50, is due at 130 ≤ 160, so the clock jumps to 130 and the wait succeeds. With After
    // 80 it is due at 180, so the clock becomes 160 and the wait fails.
    const std::uint64_t due = pending.Started + pending.Outcome.After;
    if (pending.Outcome.Never || due > System.Clock + timeoutMs) {
        System.Clock += timeoutMs;
        return false;
    }
    // When the outcome was already due before this wait, max keeps the clock from running
    // backwards.
    System.Clock = std::max(System.Clock, due);
    return true;
}

TResolveHandle TFakeSockets::StartResolve(const std::string& host) {
    Calls.push_back("Resolve " + host);
    // Handle 0 signals failure here, and nothing is stored for it.
    if (StartResolveError) {
        System.SetLastError(StartResolveError);
        return 0;
    }
    TPending pending;
    pending.Started = System.Clock;
    // A listed name takes precedence, even when it is itself a dotted address.
    if (const auto found = Names.find(host); found != Names.end()) {
        pending.Outcome = found->second.Outcome;
        pending.Addresses = found->second.Addresses;
    } else if (IsDottedAddress(host)) {
        pending.Addresses = {host};
    } else {
        pending.Outcome.Error = net::ErrorHostNotFound;
    }
    // The counter starts at 0x200, so it never yields the failure value 0.
    const std::uintptr_t handle = NextHandle++;
    Requests[handle] = pending;
    return handle;
}

bool TFakeSockets::WaitResolve(TResolveHandle request, std::uint32_t timeoutMs,
                               std::uint32_t& error, std::vector<std::string>& addresses) {
    // at() throws std::out_of_range for an unknown or already ended request. On a time-out, both
    // outputs are left untouched.
    const TPending& pending = Requests.at(request);
    if (!WaitFor(pending, timeoutMs)) return false;
    error = pending.Outcome.Error;
    // Addresses are handed out only when the scripted outcome succeeded.
    addresses = error == 0 ? pending.Addresses : std::vector<std::string>{};
    return true;
}

void TFakeSockets::EndResolve(TResolveHandle request) {
    Calls.push_back("EndResolve");
    Requests.erase(request);
}

TSocketHandle TFakeSockets::OpenSocket() {
    Calls.push_back("Open");
    if (OpenError) {
        System.SetLastError(OpenError);
        return 0;
    }
    const std::uintptr_t handle = NextHandle++;
    // A fresh entry is not connecting, so WaitConnect throws until Connect has run.
    Sockets[handle] = TPending{};
    return handle;
}

bool TFakeSockets::Bind(TSocketHandle socket, const std::string& address) {
    Calls.push_back("Bind " + address);
    // The lookup only throws for an unknown handle. Success leaves the last error as it was.
    Sockets.at(socket);
    if (const auto refused = BindErrors.find(address); refused != BindErrors.end()) {
        System.SetLastError(refused->second);
        return false;
    }
    return true;
}

bool TFakeSockets::Connect(TSocketHandle socket, const std::string& address, std::uint16_t port) {
    const std::string endpoint = address + ":" + std::to_string(port);
    Calls.push_back("Connect " + endpoint);
    TPending& pending = Sockets.at(socket);
    pending.Started = System.Clock;
    pending.Connecting = true;
    const auto found = Endpoints.find(endpoint);
    // An unlisted endpoint gets AtOnce set, so Connect itself fails with the refusal.
    pending.Outcome = found != Endpoints.end()
                          ? found->second
                          : TOutcome{0, net::ErrorConnectionRefused, false, true};
    if (pending.Outcome.AtOnce) {
        System.SetLastError(pending.Outcome.Error);
        // An immediate outcome is reported by Connect's return value, with the last error 0 on
        // success.
        return pending.Outcome.Error == 0;
    }
    // Otherwise the call reports would-block, as a non-blocking socket does, and the outcome
    // arrives through WaitConnect.
    System.SetLastError(net::ErrorWouldBlock);
    return false;
}

bool TFakeSockets::WaitConnect(TSocketHandle socket, std::uint32_t timeoutMs,
                               std::uint32_t& error) {
    const TPending& pending = Sockets.at(socket);
    if (!pending.Connecting) throw std::logic_error("WaitConnect without a connect under way");
    if (!WaitFor(pending, timeoutMs)) return false;
    error = pending.Outcome.Error;
    return true;
}

void TFakeSockets::CloseSocket(TSocketHandle socket) {
    Calls.push_back("Close");
    Sockets.erase(socket);
}
