#pragma once

#include "UniqueHandle.h"

#include <cstdint>
#include <string>

// A process access token; 0 is no token.
using TTokenHandle = std::uintptr_t;

// A locally unique identifier, as the platform names a privilege.
struct TLuid {
    std::uint32_t LowPart = 0;
    std::int32_t HighPart = 0;
};

namespace restart {
inline constexpr std::uint32_t ErrorNotAllAssigned = 1300;
inline constexpr std::uint32_t TokenAdjustPrivileges = 0x0020;
inline constexpr std::uint32_t SePrivilegeEnabled = 0x00000002;
inline constexpr const char* SeShutdownName = "SeShutdownPrivilege";
inline constexpr std::uint32_t EwxReboot = 0x00000002;
inline constexpr std::uint32_t ShtdnReasonMajorApplication = 0x00040000;
} // namespace restart

// Restarting the computer, in the platform's own numbers. Failures are reported as false, with
// the reason in the system's LastError.
class IComputerRestart {
public:
    virtual ~IComputerRestart() = default;

    virtual bool IsNtFamily() = 0;
    // The token of the own process.
    virtual bool OpenProcessToken(std::uint32_t access, TTokenHandle& token) = 0;
    // On the local computer.
    virtual bool LookupPrivilegeValueA(const std::string& name, TLuid& luid) = 0;
    // One privilege with these attributes; no previous state.
    virtual bool AdjustTokenPrivileges(TTokenHandle token, const TLuid& luid,
                                       std::uint32_t attributes) = 0;
    virtual void CloseHandle(TTokenHandle token) = 0;
    virtual bool ExitWindowsEx(std::uint32_t flags, std::uint32_t reason) = 0;
};

using TTokenObject = TUniqueHandle<IComputerRestart, TTokenHandle, &IComputerRestart::CloseHandle>;
