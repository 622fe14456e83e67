// Platform code only: the registry over the ANSI Win32 calls.
#pragma once

#include "platform/Registry.h"

// Implements IRegistry for Win32. Every operation except CloseKey returns a std::uint32_t result,
// and the key or value type it finds comes back through a reference argument.
class TWin32Registry : public IRegistry {
public:
    std::uint32_t OpenKey(TRegHandle root, const std::string& path, std::uint32_t access,
                          TRegHandle& key) override;
    std::uint32_t CreateKey(TRegHandle root, const std::string& path, std::uint32_t access,
                            TRegHandle& key) override;
    std::uint32_t QueryValueType(TRegHandle key, const std::string& name,
                                 std::uint32_t& type) override;
    // Hands back both the value's type and its data, with the data held in a std::string.
    std::uint32_t QueryValue(TRegHandle key, const std::string& name, std::uint32_t& type,
                             std::string& data) override;
    std::uint32_t SetValue(TRegHandle key, const std::string& name, std::uint32_t type,
                           const std::string& data) override;
    std::uint32_t DeleteValue(TRegHandle key, const std::string& name) override;
    // Returns nothing, so a failure to close cannot reach the caller.
    void CloseKey(TRegHandle key) override;
};
