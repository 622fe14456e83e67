/*
 * Keeps an XML document as a tree of TXMLItem nodes and reads and writes it. Each item owns its
 * children through unique_ptr, points back to its parent and to the TECXMLParser that owns the
 * tree, and reports edits through the parser's XMLItemChanged callback while Notify is set.
 * TECXMLParser loads bytes through a tokenizer into RootItem; BeforeLoad, BeforeSave and
 * BeforeClear can veto, and OnLoaded, OnSaved and OnCleared are told afterwards. Saving writes the
 * declaration, an optional stylesheet line and the indented tree, and items come from a per-thread
 * pool unless address sanitizing is on.
 */
#include "ECXMLParser.h"

#include "XMLText.h"
#include "platform/Platform.h"
#include "platform/SystemErrorText.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {
// The name runs to the first space, or else to the first slash, or else to the closing byte.
// Returns where the first space stands, or npos.
std::size_t ElementName(std::string_view tag, std::string_view& name) {
    // Examples: <a b=1> gives a and returns 2; <br/> gives br; <root> gives root by dropping the
    // last byte; a lone < gives an empty name.
    std::size_t slash = std::string_view::npos;
    for (std::size_t i = 1; i < tag.size(); ++i) {
        if (tag[i] == ' ') {
            name = tag.substr(1, i - 1);
            return i;
        }
        if (tag[i] == '/' && slash == std::string_view::npos) slash = i;
    }
    if (slash != std::string_view::npos)
        name = tag.substr(1, slash - 1);
    else
        name = tag.size() > 1 ? tag.substr(1, tag.size() - 2) : tag.substr(1);
    return std::string_view::npos;
}

std::vector<std::string> Attributes(std::string_view tag) {
    // Returns name=value lines with entities decoded: for <a x="1 2" y=3/> that is x=1 2 and y=3,
    // the final slash left out. A name with no = gets an empty value.
    std::vector<std::string> params;
    const auto space = tag.find(' ');
    if (space == std::string_view::npos) return params;
    std::size_t end = tag.find('>', space);
    if (end == std::string_view::npos) end = tag.size();
    // The slash before > is only dropped when a > was found; without one the scan runs to the end
    // of tag and a trailing slash stays in the last value.
    if (end > space + 1 && tag[end - 1] == '/' && end < tag.size()) --end;
    const std::string_view part = tag.substr(space + 1, end - space - 1);
    std::size_t i = 0;
    const auto skipSpaces = [&] {
        while (i < part.size() && part[i] == ' ')
            ++i;
    };
    while (true) {
        skipSpaces();
        if (i == part.size()) break;
        const std::size_t nameStart = i;
        while (i < part.size() && part[i] != ' ' && part[i] != '=')
            ++i;
        const std::string_view name = part.substr(nameStart, i - nameStart);
        skipSpaces();
        if (i < part.size() && part[i] == '=') ++i;
        skipSpaces();
        std::string_view value;
        if (i < part.size() && part[i] == '"') {
            const std::size_t close = part.find('"', i + 1);
            const std::size_t valueEnd = close == std::string_view::npos ? part.size() : close;
            value = part.substr(i + 1, valueEnd - i - 1);
            // An unclosed quote takes the rest of the tag as the value.
            i = close == std::string_view::npos ? part.size() : close + 1;
        } else {
            // Only double quotes delimit a value; an unquoted one runs to the next space.
            const std::size_t valueStart = i;
            while (i < part.size() && part[i] != ' ')
                ++i;
            value = part.substr(valueStart, i - valueStart);
        }
        std::string line(name);
        line += '=';
        line += DecodeXMLEntities(value);
        params.push_back(std::move(line));
    }
    return params;
}

