// Platform code only: restarting the computer over the Win32 API.
#pragma once

#include "platform/ComputerRestart.h"

// Wraps the Win32 calls a restart needs, converting token handles and LUIDs between the
// interface's types and the system's, and keeps no state between calls.
class TWin32ComputerRestart : public IComputerRestart {
public:
    bool IsNtFamily() override;
    bool OpenProcessToken(std::uint32_t access, TTokenHandle& token) override;
    bool LookupPrivilegeValueA(const std::string& name, TLuid& luid) override;
    bool AdjustTokenPrivileges(TTokenHandle token, const TLuid& luid,
                               std::uint32_t attributes) override;
    void CloseHandle(TTokenHandle token) override;
    bool ExitWindowsEx(std::uint32_t flags, std::uint32_t reason) override;
};
