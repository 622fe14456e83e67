// Platform code only: file queries and reads.
#pragma once

#include "platform/Files.h"

// Implements the IFiles interface for Windows. Every member here overrides a virtual of that
// interface, so callers reach it through IFiles, and the class declares no state of its own.
class TWin32Files : public IFiles {
public:
    bool FileExists(const std::string& path) override;
    bool DirectoryExists(const std::string& path) override;
    // The share mode comes in as a raw 32-bit value, not a typed enum. The bytes read are handed
    // back through data, not through the return value.
    std::uint32_t ReadFileHead(const std::string& path, std::uint32_t shareMode,
                               std::uint64_t limit, std::string& data) override;
    // Same shape as ReadFileHead, but it reads from offset and also passes a size back through its
    // reference parameter.
    std::uint32_t ReadFileFrom(const std::string& path, std::uint32_t shareMode,
                               std::uint64_t offset, std::string& data,
                               std::uint64_t& size) override;
    bool CreateDirectories(const std::string& path) override;
    std::vector<std::string> ListDirectory(const std::string& directory,
                                           const std::string& pattern) override;
    std::uint32_t WriteWholeFile(const std::string& path, const std::string& data) override;
    bool FileSizeAndTime(const std::string& path, std::uint64_t& size,
                         std::uint64_t& modified) override;
    bool FreeSpace(const std::string& path, std::uint64_t& bytes) override;
};
