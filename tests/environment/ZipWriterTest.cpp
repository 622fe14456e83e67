/*
 * Checks TZipWriter by reading its archives back with the test reader. Entries of each method,
 * empty ones included, must come back byte for byte and in the order added. The given time must
 * land in the local header, an empty archive must be the end record alone, and progress must come
 * in one-megabyte slices. A name longer than its length field can hold must be refused.
 */
#include "environment/ZipWriter.h"
#include "platform/QelError.h"
#include "tests/environment/ZipReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {
// A fixed seed makes the text the same on every run, its repeated wording lets deflate shrink it,
// and it is cut to exactly `size` bytes.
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
    // Random bytes hardly compress, so deflate is also run on data it cannot shrink.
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
    EXPECT_LT(zip.size(), (3u << 20) / 2);
    // The first local header's DOS time at offset 10 is hour<<11 | minute<<5 | second/2, so 58
    // seconds is stored as 29. The date at offset 12 is (year-1980)<<9 | month<<5 | day, so 2026
    // is stored as 46.
    EXPECT_EQ(ZipNumber(zip, 10, 2), (23u << 11) | (10u << 5) | 29u);
    EXPECT_EQ(ZipNumber(zip, 12, 2), (46u << 9) | (12u << 5) | 12u);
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
    // Progress is cumulative: 2.5 MiB reports 1 MiB, then 2 MiB, then the whole size.
    EXPECT_EQ(done, (std::vector<std::size_t>{1 << 20, 2 << 20, data.size()}));
}

TEST(ZipWriter, RefusesAnEntryNameTooLongForTheFormat) {
    TZipWriter writer;
    // 70000 does not fit the 16-bit name length field, whose largest value is 65535.
    EXPECT_THROW(writer.Add(std::string(70000, 'a'), "x", TZipWriter::TMethod::Stored), EQelError);
}
