/*
 * Holds a language catalogue read from an XML language file and answers lookups from it.
 * TDorLanguage keeps Entries sorted by Key with each key once: ReadFromXML builds them through
 * AddSorted, Find binary-searches them, and AddOrReplace and Lookup insert at Find's position so
 * the order holds. Merge lines the catalogue up with a reference catalogue and can write a report
 * of the differences. Translate looks keys up in the global AppLanguage, adding unknown keys to
 * it.
 */
#include "DorTranslation.h"

#include "ECXMLParser.h"
#include "XMLText.h"
#include "platform/Platform.h"
#include "platform/QelError.h"
#include "platform/SystemErrorText.h"

#include <algorithm>

// Null means no catalogue is loaded, and Translate then answers with the caller's text.
std::unique_ptr<TDorLanguage> AppLanguage;

namespace {
std::string ChildText(const TXMLItem& item, std::string_view name) {
    const int index = item.IndexOfName(name);
    // Empty when item has no child of that name; the match is IndexOfName's, so case is ignored.
    return index < 0 ? std::string() : item.Items(index).Text();
}

bool KeyLess(const std::unique_ptr<TDorTranslation>& a, const std::unique_ptr<TDorTranslation>& b) {
    return a->Key < b->Key;
}

// A decimal number, or 0 when the text is none.
std::uint16_t CodepageNumberOf(std::string_view text) {
    text = TrimBlanks(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return 0;
    // Only the low 16 bits are kept, so they can be computed digit by digit for any length.
    std::uint16_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return 0;
        // For example 65537 gives 1 and -1 gives 65535, while 12a, a lone + or blanks give 0.
        value = static_cast<std::uint16_t>(value * 10u + static_cast<unsigned>(c - '0'));
    }
    return negative ? static_cast<std::uint16_t>(0u - value) : value;
}
} // namespace

void TDorTranslation::ReadFromXML(const TXMLItem& item) {
    Key = ChildText(item, "Key");
    Original = ChildText(item, "Original");
    // Only the exact text 1 marks an entry as changed.
    Changed = ChildText(item, "Changed") == "1";
    Translated = ChildText(item, "Translated");
    Comment = ChildText(item, "Comment");
}

std::string CharsetOfCodePage(std::uint32_t ansiCodePage) {
    // For example 1251 gives windows-1251; a code page not listed, such as 437, gives
    // windows-1252.
    if (ansiCodePage == 874 || (ansiCodePage >= 1250 && ansiCodePage <= 1258))
        return "windows-" + std::to_string(ansiCodePage);
    switch (ansiCodePage) {
    case 932:
        return "shift_jis";
    case 936:
        return "gb2312";
    case 949:
        return "ks_c_5601-1987";
    case 950:
        return "big5";
    default:
        return "windows-1252";
    }
}

void TDorLanguage::LoadFromFile(const std::string& fileName) {
    // Cleared first so AddSorted takes its direct path and nothing from an earlier file survives;
    // an exception from the parser leaves the catalogue empty.
    Entries.clear();
    TECXMLParser parser;
    parser.LoadFromFile(fileName);
    ReadFromXML(parser.Root());
    // Reset only after a complete read.
    Modified = false;
}

