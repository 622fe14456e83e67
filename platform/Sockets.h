#pragma once

#include "UniqueHandle.h"

#include <cstdint>
#include <string>
#include <vector>

// A TCP socket or a name resolution under way, as the platform hands it out; 0 is none.
using TSocketHandle = std::uintptr_t;
using TResolveHandle = std::uintptr_t;

// The platform's numbers for what a connection attempt meets.
namespace net {
inline constexpr std::uint32_t ErrorWouldBlock = 10035;
inline constexpr std::uint32_t ErrorAddressInUse = 10048;
inline constexpr std::uint32_t ErrorAddressNotAvailable = 10049;
inline constexpr std::uint32_t ErrorNetworkUnreachable = 10051;
inline constexpr std::uint32_t ErrorTimedOut = 10060;
inline constexpr std::uint32_t ErrorConnectionRefused = 10061;
inline constexpr std::uint32_t ErrorHostUnreachable = 10065;
inline constexpr std::uint32_t ErrorHostNotFound = 11001;
inline constexpr std::uint32_t ErrorTryAgain = 11002;
inline constexpr std::uint32_t ErrorNoRecovery = 11003;
inline constexpr std::uint32_t ErrorNoData = 11004;
} // namespace net

// IPv4 name resolution and TCP connects that never block the caller for longer than it asks:
// the caller waits in short slices and keeps its window alive in between. Failures are reported
// as the platform reports them: 0 or false, with the reason in the system's last error.
class ISockets {
public:
    virtual ~ISockets() = default;

    // Starts resolving a host name or a dotted address.
    virtual TResolveHandle StartResolve(const std::string& host) = 0;
    // Waits at most `timeoutMs` for the resolution to end; returns early when the user acts.
    // True once it has ended: `error` is 0 and `addresses` holds the dotted addresses, or
    // `error` is the platform's code.
    virtual bool WaitResolve(TResolveHandle request, std::uint32_t timeoutMs, std::uint32_t& error,
                             std::vector<std::string>& addresses) = 0;
    // Releases a request, ended or not.
    virtual void EndResolve(TResolveHandle request) = 0;

    // A TCP socket over IPv4 that does not block.
    virtual TSocketHandle OpenSocket() = 0;
    // To a local address, any port.
    virtual bool Bind(TSocketHandle socket, const std::string& address) = 0;
    // True when connected at once; otherwise false, with ErrorWouldBlock while it is under way.
    virtual bool Connect(TSocketHandle socket, const std::string& address, std::uint16_t port) = 0;
    // Waits at most `timeoutMs` for a connect under way; returns early when the user acts. True
    // once it has ended: `error` is 0 when connected, else the platform's code.
    virtual bool WaitConnect(TSocketHandle socket, std::uint32_t timeoutMs,
                             std::uint32_t& error) = 0;
    virtual void CloseSocket(TSocketHandle socket) = 0;
};

using TSocketObject = TUniqueHandle<ISockets, TSocketHandle, &ISockets::CloseSocket>;
using TResolveObject = TUniqueHandle<ISockets, TResolveHandle, &ISockets::EndResolve>;
