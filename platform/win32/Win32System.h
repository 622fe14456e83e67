// Platform code only: process and system facts over the Win32 API.
#pragma once

#include "platform/System.h"

// Implements ISystem over the Win32 API. Mutex handles travel as std::uintptr_t and are given back
// through CloseMutex.
class TWin32System : public ISystem {
public:
    std::string ModuleFileName() override;
    std::int32_t CreateGuidText(std::string& text) override;
    std::uint32_t AnsiCodePage() override;
    bool IsLeadByte(unsigned char byte) override;
    std::string FormatSystemMessage(std::uint32_t code) override;
    // Returns a negative, zero or positive value like strcmp, and -2 when the comparison fails.
    int CompareTextIgnoreCase(const std::string& a, const std::string& b) override;
    std::uintptr_t CreateNamedMutex(const std::string& name, bool initialOwner) override;
    bool WaitForMutex(std::uintptr_t mutex, std::uint32_t milliseconds) override;
    void CloseMutex(std::uintptr_t mutex) override;
    std::uint32_t RegisterMessage(const std::string& name) override;
    // Throws EQelError when Winsock, the host name or its lookup fails, rather than returning an
    // empty list.
    std::vector<std::string> HostAddresses() override;
    std::uint32_t LastError() override;
    void Sleep(std::uint32_t milliseconds) override;
    std::uint64_t Milliseconds() override;
};
