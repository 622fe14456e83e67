/*
 * Tests BuildSupportBundle, which packs a report text, a settings text, the log files of a data
 * folder and a language file into a zip, reading them through the fake platform's file system.
 * ReadZip unpacks the result so that entry names, order and contents can be compared. Limits
 * scales both size caps down by a factor of 1024 so that the test logs stay small. The last test
 * also drives the progress callback.
 */
#include "service/SupportBundle.h"
#include "platform/fake/FakePlatform.h"
#include "tests/environment/ZipReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
const std::string Logs = "D:\\Data\\Logs (System)\\";
// The limits of 20 and 50 MB, scaled down.
constexpr std::uint64_t MB = 1 << 10;
// The first cap applies to each log and the second to all logs together, as the sums in the tail
// test show.
constexpr TBundleLimits Limits{20 * MB, 50 * MB};

// Numbered lines up to `size` bytes, so that a tail shows where it starts.
std::string Log(const std::string& tag, std::uint64_t size) {
    std::string text;
    // Whole lines are appended until the text reaches size, and resize then cuts the last line.
    // The result is exactly size bytes and may end in the middle of a line.
    for (int line = 0; text.size() < size; ++line)
        text += tag + " line " + std::to_string(line) + "\r\n";
    text.resize(size);
    return text;
}

class SupportBundle : public ::testing::Test {
protected:
    TFakePlatform Platform;

    // The progress test passes its callback in the fourth position. Here the third and fourth
    // arguments are left empty and only the parts vary.
    std::vector<TReadEntry> Build(const TSupportBundleParts& parts) {
        return ReadZip(BuildSupportBundle(Platform.Files, parts, {}, {}, Limits));
    }
    std::vector<std::string> Names(const std::vector<TReadEntry>& entries) {
        std::vector<std::string> names;
        for (const TReadEntry& entry : entries)
            names.push_back(entry.Name);
        return names;
    }
};
} // namespace

// notes.txt does not end in .log and gets no entry. Log (2) is given modified time 0, which makes
// it older, so it is listed second. The 8 and 7 in the report are the byte lengths of "newest\r\n"
// and "older\r\n", and "whole" marks a log taken uncut.
TEST_F(SupportBundle, HoldsTheReportTheSettingsTheLogsNewestFirstAndTheLanguageFile) {
    Platform.Files.PutFile(Logs + "VELK Probe Log (1).log", "newest\r\n");
    Platform.Files.PutFile(Logs + "VELK Probe Log (2).log", "older\r\n");
    Platform.Files.PutFile(Logs + "notes.txt", "not a log");
    Platform.Files.SetModified(Logs + "VELK Probe Log (2).log", 0);
    Platform.Files.PutFile("C:\\Program\\Language\\Deutsch.lng", "<language/>");

    // The parts are, in order: report text, settings text, log folder, language file path.
    const auto entries =
        Build({"Probe: West\r\n", "{}\n", Logs, "C:\\Program\\Language\\Deutsch.lng"});
    EXPECT_EQ(Names(entries), (std::vector<std::string>{
                                  "report.txt", "settings.json", "logs/VELK Probe Log (1).log",
                                  "logs/VELK Probe Log (2).log", "language/Deutsch.lng"}));
    EXPECT_EQ(entries[2].Data, "newest\r\n");
    EXPECT_EQ(entries[4].Data, "<language/>");
    EXPECT_EQ(entries[0].Data, "Probe: West\r\n\r\n[Log files]\r\nFolder: " + Logs +
                                   "\r\nVELK Probe Log (1).log, 8 bytes: whole\r\n"
                                   "VELK Probe Log (2).log, 7 bytes: whole\r\n");
}

