/*
 * Tests the JSON reader and writer. ParseJson fills a TJsonError with the problem and its 1-based
 * line and column when it fails, and WriteJson renders a TJsonValue. Values that are read back
 * carry their own position. The cases cover round trips of raw high bytes and escapes, which
 * numbers count as integers, one expected problem per kind of bad input, the nesting limit, and
 * that every cut-off prefix of a valid document fails.
 */
#include "cli/Json.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// Parses text and returns a short word for the outcome. On success it returns "parsed" and leaves
// line and column untouched; otherwise it returns the problem's word and copies line and column
// out. "?" covers a value outside the listed problems.
std::string Problem(const std::string& text, std::size_t& line, std::size_t& column) {
    TJsonError error;
    if (ParseJson(text, error)) return "parsed";
    line = error.Line;
    column = error.Column;
    switch (error.Problem) {
    case TJsonProblem::None:
        return "none";
    case TJsonProblem::Utf16:
        return "utf16";
    case TJsonProblem::UnexpectedEnd:
        return "end";
    case TJsonProblem::ExpectedValue:
        return "value";
    case TJsonProblem::ExpectedName:
        return "name";
    case TJsonProblem::ExpectedColon:
        return "colon";
    case TJsonProblem::ExpectedComma:
        return "comma";
    case TJsonProblem::DuplicateName:
        return "duplicate";
    case TJsonProblem::BadLiteral:
        return "literal";
    case TJsonProblem::BadNumber:
        return "number";
    case TJsonProblem::ControlCharacter:
        return "control";
    case TJsonProblem::BadEscape:
        return "escape";
    case TJsonProblem::UnsupportedEscape:
        return "unsupported";
    case TJsonProblem::TooDeep:
        return "deep";
    case TJsonProblem::TrailingText:
        return "trailing";
    }
    return "?";
}
} // namespace

TEST(Json, ReadsWhatItWritesWithAnsiBytesUntouched) {
    TJsonValue document = TJsonValue::Object();
    document.Set("name", TJsonValue::String("M\xFCnchen \"Nord\"\\\t\x01"));
    // The least 32-bit integer, which must read back exactly.
    document.Set("count", TJsonValue::Integer(-2147483648LL));
    document.Set("flag", TJsonValue::Bool(true));
    TJsonValue list = TJsonValue::Array();
    list.Append(TJsonValue());
    list.Append(TJsonValue::Object());
    list.Append(TJsonValue::Array());
    document.Set("list", list);
    const std::string text = WriteJson(document);
    EXPECT_NE(text.find("\"M\xFCnchen \\\"Nord\\\"\\\\\\t\\u0001\""), std::string::npos) << text;

    TJsonError error;
    const auto read = ParseJson(text, error);
    ASSERT_TRUE(read) << error.Line << ":" << error.Column;
    EXPECT_EQ(WriteJson(*read), text);
    EXPECT_EQ(read->Find("name")->Text(), "M\xFCnchen \"Nord\"\\\t\x01");
    EXPECT_EQ(read->Find("count")->AsInteger(), -2147483648LL);
    EXPECT_EQ(read->Find("list")->Line, 5u);
    EXPECT_EQ(read->Find("list")->Column, 11u);
}

TEST(Json, NumbersAsJsonWritesThemAndIntegersOnlyWhereTheyFit) {
    const struct {
        const char* Text;
        // Whether AsInteger yields a value: only plain digits without fraction or exponent that
        // fit a signed 64-bit integer. One past the largest such integer still parses, but not as
        // an integer.
        bool Integer;
    } numbers[] = {{"0", true},
                   {"-0", true},
                   {"12", true},
                   {"1.5", false},
                   {"1e3", false},
                   {"-2.5E-3", false},
                   {"9223372036854775808", false}};
    for (const auto& n : numbers) {
        TJsonError error;
        const auto value = ParseJson(n.Text, error);
        ASSERT_TRUE(value) << n.Text;
        EXPECT_EQ(value->AsInteger().has_value(), n.Integer) << n.Text;
    }
}

TEST(Json, EveryProblemIsNamedWithItsLineAndColumn) {
    const struct {
        const char* Text;
        const char* Problem;
        std::size_t Line, Column;
    } cases[] = {
        {"", "end", 1, 1},
        {"\xFF\xFE{", "utf16", 1, 1},
        {"{\n  \"a\" 1}", "colon", 2, 7},
        {"{\"a\": 1 \"b\": 2}", "comma", 1, 9},
        {"[1 2]", "comma", 1, 4},
        {"{\"a\": 1,}", "name", 1, 9},
        {"{'a': 1}", "name", 1, 2},
        {"{\"a\": 1, \"a\": 2}", "duplicate", 1, 10},
        {"[tru]", "literal", 1, 2},
        {"[+1]", "value", 1, 2},
        {"[01]", "number", 1, 2},
        {"[1.]", "number", 1, 4},
        {"[-]", "number", 1, 3},
        {"[\"a\tb\"]", "control", 1, 4},
        {"[\"\\x\"]", "escape", 1, 4},
        {"[\"\\u12G4\"]", "escape", 1, 4},
        {"[\"\\u00FC\"]", "unsupported", 1, 3},
        {"[\"\\u0000\"]", "unsupported", 1, 3},
        {"{} {}", "trailing", 1, 4},
        {"\r\n\r\n  [", "end", 3, 4},
    };
    for (const auto& c : cases) {
        std::size_t line = 0, column = 0;
        EXPECT_EQ(Problem(c.Text, line, column), c.Problem) << c.Text;
        EXPECT_EQ(line, c.Line) << c.Text;
        EXPECT_EQ(column, c.Column) << c.Text;
    }
}

TEST(Json, NestingIsBoundedAndEveryCutOffPrefixFails) {
    std::size_t line = 0, column = 0;
    // 64 nested arrays parse, while the 65th opening bracket is reported as too deep, hence column
    // 65.
    EXPECT_EQ(Problem(std::string(64, '[') + std::string(64, ']'), line, column), "parsed");
    EXPECT_EQ(Problem(std::string(100000, '['), line, column), "deep");
    EXPECT_EQ(column, 65u);

    const std::string document =
        "\xEF\xBB\xBF{\"a\": [1, -2.5e3, true, null, \"x\\u0041\"], \"b\": {}}";
    std::size_t l = 0, c = 0;
    EXPECT_EQ(Problem(document, l, c), "parsed") << "a UTF-8 byte-order mark is skipped";
    // Cuts start after the three mark bytes, so each prefix up to one byte short of the whole must
    // fail and no truncation reads as a complete document.
    for (std::size_t cut = 3; cut < document.size(); ++cut)
        EXPECT_NE(Problem(document.substr(0, cut), l, c), "parsed") << cut;
}
