#pragma once

// The rules that a language file keeps beyond matching English.lng: the window's captions carry
// access keys that no two controls of a page share, and the words follow the language's glossary.
// Each check returns one line per fault, naming the file.

#include "app/MainFormLayout.h"
#include "translation/DorTranslation.h"

#include <string>
#include <vector>

// A caption of the window that the language files translate.
struct TWindowCaption {
    std::string Key;  // in the catalogue
    std::string Page; // the page that shows it; "" for the whole window (Ok, Cancel, the title)
    bool AccessKey;   // a control's caption, which needs exactly one access key
};

// From the control table: the labels of fields, the buttons, check boxes, radio buttons and
// group boxes take an access key; the title, the pages and the other labels do not.
std::vector<TWindowCaption> WindowCaptions(const TFormLayout& layout,
                                           const std::vector<TCaptionTranslation>& translations);

// The character after each "&" that is not part of a literal "&&".
std::string AccessKeysOf(const std::string& text);

// Every caption that takes an access key has exactly one, no two captions of a page (Ok and
// Cancel are on every page) share one, and no other text of the file has one.
std::vector<std::string> AccessKeyFaults(const std::string& file, const TDorLanguage& language,
                                         const std::vector<TWindowCaption>& captions);

// One term of a glossary: the product's word for it in the language and the words that must not
// stand for it. A word to avoid ending in "*" also stands for every longer word it begins.
struct TGlossaryTerm {
    std::string Term;
    std::string Word;
    std::vector<std::string> Avoid;
};

// A glossary's lines: "TERM = WORD" or "TERM = WORD | avoid: WORD, WORD"; "#" begins a comment.
// Raises EQelError naming the line that is neither.
std::vector<TGlossaryTerm> ParseGlossary(const std::string& text);

// No text of the file uses a word that its glossary says to avoid, in any case, as a whole word.
std::vector<std::string> GlossaryFaults(const std::string& file, const TDorLanguage& language,
                                        const std::vector<TGlossaryTerm>& glossary);
