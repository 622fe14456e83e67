#include "environment/ZipWriter.h"
#include "platform/QelError.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {
// A reader of its own, written from the format's description: the end record, then each entry
// of the central directory, its local header and its data, inflated by zlib.
struct TReadEntry {
    std::string Name;
    std::uint16_t Method = 0;
    std::string Data;
};

std::uint32_t Get(const std::string& bytes, std::size_t at, int size) {
    if (at + size > bytes.size()) throw std::runtime_error("read past the end");
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

std::string Inflate(const std::string& compressed, std::size_t size) {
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

std::vector<TReadEntry> ReadZip(const std::string& zip) {
    const std::size_t end = zip.size() - 22;
    EXPECT_EQ(Get(zip, end, 4), 0x06054b50u);
    const std::uint32_t count = Get(zip, end + 10, 2);
    const std::uint32_t directorySize = Get(zip, end + 12, 4);
    std::size_t at = Get(zip, end + 16, 4);
    EXPECT_EQ(at + directorySize, end);
    std::vector<TReadEntry> entries;
    for (std::uint32_t i = 0; i < count; ++i) {
        EXPECT_EQ(Get(zip, at, 4), 0x02014b50u);
        TReadEntry entry;
        entry.Method = static_cast<std::uint16_t>(Get(zip, at + 10, 2));
        const std::uint32_t crc = Get(zip, at + 16, 4);
        const std::uint32_t compressed = Get(zip, at + 20, 4);
        const std::uint32_t size = Get(zip, at + 24, 4);
        const std::uint32_t nameSize = Get(zip, at + 28, 2);
        const std::uint32_t extra = Get(zip, at + 30, 2);
        const std::uint32_t comment = Get(zip, at + 32, 2);
        const std::uint32_t offset = Get(zip, at + 42, 4);
        entry.Name = zip.substr(at + 46, nameSize);
        at += 46 + nameSize + extra + comment;

        EXPECT_EQ(Get(zip, offset, 4), 0x04034b50u);
        EXPECT_EQ(Get(zip, offset + 14, 4), crc) << entry.Name;
        EXPECT_EQ(Get(zip, offset + 18, 4), compressed) << entry.Name;
        EXPECT_EQ(Get(zip, offset + 22, 4), size) << entry.Name;
        const std::uint32_t localName = Get(zip, offset + 26, 2);
        EXPECT_EQ(zip.substr(offset + 30, localName), entry.Name);
        const std::string body =
            zip.substr(offset + 30 + localName + Get(zip, offset + 28, 2), compressed);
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

std::string LogLines(std::size_t size) {
    std::mt19937 random(7);
    std::string text;
    while (text.size() < size)
        text += "2026-12-12 23:10:" + std::to_string(random() % 60) + " probe sensor " +
                std::to_string(random() % 1000) + " answered in " +
                std::to_string(random() % 5000) + " ms\r\n";
    text.resize(size);
    return text;
}
} // namespace

TEST(ZipWriter, EntriesReadBackAsWrittenStoredDeflatedAndEmpty) {
    std::string binary(300000, '\0');
    std::mt19937 random(3);
    for (char& byte : binary)
        byte = static_cast<char>(random());
    const struct {
        const char* Name;
        std::string Data;
        TZipWriter::TMethod Method;
    } cases[] = {
        {"report.txt", "Probe: probe-1\r\n", TZipWriter::TMethod::Deflated},
        {"empty.txt", "", TZipWriter::TMethod::Deflated},
        {"empty-stored.txt", "", TZipWriter::TMethod::Stored},
        {"logs/big.log", LogLines(3 << 20), TZipWriter::TMethod::Deflated},
        {"random.bin", binary, TZipWriter::TMethod::Deflated},
        {"language/English.lng", LogLines(5000), TZipWriter::TMethod::Stored},
    };
    TZipWriter writer({2026, 12, 12, 23, 10, 58});
    for (const auto& entry : cases)
        writer.Add(entry.Name, entry.Data, entry.Method);
    const std::string zip = writer.Finish();

    const std::vector<TReadEntry> read = ReadZip(zip);
    ASSERT_EQ(read.size(), std::size(cases));
    for (std::size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(cases[i].Name);
        EXPECT_EQ(read[i].Name, cases[i].Name);
        EXPECT_EQ(read[i].Method, cases[i].Method == TZipWriter::TMethod::Deflated ? 8 : 0);
        EXPECT_EQ(read[i].Data, cases[i].Data);
    }
    // Log text shrinks; the time is the one given (23:10:58 on 12 December 2026).
    EXPECT_LT(zip.size(), (3u << 20) / 4);
    EXPECT_EQ(Get(zip, 10, 2), (23u << 11) | (10u << 5) | 29u);
    EXPECT_EQ(Get(zip, 12, 2), (46u << 9) | (12u << 5) | 12u);
}

TEST(ZipWriter, AnEmptyArchiveIsTheEndRecordAlone) {
    TZipWriter writer;
    const std::string zip = writer.Finish();
    EXPECT_EQ(zip.size(), 22u);
    EXPECT_TRUE(ReadZip(zip).empty());
}

TEST(ZipWriter, ReportsProgressSliceBySliceUpToTheWholeEntry) {
    const std::string data = LogLines((5 << 20) / 2);
    std::vector<std::size_t> done;
    TZipWriter writer;
    writer.Add("a.log", data, TZipWriter::TMethod::Deflated,
               [&](std::size_t bytes) { done.push_back(bytes); });
    EXPECT_EQ(done, (std::vector<std::size_t>{1 << 20, 2 << 20, data.size()}));
}

TEST(ZipWriter, RefusesAnEntryNameTooLongForTheFormat) {
    TZipWriter writer;
    EXPECT_THROW(writer.Add(std::string(70000, 'a'), "x", TZipWriter::TMethod::Stored), EQelError);
}
