#pragma once

#include "platform/Files.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

// Files in memory; paths compare without regard to case, as on the platform.
class TFakeFiles : public IFiles {
public:
    void PutFile(const std::string& path, const std::string& content);
    void PutDirectory(const std::string& path);
    // Another process holds the file open, granting the others only `grantedShare`.
    void HoldOpen(const std::string& path, std::uint32_t grantedShare);

    std::set<std::string> CreateRefused; // CreateDirectories fails for these paths

    bool FileExists(const std::string& path) override;
    bool DirectoryExists(const std::string& path) override;
    std::uint32_t ReadFileHead(const std::string& path, std::uint32_t shareMode,
                               std::uint64_t limit, std::string& data) override;
    std::uint32_t ReadFileFrom(const std::string& path, std::uint32_t shareMode,
                               std::uint64_t offset, std::string& data,
                               std::uint64_t& size) override;
    bool CreateDirectories(const std::string& path) override;
    std::vector<std::string> ListDirectory(const std::string& directory,
                                           const std::string& pattern) override;
    std::uint32_t WriteWholeFile(const std::string& path, const std::string& data) override;
    // Files put later are newer, unless given a time of their own.
    bool FileSizeAndTime(const std::string& path, std::uint64_t& size,
                         std::uint64_t& modified) override;
    void SetModified(const std::string& path, std::uint64_t modified);
    std::optional<std::uint64_t> FreeBytes = 5ull << 30; // none: the platform cannot tell
    bool FreeSpace(const std::string& path, std::uint64_t& bytes) override;
    // The bytes of a file, empty when it does not exist.
    std::string Content(const std::string& path) const;

private:
    std::vector<std::string> Order; // file paths as put, the enumeration order
    std::map<std::string, std::string> Files;
    std::set<std::string> Directories;
    std::map<std::string, std::uint32_t> Held;
    std::map<std::string, std::uint64_t> Modified;
    std::uint64_t Clock = 0;
    static std::string Key(const std::string& path);
};
