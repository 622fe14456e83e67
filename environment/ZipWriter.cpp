/*
 * Builds a zip archive in one in-memory string. Each Add computes the CRC of the data in 1 MiB
 * slices, and either copies those slices or feeds them through a raw-deflate stream. It then
 * appends a local header and the body to Bytes and records an entry. Finish appends one
 * central-directory record per entry, in Add order, followed by the end record, and hands the
 * whole buffer back. Every multi-byte field is little-endian and at most 32 bits wide, so each
 * size and offset is checked against the 32-bit limit before it is written.
 */
#include "ZipWriter.h"

#include "platform/QelError.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <optional>

namespace {
constexpr std::uint32_t LocalHeaderSignature = 0x04034b50;
constexpr std::uint32_t CentralHeaderSignature = 0x02014b50;
constexpr std::uint32_t EndSignature = 0x06054b50;
constexpr std::uint16_t VersionNeeded = 20; // deflate
constexpr std::uint16_t MethodStored = 0;
constexpr std::uint16_t MethodDeflated = 8;
// Progress and the caller's events between slices of this size.
constexpr std::size_t Slice = 1 << 20;
// Any size at or above this throws, so every size and offset that is written fits a 32-bit header
// field.
constexpr std::uint64_t Limit = std::numeric_limits<std::uint32_t>::max();

// Appends the low two bytes, least significant first: 0x1234 gives 0x34 then 0x12.
void Put16(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

void CheckSize(std::uint64_t size) {
    if (size >= Limit) throw EQelError("A zip archive of 4 GiB or more cannot be written.");
}

class TDeflater {
public:
    TDeflater() {
        // Raw deflate, as zip stores it: no zlib header or trailer. The fastest level: on logs it
        // is about three times as fast as the default, for a zip about a fifth larger.
        if (deflateInit2(&Stream, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) !=
            Z_OK)
            throw EQelError("zlib could not be initialised.");
    }
    ~TDeflater() { deflateEnd(&Stream); }
    TDeflater(const TDeflater&) = delete;
    TDeflater& operator=(const TDeflater&) = delete;

    // Compresses one slice into out, and the last slice passes Z_FINISH so zlib closes the stream.
    // The loop repeats while a completely filled 64 KiB buffer shows that more output may be
    // pending. On the last call it also repeats until zlib reports the stream's end. Each round
    // checks the growing body against the 32-bit limit.
    void Run(std::string_view input, bool last, std::string& out) {
        Stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
        Stream.avail_in = static_cast<uInt>(input.size());
        const int flush = last ? Z_FINISH : Z_NO_FLUSH;
        int result = Z_OK;
        do {
            char buffer[64 * 1024];
            Stream.next_out = reinterpret_cast<Bytef*>(buffer);
            Stream.avail_out = sizeof buffer;
            result = deflate(&Stream, flush);
            if (result == Z_STREAM_ERROR) throw EQelError("zlib failed to compress.");
            out.append(buffer, sizeof buffer - Stream.avail_out);
            CheckSize(out.size());
        } while (Stream.avail_out == 0 || (last && result != Z_STREAM_END));
    }

private:
    z_stream Stream{};
};
} // namespace

// Packs the time into DOS fields with two-second resolution: 14:30:59 gives (14<<11)|(30<<5)|29 =
// 29661. Years before 1980 count as 1980, which is the field's zero.
TZipWriter::TZipWriter(const TZipTime& time)
    : DosTime(
          static_cast<std::uint16_t>((time.Hour << 11) | (time.Minute << 5) | (time.Second / 2))),
      DosDate(static_cast<std::uint16_t>(((std::max(time.Year, 1980) - 1980) << 9) |
                                         (time.Month << 5) | time.Day)) {}

void TZipWriter::Add(const std::string& name, std::string_view data, TMethod method,
                     const TProgress& progress) {
    // This limit keeps the entry count within the end record's 16-bit fields.
    if (Entries.size() >= 0xFFFF) throw EQelError("A zip archive holds at most 65535 entries.");
    CheckSize(data.size());
    if (name.size() > 0xFFFF) throw EQelError("A zip entry's name is too long: " + name);
    TEntry entry;
    entry.Name = name;
    entry.Method = method == TMethod::Deflated ? MethodDeflated : MethodStored;
    entry.Size = static_cast<std::uint32_t>(data.size());
    // The local header will start where the buffer ends now, and the central directory points back
    // to it.
    entry.Offset = static_cast<std::uint32_t>(Bytes.size());

    std::string body;
    uLong crc = crc32(0, nullptr, 0);
    std::optional<TDeflater> deflater;
    if (method == TMethod::Deflated) deflater.emplace();
    std::size_t done = 0;
    // This is a do-while, so empty data still runs once: the deflater gets last=true and writes an
    // empty stream, and progress sees 0. For 2.5 MiB of data the slices are 1, 1 and 0.5 MiB, and
    // progress sees 1048576, 2097152 and 2621440.
    do {
        const std::string_view slice = data.substr(done, Slice);
        crc = crc32(crc, reinterpret_cast<const Bytef*>(slice.data()),
                    static_cast<uInt>(slice.size()));
        done += slice.size();
        if (deflater)
            deflater->Run(slice, done == data.size(), body);
        else
            body.append(slice);
        if (progress) progress(done);
    } while (done < data.size());
    entry.Crc = static_cast<std::uint32_t>(crc);
    entry.CompressedSize = static_cast<std::uint32_t>(body.size());

    std::string header;
    Put32(header, LocalHeaderSignature);
    Put16(header, VersionNeeded);
    Put16(header, 0); // flags: sizes and CRC are in this header
    Put16(header, entry.Method);
    Put16(header, DosTime);
    Put16(header, DosDate);
    Put32(header, entry.Crc);
    Put32(header, entry.CompressedSize);
    Put32(header, entry.Size);
    Put16(header, static_cast<std::uint32_t>(name.size()));
    Put16(header, 0); // no extra field
    header += name;
    // The total is checked before anything is appended, so every throw in Add leaves Bytes and
    // Entries as they were.
    CheckSize(std::uint64_t{Bytes.size()} + header.size() + body.size());
    Bytes += header;
    Bytes += body;
    Entries.push_back(std::move(entry));
}

std::string TZipWriter::Finish() {
    std::string directory;
    for (const TEntry& entry : Entries) {
        Put32(directory, CentralHeaderSignature);
        Put16(directory, VersionNeeded); // made by: MS-DOS, 2.0
        Put16(directory, VersionNeeded);
        Put16(directory, 0);
        Put16(directory, entry.Method);
        Put16(directory, DosTime);
        Put16(directory, DosDate);
        Put32(directory, entry.Crc);
        Put32(directory, entry.CompressedSize);
        Put32(directory, entry.Size);
        Put16(directory, static_cast<std::uint32_t>(entry.Name.size()));
        Put16(directory, 0); // extra field
        Put16(directory, 0); // comment
        Put16(directory, 0); // disk number
        Put16(directory, 0); // internal attributes
        Put32(directory, 0); // external attributes
        Put32(directory, entry.Offset);
        directory += entry.Name;
    }
    // 22 is the end record's fixed size: the signature, five 16-bit fields and two 32-bit fields.
    CheckSize(std::uint64_t{Bytes.size()} + directory.size() + 22);
    // The directory starts right after the last entry's body; the end record stores this offset.
    const auto directoryOffset = static_cast<std::uint32_t>(Bytes.size());
    Bytes += directory;
    Put32(Bytes, EndSignature);
    Put16(Bytes, 0); // this disk
    Put16(Bytes, 0); // the directory's disk
    // The entries on this disk and the entries in total are the same count, since there is only
    // one disk.
    Put16(Bytes, static_cast<std::uint32_t>(Entries.size()));
    Put16(Bytes, static_cast<std::uint32_t>(Entries.size()));
    Put32(Bytes, static_cast<std::uint32_t>(directory.size()));
    Put32(Bytes, directoryOffset);
    Put16(Bytes, 0); // comment
    // Entries are cleared and Bytes is moved into the result, so the archive is returned without a
    // copy.
    Entries.clear();
    return std::move(Bytes);
}
