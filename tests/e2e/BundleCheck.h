/*
 * Checks with gtest expectations that a bundle's zip holds the four fixed entries, among them the
 * given language file. It also checks that report.txt names the probe and carries every section
 * heading, and that keyHash appears neither in the raw zip bytes nor in any entry's data.
 */
#pragma once

// What every support bundle must hold, and must not.
#include "tests/environment/ZipReader.h"

#include <gtest/gtest.h>

#include <string>

inline void ExpectSupportBundle(const std::string& zip, const std::string& probeName,
                                const std::string& keyHash, const std::string& languageFile) {
    const std::vector<TReadEntry> entries = ReadZip(zip);
    for (const std::string& name :
         {std::string("report.txt"), std::string("settings.json"),
          std::string("logs/VELK Probe Log (1).log"), "language/" + languageFile})
        EXPECT_NE(FindEntry(entries, name), nullptr) << name;
    // The report's checks are skipped when it is missing, which the loop above already reports.
    if (const TReadEntry* report = FindEntry(entries, "report.txt")) {
        EXPECT_NE(report->Data.find(probeName), std::string::npos) << report->Data;
        for (const char* section : {"[Versions]", "[Settings]", "[Service]", "[Connection test]",
                                    "[Data folder]", "[Language]", "[Log files]", "Windows: "})
            EXPECT_NE(report->Data.find(section), std::string::npos) << section;
    }
    EXPECT_EQ(zip.find(keyHash), std::string::npos) << "the stored bytes hold the key's hash";
    for (const TReadEntry& entry : entries)
        EXPECT_EQ(entry.Data.find(keyHash), std::string::npos) << entry.Name;
}