TEST_F(SupportBundle, TakesTheEndOfEachLogFromALineStartWithinTheLimits) {
    // 30, 25 and 15 MB, the newest first: 20 MB of each of the first two, the 10 MB left of the
    // third, and nothing of the oldest.
    Platform.Files.PutFile(Logs + "c.log", Log("c", 15 * MB));
    Platform.Files.PutFile(Logs + "b.log", Log("b", 25 * MB));
    Platform.Files.PutFile(Logs + "a.log", Log("a", 30 * MB));
    // z.log is made the oldest. By the time it is reached the 50 MB total is spent, so the report
    // lists it as left out.
    Platform.Files.PutFile(Logs + "z.log", Log("z", 1 * MB));
    Platform.Files.SetModified(Logs + "z.log", 0);

    const auto entries = Build({"", "", Logs, ""});
    ASSERT_EQ(Names(entries),
              (std::vector<std::string>{"report.txt", "logs/a.log", "logs/b.log", "logs/c.log"}));
    const std::string& a = entries[1].Data;
    const std::string& b = entries[2].Data;
    const std::string& c = entries[3].Data;
    EXPECT_LE(a.size(), 20 * MB);
    // A tail starts at the next line start after the cut, so it can be shorter than 20 MB by less
    // than one line's length.
    EXPECT_GT(a.size(), 20 * MB - 64);
    EXPECT_EQ(a.substr(0, 7), "a line ") << "a tail starts at a line";
    // The tail must be exactly the end of the original text, with nothing changed inside it.
    EXPECT_EQ(Log("a", 30 * MB).substr(30 * MB - a.size()), a);
    EXPECT_EQ(b.substr(0, 7), "b line ");
    EXPECT_LE(a.size() + b.size() + c.size(), 50 * MB);
    // Each of the three logs can fall short of its share by part of a line, which allows up to 200
    // bytes short of the 50 MB in total.
    EXPECT_GT(a.size() + b.size() + c.size(), 50 * MB - 200);
    EXPECT_EQ(c.substr(0, 2), "c ") << "the oldest that fits is cut too";
    const std::string& report = entries[0].Data;
    EXPECT_NE(report.find("a.log, 30720 bytes: the last "), std::string::npos) << report;
    EXPECT_NE(report.find("z.log, 1024 bytes: left out"), std::string::npos) << report;
}

TEST_F(SupportBundle, TellsInTheReportWhatItCouldNotTake) {
    Platform.Files.PutFile(Logs + "locked.log", "x\r\n");
    // Holding the file open with ShareNone makes its read fail. The report then gives its size
    // followed by "could not be read: " and the error text.
    Platform.Files.HoldOpen(Logs + "locked.log", files::ShareNone);
    const struct {
        const char* Label;
        std::string Folder;
        const char* Expected;
    } cases[] = {
        {"no data folder", "", "No data folder, no logs."},
        {"an empty folder", "D:\\Empty\\", "No logs in this folder."},
        {"a log held open without sharing", Logs, "locked.log, 3 bytes: could not be read: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        // A language file that does not exist gets no entry and causes no error, so each case
        // yields report.txt alone.
        const auto entries = Build({"", "", c.Folder, "C:\\missing.lng"});
        ASSERT_EQ(Names(entries), std::vector<std::string>{"report.txt"});
        EXPECT_NE(entries[0].Data.find(c.Expected), std::string::npos) << entries[0].Data;
    }
}

// Progress calls with an empty step only move the bar and are not collected as steps. The
// percentages must never fall and must end at 100. Reading a log of 3 << 20 bytes has to report
// several slices.
TEST_F(SupportBundle, ReportsProgressFromZeroToOneHundredWithEachStep) {
    Platform.Files.PutFile(Logs + "a.log", Log("a", 3 << 20));
    std::vector<std::string> steps;
    std::vector<int> percents;
    BuildSupportBundle(Platform.Files, {"report", "", Logs, ""}, {},
                       [&](const std::string& step, int percent) {
                           if (!step.empty()) steps.push_back(step);
                           percents.push_back(percent);
                       });
    // Logs are read before any entry is added, and report.txt is added ahead of the logs.
    EXPECT_EQ(steps, (std::vector<std::string>{"Reading a.log ...", "Adding report.txt ...",
                                               "Adding logs/a.log ..."}));
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_EQ(percents.back(), 100);
    EXPECT_GE(percents.size(), 5u) << "a 3 MB log moves the bar in slices";
}
