/*
 * Checks TLogLines against a plain line split: the lines, the memo text with its normalised line
 * breaks, byte and memo offsets, the longest line, and that appending a log in pieces gives what
 * one Assign gives. A table of short texts covers each kind of line end and their mixes, and a
 * generated long log covers many lines. Split and LinesOf turn both sides into vectors of strings
 * so they can be compared whole.
 */
#include "platform/LogLines.h"
#include "environment/QelGlobals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// The lines as a plain split by the same rule, for comparison.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '\r' && text[at] != '\n') continue;
        lines.push_back(text.substr(start, at - start));
        // A CR directly followed by LF is one line end, so "a\r\nb" gives {"a", "b"} with no empty
        // line between.
        if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
        start = at + 1;
    }
    // Only a non-empty tail after the last line end makes a line, so "a\n" gives {"a"} and ""
    // gives no lines at all.
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

std::vector<std::string> LinesOf(const TLogLines& log) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < log.LineCount(); ++i)
        lines.emplace_back(log.Line(i));
    return lines;
}

// Lines of varying length and every kind of line end, past several of the index's steps.
std::string LongLog() {
    std::string text;
    const char* const ends[] = {"\r\n", "\n", "\r", "\n\n"};
    for (int i = 0; i < 300; ++i)
        text += std::string(static_cast<std::size_t>(i * 7 % 23), 'a' + i % 26) + ends[i % 4];
    return text + "tail without a line end";
}

const std::vector<std::string> Texts = {
    "",         "abc",      "a\nb\n", "a\rb\r", "a\r\nb", "a\n\nb",
    "\r\n\r\n", "a\r\r\nb", "\n",     "\r",     "a\n\rb", LongLog(),
};
} // namespace

TEST(LogLines, LinesAndTheMemoTextFollowTheLineEndRule) {
    for (const std::string& text : Texts) {
        SCOPED_TRACE(::testing::PrintToString(text.substr(0, 40)));
        TLogLines log;
        log.Assign(std::string(text));
        EXPECT_EQ(LinesOf(log), Split(text));
        EXPECT_EQ(log.MemoText(), NormaliseLineBreaks(text)) << "the memo's own reading";
        EXPECT_EQ(log.MemoLength(), log.MemoText().size());
        EXPECT_EQ(log.Bytes(), text) << "the bytes are kept as they came";
    }
}

TEST(LogLines, AppendingInAnyCutGivesTheSameLines) {
    for (const std::string& text : Texts) {
        SCOPED_TRACE(::testing::PrintToString(text.substr(0, 40)));
        TLogLines whole;
        whole.Assign(std::string(text));
        // Every cut from 0 to the full size is tried, including an empty first or last piece and a
        // cut between CR and LF; each must give the lines, memo length and longest line of the
        // whole.
        for (std::size_t cut = 0; cut <= text.size(); ++cut) {
            TLogLines log;
            log.Assign(text.substr(0, cut));
            log.Append(text.substr(cut));
            ASSERT_EQ(LinesOf(log), LinesOf(whole)) << "cut at " << cut;
            ASSERT_EQ(log.MemoLength(), whole.MemoLength()) << "cut at " << cut;
            ASSERT_EQ(log.LongestLine(), whole.LongestLine()) << "cut at " << cut;
        }
        // One byte per Append splits every CR LF pair across two calls.
        TLogLines bytewise;
        for (const char c : text)
            bytewise.Append(std::string(1, c));
        EXPECT_EQ(LinesOf(bytewise), LinesOf(whole));
        EXPECT_EQ(bytewise.MemoText(), whole.MemoText());
    }
}

TEST(LogLines, FindsTheLineOfEveryByte) {
    const std::string text = LongLog();
    TLogLines log;
    log.Assign(std::string(text));
    // line is the expected line while walking the bytes; a line end byte belongs to the line it
    // ends.
    std::size_t line = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        ASSERT_EQ(log.LineOf(at), line) << "byte " << at;
        // The LF of a CR LF pair also belongs to the ending line, so it is checked and stepped
        // over before the line number goes up.
        if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') {
            ASSERT_EQ(log.LineOf(++at), line) << "byte " << at;
        }
        if (text[at] == '\r' || text[at] == '\n') {
            ++line;
            ASSERT_EQ(log.LineStart(line), at + 1);
        }
    }
    // The offset one past the last byte lies on the last line, here the tail without a line end.
    EXPECT_EQ(log.LineOf(text.size()), log.LineCount() - 1);
}

TEST(LogLines, TheLongestLine) {
    TLogLines log;
    log.Assign("ab\nabcd\r\nabc");
    // Lengths leave out line ends: "abcd" counts 4 although CR LF follows it.
    EXPECT_EQ(log.LongestLine(), 4u);
    EXPECT_EQ(log.LongestLineIndex(), 1u);
    log.Append("de"); // the open last line grows
    EXPECT_EQ(log.LongestLine(), 5u);
    EXPECT_EQ(log.LongestLineIndex(), 2u);
}

TEST(LogLines, PiecesOfTheMemoText) {
    TLogLines log;
    log.Assign("one\ntwo\rthree");
    char buffer[7];
    // The copy fills the 7-byte buffer with "one", CR LF and "tw", since both LF and CR read as CR
    // LF in the memo text.
    EXPECT_EQ(log.CopyMemoText(buffer, sizeof buffer), 7u);
    EXPECT_EQ(std::string(buffer, 7), "one\r\ntw");
    // The bounds are byte offsets: bytes 1 to 10 are "ne\ntwo\rth", read with CR LF breaks; an end
    // past the text is cut to its end, so 8 to 100 gives "three".
    EXPECT_EQ(log.MemoTextBetween(1, 10), "ne\r\ntwo\r\nth");
    EXPECT_EQ(log.MemoTextBetween(8, 100), "three");
    const std::string memo = log.MemoText();
    // MemoOffsetOf and OffsetOfMemo must undo each other at every byte offset and at the end, and
    // each byte that is not a line end appears unchanged at its memo offset.
    for (std::size_t at = 0; at <= log.Bytes().size(); ++at) {
        const std::size_t memoOffset = log.MemoOffsetOf(at);
        EXPECT_EQ(log.OffsetOfMemo(memoOffset), at);
        if (at < log.Bytes().size() && log.Bytes()[at] != '\n' && log.Bytes()[at] != '\r') {
            EXPECT_EQ(memo[memoOffset], log.Bytes()[at]) << at;
        }
    }
}
