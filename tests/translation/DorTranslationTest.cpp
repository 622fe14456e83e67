/*
 * Tests the catalogue TDorLanguage, the global Translate and SafeFormat against a fake platform.
 * Most catalogue tests build a language file's XML with LanguageFile, put it on the fake file
 * system and load it through LoadFromFile. They then check the sorted entries, the info fields,
 * Lookup and AddOrReplace, and Merge against a reference catalogue together with the report file
 * it writes. Translate reads the global AppLanguage, so the test for it sets that pointer and
 * resets it itself. The SafeFormat cases run from a table of template, arguments and expected
 * result.
 */
#include "translation/DorTranslation.h"
#include "platform/fake/FakePlatform.h"
#include "translation/ECXMLParser.h"

#include <gtest/gtest.h>

namespace {
// One catalogue row; each field becomes the element of the same name inside a "<t>" element of the
// generated file.
struct Entry {
    std::string Key, Original, Translated, Comment;
};

// rootAttributes is appended straight after "<lang", so it must start with a space. Info and every
// field are inserted without escaping, so markup such as "&amp;" must already be escaped by the
// caller.
std::string LanguageFile(const std::vector<Entry>& entries, const std::string& rootAttributes = "",
                         const std::string& info = "") {
    std::string out = "<?xml version=\"1.0\"?>\r\n<lang" + rootAttributes + ">\r\n<info>" + info +
                      "</info>\r\n<translations>\r\n";
    for (const Entry& e : entries)
        out += "<t><Key>" + e.Key + "</Key><Original>" + e.Original + "</Original><Translated>" +
               e.Translated + "</Translated><Comment>" + e.Comment + "</Comment></t>\r\n";
    return out + "</translations></lang>\r\n";
}

class Catalogue : public ::testing::Test {
protected:
    TFakePlatform Fake;

