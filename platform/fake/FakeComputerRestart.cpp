/*
 * Each call appends a line to Calls, then checks Faults under its short name; a listed fault puts
 * its code in the fake system's last error and fails the call. Tokens maps each open handle to the
 * access it was opened with. AdjustTokenPrivileges needs a token opened with TokenAdjustPrivileges
 * and otherwise reports success, leaving either AdjustLastError or ErrorNotAllAssigned in the last
 * error.
 */
#include "FakeComputerRestart.h"

#include <cstdio>

namespace {
constexpr std::uint32_t ErrorAccessDenied = 5;
constexpr std::uint32_t ErrorInvalidHandle = 6;
constexpr std::uint32_t ErrorNoSuchPrivilege = 1313;
constexpr TLuid ShutdownLuid{0x13, 0};

// Eight uppercase hex digits after "0x": 32 becomes "0x00000020".
std::string Hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
    return text;
}
} // namespace

// The key is the short name each method records, such as "ExitWindows" for ExitWindowsEx;
// CloseHandle checks none.
bool TFakeComputerRestart::Faulted(const std::string& call) {
    const auto fault = Faults.find(call);
    if (fault == Faults.end()) return false;
    System.SetLastError(fault->second);
    return true;
}

bool TFakeComputerRestart::OpenProcessToken(std::uint32_t access, TTokenHandle& token) {
    Calls.push_back("OpenProcessToken " + Hex(access));
    if (Faulted("OpenProcessToken")) return false;
    token = NextToken;
    // Handles start at 0x200 and step by 4: 0x200, 0x204, ...
    NextToken += 4;
    Tokens[token] = access;
    System.SetLastError(0);
    return true;
}

bool TFakeComputerRestart::LookupPrivilegeValueA(const std::string& name, TLuid& luid) {
    Calls.push_back("LookupPrivilegeValue " + name);
    if (Faulted("LookupPrivilegeValue")) return false;
    // Only the shutdown privilege is known; any other name fails with ErrorNoSuchPrivilege.
    if (name != restart::SeShutdownName) {
        System.SetLastError(ErrorNoSuchPrivilege);
        return false;
    }
    luid = ShutdownLuid;
    System.SetLastError(0);
    return true;
}

bool TFakeComputerRestart::AdjustTokenPrivileges(TTokenHandle token, const TLuid& luid,
                                                 std::uint32_t attributes) {
    Calls.push_back("AdjustTokenPrivileges " + std::to_string(attributes));
    if (Faulted("AdjustTokenPrivileges")) return false;
    const auto found = Tokens.find(token);
    if (found == Tokens.end()) {
        System.SetLastError(ErrorInvalidHandle);
        return false;
    }
    if ((found->second & restart::TokenAdjustPrivileges) == 0) {
        System.SetLastError(ErrorAccessDenied);
        return false;
    }
    const bool known =
        luid.LowPart == ShutdownLuid.LowPart && luid.HighPart == ShutdownLuid.HighPart;
    // Succeeds for any privilege id; a caller must read the last error even after true to learn
    // whether it was assigned.
    System.SetLastError(known ? AdjustLastError : restart::ErrorNotAllAssigned);
    return true;
}

void TFakeComputerRestart::CloseHandle(TTokenHandle token) {
    // A handle unknown or closed before is recorded as "?" and leaves ErrorInvalidHandle.
    if (Tokens.erase(token) == 0) {
        Calls.push_back("CloseHandle ?");
        System.SetLastError(ErrorInvalidHandle);
        return;
    }
    Calls.push_back("CloseHandle token");
    System.SetLastError(0);
}

bool TFakeComputerRestart::ExitWindowsEx(std::uint32_t flags, std::uint32_t reason) {
    Calls.push_back("ExitWindows " + Hex(flags) + " " + Hex(reason));
    if (Faulted("ExitWindows")) return false;
    System.SetLastError(0);
    return true;
}