// Blocks of one item's size, kept on a free list for reuse by the same thread. The pool lives
// as long as its thread may free an item, so it is never destroyed; its memory is bounded by
// the most items the thread held at once. The sanitizers get the general allocator, which
// they watch.
#if defined(__SANITIZE_ADDRESS__)
#define VELK_ITEM_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELK_ITEM_POOL 0
#endif
#endif
#ifndef VELK_ITEM_POOL
#define VELK_ITEM_POOL 1
#endif

#if VELK_ITEM_POOL
class TItemPool {
public:
    // Take pops the free list, growing it by a slab of 256 blocks when it is empty; Give pushes a
    // block back onto the list of whichever thread deletes the item.
    void* Take() {
        if (!FreeList) Grow();
        TBlock* block = FreeList;
        FreeList = block->Next;
        return block;
    }
    void Give(void* memory) {
        auto* block = static_cast<TBlock*>(memory);
        block->Next = FreeList;
        FreeList = block;
    }

private:
    // Next and the item's bytes share storage: Next is only used while the block is free, and the
    // array gives each block the size and alignment of a TXMLItem.
    union TBlock {
        TBlock* Next;
        alignas(TXMLItem) unsigned char Bytes[sizeof(TXMLItem)];
    };
    static constexpr std::size_t SlabBlocks = 256;
    void Grow() {
        Slabs.push_back(std::make_unique<TBlock[]>(SlabBlocks));
        TBlock* slab = Slabs.back().get();
        // Blocks are pushed in slab order, so the slab's last block is taken first.
        for (std::size_t i = 0; i < SlabBlocks; ++i)
            Give(&slab[i]);
    }
    std::vector<std::unique_ptr<TBlock[]>> Slabs;
    TBlock* FreeList = nullptr;
};

TItemPool& Pool() {
    thread_local TItemPool* pool = new TItemPool;
    return *pool;
}
#endif

std::string Spaces(int n) {
    // A negative indent gives an empty string.
    return std::string(static_cast<std::size_t>(std::max(n, 0)), ' ');
}
} // namespace

void* TXMLItem::operator new(std::size_t size) {
#if VELK_ITEM_POOL
    (void)size; // the class is final: always one item
    return Pool().Take();
#else
    return ::operator new(size);
#endif
}

void TXMLItem::operator delete(void* block) noexcept {
#if VELK_ITEM_POOL
    Pool().Give(block);
#else
    ::operator delete(block);
#endif
}

TXMLItem::~TXMLItem() {
    Notify = false;
    Children.clear();
}

void TXMLItem::Changed() {
    // Nothing is reported unless notification is on, the item has an owner and the owner has a
    // callback set.
    if (Notify && Owner && Owner->XMLItemChanged) Owner->XMLItemChanged(*Owner, *this);
}

void TXMLItem::SetName(const std::string& name) {
    ItemName = name;
    Changed();
}

void TXMLItem::SetText(const std::string& text) {
    ItemText = text;
    Changed();
}

void TXMLItem::SetParams(const std::vector<std::string>& params) {
    ItemParams = params;
    Changed();
}

std::string TXMLItem::ParamValue(std::string_view name) const {
    // Names match ignoring case and the first match wins; an absent name and an empty value both
    // give an empty string.
    for (const std::string& line : ItemParams) {
        const auto eq = line.find('=');
        if (eq != std::string::npos && SameTextNoCase(std::string_view(line).substr(0, eq), name))
            return line.substr(eq + 1);
    }
    return {};
}

void TXMLItem::SetOwnerTree(TECXMLParser* parser) {
    Owner = parser;
    for (auto& child : Children)
        child->SetOwnerTree(parser);
}

