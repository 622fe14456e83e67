// Every language file of the source tree's language folder, read through the product's own
// catalogue and language list: a translator's slip shows here with the file, the key and the fault.
#include "environment/QelGlobals.h"
#include "platform/fake/FakePlatform.h"
#include "service/QelAdminTools.h"
#include "translation/DorTranslation.h"
#include "translation/QelLanguage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {
const std::string Reference = "English.lng";
const std::string InstallDir = "C:\\Program Files\\VELK Network Monitor\\";

std::vector<std::string> ShippedFiles() {
    std::vector<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(VELK_LANGUAGE_SOURCE_DIR)) {
        std::string extension = item.path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (item.is_regular_file() && extension == ".lng")
            names.push_back(item.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string Bytes(const std::string& name) {
    std::ifstream file(std::string(VELK_LANGUAGE_SOURCE_DIR) + "/" + name, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

// "%s", "%0:s", "%%" and any other use of "%", each as written, sorted.
std::vector<std::string> Placeholders(const std::string& text) {
    std::vector<std::string> found;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') continue;
        std::size_t end = i + 1;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
            ++end;
        if (end > i + 1 && end < text.size() && text[end] == ':') ++end;
        if (end < text.size()) ++end;
        found.push_back(text.substr(i, end - i));
        i = end - 1;
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::string Joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : " ") + item;
    return "[" + text + "]";
}

// A two-byte UTF-8 sequence for a Latin letter: an editor has re-encoded the file.
bool LooksLikeUtf8(const std::string& bytes) {
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) return true;
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const auto next = static_cast<unsigned char>(bytes[i + 1]);
        if ((lead == 0xC2 || lead == 0xC3) && next >= 0x80 && next <= 0xBF) return true;
    }
    return false;
}

// What a translator could get wrong in one file, measured against English.lng: one line per
// fault, naming the file and the key.
std::vector<std::string> Faults(const std::string& name, const TDorLanguage& english,
                                const TDorLanguage& language) {
    std::vector<std::string> faults;
    const auto fault = [&](const std::string& key, const std::string& text) {
        faults.push_back(name + ": key " + key + ": " + text);
    };
    std::map<std::string, const TDorTranslation*> entries;
    for (int i = 0; i < language.Count(); ++i)
        entries[language.Items(i).Key] = &language.Items(i);
    for (int i = 0; i < english.Count(); ++i) {
        const TDorTranslation& source = english.Items(i);
        const auto found = entries.find(source.Key);
        if (found == entries.end()) {
            fault(source.Key, "missing");
            continue;
        }
        const TDorTranslation& entry = *found->second;
        entries.erase(found);
        if (entry.Original != source.Original)
            fault(entry.Key, "Original \"" + entry.Original + "\" is not English.lng's \"" +
                                 source.Original + "\"");
        if (&language == &english) continue;
        if (entry.Translated.empty()) {
            fault(entry.Key, "not translated");
        } else if (Placeholders(entry.Translated) != Placeholders(source.Original)) {
            fault(entry.Key, "placeholders " + Joined(Placeholders(entry.Translated)) + " in \"" +
                                 entry.Translated + "\", English has " +
                                 Joined(Placeholders(source.Original)));
        }
    }
    for (const auto& [key, entry] : entries)
        fault(key, "English.lng has no such key");
    return faults;
}

class LanguageFiles : public ::testing::Test {
protected:
    TFakePlatform Fake;

    void SetUp() override {
        Fake.System.ModulePath = InstallDir + "VELKProbeAdmin.exe";
        InitGlobals();
    }

    // Puts the text into the language folder under that file name and loads it from there.
    TDorLanguage Load(const std::string& content, const std::string& asName) {
        Fake.Files.PutFile(LanguageDir + asName, content);
        TDorLanguage language;
        language.LoadFromFile(LanguageDir + asName);
        return language;
    }

    // The language list as the window fills it, from the files now in the language folder.
    std::vector<std::pair<std::string, std::string>> Listed() {
        InitCommonStrings();
        THeadlessGui gui;
        TQelAdminTool tool(gui, 0);
        tool.ListLanguageFiles();
        std::vector<std::pair<std::string, std::string>> listed;
        for (std::size_t i = 0; i < tool.LanguageFiles.Count(); ++i)
            listed.emplace_back(tool.LanguageFiles.Name(i), tool.LanguageFiles.File(i).FileName);
        return listed;
    }
};

class ShippedLanguage : public LanguageFiles, public ::testing::WithParamInterface<std::string> {};

TEST_P(ShippedLanguage, LoadsAndIsListedUnderItsOwnName) {
    const std::string& name = GetParam();
    const std::string bytes = Bytes(name);
    EXPECT_FALSE(LooksLikeUtf8(bytes))
        << name << ": holds UTF-8 byte sequences; language files are Windows-1252";

    // Under a file name that is no language's name, a display name that the list does not find
    // in the file's head cannot pass for one by falling back to the file name.
    TDorLanguage language;
    try {
        language = Load(bytes, "Probe.lng");
    } catch (const std::exception& error) {
        FAIL() << name << ": does not load: " << error.what();
    }
    EXPECT_GT(language.Count(), 0) << name << ": has no entries";
    EXPECT_NE(language.Name, "<unassigned>") << name << ": the document element has no name";
    const auto listed = Listed();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].first, language.Name)
        << name << ": the language list does not find the display name \"" << language.Name
        << "\": its name=\" must be the first in the file and lie within its first 512 bytes";
}

