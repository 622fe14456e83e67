/*
 * Reads back an archive held in a string, for tests. It takes the end record from the last 22
 * bytes, so it finds only archives with no archive comment, then walks the central directory that
 * the record points to. It checks each entry's local header against its directory record and
 * returns the entries in directory order. Mismatches are gtest expectations, which fail the test
 * but let reading go on, while a read past the end of the string throws. Entries of method 8 are
 * inflated, and every entry's size and CRC-32 are checked.
 */
#pragma once

// A reader of its own for the tests, written from the format's description: the end record,
// then each entry of the central directory, its local header and its data, inflated by zlib.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

struct TReadEntry {
    std::string Name;
    std::uint16_t Method = 0;
    std::string Data;
};

// Reads `size` bytes at `at` as a little-endian number, last byte first: the bytes 50 4B 05 06
// give 0x06054b50.
inline std::uint32_t ZipNumber(const std::string& bytes, std::size_t at, int size) {
    if (at + size > bytes.size()) throw std::runtime_error("read past the end");
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Inflates raw deflate data into a buffer of exactly the expected size in one Z_FINISH call; the
// negative window bits mean there is no zlib header. Data that would inflate larger stops short of
// Z_STREAM_END and fails the expectation.
inline std::string Inflate(const std::string& compressed, std::size_t size) {
    std::string out(size, '\0');
    z_stream stream{};
    EXPECT_EQ(inflateInit2(&stream, -MAX_WBITS), Z_OK);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
    EXPECT_EQ(result, Z_STREAM_END);
    EXPECT_EQ(stream.avail_in, 0u) << "bytes after the deflate stream";
    return out;
}

inline std::vector<TReadEntry> ReadZip(const std::string& zip) {
    const std::size_t end = zip.size() - 22;
    EXPECT_EQ(ZipNumber(zip, end, 4), 0x06054b50u);
    const std::uint32_t count = ZipNumber(zip, end + 10, 2);
    const std::uint32_t directorySize = ZipNumber(zip, end + 12, 4);
    // The directory must end exactly where the end record begins.
    std::size_t at = ZipNumber(zip, end + 16, 4);
    EXPECT_EQ(at + directorySize, end);
    std::vector<TReadEntry> entries;
    for (std::uint32_t i = 0; i < count; ++i) {
        EXPECT_EQ(ZipNumber(zip, at, 4), 0x02014b50u);
        TReadEntry entry;
        entry.Method = static_cast<std::uint16_t>(ZipNumber(zip, at + 10, 2));
        const std::uint32_t crc = ZipNumber(zip, at + 16, 4);
        const std::uint32_t compressed = ZipNumber(zip, at + 20, 4);
        const std::uint32_t size = ZipNumber(zip, at + 24, 4);
        const std::uint32_t nameSize = ZipNumber(zip, at + 28, 2);
        const std::uint32_t extra = ZipNumber(zip, at + 30, 2);
        const std::uint32_t comment = ZipNumber(zip, at + 32, 2);
        const std::uint32_t offset = ZipNumber(zip, at + 42, 4);
        entry.Name = zip.substr(at + 46, nameSize);
        // Moves past the 46-byte fixed part and past the name, extra field and comment to the next
        // directory record.
        at += 46 + nameSize + extra + comment;

        EXPECT_EQ(ZipNumber(zip, offset, 4), 0x04034b50u);
        EXPECT_EQ(ZipNumber(zip, offset + 14, 4), crc) << entry.Name;
        EXPECT_EQ(ZipNumber(zip, offset + 18, 4), compressed) << entry.Name;
        EXPECT_EQ(ZipNumber(zip, offset + 22, 4), size) << entry.Name;
        const std::uint32_t localName = ZipNumber(zip, offset + 26, 2);
        EXPECT_EQ(zip.substr(offset + 30, localName), entry.Name);
        // The local extra field's length is read from the local header, since it may differ from
        // the directory's.
        const std::string body =
            zip.substr(offset + 30 + localName + ZipNumber(zip, offset + 28, 2), compressed);
        entry.Data = entry.Method == 8 ? Inflate(body, size) : body;
        EXPECT_EQ(entry.Data.size(), size) << entry.Name;
        EXPECT_EQ(crc32(0, reinterpret_cast<const Bytef*>(entry.Data.data()),
                        static_cast<uInt>(entry.Data.size())),
                  crc)
            << entry.Name;
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Returns the first entry with this name; the pointer is valid only while the vector lives
// unchanged.
inline const TReadEntry* FindEntry(const std::vector<TReadEntry>& entries,
                                   const std::string& name) {
    for (const TReadEntry& entry : entries)
        if (entry.Name == name) return &entry;
    return nullptr;
}
