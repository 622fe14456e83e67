#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// An entry's modification time: local time, as zip stores it.
struct TZipTime {
    int Year = 1980, Month = 1, Day = 1, Hour = 0, Minute = 0, Second = 0;
};

// A zip archive built in memory, entry by entry: stored or deflated, no ZIP64, so an archive
// stops short of 4 GiB and 65535 entries (beyond, Add raises).
class TZipWriter {
public:
    enum class TMethod { Stored, Deflated };

    // Every entry carries this modification time.
    explicit TZipWriter(const TZipTime& time = {});

    // Runs after each slice of a large entry, with the bytes of it done so far.
    using TProgress = std::function<void(std::size_t done)>;
    // `name` uses "/" between folders.
    void Add(const std::string& name, std::string_view data, TMethod method,
             const TProgress& progress = {});
    // The central directory and the end record appended: the whole archive.
    std::string Finish();

private:
    struct TEntry {
        std::string Name;
        std::uint16_t Method = 0;
        std::uint32_t Crc = 0;
        std::uint32_t CompressedSize = 0;
        std::uint32_t Size = 0;
        std::uint32_t Offset = 0;
    };
    std::string Bytes;
    std::vector<TEntry> Entries;
    std::uint16_t DosTime = 0;
    std::uint16_t DosDate = 0;
};
