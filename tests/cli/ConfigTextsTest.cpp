/*
 * Checks the shipped language files against the code's configuration texts. Each .lng in the
 * source folder is copied into the fake file system and loaded. Every key in AllConfigTexts must
 * be present with a non-empty translation in each non-English file, and English.lng must hold
 * exactly the code's English text as the original.
 */
#include "cli/ConfigTexts.h"
#include "platform/fake/FakePlatform.h"
#include "translation/DorTranslation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {
// Real bytes are read from disk and put at one fixed fake path, which each call overwrites before
// loading.
TDorLanguage Shipped(const std::filesystem::path& file, TFakePlatform& platform) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    platform.Files.PutFile("C:\\language.lng", content.str());
    TDorLanguage language;
    language.LoadFromFile("C:\\language.lng");
    return language;
}
} // namespace

TEST(ConfigTexts, EveryTextIsInEnglishAsTheCodeHasItAndTranslatedInEveryOtherLanguage) {
    TFakePlatform platform;
    const std::filesystem::path folder = VELK_LANGUAGE_SOURCE_DIR;
    const TDorLanguage english = Shipped(folder / "English.lng", platform);
    int others = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".lng" || entry.path().filename() == "English.lng")
            continue;
        ++others;
        const TDorLanguage language = Shipped(entry.path(), platform);
        for (const TConfigText& text : AllConfigTexts) {
            const auto found = language.Find(text.Key);
            // ASSERT stops the whole test at the first missing key.
            ASSERT_TRUE(found.Found) << entry.path().filename() << ": " << text.Key;
            EXPECT_FALSE(language.Items(found.Index).Translated.empty())
                << entry.path().filename() << ": " << text.Key;
        }
    }
    // At least one other language must exist, or the loop above would pass without checking
    // anything.
    EXPECT_GE(others, 1);
    for (const TConfigText& text : AllConfigTexts) {
        const auto found = english.Find(text.Key);
        ASSERT_TRUE(found.Found) << text.Key;
        EXPECT_EQ(english.Items(found.Index).Original, text.English) << text.Key;
    }
}
