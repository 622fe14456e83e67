#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A small JSON reader and writer for the settings files and the machine-readable output. Texts
// are bytes in the ANSI code page, as everywhere in the product: bytes from 0x80 up pass through
// unchanged, and only \u0001 to \u007F may be escaped.
class TJsonValue {
public:
    enum class TKind { Null, Bool, Number, String, Array, Object };
    using TMember = std::pair<std::string, TJsonValue>;

    TJsonValue() = default;
    static TJsonValue Bool(bool value);
    static TJsonValue Integer(std::int64_t value);
    static TJsonValue String(std::string value);
    static TJsonValue Array();
    static TJsonValue Object();

    TKind Kind() const { return ValueKind; }
    bool AsBool() const { return Flag; }
    // Texts of strings; the literal of numbers.
    const std::string& Text() const { return Scalar; }
    // A number without fraction or exponent that fits; none otherwise.
    std::optional<std::int64_t> AsInteger() const;

    const std::vector<TJsonValue>& Items() const { return Elements; }
    void Append(TJsonValue value) { Elements.push_back(std::move(value)); }
    // Members in the order they were read or set.
    const std::vector<TMember>& Members() const { return Fields; }
    const TJsonValue* Find(std::string_view name) const;
    // Replaces a member of that name, or appends one.
    void Set(const std::string& name, TJsonValue value);

    // Where the value began in the text it was read from, counted from 1.
    std::size_t Line = 0;
    std::size_t Column = 0;

private:
    friend class TJsonReader;
    TKind ValueKind = TKind::Null;
    bool Flag = false;
    std::string Scalar;
    std::vector<TJsonValue> Elements;
    std::vector<TMember> Fields;
};

// What is wrong with a text that is no JSON document, and where.
enum class TJsonProblem {
    None,
    Utf16,             // the text starts with a UTF-16 byte-order mark
    UnexpectedEnd,     // the text ends inside a value
    ExpectedValue,     // no value starts here
    ExpectedName,      // an object member must start with its name in quotes
    ExpectedColon,     // after a member's name
    ExpectedComma,     // between members or items, or the closing bracket
    DuplicateName,     // a member name occurs twice in one object
    BadLiteral,        // not true, false or null
    BadNumber,         // not a number as JSON writes it
    ControlCharacter,  // a raw control character inside a string
    BadEscape,         // an unknown escape, or a malformed \u escape
    UnsupportedEscape, // \u0000, or above \u007F
    TooDeep,           // nesting deeper than the reader allows
    TrailingText,      // more text after the document
};

struct TJsonError {
    TJsonProblem Problem = TJsonProblem::None;
    std::size_t Line = 0;
    std::size_t Column = 0;
};

// The document, or none with the first problem found. A UTF-8 byte-order mark is skipped.
std::optional<TJsonValue> ParseJson(std::string_view text, TJsonError& error);

// Two blanks of indent per level, members in their order, one line feed at the end.
std::string WriteJson(const TJsonValue& value);
