#pragma once

#include "UniqueHandle.h"

#include <cstdint>
#include <string>
#include <vector>

// Process and system facts, in the platform's own numbers.
class ISystem {
public:
    virtual ~ISystem() = default;

    // Full path of the running executable, as the platform reports it for the process's module.
    virtual std::string ModuleFileName() = 0;
    // A new GUID in its registry text form; the platform's result code (0 for success).
    virtual std::int32_t CreateGuidText(std::string& text) = 0;
    virtual std::uint32_t AnsiCodePage() = 0;
    virtual bool IsLeadByte(unsigned char byte) = 0;
    // The system's own message for an error code, untrimmed; empty when it has none.
    virtual std::string FormatSystemMessage(std::uint32_t code) = 0;
    // The system's locale order without regard to case: negative, zero or positive. The same
    // for every user of the computer, so a list sorted by it reads alike in every logon.
    virtual int CompareTextIgnoreCase(const std::string& a, const std::string& b) = 0;

    // A named mutex; 0 when none was returned. The last error tells whether it existed.
    virtual std::uintptr_t CreateNamedMutex(const std::string& name, bool initialOwner) = 0;
    // Waits up to `milliseconds` to own the mutex; true once this thread owns it, also when its
    // owner ended without letting it go.
    virtual bool WaitForMutex(std::uintptr_t mutex, std::uint32_t milliseconds) = 0;
    // Lets go of the mutex if this thread owns it, and closes the handle.
    virtual void CloseMutex(std::uintptr_t mutex) = 0;
    // The same number in every process that registers the name (0xC000 to 0xFFFF).
    virtual std::uint32_t RegisterMessage(const std::string& name) = 0;
    // This computer's IPv4 addresses in dotted form, as resolving its own host name returns
    // them; raises when the lookup fails.
    virtual std::vector<std::string> HostAddresses() = 0;

    // Time and the last error: one model for every platform service, so that a test's virtual
    // clock moves the waits, the progress window and the scripted services alike.
    // The reason the calling thread's last failed platform call gave.
    virtual std::uint32_t LastError() = 0;
    virtual void Sleep(std::uint32_t milliseconds) = 0;
    // Milliseconds since some fixed moment; does not wrap.
    virtual std::uint64_t Milliseconds() = 0;
};

using TMutexHandle = TUniqueHandle<ISystem, std::uintptr_t, &ISystem::CloseMutex>;