    // Every call overwrites the same fake path, so a later Load replaces the file that an earlier
    // one read.
    TDorLanguage Load(const std::string& content) {
        Fake.Files.PutFile("C:\\l.lng", content);
        TDorLanguage language;
        language.LoadFromFile("C:\\l.lng");
        return language;
    }
    // Keys in index order, which lets tests check the catalogue's sort order directly.
    static std::vector<std::string> Keys(const TDorLanguage& language) {
        std::vector<std::string> keys;
        for (int i = 0; i < language.Count(); ++i)
            keys.push_back(language.Items(i).Key);
        return keys;
    }
};

TEST_F(Catalogue, SortsByByteOrderAndTheLaterDuplicateWins) {
    // Six rows with "a.b" twice. The expected order compares unsigned bytes: 'A' (0x41) comes
    // before 'a' (0x61), "a" comes before "a.b" as its prefix, and 0xE4 comes after 'b'. Only five
    // keys remain.
    const TDorLanguage language = Load(LanguageFile({{"b", "1", "", ""},
                                                     {"a.b", "first", "", ""},
                                                     {"\xE4", "umlaut", "", ""},
                                                     {"A.b", "upper", "", ""},
                                                     {"a.b", "second", "zwei", ""},
                                                     {"a", "prefix", "", ""}}));
    EXPECT_EQ(Keys(language), (std::vector<std::string>{"A.b", "a", "a.b", "b", "\xE4"}));
    // The second "a.b" row replaced the first at index 2.
    EXPECT_EQ(language.Items(2).Original, "second");
    // Text() gives the translation when there is one; Translate below shows that it falls back to
    // Original when Translated is empty.
    EXPECT_EQ(language.Items(2).Text(), "zwei");
    // Loading does not set Modified, even though a duplicate was dropped.
    EXPECT_FALSE(language.Modified);
    // A miss reports where the key would be inserted: "a.a" falls between "a" (1) and "a.b" (2),
    // so 2; "\xFF" sorts after all five keys, so 5.
    EXPECT_EQ((language.Find("a.a").Found), false);
    EXPECT_EQ(language.Find("a.a").Index, 2);
    EXPECT_EQ(language.Find("b").Index, 3);
    EXPECT_EQ(language.Find("\xFF").Index, 5);
}

TEST_F(Catalogue, ReadsTheLanguageIdentityAndInfo) {
    const TDorLanguage language =
        Load(LanguageFile({}, " id=\"de\" name=\"Deutsch\"",
                          "<VERSION>3</VERSION><codepage>windows-1250</codepage>"
                          "<codepagenumber>70000</codepagenumber><chartfont>Arial</chartfont>"));
    EXPECT_EQ(language.Id, "de");
    EXPECT_EQ(language.Name, "Deutsch");
    EXPECT_EQ(language.Version, "3");
    EXPECT_EQ(language.Codepage, "windows-1250");
    // An explicit codepage in the info block also becomes the Charset.
    EXPECT_EQ(language.Charset, "windows-1250");
    // Only the low 16 bits are kept: 70000 & 0xFFFF = 4464.
    EXPECT_EQ(language.CodepageNumber, 70000 & 0xFFFF);
    EXPECT_EQ(language.ChartFont, "Arial");

    // Without root attributes the defaults apply, and a non-numeric codepagenumber gives 0.
    const TDorLanguage plain = Load(LanguageFile({}, "", "<codepagenumber>x1</codepagenumber>"));
    EXPECT_EQ(plain.Id, "n/a");
    EXPECT_EQ(plain.Name, "<unassigned>");
    EXPECT_EQ(plain.Version, "1");
    EXPECT_EQ(plain.Codepage, "");
    EXPECT_EQ(plain.CodepageNumber, 0);
}

TEST_F(Catalogue, CodePageNumberKeepsTheLow16BitsOfAnyDecimal) {
    // Worked values: 4294968548 = 2^32 + 1252 wraps to 1252; " 65536 " allows surrounding spaces
    // and 65536 & 0xFFFF = 0; "-1" gives 0xFFFF; trailing letters or a bare sign give 0.
    const std::pair<const char*, int> cases[] = {
        {"1252", 1252},
        {" 65536 ", 0},
        {"4294968548", 1252},           // 2^32 + 1252: past 32 bits
        {"18446744073709552868", 1252}, // 2^64 + 1252: past 64 bits
        {"-1", 0xFFFF},
        {"+1252", 1252},
        {"12x", 0},
        {"-", 0},
    };
    for (const auto& [text, number] : cases)
        EXPECT_EQ(
            Load(LanguageFile({}, "", std::string("<codepagenumber>") + text + "</codepagenumber>"))
                .CodepageNumber,
            number)
            << text;
}

TEST_F(Catalogue, CharsetFollowsTheAnsiCodePage) {
    // With no codepage in the file, Charset follows the fake system's ANSI code page. The
    // windows-125x names run only from 1250 to 1258 (1249 falls back), and 1361 and 437 fall back
    // to windows-1252 as well.
    const std::pair<std::uint32_t, const char*> cases[] = {
        {1251, "windows-1251"}, {874, "windows-874"},   {1258, "windows-1258"},
        {932, "shift_jis"},     {936, "gb2312"},        {949, "ks_c_5601-1987"},
        {950, "big5"},          {1361, "windows-1252"}, {1249, "windows-1252"},
        {437, "windows-1252"}};
    for (const auto& [codePage, charset] : cases) {
        Fake.System.CodePage = codePage;
        EXPECT_EQ(Load(LanguageFile({})).Charset, charset) << codePage;
    }
}

TEST_F(Catalogue, AFileWithoutItsBlocksIsRejectedAndLeavesNoEntries) {
    TDorLanguage language;
    // Gives the catalogue one entry beforehand, so the count check shows that a rejected load
    // clears existing entries and resets Id.
    language.Lookup("x", "y");
    Fake.Files.PutFile("C:\\bad.lng", "<lang id=\"xx\"><translations/></lang>");
    try {
        language.LoadFromFile("C:\\bad.lng");
        FAIL();
    } catch (const EQelError& error) {
        EXPECT_EQ(error.Message(),
                  "Wrong format of language file, \"info\" and/or \"translations\" block missing.");
    }
    EXPECT_EQ(language.Count(), 0);
    EXPECT_EQ(language.Id, "n/a");
}

TEST_F(Catalogue, EntriesReadTheirFieldsWhateverTheCase) {
    // The root and row element names are arbitrary and field names are matched regardless of case.
    // "&amp;" is decoded, Changed is true for "1" but false for "yes", and a missing Translated is
    // allowed.
    const TDorLanguage language =
        Load("<l><info/><translations><x><KEY>k</KEY><original>o &amp; p</original>"
             "<changed>1</changed><comment>c</comment></x><y><Key>m</Key><Changed>yes</Changed>"
             "</y></translations></l>");
    ASSERT_EQ(language.Count(), 2);
    const TDorTranslation& k = language.Items(0);
    EXPECT_EQ(k.Original, "o & p");
    EXPECT_TRUE(k.Changed);
    EXPECT_EQ(k.Comment, "c");
    EXPECT_FALSE(language.Items(1).Changed);
}

TEST_F(Catalogue, LookupAddsMissingKeysOnce) {
    TDorLanguage language;
    // A missing key is added with the given text and marked Changed.
    TDorTranslation& added = language.Lookup("a.b", "Hello");
    EXPECT_TRUE(added.Changed);
    // A second Lookup of the same key keeps its text, and the comment it passes is not stored.
    EXPECT_EQ(language.Lookup("a.b", "Other", "note").Text(), "Hello");
    // Keys are case-sensitive, so "A.b" becomes a second entry; it sorts first, which leaves "a.b"
    // at index 1.
    EXPECT_EQ(language.Lookup("A.b", "Upper").Text(), "Upper");
    EXPECT_EQ(language.Count(), 2);
    EXPECT_EQ(language.Items(1).Comment, "");

    auto entry = std::make_unique<TDorTranslation>();
    entry->Key = "a.b";
    entry->Translated = "Hallo";
    // An entry for an existing key replaces it instead of adding one.
    language.AddOrReplace(std::move(entry));
    EXPECT_EQ(language.Count(), 2);
    EXPECT_EQ(language.Lookup("a.b", "x").Text(), "Hallo");
}

TEST_F(Catalogue, TranslateUsesTheAppLanguage) {
    TECXMLParser parser;
    TXMLStream stream(LanguageFile({{"a.b", "Hello", "", ""}, {"c.d", "Yes", "Ja", ""}}));
    parser.LoadFromStream(stream);
    // The parsed root is read through ReadFromXML, so this test does not use the fake file system.
    AppLanguage = std::make_unique<TDorLanguage>();
    AppLanguage->ReadFromXML(parser.Root());
    EXPECT_EQ(Translate("a.b", "Hi"), "Hello");
    EXPECT_EQ(Translate("c.d", "Whatever", "note"), "Ja");
    EXPECT_EQ(Translate("e.f", "New"), "New");
    // The first call for "e.f" added it, so the second default is ignored.
    EXPECT_EQ(Translate("e.f", "Other"), "New");
    AppLanguage.reset();
    // Without an AppLanguage the default text is returned unchanged.
    EXPECT_EQ(Translate("a.b", "Hi"), "Hi");
}

TEST_F(Catalogue, MergeBringsTheCatalogueInLineWithTheReference) {
    // "keep" gets a new original but keeps its translation. "drop" has a translation equal to its
    // old original, so it is cleared. "same" differs only in spaces. "gone" is absent from the
    // reference, and "new" exists only there.
    TDorLanguage german = Load(LanguageFile({{"keep", "Save", "Speichern", "c1"},
                                             {"drop", "Save", "Save", ""},
                                             {"same", "Open", " Open ", ""},
                                             {"gone", "Old", "Alt", "c2"}}));
    const TDorLanguage english = Load(LanguageFile({{"keep", "Save file", "", ""},
                                                    {"drop", "Save file", "", ""},
                                                    {"same", " Open", "", ""},
                                                    {"new", "Fresh", "x", "c3"}}));
    german.Merge(english, "C:\\report.txt");
    EXPECT_TRUE(german.Modified);
    EXPECT_EQ(Keys(german), (std::vector<std::string>{"drop", "keep", "new", "same"}));
    const auto at = [&](const char* key) { return german.Items(german.Find(key).Index); };
    EXPECT_EQ(at("keep").Original, "Save file");
    EXPECT_TRUE(at("keep").Changed);
    EXPECT_EQ(at("keep").Translated, "Speichern");
    EXPECT_EQ(at("drop").Translated, "");
    // A change that is only spaces is not reported and does not mark the entry Changed, and the
    // translation matching the original apart from spaces is cleared.
    EXPECT_EQ(at("same").Translated, "");
    EXPECT_FALSE(at("same").Changed);
    // A new entry takes the reference's comment but not its translation.
    EXPECT_EQ(at("new").Translated, "");
    EXPECT_EQ(at("new").Comment, "c3");
    EXPECT_TRUE(at("new").Changed);
    // One tab-separated line per event: changed originals in key order, then new entries, then
    // deleted ones with all their fields.
    EXPECT_EQ(Fake.Files.Content("C:\\report.txt"),
              "Changed original:\tdrop\told: Save\tnew: Save file\r\n"
              "Changed original:\tkeep\told: Save\tnew: Save file\r\n"
              "New entry:\tnew\tFresh\r\n"
              "Deleted entry:\tgone\tOld\tAlt\tc2\r\n");
}

TEST_F(Catalogue, MergeWithoutChangesWritesNoReport) {
    TDorLanguage a = Load(LanguageFile({{"k", "v", "w", ""}}));
    const TDorLanguage b = Load(LanguageFile({{"k", "v", "", ""}}));
    a.Merge(b, "C:\\report.txt");
    // An empty report path is accepted.
    a.Merge(b, "");
    EXPECT_FALSE(a.Modified);
    // When nothing differs, Modified stays false and no report file is written.
    EXPECT_FALSE(Fake.Files.FileExists("C:\\report.txt"));
    EXPECT_EQ(a.Items(0).Translated, "w");
}

struct FormatCase {
    const char* Template;
    std::vector<std::string> Args;
    const char* Result;
};

// "%s" after an indexed placeholder continues from the next index, so "%1:s, %0:s, %s" gives "b,
// a, b". Errors do not throw; they return a message quoting the template and the faulty specifier.
// An index too large for any integer still counts as a missing argument.
TEST(SafeFormat, FillsPlaceholdersOrReportsTheTemplate) {
    const FormatCase cases[] = {
        {"The %s is not installed.", {"svc"}, "The svc is not installed."},
        {"%0:s could not be stopped: %1:s", {"svc", "denied"}, "svc could not be stopped: denied"},
        {"%1:s, %0:s, %s", {"a", "b"}, "b, a, b"},
        {"100%% %s", {"x"}, "100% x"},
        {"no placeholders", {}, "no placeholders"},
        {"%s and %s",
         {"x"},
         "(* translation error in \"%s and %s\": No argument for format specifier \"%s\" *)"},
        {"%d", {"1"}, "(* translation error in \"%d\": Invalid format specifier \"%d\" *)"},
        {"ends with %",
         {},
         "(* translation error in \"ends with %\": Invalid format specifier \"%\" *)"},
        {"%2:s",
         {"a"},
         "(* translation error in \"%2:s\": No argument for format specifier \"%2:s\" *)"},
        {"%99999999999999999999:s",
         {"a"},
         "(* translation error in \"%99999999999999999999:s\": No argument for format specifier "
         "\"%99999999999999999999:s\" *)"},
        {"%1", {"a", "b"}, "(* translation error in \"%1\": Invalid format specifier \"%1\" *)"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(SafeFormat(c.Template, c.Args), c.Result) << c.Template;
}
} // namespace
