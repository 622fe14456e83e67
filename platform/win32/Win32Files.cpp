// Platform code only: file queries and reads.
#include "Win32Files.h"

#include "Win32Api.h"

#include <algorithm>
#include <memory>
#include <vector>

// A missing path and a directory both give false, so FileExists and DirectoryExists never both
// hold.
bool TWin32Files::FileExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool TWin32Files::DirectoryExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

namespace {
// Reads `count` bytes from the file's position, or fewer when the file shrank meanwhile; the
// platform's error code, 0 for success.
std::uint32_t ReadUpTo(HANDLE file, std::uint64_t count, std::string& data) {
    std::string buffer(static_cast<std::size_t>(count), '\0');
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        // At most 1 MiB per call so the count fits a DWORD; e.g. 3.5 MiB takes four calls.
        const DWORD chunk =
            static_cast<DWORD>(std::min<std::size_t>(buffer.size() - filled, 1u << 20));
        DWORD got = 0;
        if (!ReadFile(file, buffer.data() + filled, chunk, &got, nullptr)) return GetLastError();
        if (got == 0) break; // the file shrank while we read it
        filled += got;
    }
    // A file that shrank leaves the buffer trimmed to what was read; on an error data stays
    // untouched.
    buffer.resize(filled);
    data = std::move(buffer);
    return 0;
}
} // namespace

// Opens with the caller's share mode and reads min(limit, size) bytes from the start, e.g. a limit
// of 4096 on a 100-byte file reads 100.
std::uint32_t TWin32Files::ReadFileHead(const std::string& path, std::uint32_t shareMode,
                                        std::uint64_t limit, std::string& data) {
    const TFileHandle file = OwnFile(CreateFileA(path.c_str(), GENERIC_READ, shareMode, nullptr,
                                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return GetLastError();
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size)) return GetLastError();
    return ReadUpTo(file.get(),
                    std::min<std::uint64_t>(limit, static_cast<std::uint64_t>(size.QuadPart)),
                    data);
}

std::uint32_t TWin32Files::ReadFileFrom(const std::string& path, std::uint32_t shareMode,
                                        std::uint64_t offset, std::string& data,
                                        std::uint64_t& size) {
    const TFileHandle file = OwnFile(CreateFileA(path.c_str(), GENERIC_READ, shareMode, nullptr,
                                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return GetLastError();
    LARGE_INTEGER length{};
    if (!GetFileSizeEx(file.get(), &length)) return GetLastError();
    // Size is set even when nothing is read; an offset at or past the end returns 0 with empty
    // data.
    size = static_cast<std::uint64_t>(length.QuadPart);
    data.clear();
    if (size <= offset) return 0;
    LARGE_INTEGER position{};
    position.QuadPart = static_cast<LONGLONG>(offset);
    if (!SetFilePointerEx(file.get(), position, nullptr, FILE_BEGIN)) return GetLastError();
    // Reads from offset to the end measured just now, e.g. offset 40 in a 100-byte file reads 60
    // bytes.
    return ReadUpTo(file.get(), size - offset, data);
}

bool TWin32Files::CreateDirectories(const std::string& path) {
    // Each missing level in turn, from the root down; existing ones just fail to be created.
    std::vector<std::string> made;
    const auto make = [&made](const std::string& level) {
        if (CreateDirectoryA(level.c_str(), nullptr)) made.push_back(level);
    };
    // Each separator past a real level yields a prefix: for C:\a\b the separator after the drive
    // colon is skipped, C:\a is made, then the whole path; a leading or doubled backslash is
    // skipped too.
    for (std::size_t pos = path.find_first_of("\\/"); pos != std::string::npos;
         pos = path.find_first_of("\\/", pos + 1))
        if (pos > 0 && path[pos - 1] != ':' && path[pos - 1] != '\\') make(path.substr(0, pos));
    make(path);
    // Judged by the directory existing at the end, so a path that already existed counts as
    // success.
    if (DirectoryExists(path)) return true;
    // All of the path or nothing: a refused level leaves no half-made tree behind.
    for (auto level = made.rbegin(); level != made.rend(); ++level)
        RemoveDirectoryA(level->c_str());
    return false;
}

namespace {
struct TFindClose {
    void operator()(HANDLE handle) const { FindClose(handle); }
};
} // namespace

// Matching names without . and .., directories included, in the order the system returns them; a
// failed search gives an empty list.
std::vector<std::string> TWin32Files::ListDirectory(const std::string& directory,
                                                    const std::string& pattern) {
    std::vector<std::string> names;
    std::string query = directory;
    if (!query.empty() && query.back() != '\\') query += '\\';
    query += pattern;
    WIN32_FIND_DATAA entry{};
    const HANDLE raw = FindFirstFileA(query.c_str(), &entry);
    if (raw == INVALID_HANDLE_VALUE) return names;
    // Closed by FindClose, not CloseHandle, once the list is built.
    const std::unique_ptr<void, TFindClose> search(raw);
    do {
        const std::string name = entry.cFileName;
        if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileA(search.get(), &entry));
    return names;
}

// Creates or truncates the file with no sharing; a WriteFile error returns its code and leaves the
// file partly written.
std::uint32_t TWin32Files::WriteWholeFile(const std::string& path, const std::string& data) {
    const TFileHandle file = OwnFile(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr,
                                                 CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return GetLastError();
    std::size_t written = 0;
    while (written < data.size()) {
        const DWORD chunk =
            static_cast<DWORD>(std::min<std::size_t>(data.size() - written, 1u << 20));
        DWORD put = 0;
        if (!WriteFile(file.get(), data.data() + written, chunk, &put, nullptr))
            return GetLastError();
        written += put;
    }
    return 0;
}

bool TWin32Files::FileSizeAndTime(const std::string& path, std::uint64_t& size,
                                  std::uint64_t& modified) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    // Size and last write time are each joined from two 32-bit halves; the time stays in
    // FILETIME's units.
    size = (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
    modified = (std::uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32) |
               data.ftLastWriteTime.dwLowDateTime;
    return true;
}

bool TWin32Files::FreeSpace(const std::string& path, std::uint64_t& bytes) {
    ULARGE_INTEGER available{};
    // The space available to the calling user, which quotas can make smaller than the disk's free
    // space.
    if (!GetDiskFreeSpaceExA(path.c_str(), &available, nullptr, nullptr)) return false;
    bytes = available.QuadPart;
    return true;
}
