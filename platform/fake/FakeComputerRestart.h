#pragma once

#include "FakeSystem.h"
#include "platform/ComputerRestart.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

// The restart calls in memory: records each call, refuses the ones a test names, and checks
// tokens for the right they were opened with. Errors go to the fake system's last error.
class TFakeComputerRestart : public IComputerRestart {
public:
    explicit TFakeComputerRestart(TFakeSystem& system) : System(system) {}

    bool NtFamily = true;
    // What the platform leaves in the last error after AdjustTokenPrivileges has succeeded.
    std::uint32_t AdjustLastError = 0;
    // The named call ("OpenProcessToken", "ExitWindows", ...) fails with this code.
    std::map<std::string, std::uint32_t> Faults;
    // "OpenProcessToken 0x00000020", "ExitWindows 0x00000002 0x00040000", ...
    std::vector<std::string> Calls;
    int OpenTokens() const { return static_cast<int>(Tokens.size()); }

    bool IsNtFamily() override { return NtFamily; }
    bool OpenProcessToken(std::uint32_t access, TTokenHandle& token) override;
    bool LookupPrivilegeValueA(const std::string& name, TLuid& luid) override;
    bool AdjustTokenPrivileges(TTokenHandle token, const TLuid& luid,
                               std::uint32_t attributes) override;
    void CloseHandle(TTokenHandle token) override;
    bool ExitWindowsEx(std::uint32_t flags, std::uint32_t reason) override;

private:
    TFakeSystem& System;
    std::map<TTokenHandle, std::uint32_t> Tokens; // by handle: the access it was opened with
    TTokenHandle NextToken = 0x200;

    bool Faulted(const std::string& call);
};
