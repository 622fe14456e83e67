// Every language file of the source tree's language folder, read through the product's own
// catalogue and language list: a translator's slip shows here with the file, the key and the fault.
#include "LanguageRules.h"
#include "app/MainFormLayout.h"
#include "environment/QelGlobals.h"
#include "platform/QelError.h"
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
// English.lng is the reference: its keys, Originals and placeholders are what every other file is
// measured against, and the tests compare file names with it exactly.
const std::string Reference = "English.lng";
// SetUp puts the fake executable's path in this folder; the trailing backslash lets the module
// path be a plain concatenation.
const std::string InstallDir = "C:\\Program Files\\VELK Network Monitor\\";

// Lists the file names, not paths, of the regular files in the source language folder whose
// extension is .lng in any letter case. Directory order is unspecified, so the names are sorted to
// keep the order of the parameterised runs stable; a missing folder makes directory_iterator
// throw.
std::vector<std::string> ShippedFiles() {
    std::vector<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(VELK_LANGUAGE_SOURCE_DIR)) {
        std::string extension = item.path().extension().string();
        // Lowercasing the extension lets a file saved as Deutsch.LNG count too.
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (item.is_regular_file() && extension == ".lng")
            names.push_back(item.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Reads in binary mode so line ends and Windows-1252 bytes reach the loader unchanged. A file that
// cannot be opened yields an empty string rather than an exception; the glossary test relies on
// that to report a missing glossary.
std::string Bytes(const std::string& name) {
    std::ifstream file(std::string(VELK_LANGUAGE_SOURCE_DIR) + "/" + name, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

// A language file's glossary lies beside it: Deutsch.lng, Deutsch.glossary.
std::string GlossaryName(const std::string& name) {
    // For a name without a dot, rfind gives npos and the whole name is kept, so "Readme" becomes
    // "Readme.glossary".
    return name.substr(0, name.rfind('.')) + ".glossary";
}

// "%s", "%0:s", "%%" and any other use of "%", each as written, sorted.
std::vector<std::string> Placeholders(const std::string& text) {
    // A '%' starts a token; digits follow, then a ':' only if at least one digit came, then one
    // more character of any kind. Traced on "100%% of %s": the '%' at index 3 takes the '%' at 4
    // and gives "%%", the one at 9 gives "%s"; a '%' at the very end stands alone as "%".
    std::vector<std::string> found;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') continue;
        std::size_t end = i + 1;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
            ++end;
        // Without digits the colon is not part of the prefix but is still taken as the closing
        // character, so "%:s" yields "%:" followed by a plain s.
        if (end > i + 1 && end < text.size() && text[end] == ':') ++end;
        if (end < text.size()) ++end;
        found.push_back(text.substr(i, end - i));
        // Resuming just past the token keeps the second '%' of "%%" from starting a token of its
        // own.
        i = end - 1;
    }
    // Sorting makes the comparison ignore order, so a translation may reorder "%0:s" and "%1:s",
    // while a changed count or a repeated index still differs.
    std::sort(found.begin(), found.end());
    return found;
}

// Brackets and single spaces: {"%0:s", "%1:s"} gives "[%0:s %1:s]", and no items give "[]".
std::string Joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : " ") + item;
    return "[" + text + "]";
}

// A two-byte UTF-8 sequence for a Latin letter: an editor has re-encoded the file.
bool LooksLikeUtf8(const std::string& bytes) {
    // rfind with position 0 only tests the start, so a UTF-8 byte-order mark counts at once.
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) return true;
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const auto next = static_cast<unsigned char>(bytes[i + 1]);
        // 0xC2 and 0xC3 are the UTF-8 lead bytes for U+0080 to U+00FF, and a continuation byte
        // lies in 0x80 to 0xBF. A Windows-1252 text in which byte 0xC2 or 0xC3 precedes a byte in
        // that range is reported as well.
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
    // Indexes the language by key; with a duplicate key the later entry wins, so the earlier one
    // is never checked.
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
        // Erasing each matched entry leaves exactly the keys English.lng lacks for the loop at the
        // end; a key that appears twice in English.lng is therefore reported missing the second
        // time.
        entries.erase(found);
        // The Original kept in the file must match English.lng's exactly, byte for byte, even
        // where the translation itself is fine.
        if (entry.Original != source.Original)
            fault(entry.Key, "Original \"" + entry.Original + "\" is not English.lng's \"" +
                                 source.Original + "\"");
        // The test is by address: passing english itself as language skips the translation checks,
        // which would otherwise report each empty Translated; a separately loaded copy of
        // English.lng is not skipped.
        if (&language == &english) continue;
        // Placeholders are checked only where a translation exists, so an empty text gives one
        // fault, not two; a translation equal to its Original is accepted.
        if (entry.Translated.empty()) {
            fault(entry.Key, "not translated");
        } else if (Placeholders(entry.Translated) != Placeholders(source.Original)) {
            fault(entry.Key, "placeholders " + Joined(Placeholders(entry.Translated)) + " in \"" +
                                 entry.Translated + "\", English has " +
                                 Joined(Placeholders(source.Original)));
        }
    }
    // Only unmatched keys are left in the map, and they come out in sorted key order after the
    // faults found in English's order.
    for (const auto& [key, entry] : entries)
        fault(key, "English.lng has no such key");
    return faults;
}

