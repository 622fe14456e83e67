// Platform code only: restarting the computer over the Win32 API.
#include "Win32ComputerRestart.h"

#include "Win32Api.h"

namespace {
HANDLE AsToken(TTokenHandle handle) {
    return reinterpret_cast<HANDLE>(handle);
}
} // namespace

// GetVersion sets its top bit on the non-NT family, so a clear bit means NT.
bool TWin32ComputerRestart::IsNtFamily() {
    return (GetVersion() & 0x80000000u) == 0;
}

bool TWin32ComputerRestart::OpenProcessToken(std::uint32_t access, TTokenHandle& token) {
    HANDLE result = nullptr;
    if (!::OpenProcessToken(GetCurrentProcess(), access, &result)) return false;
    // Handed out as an opaque TTokenHandle, to be given back to CloseHandle.
    token = reinterpret_cast<TTokenHandle>(result);
    return true;
}

bool TWin32ComputerRestart::LookupPrivilegeValueA(const std::string& name, TLuid& luid) {
    LUID result{};
    if (!::LookupPrivilegeValueA(nullptr, name.c_str(), &result)) return false;
    luid = TLuid{result.LowPart, result.HighPart};
    return true;
}

// Sets exactly one privilege's attributes; TRUE only says the call ran, since the system can
// report success without assigning every privilege.
bool TWin32ComputerRestart::AdjustTokenPrivileges(TTokenHandle token, const TLuid& luid,
                                                  std::uint32_t attributes) {
    TOKEN_PRIVILEGES privileges{};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Luid.LowPart = luid.LowPart;
    privileges.Privileges[0].Luid.HighPart = luid.HighPart;
    privileges.Privileges[0].Attributes = attributes;
    return ::AdjustTokenPrivileges(AsToken(token), FALSE, &privileges, 0, nullptr, nullptr) !=
           FALSE;
}

void TWin32ComputerRestart::CloseHandle(TTokenHandle token) {
    ::CloseHandle(AsToken(token));
}

// Flags and reason pass through unchanged; the result only says whether the request was accepted.
bool TWin32ComputerRestart::ExitWindowsEx(std::uint32_t flags, std::uint32_t reason) {
    return ::ExitWindowsEx(flags, reason) != FALSE;
}
