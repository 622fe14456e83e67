/*
 * Holds files, folders and other processes' open holds in memory, each looked up by a key that
 * ignores case and slash style. Order keeps each file's first spelling in the order it was put,
 * which is how listings come back. A counter stamps every put or write, so a file written later
 * reads as newer unless SetModified gives it a time. A held file makes reads demand matching share
 * flags and makes writes fail.
 */
#include "FakeFiles.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace {
constexpr std::uint32_t ErrorFileNotFound = 2;
constexpr std::uint32_t ErrorSharingViolation = 32;
constexpr std::uint32_t ErrorAccessDenied = 5;
} // namespace

// Lowercases, turns '/' into a backslash and drops trailing backslashes while more than one
// character is left: "C:/Dir/" becomes "c:\dir".
std::string TFakeFiles::Key(const std::string& path) {
    std::string key = path;
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) {
        return c == '/' ? '\\' : static_cast<char>(std::tolower(c));
    });
    while (key.size() > 1 && key.back() == '\\')
        key.pop_back();
    return key;
}

void TFakeFiles::PutFile(const std::string& path, const std::string& content) {
    // Only a new key is appended, so rewriting a file keeps its first spelling and its place in
    // listings.
    if (!Files.count(Key(path))) Order.push_back(path);
    Files[Key(path)] = content;
    Modified[Key(path)] = ++Clock;
}

void TFakeFiles::PutDirectory(const std::string& path) {
    Directories.insert(Key(path));
}

void TFakeFiles::HoldOpen(const std::string& path, std::uint32_t grantedShare) {
    Held[Key(path)] = grantedShare;
}

bool TFakeFiles::FileExists(const std::string& path) {
    return Files.count(Key(path)) != 0;
}

bool TFakeFiles::DirectoryExists(const std::string& path) {
    return Directories.count(Key(path)) != 0;
}

std::uint32_t TFakeFiles::ReadFileHead(const std::string& path, std::uint32_t shareMode,
                                       std::uint64_t limit, std::string& data) {
    // A missing file is reported before any share check.
    const auto file = Files.find(Key(path));
    if (file == Files.end()) return ErrorFileNotFound;
    // The holder wrote it, so it holds write access: we must share writing, and it must
    // grant us reading.
    if (const auto held = Held.find(Key(path)); held != Held.end())
        if (!(shareMode & files::ShareWrite) || !(held->second & files::ShareRead))
            return ErrorSharingViolation;
    // The limit is clamped to the file size before the cast, so a limit of UINT64_MAX yields the
    // whole file.
    data = file->second.substr(
        0, static_cast<std::size_t>(std::min<std::uint64_t>(limit, file->second.size())));
    return 0;
}

std::uint32_t TFakeFiles::ReadFileFrom(const std::string& path, std::uint32_t shareMode,
                                       std::uint64_t offset, std::string& data,
                                       std::uint64_t& size) {
    std::string whole;
    // Going through ReadFileHead with no limit applies the same not-found and sharing checks.
    const std::uint32_t error = ReadFileHead(path, shareMode, UINT64_MAX, whole);
    if (error != 0) return error;
    size = whole.size();
    // An offset at or past the end gives empty data, while size still reports the full length.
    data = offset < whole.size() ? whole.substr(static_cast<std::size_t>(offset)) : std::string();
    return 0;
}

bool TFakeFiles::CreateDirectories(const std::string& path) {
    // A refused path fails before any folder is added.
    if (CreateRefused.count(Key(path))) return false;
    // Every parent comes into being with the folder.
    const std::string key = Key(path);
    // Each prefix ending before a backslash is added, except those ending at index 2 or earlier:
    // for "c:\a\b" the prefix "c:" is skipped, then "c:\a" is added, then the full key.
    for (std::size_t pos = key.find('\\'); pos != std::string::npos; pos = key.find('\\', pos + 1))
        if (pos > 2) Directories.insert(key.substr(0, pos));
    Directories.insert(key);
    return true;
}

namespace {
// '*' and '?' wildcards, without regard to case.
bool Matches(const char* pattern, const char* name) {
    if (*pattern == '\0') return *name == '\0';
    // A star first tries to match nothing, then to swallow one more character of the name: "*.txt"
    // against "a.txt" fails the empty try, then matches after the star takes "a".
    if (*pattern == '*') return Matches(pattern + 1, name) || (*name && Matches(pattern, name + 1));
    if (*name == '\0') return false;
    const bool same = *pattern == '?' || std::tolower(static_cast<unsigned char>(*pattern)) ==
                                             std::tolower(static_cast<unsigned char>(*name));
    return same && Matches(pattern + 1, name + 1);
}
} // namespace

std::vector<std::string> TFakeFiles::ListDirectory(const std::string& directory,
                                                   const std::string& pattern) {
    const std::string folder = Key(directory) + "\\";
    std::vector<std::string> names;
    for (const std::string& path : Order) {
        const std::string key = Key(path);
        // The folder key ends in a backslash, so "c:\d" does not take in "c:\dir\x".
        if (key.compare(0, folder.size(), folder) != 0) continue;
        // The name is cut from the path as put, so listings keep the original spelling; only files
        // are listed, since Order holds no folders.
        const std::string name = path.substr(folder.size());
        if (name.find('\\') == std::string::npos && Matches(pattern.c_str(), name.c_str()))
            names.push_back(name);
    }
    return names;
}

std::uint32_t TFakeFiles::WriteWholeFile(const std::string& path, const std::string& data) {
    // Any hold blocks a write whatever share it grants; this is checked before the folder test.
    if (Held.count(Key(path)) != 0) return ErrorSharingViolation;
    if (Directories.count(Key(path)) != 0) return ErrorAccessDenied;
    if (!Files.count(Key(path))) Order.push_back(path);
    Files[Key(path)] = data;
    Modified[Key(path)] = ++Clock;
    return 0;
}

bool TFakeFiles::FileSizeAndTime(const std::string& path, std::uint64_t& size,
                                 std::uint64_t& modified) {
    const auto file = Files.find(Key(path));
    if (file == Files.end()) return false;
    size = file->second.size();
    // The time is the last put, write or SetModified stamp.
    modified = Modified[Key(path)];
    return true;
}

void TFakeFiles::SetModified(const std::string& path, std::uint64_t modified) {
    Modified[Key(path)] = modified;
}

// The path is ignored; an empty FreeBytes means the space cannot be told.
bool TFakeFiles::FreeSpace(const std::string&, std::uint64_t& bytes) {
    if (!FreeBytes) return false;
    bytes = *FreeBytes;
    return true;
}

std::string TFakeFiles::Content(const std::string& path) const {
    const auto file = Files.find(Key(path));
    return file == Files.end() ? std::string() : file->second;
}