// Every Load writes into the same fake file system, so within one test the language folder holds
// every file loaded so far and Listed sees all of them; gtest builds a new fixture for each test,
// so nothing carries over between tests.
class LanguageFiles : public ::testing::Test {
protected:
    TFakePlatform Fake;

    void SetUp() override {
        // The module path is set before InitGlobals runs, and LanguageDir, used by Load, is read
        // only after SetUp.
        Fake.System.ModulePath = InstallDir + "VELKProbeAdmin.exe";
        InitGlobals();
    }

    // Puts the text into the language folder under that file name and loads it from there.
    TDorLanguage Load(const std::string& content, const std::string& asName) {
        // The file name decides where the file lies and how the list later finds it; a load error
        // is thrown to the caller, and the first parameterised test catches it as std::exception.
        Fake.Files.PutFile(LanguageDir + asName, content);
        TDorLanguage language;
        language.LoadFromFile(LanguageDir + asName);
        return language;
    }

    // The language list as the window fills it, from the files now in the language folder.
    std::vector<std::pair<std::string, std::string>> Listed() {
        // The common strings are set up again on each call before the tool is built; the tool,
        // with a headless GUI, fills LanguageFiles from the fake folder, and each row gives its
        // display name with its file name.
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

// Runs each test below once for every file name ShippedFiles finds.
class ShippedLanguage : public LanguageFiles, public ::testing::WithParamInterface<std::string> {};

TEST_P(ShippedLanguage, LoadsAndIsListedUnderItsOwnName) {
    const std::string& name = GetParam();
    // The encoding is checked on the raw bytes before the loader sees them.
    const std::string bytes = Bytes(name);
    EXPECT_FALSE(LooksLikeUtf8(bytes))
        << name << ": holds UTF-8 byte sequences; language files are Windows-1252";

    // Under a file name that is no language's name, a display name that the list does not find
    // in the file's head cannot pass for one by falling back to the file name.
    TDorLanguage language;
    try {
        language = Load(bytes, "Probe.lng");
    } catch (const std::exception& error) {
        // FAIL returns from the test, so an unloadable file is not checked further.
        FAIL() << name << ": does not load: " << error.what();
    }
    EXPECT_GT(language.Count(), 0) << name << ": has no entries";
    // "<unassigned>" is taken as the Name left when the document element has no name attribute.
    EXPECT_NE(language.Name, "<unassigned>") << name << ": the document element has no name";
    const auto listed = Listed();
    // Only Probe.lng was put into the fake folder in this test, so the list must hold exactly one
    // row.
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
    // PrintToString lists every fault at once rather than stopping at the first.
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

TEST_P(ShippedLanguage, GivesEveryCaptionItsOwnAccessKeyAndKeepsToItsGlossary) {
    const std::string& name = GetParam();
    const TDorLanguage language = Load(Bytes(name), name);
    const std::vector<TWindowCaption> captions =
        WindowCaptions(MainFormLayout(), MainFormCaptionTranslations());
    // At least one caption must take an access key, so an empty or all-plain caption table cannot
    // make AccessKeyFaults pass without checking anything.
    EXPECT_TRUE(std::any_of(captions.begin(), captions.end(),
                            [](const TWindowCaption& caption) { return caption.AccessKey; }));
    const std::vector<std::string> keyFaults = AccessKeyFaults(name, language, captions);
    EXPECT_TRUE(keyFaults.empty()) << ::testing::PrintToString(keyFaults);

    // Bytes gives an empty string for a missing glossary, which the assertion turns into a failure
    // naming the file.
    const std::string glossary = Bytes(GlossaryName(name));
    ASSERT_FALSE(glossary.empty()) << name << ": has no glossary " << GlossaryName(name);
    // ParseGlossary throws EQelError on a malformed line; catching it here reports the glossary
    // file's name with the message.
    try {
        const std::vector<std::string> wordFaults =
            GlossaryFaults(name, language, ParseGlossary(glossary));
        EXPECT_TRUE(wordFaults.empty()) << ::testing::PrintToString(wordFaults);
    } catch (const EQelError& error) {
        FAIL() << GlossaryName(name) << ": " << error.what();
    }
}

// Test names come from the file's stem with every character isalnum rejects dropped, since gtest
// takes only letters, digits and underscores in them; "Deutsch (Schweiz).lng" becomes
// "DeutschSchweiz". Two stems that reduce to the same label make gtest reject the suite.
INSTANTIATE_TEST_SUITE_P(LanguageFolder, ShippedLanguage, ::testing::ValuesIn(ShippedFiles()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string label;
                             for (const char c : info.param.substr(0, info.param.rfind('.')))
                                 if (std::isalnum(static_cast<unsigned char>(c))) label += c;
                             return label;
                         });

// Loading every shipped file under its own name fills the fake folder, so the list is built from
// all of them. Both sides are sorted because only the set of (display name, file name) pairs is
// under test; a list that drops or merges a file differs in size.
TEST_F(LanguageFiles, TheFolderOffersEveryLanguageOnceAndEnglishAmongThem) {
    const std::vector<std::string> files = ShippedFiles();
    // English.lng must be among the files, since every other check measures against it.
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
    // Each entry carries one slip: a.pos repeats %0:s and drops %1:s, a.pct ends in a bare '%'
    // where English has "%%", a.text keeps a different Original, a.gone is absent, a.empty is
    // untranslated and a.extra is unknown to English; a.same, translated as its own Original,
    // brings no fault.
    const TDorLanguage slips =
        Load(file(entry("a.pos", "%0:s could not be stopped: %1:s", "%0:s: %0:s") +
                  entry("a.pct", "100%% of %s", "%s: 100 %") + entry("a.same", "Port:", "Port:") +
                  entry("a.text", "Save file", "Speichern") + entry("a.empty", "Empty", "") +
                  entry("a.extra", "Extra", "Extra")),
             "Slips.lng");
    // The expected lines follow the order of english's Items, here by key, then the extra key; in
    // "[% %s]" the lone "%" sorts first as the shorter string, and "%%" sorts before "%s" because
    // '%' precedes 's'.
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
    // Passing the same object twice turns off the translation checks, so English's own empty
    // Translated texts are not faults.
    EXPECT_TRUE(Faults("English.lng", english, english).empty());
}

TEST_F(LanguageFiles, EveryGlossaryNamesTheTermsOfTheEnglishOne) {
    // Only the term names are compared, sorted, so each glossary may order its lines as it likes
    // and choose its own words.
    const auto terms = [](const std::string& name) {
        std::vector<std::string> terms;
        for (const TGlossaryTerm& term : ParseGlossary(Bytes(GlossaryName(name))))
            terms.push_back(term.Term);
        std::sort(terms.begin(), terms.end());
        return terms;
    };
    const std::vector<std::string> english = terms(Reference);
    // A floor on the English terms, so an empty English glossary cannot make every comparison
    // below pass.
    EXPECT_GE(english.size(), 13u) << "the product's terms";
    // English.lng's own glossary is in the loop too and matches trivially.
    for (const std::string& name : ShippedFiles())
        EXPECT_EQ(terms(name), english) << GlossaryName(name);
}

// The window shows its own English texts when no language file is there: they are those of
// English.lng, access keys included, and the designed captions carry keys as well.
TEST_F(LanguageFiles, TheWindowsOwnCaptionsAreEnglishLngsWithTheirAccessKeys) {
    const TFormLayout layout = MainFormLayout();
    const std::vector<TCaptionTranslation> translations = MainFormCaptionTranslations();
    // The checks below index captions by the row number of translations, so WindowCaptions must
    // yield one caption per translation row, in row order.
    const std::vector<TWindowCaption> captions = WindowCaptions(layout, translations);
    const TDorLanguage english = Load(Bytes(Reference), Reference);
    TDorLanguage defaults, designed;
    for (std::size_t i = 0; i < translations.size(); ++i) {
        const TCaptionTranslation& row = translations[i];
        const auto found = english.Find(captions[i].Key);
        // Every caption key must exist in English.lng with the window's built-in English text as
        // its Original.
        ASSERT_TRUE(found.Found) << captions[i].Key;
        EXPECT_EQ(english.Items(found.Index).Original, row.English) << captions[i].Key;
        // defaults gets each key with the built-in English text; designed gets the text stored in
        // the layout, either the control's own Caption or, where the row names a control's edit
        // label, its EditLabel.
        defaults.Lookup(captions[i].Key, row.English);
        for (const TControlLayout& control : layout.Controls) {
            if (control.Name == row.Control) designed.Lookup(captions[i].Key, control.Caption);
            if (EditLabel(control.Name) == row.Control)
                designed.Lookup(captions[i].Key, control.EditLabel);
        }
    }
    // Both text sets must pass the same access-key rules a translation does.
    EXPECT_EQ(AccessKeyFaults("defaults", defaults, captions), std::vector<std::string>{});
    EXPECT_EQ(AccessKeyFaults("designed", designed, captions), std::vector<std::string>{});
}

TEST(LanguageRules, CaptionsTakeTheirAccessKeysByTheControlTable) {
    using K = TControlKind;
    // Builds a small window: two pages, a group holding an edit, two labels and a spin edit, then
    // a page label, an edit and a button, a check box on the second page, and a button outside any
    // page.
    TFormLayout layout{"W", "W", 100, 100, "Tahoma", 8, {}, 0};
    const auto add = [&layout](const char* name, K kind, const char* parent,
                               const char* editLabel = "") {
        layout.Controls.push_back({name, kind, parent, 0, 0, 10, 10, name, 0, 0, 0, editLabel});
    };
    add("One", K::Page, "");
    add("Group", K::GroupBox, "One");
    add("Name", K::Edit, "Group", "Name:");
    add("Unit", K::Label, "Group");
    add("PortLabel", K::Label, "Group");
    add("Port", K::SpinEdit, "Group");
    add("Note", K::Label, "One");
    add("Next", K::Edit, "One", "Next:");
    add("Go", K::Button, "One");
    add("Two", K::Page, "");
    add("Follow", K::CheckBox, "Two");
    add("Ok", K::Button, "");
    // The second field becomes the key after the prefix, so the Go button's caption is looked up
    // as GoAction; the row with no control gives the key W for the window title.
    const std::vector<TCaptionTranslation> rows{
        {"", "W", "Title"},
        {"One", "One", "One"},
        {"Group", "Group", "Group"},
        {"Name.EditLabel", "Name.EditLabel", "Name:"},
        {"Unit", "Unit", "sec"},
        {"PortLabel", "PortLabel", "Port:"},
        {"Note", "Note", "(note)"},
        {"Go", "GoAction", "Go"},
        {"Follow", "Follow", "Follow"},
        {"Ok", "OkAction", "Ok"},
    };
    std::vector<std::string> keyed;
    for (const TWindowCaption& caption : WindowCaptions(layout, rows))
        keyed.push_back(caption.Key + (caption.AccessKey ? " keyed on " : " plain on ") +
                        (caption.Page.empty() ? "every page" : caption.Page));
    // Page captions and the window's title belong to every page and stay plain; the group, the
    // edit label, PortLabel, the button and the check box are keyed, while Unit, in the same group
    // as PortLabel, and the page label Note stay plain; OkAction, outside any page, is keyed on
    // every page.
    EXPECT_EQ(keyed, (std::vector<std::string>{
                         "pas.probeadmin.components.W plain on every page",
                         "pas.probeadmin.components.One plain on every page",
                         "pas.probeadmin.components.Group keyed on One",
                         "pas.probeadmin.components.Name.EditLabel keyed on One",
                         "pas.probeadmin.components.Unit plain on One",
                         "pas.probeadmin.components.PortLabel keyed on One",
                         "pas.probeadmin.components.Note plain on One",
                         "pas.probeadmin.components.GoAction keyed on One",
                         "pas.probeadmin.components.Follow keyed on Two",
                         "pas.probeadmin.components.OkAction keyed on every page",
                     }));
}

TEST_F(LanguageFiles, AccessKeySlipsAreNamedByFilePageAndLetter) {
    const std::string prefix = "pas.probeadmin.components.";
    const auto caption = [&](const char* key, bool keyed, const char* page) {
        // A caption is its key, its page and whether it takes an access key; an empty page means
        // every page.
        return TWindowCaption{prefix + key, page, keyed};
    };
    const std::vector<TWindowCaption> captions{
        caption("Title", false, ""),
        caption("OkAction", true, ""),
        caption("CancelButton", true, ""),
        caption("Group", true, "One"),
        caption("Name.EditLabel", true, "One"),
        caption("PortLabel", true, "One"),
        caption("Unit", false, "One"),
        caption("Go", true, "One"),
        caption("Follow", true, "Two"),
        caption("Find", true, "Two"),
    };
    const auto entry = [&](const char* key, const char* text) {
        // Keys already starting with "pas." are kept whole, so pas.message and pas.other stand
        // outside the caption table.
        return "<e><Key>" + (std::string(key).starts_with("pas.") ? "" : prefix) + key +
               "</Key><Original>x</Original><Translated>" + text + "</Translated></e>";
    };
    // "&amp;" is how the XML carries the '&' that marks an access key, and "&amp;&amp;" gives a
    // literal "&&", which counts as no key: pas.message, "Fish && chips", brings no fault and
    // "R&&D &port:" has exactly one.
    const TDorLanguage slips =
        Load("<language name=\"X\"><info></info><translations>" + entry("Title", "&amp;Title") +
                 entry("OkAction", "&amp;Ok") + entry("CancelButton", "&amp;Cancel") +
                 entry("Group", "&amp;Group") + entry("Name.EditLabel", "Name:") +
                 entry("PortLabel", "R&amp;&amp;D &amp;port:") + entry("Unit", "s&amp;ec") +
                 entry("Go", "&amp;Go &amp;on") + entry("Follow", "F&amp;ollow") +
                 entry("Find", "&amp;Find") + entry("pas.message", "Fish &amp;&amp; chips") +
                 entry("pas.other", "Save &amp;now") + "</translations></language>",
             "Slips.lng");
    // On page Two, "F&ollow" and "&Ok" clash because OkAction is on every page and letters compare
    // without case. Go, reported for two keys, is reported for nothing else, although its G and o
    // match Group and OkAction on page One; Find's F clashes with nothing.
    EXPECT_EQ(AccessKeyFaults("Slips.lng", slips, captions),
              (std::vector<std::string>{
                  "Slips.lng: key pas.other: \"Save &now\" has an access key, but only the "
                  "captions of buttons, boxes and field labels take one",
                  "Slips.lng: page One: key pas.probeadmin.components.Go: \"&Go &on\" has 2 "
                  "access keys; a caption takes exactly one",
                  "Slips.lng: page One: key pas.probeadmin.components.Name.EditLabel: "
                  "\"Name:\" has 0 access keys; a caption takes exactly one",
                  "Slips.lng: key pas.probeadmin.components.Title: \"&Title\" has an access "
                  "key, but only the captions of buttons, boxes and field labels take one",
                  "Slips.lng: key pas.probeadmin.components.Unit: \"s&ec\" has an access key, "
                  "but only the captions of buttons, boxes and field labels take one",
                  "Slips.lng: page Two: access key \"o\" is shared by "
                  "pas.probeadmin.components.Follow, pas.probeadmin.components.OkAction",
              }));
}

TEST_F(LanguageFiles, AGlossarysWordsToAvoidAreFoundAsWholeWordsInAnyCase) {
    // The parser takes '#' lines and blank lines as nothing, cuts a trailing '#' comment with the
    // blanks before it, splits the avoid list at commas, and keeps bytes above 0x7F as they are.
    const std::vector<TGlossaryTerm> glossary =
        ParseGlossary("# Deutsch\r\nstop = beenden | avoid: gestoppt, stopp*\r\n\r\n"
                      "access key = Zugangsschl\xFCssel | avoid: Kennwort   # not the password\r\n"
                      "tool = Probe-Verwaltung | avoid: Administrationsfenster\r\n");
    ASSERT_EQ(glossary.size(), 3u);
    EXPECT_EQ(glossary[1].Word, "Zugangsschl\xFCssel");
    EXPECT_EQ(glossary[1].Avoid, std::vector<std::string>{"Kennwort"});
    const auto entry = [](const char* key, const char* text) {
        return std::string("<e><Key>") + key + "</Key><Original>x</Original><Translated>" + text +
               "</Translated></e>";
    };
    // Matching ignores case (GESTOPPT), drops the access-key '&' (Kenn&wort), and takes a trailing
    // '*' as a prefix (stopp* finds Stoppen); Passkennwort and Kennworte bring no fault because
    // only whole words count.
    const TDorLanguage words = Load(
        "<language name=\"X\"><info></info><translations>" +
            entry("a.stopped", "Der Dienst wurde GESTOPPT.") + entry("a.stop", "&amp;Stoppen") +
            entry("a.key", "Kenn&amp;wort:") + entry("a.inside", "Passkennwort, Kennworte") +
            entry("a.fine", "Der Dienst wurde beendet.") +
            entry("a.window", "Das Administrationsfenster ist offen") +
            "</translations></language>",
        "Words.lng");
    // Each fault quotes the avoided word as the glossary writes it, '*' included, and the
    // preferred word with its term.
    EXPECT_EQ(GlossaryFaults("Words.lng", words, glossary),
              (std::vector<std::string>{
                  "Words.lng: key a.key: \"Kenn&wort:\" says \"Kennwort\"; the glossary has "
                  "\"Zugangsschl\xFCssel\" for access key",
                  "Words.lng: key a.stop: \"&Stoppen\" says \"stopp*\"; the glossary has "
                  "\"beenden\" for stop",
                  "Words.lng: key a.stopped: \"Der Dienst wurde GESTOPPT.\" says \"gestoppt\"; "
                  "the glossary has \"beenden\" for stop",
                  "Words.lng: key a.window: \"Das Administrationsfenster ist offen\" says "
                  "\"Administrationsfenster\"; the glossary has \"Probe-Verwaltung\" for tool",
              }));

    struct TBadLine {
        const char* Glossary;
        const char* Message;
    };
    // Line numbers count from 1 and each message quotes the line as written; ADD_FAILURE rather
    // than FAIL lets the loop go on to the remaining cases.
    for (const TBadLine& c : std::vector<TBadLine>{
             {"probe = Probe\nservice Dienst", "line 2: expected TERM = WORD: service Dienst"},
             {" = Probe", "line 1: expected TERM = WORD: = Probe"},
             {"probe =  | avoid: Sonde", "line 1: expected TERM = WORD: probe =  | avoid: Sonde"},
             {"probe = Probe | Sonde", "line 1: expected \"| avoid: WORD, WORD\": probe = Probe | "
                                       "Sonde"},
             {"probe = Probe | avoid: Sonde,, Fuehler",
              "line 1: an empty word to avoid: probe = Probe | avoid: Sonde,, Fuehler"},
         }) {
        try {
            ParseGlossary(c.Glossary);
            ADD_FAILURE() << c.Glossary;
        } catch (const EQelError& error) {
            EXPECT_EQ(error.Message(), c.Message);
        }
    }
}
} // namespace