void TDorLanguage::ReadFromXML(const TXMLItem& root) {
    const int info = root.IndexOfName("info");
    const int translations = root.IndexOfName("translations");
    if (info < 0 || translations < 0)
        throw EQelError("Wrong format of language file, \"info\" and/or \"translations\" block "
                        "missing.");
    // Id, Name and Version keep their earlier values when the file leaves them empty; the other
    // info fields are overwritten even with empty text.
    if (std::string id = root.ParamValue("id"); !id.empty()) Id = std::move(id);
    if (std::string name = root.ParamValue("name"); !name.empty()) Name = std::move(name);
    const TXMLItem& infoItem = root.Items(info);
    if (std::string version = ChildText(infoItem, "version"); !version.empty())
        Version = std::move(version);
    Codepage = ChildText(infoItem, "codepage");
    // Without a codepage element the charset follows the system's ANSI code page.
    Charset = !Codepage.empty() ? Codepage : CharsetOfCodePage(Platform().System->AnsiCodePage());
    const std::string number = ChildText(infoItem, "codepagenumber");
    CodepageNumber = number.empty() ? 0 : CodepageNumberOf(number);
    ChartFont = ChildText(infoItem, "chartfont");
    ChartFontBold = ChildText(infoItem, "chartfontbold");

    const TXMLItem& list = root.Items(translations);
    std::vector<std::unique_ptr<TDorTranslation>> read;
    read.reserve(static_cast<std::size_t>(list.Count()));
    for (int i = 0; i < list.Count(); ++i) {
        auto entry = std::make_unique<TDorTranslation>();
        entry->ReadFromXML(list.Items(i));
        read.push_back(std::move(entry));
    }
    AddSorted(std::move(read));
}

// Sorting once keeps a large file O(n log n); the stable sort keeps file order among equal
// keys, so the later entry can win as it would entry by entry.
void TDorLanguage::AddSorted(std::vector<std::unique_ptr<TDorTranslation>> entries) {
    std::stable_sort(entries.begin(), entries.end(), KeyLess);
    std::vector<std::unique_ptr<TDorTranslation>> unique;
    unique.reserve(entries.size());
    for (auto& entry : entries) {
        // Among equal keys the later replaces the earlier: a, b, b' becomes a, b'.
        if (!unique.empty() && unique.back()->Key == entry->Key)
            unique.back() = std::move(entry);
        else
            unique.push_back(std::move(entry));
    }
    if (Entries.empty()) {
        Entries = std::move(unique);
        return;
    }
    std::vector<std::unique_ptr<TDorTranslation>> merged;
    merged.reserve(Entries.size() + unique.size());
    auto old = Entries.begin();
    for (auto& entry : unique) {
        // One walk over both sorted lists: old keys below the new one are kept, and an equal old
        // key is skipped so the new entry takes its place. Old a, c with new b, c' gives a, b, c'.
        while (old != Entries.end() && (*old)->Key < entry->Key)
            merged.push_back(std::move(*old++));
        if (old != Entries.end() && (*old)->Key == entry->Key) ++old;
        merged.push_back(std::move(entry));
    }
    while (old != Entries.end())
        merged.push_back(std::move(*old++));
    Entries = std::move(merged);
}

TDorLanguage::TFound TDorLanguage::Find(std::string_view key) const {
    const auto it =
        std::lower_bound(Entries.begin(), Entries.end(), key,
                         [](const std::unique_ptr<TDorTranslation>& entry, std::string_view k) {
                             return std::string_view(entry->Key) < k;
                         });
    // The index is the insertion point: with keys a and c, finding b gives {false, 1} and finding
    // c gives {true, 1}.
    const int index = static_cast<int>(it - Entries.begin());
    return {it != Entries.end() && (*it)->Key == key, index};
}

void TDorLanguage::AddOrReplace(std::unique_ptr<TDorTranslation> entry) {
    const TFound found = Find(entry->Key);
    if (found.Found)
        Entries[static_cast<std::size_t>(found.Index)] = std::move(entry);
    else
        Entries.insert(Entries.begin() + found.Index, std::move(entry));
}

TDorTranslation& TDorLanguage::Lookup(const std::string& key, const std::string& defaultText) {
    const TFound found = Find(key);
    if (found.Found) return Items(found.Index);
    // A missing key is added at its sorted position with the default text as Original and marked
    // as changed.
    auto entry = std::make_unique<TDorTranslation>();
    entry->Key = key;
    entry->Original = defaultText;
    entry->Changed = true;
    // The reference points into the heap-held entry, so it stays valid when later inserts move the
    // pointers in Entries.
    TDorTranslation& added = *entry;
    Entries.insert(Entries.begin() + found.Index, std::move(entry));
    return added;
}

