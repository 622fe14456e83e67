/*
 * Checks the rules that a language file keeps beyond its keys: access keys in captions and words
 * from a glossary. WindowCaptions uses the form's control table to decide, for each translated
 * caption, whether it takes an access key and which page shows it. AccessKeyFaults takes that list
 * and scans every catalogue entry's text for "&" markers, reporting wrong counts and letters
 * shared on one page. ParseGlossary turns a glossary's text into terms, which GlossaryFaults then
 * looks for in each entry's shown, lower-cased text. The helpers treat text as Windows-1252 bytes.
 */
#include "LanguageRules.h"

#include "platform/QelError.h"

#include <map>
#include <set>

namespace {
using K = TControlKind;

// A caption's catalogue key is this prefix followed by the translation row's key.
const std::string CaptionKeyPrefix = "pas.probeadmin.components.";
// A control name with this suffix stands for the label attached to that edit.
const std::string EditLabelSuffix = ".EditLabel";

// Windows-1252 lower case: ASCII and the Latin-1 letters.
char Lower(char c) {
    // 0xC0 to 0xDE are the Latin-1 capitals apart from 0xD7, the multiplication sign; adding 0x20
    // lowers them, for example 0xC4 to 0xE4.
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7))
        return static_cast<char>(u + 0x20);
    return c;
}

std::string Lowered(std::string text) {
    for (char& c : text)
        c = Lower(c);
    return text;
}

// Bytes from 0xC0 up, except 0xD7 and 0xF7, count as letters, so an accented letter next to a
// match stops it from being a whole word.
bool IsLetter(char c) {
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || (u >= 0xC0 && u != 0xD7 && u != 0xF7);
}

// Carriage returns are stripped as well, so files with CRLF line ends parse the same. A blank line
// gives "".
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The text as shown: "&&" is one "&", a single "&" only marks the key.
std::string Shown(const std::string& text) {
    // For example "&Save && Exit" shows as "Save & Exit"; a trailing "&" is dropped.
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size() && text[i + 1] == '&')
            ++i;
        else if (text[i] == '&')
            continue;
        shown += text[i];
    }
    return shown;
}

// Linear search that returns the first control with the name, or null.
const TControlLayout* Find(const TFormLayout& layout, const std::string& name) {
    for (const TControlLayout& control : layout.Controls)
        if (control.Name == name) return &control;
    return nullptr;
}

// A label names the field right after it in the table when that field has no label of its own.
bool LabelsAField(const TFormLayout& layout, const std::string& label) {
    for (std::size_t i = 0; i + 1 < layout.Controls.size(); ++i) {
        if (layout.Controls[i].Name != label) continue;
        const TControlLayout& next = layout.Controls[i + 1];
        switch (next.Kind) {
        case K::SpinEdit:
        case K::ComboBox:
        case K::Memo:
            return true;
        case K::Edit:
            return next.EditLabel.empty();
        default:
            return false;
        }
    }
    return false;
}
} // namespace

// A control missing from the table gives a caption with no access key and no page. Buttons and
// boxes always take a key, labels only when they name a field, and other kinds only through their
// ".EditLabel" row.
std::vector<TWindowCaption> WindowCaptions(const TFormLayout& layout,
                                           const std::vector<TCaptionTranslation>& translations) {
    std::vector<TWindowCaption> captions;
    for (const TCaptionTranslation& row : translations) {
        TWindowCaption caption{CaptionKeyPrefix + row.Key, "", false};
        const bool editLabel = row.Control.ends_with(EditLabelSuffix);
        const std::string name =
            editLabel ? row.Control.substr(0, row.Control.size() - EditLabelSuffix.size())
                      : row.Control;
        if (const TControlLayout* control = Find(layout, name)) {
            switch (control->Kind) {
            case K::Button:
            case K::CheckBox:
            case K::RadioButton:
            case K::GroupBox:
                caption.AccessKey = true;
                break;
            case K::Label:
                caption.AccessKey = LabelsAField(layout, name);
                break;
            default:
                caption.AccessKey = editLabel;
            }
            const TControlLayout* page = control;
            // Walks up the Parent names to the nearest page; a missing parent ends the walk with
            // no page.
            while (page && page->Kind != K::Page)
                page = page->Parent.empty() ? nullptr : Find(layout, page->Parent);
            // A page's own caption is not placed on that page, so it stays a whole-window caption.
            if (page && page != control) caption.Page = page->Name;
        }
        captions.push_back(std::move(caption));
    }
    return captions;
}

// For example "&Open && &Close" gives "OC". A trailing "&" adds '\0' so that it still counts
// toward the total.
std::string AccessKeysOf(const std::string& text) {
    std::string keys;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (i + 1 < text.size() && text[i + 1] == '&') {
            ++i;
            continue;
        }
        // A "&" at the end marks nothing; it still counts as a marker out of place.
        keys += i + 1 < text.size() ? text[++i] : '\0';
    }
    return keys;
}