void TXMLItem::SetParent(TXMLItem& parent) {
    if (ParentItem == &parent) return;
    // The walk from parent to the top rejects a move under the item itself or any of its
    // descendants.
    for (const TXMLItem* up = &parent; up; up = up->ParentItem)
        if (up == this) throw EQelError("An XML item cannot become a child of its own subtree");
    // The item leaves its old parent's list, is appended last under the new parent and takes that
    // tree's owner; no change is reported.
    std::unique_ptr<TXMLItem> self;
    if (ParentItem) {
        auto& siblings = ParentItem->Children;
        const auto it = std::find_if(siblings.begin(), siblings.end(),
                                     [this](const auto& child) { return child.get() == this; });
        self = std::move(*it);
        siblings.erase(it);
    } else {
        throw EQelError("A root XML item cannot be moved into another tree");
    }
    ParentItem = &parent;
    SetOwnerTree(parent.Owner);
    parent.Children.push_back(std::move(self));
}

void TXMLItem::Clear() {
    // Notification stays off while the parts are cleared and is on afterwards, whatever it was
    // before.
    Notify = false;
    Children.clear();
    ItemParams.clear();
    ItemName.clear();
    ItemText.clear();
    Notify = true;
}

TXMLItem& TXMLItem::New() {
    // Room for eight children is reserved at the first one; the child shares this item's owner,
    // and the change is reported on this item.
    if (Children.empty()) Children.reserve(8);
    Children.push_back(std::make_unique<TXMLItem>(Owner));
    TXMLItem& child = *Children.back();
    child.ParentItem = this;
    Changed();
    return child;
}

void TXMLItem::Delete(int index) {
    Items(index); // range check
    Children.erase(Children.begin() + index);
    Changed();
}

void TXMLItem::Move(const TXMLItem& item, int newIndex) {
    const int from = IndexOf(item);
    // newIndex must name an existing position; the item is taken out and then inserted there, so
    // moving the first of a, b, c to 2 gives b, c, a. No change is reported.
    if (from < 0 || newIndex < 0 || newIndex >= Count())
        throw EQelError("XML item index out of range");
    auto moving = std::move(Children[static_cast<std::size_t>(from)]);
    Children.erase(Children.begin() + from);
    Children.insert(Children.begin() + newIndex, std::move(moving));
}

int TXMLItem::IndexOf(const TXMLItem& item) const {
    for (std::size_t i = 0; i < Children.size(); ++i)
        if (Children[i].get() == &item) return static_cast<int>(i);
    return -1;
}

