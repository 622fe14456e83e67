/*
 * Reads JSON text into a tree of `TJsonValue` and writes such a tree back as indented text.
 * `TJsonReader` descends recursively and tracks its byte position, line and line start. The first
 * failing rule records its problem through `Stop`, and `Document` turns that problem and the
 * current position into a `TJsonError`. Numbers stay as their literal text and become integers
 * only through `AsInteger`. Object members keep the order they were read or set in.
 */
#include "Json.h"

#include <charconv>
#include <tuple>
#include <unordered_set>

namespace {
// The top value has depth 0 and each container adds one, so a `{` or `[` met at depth 64 fails: at
// most 64 levels of nesting.
constexpr int MaximumDepth = 64;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

TJsonValue TJsonValue::Bool(bool value) {
    TJsonValue result;
    result.ValueKind = TKind::Bool;
    result.Flag = value;
    return result;
}

// The number is kept as decimal text, so -5 is stored as "-5" and AsInteger reads it back.
TJsonValue TJsonValue::Integer(std::int64_t value) {
    TJsonValue result;
    result.ValueKind = TKind::Number;
    result.Scalar = std::to_string(value);
    return result;
}

TJsonValue TJsonValue::String(std::string value) {
    TJsonValue result;
    result.ValueKind = TKind::String;
    result.Scalar = std::move(value);
    return result;
}

TJsonValue TJsonValue::Array() {
    TJsonValue result;
    result.ValueKind = TKind::Array;
    return result;
}

TJsonValue TJsonValue::Object() {
    TJsonValue result;
    result.ValueKind = TKind::Object;
    return result;
}

// from_chars must consume the whole literal: "12" gives 12, while "1.5" stops at the dot and "1e3"
// at the e, so both give none. A value outside int64 reports an error, which also gives none.
std::optional<std::int64_t> TJsonValue::AsInteger() const {
    if (ValueKind != TKind::Number) return std::nullopt;
    std::int64_t value = 0;
    const char* const end = Scalar.data() + Scalar.size();
    const auto [stop, error] = std::from_chars(Scalar.data(), end, value);
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

// A linear search that returns the first member with that name.
const TJsonValue* TJsonValue::Find(std::string_view name) const {
    for (const TMember& member : Fields)
        if (member.first == name) return &member.second;
    return nullptr;
}

// A replaced member keeps its place in the order; only a new name is appended at the end.
void TJsonValue::Set(const std::string& name, TJsonValue value) {
    for (TMember& member : Fields)
        if (member.first == name) {
            member.second = std::move(value);
            return;
        }
    Fields.emplace_back(name, std::move(value));
}

// Reads one document; the first problem stops it.
class TJsonReader {
public:
    explicit TJsonReader(std::string_view text) : Text(text) {}

    std::optional<TJsonValue> Document(TJsonError& error) {
        // The UTF-16 check looks at the raw first two bytes, before any other reading.
        if (Text.size() >= 2 &&
            ((Text[0] == '\xFF' && Text[1] == '\xFE') || (Text[0] == '\xFE' && Text[1] == '\xFF')))
            return Fail(TJsonProblem::Utf16, error);
        if (Text.substr(0, 3) == "\xEF\xBB\xBF") Advance(3);
        TJsonValue value;
        // `Problem` was set by the rule that failed, and the error's position is where the reader
        // stopped.
        if (!Value(value, 0)) return Fail(Problem, error);
        SkipBlanks();
        // Only blanks may follow the document: "1 2" fails here at the 2.
        if (Position < Text.size()) return Fail(TJsonProblem::TrailingText, error);
        return value;
    }

private:
    std::string_view Text;
    std::size_t Position = 0;
    std::size_t Line = 1;
    std::size_t LineStart = 0;
    TJsonProblem Problem = TJsonProblem::None;

    std::optional<TJsonValue> Fail(TJsonProblem problem, TJsonError& error) const {
        // Columns count bytes from the line start, counting from 1; a failure at the third byte of
        // a line gives column 3.
        error = {problem, Line, Position - LineStart + 1};
        return std::nullopt;
    }
    bool Stop(TJsonProblem problem) {
        // Each failing path returns at once, so the problem recorded is the first one found.
        Problem = problem;
        return false;
    }
    bool AtEnd() const { return Position >= Text.size(); }
    // Valid only when AtEnd is false; each caller checks AtEnd first.
    char Peek() const { return Text[Position]; }
    void Advance(std::size_t count = 1) { Position += count; }

    void SkipBlanks() {
        while (!AtEnd()) {
            const char c = Peek();
            // Only an LF starts a new line; a CR is an ordinary blank, so CR LF counts as one
            // line.
            if (c == '\n') {
                ++Line;
                LineStart = Position + 1;
            } else if (c != ' ' && c != '\t' && c != '\r') {
                return;
            }
            Advance();
        }
    }

    // Skips blanks, then expects `c`.
    bool Expect(char c, TJsonProblem problem) {
        // At the end of the text the problem is UnexpectedEnd, whatever problem the caller passed.
        SkipBlanks();
        if (AtEnd()) return Stop(TJsonProblem::UnexpectedEnd);
        if (Peek() != c) return Stop(problem);
        Advance();
        return true;
    }

    bool Value(TJsonValue& value, int depth) {
        SkipBlanks();
        if (AtEnd()) return Stop(TJsonProblem::UnexpectedEnd);
        // The start is recorded before dispatch, so every value, containers included, knows where
        // it began.
        value.Line = Line;
        value.Column = Position - LineStart + 1;
        const char c = Peek();
        if (c == '{' || c == '[') {
            if (depth >= MaximumDepth) return Stop(TJsonProblem::TooDeep);
            return c == '{' ? Object(value, depth) : Array(value, depth);
        }
        if (c == '"') {
            value.ValueKind = TJsonValue::TKind::String;
            return String(value.Scalar);
        }
        if (c == '-' || IsDigit(c)) return Number(value);
        // The word only has to start here: "[nullx]" accepts null and then fails with
        // ExpectedComma at the x.
        for (const auto& [word, kind, flag] :
             {std::tuple{std::string_view("true"), TJsonValue::TKind::Bool, true},
              std::tuple{std::string_view("false"), TJsonValue::TKind::Bool, false},
              std::tuple{std::string_view("null"), TJsonValue::TKind::Null, false}})
            if (Text.substr(Position, word.size()) == word) {
                Advance(word.size());
                value.ValueKind = kind;
                value.Flag = flag;
                return true;
            }
        // A lowercase start that is no known word, such as "nul" or "True"-like typos in
        // lowercase, is a bad literal; anything else is no value at all.
        if (c >= 'a' && c <= 'z') return Stop(TJsonProblem::BadLiteral);
        return Stop(TJsonProblem::ExpectedValue);
    }

    bool Object(TJsonValue& value, int depth) {
        value.ValueKind = TJsonValue::TKind::Object;
        Advance(); // {
        SkipBlanks();
        // An empty object returns before any name is read.
        if (!AtEnd() && Peek() == '}') {
            Advance();
            return true;
        }
        // Names are checked only within this one object; nested objects get their own set.
        std::unordered_set<std::string> names;
        for (;;) {
            SkipBlanks();
            if (AtEnd()) return Stop(TJsonProblem::UnexpectedEnd);
            if (Peek() != '"') return Stop(TJsonProblem::ExpectedName);
            const std::size_t nameAt = Position;
            std::string name;
            if (!String(name)) return false;
            if (!names.insert(name).second) {
                // The position goes back to the name's opening quote, so the error points at the
                // repeated name.
                Position = nameAt;
                return Stop(TJsonProblem::DuplicateName);
            }
            if (!Expect(':', TJsonProblem::ExpectedColon)) return false;
            TJsonValue member;
            if (!Value(member, depth + 1)) return false;
            value.Fields.emplace_back(std::move(name), std::move(member));
            SkipBlanks();
            if (AtEnd()) return Stop(TJsonProblem::UnexpectedEnd);
            if (Peek() == '}') {
                Advance();
                return true;
            }
            // After a member, anything other than `}` or `,` fails as ExpectedComma.
            if (!Expect(',', TJsonProblem::ExpectedComma)) return false;
        }
    }

    bool Array(TJsonValue& value, int depth) {
        value.ValueKind = TJsonValue::TKind::Array;
        Advance(); // [
        SkipBlanks();
        if (!AtEnd() && Peek() == ']') {
            Advance();
            return true;
        }
        for (;;) {
            TJsonValue item;
            if (!Value(item, depth + 1)) return false;
            value.Elements.push_back(std::move(item));
            SkipBlanks();
            if (AtEnd()) return Stop(TJsonProblem::UnexpectedEnd);
            if (Peek() == ']') {
                Advance();
                return true;
            }
            if (!Expect(',', TJsonProblem::ExpectedComma)) return false;
        }
    }

    // Entered at the opening quote. Characters are appended to `text`. Bytes from 0x80 up pass
    // through, because the check casts to unsigned.
    bool String(std::string& text) {
        Advance(); // "
        for (;;) {
            if (AtEnd()) return Stop(TJsonProblem::UnexpectedEnd);
            const char c = Peek();
            if (c == '"') {
                Advance();
                return true;
            }
            if (static_cast<unsigned char>(c) < 0x20) return Stop(TJsonProblem::ControlCharacter);
            if (c != '\\') {
                text.push_back(c);
                Advance();
                continue;
            }
            Advance();
            if (AtEnd()) return Stop(TJsonProblem::UnexpectedEnd);
            const char escaped = Peek();
            constexpr std::string_view from = "\"\\/bfnrt";
            constexpr std::string_view to = "\"\\/\b\f\n\r\t";
            // `from` and `to` are parallel: 'n' sits at index 5 in `from`, so index 5 of `to`
            // gives a line feed.
            if (const std::size_t at = from.find(escaped); at != std::string_view::npos) {
                text.push_back(to[at]);
                Advance();
                continue;
            }
            if (escaped != 'u') return Stop(TJsonProblem::BadEscape);
            int code = 0;
            for (std::size_t i = 1; i <= 4; ++i) {
                if (Position + i >= Text.size()) return Stop(TJsonProblem::UnexpectedEnd);
                const int digit = HexValue(Text[Position + i]);
                if (digit < 0) return Stop(TJsonProblem::BadEscape);
                code = code * 16 + digit;
            }
            // The texts are ANSI bytes: no character set is converted, and a NUL would cut a
            // stored text short.
            if (code == 0 || code > 0x7F) {
                Position -= 1; // at the backslash
                return Stop(TJsonProblem::UnsupportedEscape);
            }
            text.push_back(static_cast<char>(code));
            Advance(5);
        }
    }

    bool Number(TJsonValue& value) {
        // Peek is safe here because Value has already checked for the end of the text.
        const std::size_t start = Position;
        if (Peek() == '-') Advance();
        const auto digits = [this] {
            const std::size_t first = Position;
            while (!AtEnd() && IsDigit(Peek()))
                Advance();
            return Position - first;
        };
        const std::size_t integerStart = Position;
        const std::size_t integerDigits = digits();
        // A lone "-" or a "-" followed by a letter has no integer digits.
        if (integerDigits == 0) return Stop(TJsonProblem::BadNumber);
        if (integerDigits > 1 && Text[integerStart] == '0') {
            // Going back to the first digit makes the error point at the leading zero of "012"; a
            // single "0" is allowed.
            Position = integerStart;
            return Stop(TJsonProblem::BadNumber);
        }
        if (!AtEnd() && Peek() == '.') {
            Advance();
            // "1." and "1e" fail here and in the exponent check below: a dot or an e must be
            // followed by digits.
            if (digits() == 0) return Stop(TJsonProblem::BadNumber);
        }
        if (!AtEnd() && (Peek() == 'e' || Peek() == 'E')) {
            Advance();
            if (!AtEnd() && (Peek() == '+' || Peek() == '-')) Advance();
            if (digits() == 0) return Stop(TJsonProblem::BadNumber);
        }
        value.ValueKind = TJsonValue::TKind::Number;
        // The literal is kept exactly as written, so "1.50" stays "1.50" and is written out
        // unchanged.
        value.Scalar = std::string(Text.substr(start, Position - start));
        return true;
    }
};

std::optional<TJsonValue> ParseJson(std::string_view text, TJsonError& error) {
    // The error is reset first, so a successful read leaves its problem as None.
    error = {};
    return TJsonReader(text).Document(error);
}

namespace {
void WriteString(const std::string& text, std::string& out) {
    out += '"';
    for (const char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                static constexpr char hex[] = "0123456789abcdef";
                out += "\\u00";
                out += hex[(c >> 4) & 0xF];
                out += hex[c & 0xF];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

void Write(const TJsonValue& value, int depth, std::string& out) {
    // Children are indented one level deeper than the closing bracket: {"a":[1]} is written as
    // "{\n  \"a\": [\n    1\n  ]\n}".
    const std::string indent(static_cast<std::size_t>(depth + 1) * 2, ' ');
    const std::string closing(static_cast<std::size_t>(depth) * 2, ' ');
    switch (value.Kind()) {
    case TJsonValue::TKind::Null:
        out += "null";
        break;
    case TJsonValue::TKind::Bool:
        out += value.AsBool() ? "true" : "false";
        break;
    case TJsonValue::TKind::Number:
        out += value.Text();
        break;
    case TJsonValue::TKind::String:
        WriteString(value.Text(), out);
        break;
    case TJsonValue::TKind::Array:
        // An empty array or object stays on one line, as [] or {}.
        if (value.Items().empty()) {
            out += "[]";
            break;
        }
        out += "[\n";
        for (std::size_t i = 0; i < value.Items().size(); ++i) {
            out += indent;
            Write(value.Items()[i], depth + 1, out);
            out += i + 1 < value.Items().size() ? ",\n" : "\n";
        }
        out += closing + "]";
        break;
    case TJsonValue::TKind::Object:
        if (value.Members().empty()) {
            out += "{}";
            break;
        }
        out += "{\n";
        for (std::size_t i = 0; i < value.Members().size(); ++i) {
            out += indent;
            WriteString(value.Members()[i].first, out);
            out += ": ";
            Write(value.Members()[i].second, depth + 1, out);
            out += i + 1 < value.Members().size() ? ",\n" : "\n";
        }
        out += closing + "}";
        break;
    }
}
} // namespace

std::string WriteJson(const TJsonValue& value) {
    std::string out;
    Write(value, 0, out);
    // The written text always ends in a single line feed.
    return out + "\n";
}