std::vector<std::string> AccessKeyFaults(const std::string& file, const TDorLanguage& language,
                                         const std::vector<TWindowCaption>& captions) {
    std::vector<std::string> faults;
    // If two captions share a key, the later one wins.
    std::map<std::string, const TWindowCaption*> byKey;
    // Every page named by some caption; whole-window captions are checked against each of them.
    std::set<std::string> pages;
    for (const TWindowCaption& caption : captions) {
        byKey[caption.Key] = &caption;
        if (!caption.Page.empty()) pages.insert(caption.Page);
    }
    // Per page, per key letter: the captions that use it.
    std::map<std::string, std::map<char, std::vector<std::string>>> used;
    for (int i = 0; i < language.Count(); ++i) {
        const TDorTranslation& entry = language.Items(i);
        const std::string keys = AccessKeysOf(entry.Text());
        const auto caption = byKey.find(entry.Key);
        // An entry with no caption in the list never needs a key.
        const bool needsKey = caption != byKey.end() && caption->second->AccessKey;
        const std::string where =
            file + ": " +
            (needsKey && !caption->second->Page.empty() ? "page " + caption->second->Page + ": "
                                                        : std::string()) +
            "key " + entry.Key + ": \"" + entry.Text() + "\"";
        if (!needsKey) {
            if (!keys.empty())
                faults.push_back(where + " has an access key, but only the captions of "
                                         "buttons, boxes and field labels take one");
            continue;
        }
        // "&Save&" gives "S" plus '\0', which is two keys and a fault.
        if (keys.size() != 1 || keys[0] == '\0') {
            faults.push_back(where + " has " + std::to_string(keys.size()) +
                             " access keys; a caption takes exactly one");
            continue;
        }
        // Lowered, so "&S" and "&s" clash.
        const char letter = Lower(keys[0]);
        if (caption->second->Page.empty()) {
            // Ok and Cancel are counted on every page. When no caption names a page, the set is
            // empty and these captions are checked against nothing.
            for (const std::string& page : pages)
                used[page][letter].push_back(entry.Key);
        } else {
            used[caption->second->Page][letter].push_back(entry.Key);
        }
    }
    for (const auto& [page, letters] : used)
        for (const auto& [letter, keys] : letters) {
            // One fault per page and letter, listing the keys in catalogue order.
            if (keys.size() < 2) continue;
            std::string names;
            for (const std::string& key : keys)
                names += (names.empty() ? "" : ", ") + key;
            faults.push_back(file + ": page " + page + ": access key \"" + std::string(1, letter) +
                             "\" is shared by " + names);
        }
    return faults;
}

std::vector<TGlossaryTerm> ParseGlossary(const std::string& text) {
    std::vector<TGlossaryTerm> glossary;
    std::size_t start = 0;
    // number counts every line, blank and comment lines included, so errors name the real line of
    // the text.
    for (int number = 1; start < text.size(); ++number) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        // Everything after "#" is dropped, so a term or word cannot contain "#".
        line = Trimmed(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        const auto bad = [&](const std::string& why) {
            return EQelError("line " + std::to_string(number) + ": " + why + ": " + line);
        };
        const auto equals = line.find('=');
        if (equals == std::string::npos) throw bad("expected TERM = WORD");
        TGlossaryTerm term{Trimmed(line.substr(0, equals)), {}, {}};
        std::string rest = line.substr(equals + 1);
        const auto bar = rest.find('|');
        term.Word = Trimmed(rest.substr(0, bar));
        if (term.Term.empty() || term.Word.empty()) throw bad("expected TERM = WORD");
        if (bar != std::string::npos) {
            const std::string avoid = Trimmed(rest.substr(bar + 1));
            if (!avoid.starts_with("avoid:")) throw bad("expected \"| avoid: WORD, WORD\"");
            // 6 is the length of "avoid:". Looping while from <= size visits the empty item after
            // a trailing comma, or after "avoid:" with no words, and rejects it.
            std::size_t from = 6;
            while (from <= avoid.size()) {
                std::size_t comma = avoid.find(',', from);
                if (comma == std::string::npos) comma = avoid.size();
                const std::string word = Trimmed(avoid.substr(from, comma - from));
                // A bare "*" would match at every position.
                if (word.empty() || word == "*") throw bad("an empty word to avoid");
                term.Avoid.push_back(word);
                from = comma + 1;
            }
        }
        glossary.push_back(std::move(term));
    }
    return glossary;
}

std::vector<std::string> GlossaryFaults(const std::string& file, const TDorLanguage& language,
                                        const std::vector<TGlossaryTerm>& glossary) {
    std::vector<std::string> faults;
    for (int i = 0; i < language.Count(); ++i) {
        const TDorTranslation& entry = language.Items(i);
        // Matching runs on the shown text, so "&" markers cannot split a word, and on lower-cased
        // text with lower-cased avoided words, so case does not matter.
        const std::string text = Lowered(Shown(entry.Text()));
        for (const TGlossaryTerm& term : glossary)
            for (const std::string& avoid : term.Avoid) {
                const bool prefix = avoid.back() == '*';
                const std::string word =
                    Lowered(prefix ? avoid.substr(0, avoid.size() - 1) : avoid);
                // The search resumes at at + 1, so a later occurrence is still found when the
                // first fails the word-boundary test.
                for (std::size_t at = text.find(word); at != std::string::npos;
                     at = text.find(word, at + 1)) {
                    const std::size_t after = at + word.size();
                    // The match must not follow a letter. It must also not precede one, unless the
                    // avoided word is a prefix: "Akte*" matches "akten" but not "makte".
                    if ((at > 0 && IsLetter(text[at - 1])) ||
                        (!prefix && after < text.size() && IsLetter(text[after])))
                        continue;
                    faults.push_back(file + ": key " + entry.Key + ": \"" + entry.Text() +
                                     "\" says \"" + avoid + "\"; the glossary has \"" + term.Word +
                                     "\" for " + term.Term);
                    // At most one fault per entry and avoided word.
                    break;
                }
            }
    }
    return faults;
}