TEST_P(ShippedLanguage, HasEveryEnglishKeyTranslatedWithTheSamePlaceholders) {
    const std::string& name = GetParam();
    const TDorLanguage english = Load(Bytes(Reference), Reference);
    const TDorLanguage language = Load(Bytes(name), name);
    const std::vector<std::string> faults =
        Faults(name, english, name == Reference ? english : language);
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

INSTANTIATE_TEST_SUITE_P(LanguageFolder, ShippedLanguage, ::testing::ValuesIn(ShippedFiles()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string label;
                             for (const char c : info.param.substr(0, info.param.rfind('.')))
                                 if (std::isalnum(static_cast<unsigned char>(c))) label += c;
                             return label;
                         });

TEST_F(LanguageFiles, TheFolderOffersEveryLanguageOnceAndEnglishAmongThem) {
    const std::vector<std::string> files = ShippedFiles();
    ASSERT_NE(std::find(files.begin(), files.end(), Reference), files.end());
    std::vector<std::pair<std::string, std::string>> expected;
    for (const std::string& name : files)
        expected.emplace_back(Load(Bytes(name), name).Name, name);
    std::vector<std::pair<std::string, std::string>> listed = Listed();
    std::sort(expected.begin(), expected.end());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, expected) << "two files share a display name, or one is not listed";
}

TEST_F(LanguageFiles, ATranslatorsSlipsAreNamedByFileAndKey) {
    const auto file = [](const std::string& entries) {
        return "<language name=\"X\"><info></info><translations>" + entries +
               "</translations></language>";
    };
    const auto entry = [](const char* key, const char* original, const char* translated) {
        return std::string("<e><Key>") + key + "</Key><Original>" + original +
               "</Original><Translated>" + translated + "</Translated></e>";
    };
    const TDorLanguage english =
        Load(file(entry("a.pos", "%0:s could not be stopped: %1:s", "") +
                  entry("a.pct", "100%% of %s", "") + entry("a.same", "Port:", "") +
                  entry("a.text", "Save", "") + entry("a.gone", "Gone", "") +
                  entry("a.empty", "Empty", "")),
             "English.lng");
    const TDorLanguage slips =
        Load(file(entry("a.pos", "%0:s could not be stopped: %1:s", "%0:s: %0:s") +
                  entry("a.pct", "100%% of %s", "%s: 100 %") + entry("a.same", "Port:", "Port:") +
                  entry("a.text", "Save file", "Speichern") + entry("a.empty", "Empty", "") +
                  entry("a.extra", "Extra", "Extra")),
             "Slips.lng");
    EXPECT_EQ(Faults("Slips.lng", english, slips),
              (std::vector<std::string>{
                  "Slips.lng: key a.empty: not translated",
                  "Slips.lng: key a.gone: missing",
                  "Slips.lng: key a.pct: placeholders [% %s] in \"%s: 100 %\", English has [%% %s]",
                  "Slips.lng: key a.pos: placeholders [%0:s %0:s] in \"%0:s: %0:s\", English has "
                  "[%0:s %1:s]",
                  "Slips.lng: key a.text: Original \"Save file\" is not English.lng's \"Save\"",
                  "Slips.lng: key a.extra: English.lng has no such key",
              }));
    EXPECT_TRUE(Faults("English.lng", english, english).empty());
}
} // namespace