TDorTranslation& TDorLanguage::Lookup(const std::string& key, const std::string& defaultText,
                                      const std::string&) {
    // The comment is not used; the entry is the same as for the two-argument form.
    return Lookup(key, defaultText);
}

// One walk over both sorted lists, so a merge that adds many entries stays linear.
void TDorLanguage::Merge(const TDorLanguage& reference, const std::string& reportFileName) {
    std::vector<std::string> report;
    std::vector<std::string> deleted;
    const bool reporting = !reportFileName.empty();
    std::vector<std::unique_ptr<TDorTranslation>> merged;
    merged.reserve(std::max(Entries.size(), reference.Entries.size()));
    auto own = Entries.begin();
    // Dropping resets the pointer in Entries; those null slots vanish when merged replaces
    // Entries.
    const auto drop = [&](std::unique_ptr<TDorTranslation>& entry) {
        if (reporting)
            deleted.push_back("Deleted entry:\t" + entry->Key + "\t" + entry->Original + "\t" +
                              entry->Text() + "\t" + entry->Comment);
        entry.reset();
        Modified = true;
    };
    // Afterwards Entries holds exactly the reference's keys in its order: own keys missing from
    // the reference are dropped, shared ones keep their translation, and new ones are copied from
    // the reference without a translation.
    for (const auto& ref : reference.Entries) {
        while (own != Entries.end() && (*own)->Key < ref->Key)
            drop(*own++);
        if (own != Entries.end() && (*own)->Key == ref->Key) {
            TDorTranslation& entry = **own;
            // Originals are compared and stored trimmed, so a change only in surrounding blanks is
            // neither applied nor reported.
            const std::string oldText(TrimBlanks(entry.Original));
            const std::string newText(TrimBlanks(ref->Original));
            if (oldText != newText) {
                entry.Changed = true;
                entry.Original = newText;
                if (reporting)
                    report.push_back("Changed original:\t" + ref->Key + "\told: " + oldText +
                                     "\tnew: " + newText);
                Modified = true;
            }
            // A translation that only repeats the former English text is no translation.
            if (TrimBlanks(entry.Text()) == oldText) entry.Translated.clear();
            merged.push_back(std::move(*own++));
        } else {
            auto copy = std::make_unique<TDorTranslation>(*ref);
            copy->Changed = true;
            copy->Translated.clear();
            if (reporting) report.push_back("New entry:\t" + ref->Key + "\t" + copy->Original);
            merged.push_back(std::move(copy));
            Modified = true;
        }
    }
    while (own != Entries.end())
        drop(*own++);
    // Entries is replaced before the report is written, so a failed write still leaves the merged
    // catalogue.
    Entries = std::move(merged);
    // Deletions are reported from the last entry to the first.
    report.insert(report.end(), deleted.rbegin(), deleted.rend());
    if (reporting && !report.empty()) {
        std::string text;
        for (const std::string& line : report)
            text += line + "\r\n";
        // Report lines are joined with CRLF; a nonzero code from the write becomes an EQelError
        // with the system's text.
        const std::uint32_t code = Platform().Files->WriteWholeFile(reportFileName, text);
        if (code != 0) throw EQelError(SystemErrorText(*Platform().System, code));
    }
}

std::string Translate(const std::string& key, const std::string& defaultText) {
    // Outside the catalogue's lifetime the caller's English text is the only answer there is.
    if (!AppLanguage) return defaultText;
    return AppLanguage->Lookup(key, defaultText).Text();
}

std::string Translate(const std::string& key, const std::string& defaultText,
                      const std::string& comment) {
    if (!AppLanguage) return defaultText;
    // The comment goes on to Lookup, whose three-argument form ignores it.
    return AppLanguage->Lookup(key, defaultText, comment).Text();
}