int TXMLItem::IndexOfName(std::string_view name, int startIndex) const {
    ISystem& system = *Platform().System;
    const std::string wanted(name);
    // A negative startIndex starts at 0.
    for (std::size_t i = static_cast<std::size_t>(std::max(startIndex, 0)); i < Children.size();
         ++i) {
        const std::string& candidate = Children[i]->ItemName;
        // Equal bytes are equal in every locale: most lookups need no call.
        if (candidate == wanted || system.CompareTextIgnoreCase(candidate, wanted) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

TXMLItem& TXMLItem::ItemByName(std::string_view name) {
    const int index = IndexOfName(name, 0);
    if (index >= 0) return Items(index);
    // A missing name is added as a new child, so this lookup can change the tree and send
    // notifications.
    TXMLItem& child = New();
    child.SetName(std::string(name));
    return child;
}

std::string TXMLItem::AsString(int indent) const {
    std::string out;
    AppendTo(out, indent);
    return out;
}

void TXMLItem::AppendTo(std::string& out, int indent) const {
    // CrLfInAsString picks the layout: with it, text and the closing tag get their own lines and
    // nesting steps by two spaces; without it, text sits between the tags and nesting steps by
    // one. An a holding x becomes <a>, two spaces and x, then </a> on three lines, or <a>x</a> on
    // one.
    const bool on = CrLfInAsString;
    const int step = on ? 2 : 1;
    const char* lineEnd = on ? "\r\n" : "";
    std::string tag = ItemName;
    for (const std::string& line : ItemParams) {
        const auto eq = line.find('=');
        tag += ' ';
        tag += line.substr(0, eq);
        tag += "=\"";
        // A parameter without = is written with an empty value.
        if (eq != std::string::npos)
            tag += EncodeXMLEntities(std::string_view(line).substr(eq + 1));
        tag += '"';
    }
    const bool hasText = !TrimBlanks(ItemText).empty();
    // An element with only blank text and no children is written self-closed, always ending in
    // CRLF.
    if (!hasText && Children.empty()) {
        out += Spaces(indent) + "<" + tag + "/>\r\n";
        return;
    }
    out += Spaces(indent) + "<" + tag + ">" + lineEnd;
    if (hasText) {
        if (on) out += Spaces(indent + step);
        out += EncodeXMLEntities(ItemText);
        out += lineEnd;
    }
    if (!Children.empty()) {
        if (!on) out += "\r\n";
        for (const auto& child : Children) {
            // Each child takes this item's layout before it is written.
            child->CrLfInAsString = on;
            child->AppendTo(out, indent + step);
        }
        if (!on) out += Spaces(indent);
    }
    if (on) out += Spaces(indent);
    out += "</" + ItemName + ">\r\n";
}

void TXMLItem::SetTag(std::string_view tag) {
    std::string_view name;
    const std::size_t space = ElementName(tag, name);
    ItemName.assign(name);
    // Without a space in the tag there are no attributes to read.
    if (space == std::string_view::npos)
        ItemParams.clear();
    else
        ItemParams = Attributes(tag);
    Changed();
}

void TXMLItem::LoadFromTokenizer(TXMLTokenizer& tokenizer) {
    Clear();
    // current follows the open element; after Clear the root has no name, so the first start tag
    // names the root itself and later ones open children of current.
    TXMLItem* current = this;
    std::string documentEnd; // the end tag that closed the document element
    // Declared outside the loop so text can keep viewing it until the next token.
    std::string normalised;
    for (; tokenizer.Kind() != TXMLTokenKind::EndOfData; tokenizer.NextToken()) {
        // Once the document element has closed, any further token is rejected.
        if (!current) throw EQelError("Junk after document element " + documentEnd);
        // Most tokens need no normalisation: then the raw bytes are the text.
        const std::string_view raw = tokenizer.RawToken();
        std::string_view text = raw;
        if (tokenizer.NeedsNormalising()) text = normalised = NormaliseTokenText(raw);
        switch (tokenizer.Kind()) {
        case TXMLTokenKind::Declaration:
            ReadDeclaration(text);
            break;
        case TXMLTokenKind::Text:
            // Further text for the same element is joined to the earlier text with CRLF.
            if (!TrimBlanks(current->ItemText).empty())
                current->SetText(current->ItemText + "\r\n" + DecodeXMLEntities(text));
            else
                DecodeXMLEntities(text, current->ItemText), current->Changed();
            break;
        case TXMLTokenKind::StartTag:
            if (!TrimBlanks(current->ItemName).empty()) current = &current->New();
            current->SetTag(text);
            break;
        case TXMLTokenKind::EndTag: {
            // Drops the </ and a closing >, so </name > matches name after trimming.
            std::string_view name = text.substr(2);
            if (!name.empty() && name.back() == '>') name.remove_suffix(1);
            if (TrimBlanks(name) != current->ItemName)
                throw EQelError("XML Parser mismatch: Wanted </" + current->ItemName + ">, got " +
                                std::string(text));
            current = current->ParentItem;
            // Closing the root makes current null and keeps the end tag for the error above.
            if (!current) documentEnd = text;
            break;
        }
        case TXMLTokenKind::EmptyTag:
            // An empty tag adds a child but does not become current.
            current->New().SetTag(text);
            break;
        case TXMLTokenKind::EndOfData:
            break;
        }
    }
}

void TXMLItem::ReadDeclaration(std::string_view text) {
    // Only an xml-stylesheet declaration on an owned tree is read; its href value goes to the
    // owner's StyleSheet, or the rest of the text when the quote is unclosed. 6 is the length of
    // HREF=".
    if (!Owner || FindNoCase(text, "XML-STYLESHEET") == std::string_view::npos) return;
    const std::size_t href = FindNoCase(text, "HREF=\"");
    if (href == std::string_view::npos) return;
    const std::size_t start = href + 6;
    const std::size_t quote = text.find('"', start);
    Owner->StyleSheet = text.substr(start, quote == std::string_view::npos ? std::string_view::npos
                                                                           : quote - start);
}

void TECXMLParser::Clear() {
    if (!Allowed(BeforeClear)) return;
    RootItem.Clear();
    if (OnCleared) OnCleared(*this);
}

bool TECXMLParser::Allowed(const TXMLLoadSaveEvent& event) {
    bool allow = true;
    // With no handler the action is allowed; a handler may set allow to false.
    if (event) event(*this, allow);
    return allow;
}

template <typename Tokenizer> void TECXMLParser::Load(TXMLStream& stream) {
    if (!Allowed(BeforeLoad)) return;
    // Loading sends no change notifications; the slot comes back however the load ends.
    struct TSlotAside {
        TXMLItemChanged& Slot;
        TXMLItemChanged Kept;
        explicit TSlotAside(TXMLItemChanged& slot) : Slot(slot), Kept(std::move(slot)) {
            Slot = nullptr;
        }
        ~TSlotAside() { Slot = std::move(Kept); }
    } aside(XMLItemChanged);
    {
        // The tokenizer is gone before OnLoaded runs, and OnLoaded is skipped when the load
        // throws.
        Tokenizer tokenizer(stream);
        RootItem.LoadFromTokenizer(tokenizer);
    }
    if (OnLoaded) OnLoaded(*this);
}

void TECXMLParser::LoadFromStream(TXMLStream& stream) {
    Load<TXMLTokenizer>(stream);
}

void TECXMLParser::LoadFromFile(const std::string& fileName) {
    std::string bytes;
    // The whole file is read, the length limit being the largest possible; a read failure becomes
    // an EQelError with the system's text.
    const std::uint32_t code = Platform().Files->ReadFileHead(
        fileName, files::ShareRead, std::numeric_limits<std::uint64_t>::max(), bytes);
    if (code != 0) throw EQelError(SystemErrorText(*Platform().System, code));
    TXMLStream stream(std::move(bytes));
    try {
        Load<TXMLTokenizer>(stream);
    } catch (const EXMLParserError&) {
        stream.SetPosition(0);
        Load<TXMLLargeTokenizer>(stream);
    }
}

void TECXMLParser::SaveToStream(TXMLStream& stream, bool isStyleSheetFile) {
    if (!Allowed(BeforeSave)) return;
    std::string out = "<?xml version=\"1.0\" encoding=\"" + DocumentEncoding + "\" ?>\r\n";
    // A stylesheet file gets no stylesheet line, and neither does a blank StyleSheet.
    if (!isStyleSheetFile && !TrimBlanks(StyleSheet).empty())
        out += "<?xml-stylesheet type=\"text/xsl\" href=\"" + StyleSheet + "\"?>\r\n";
    out += RootItem.AsString(2);
    stream.Write(out);
    if (OnSaved) OnSaved(*this);
}

void TECXMLParser::SaveToFile(const std::string& fileName) {
    std::string extension;
    const auto dot = fileName.rfind('.');
    const auto slash = fileName.find_last_of("\\/");
    // A dot only counts when it follows the last slash or backslash, so C:\a.b\file has no
    // extension.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        extension = fileName.substr(dot);
    TXMLStream stream;
    // An .xsl extension, in any case, marks the file as a stylesheet.
    SaveToStream(stream, SameTextNoCase(extension, ".XSL"));
    const std::uint32_t code = Platform().Files->WriteWholeFile(fileName, stream.Bytes());
    if (code != 0) throw EQelError(SystemErrorText(*Platform().System, code));
}
