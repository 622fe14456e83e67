/*
 * Tests TLogSearch and CollectMatchingLines against a table of cases and against Oracle, a
 * brute-force reading of the rules. Each case is checked twice: the search must give the expected
 * starts and lines, and the oracle must agree with the table, which pins down the oracle's reading
 * before it is used on generated input. The last test feeds random logs in random pieces and
 * compares the search with the oracle after every piece.
 */
#include "platform/LogSearch.h"
#include "platform/LogLines.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {
constexpr std::size_t None = TLogSearch::None;

// Folds only ASCII A to Z, so any other byte matches only itself even when case is ignored.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A plain reading of the rules: the text ends at its first NUL; lines split at CR, LF and
// CR LF; a match lies inside one line.
struct TOracle {
    std::vector<std::size_t> Starts;
    std::vector<std::size_t> Lines;
};

// Returns each match start as a byte offset into the whole text, and each line number holding at
// least one match, once per line and in order.
TOracle Oracle(std::string text, const TLogQuery& query) {
    // find gives npos when there is no NUL, and substr with npos keeps the whole text.
    text = text.substr(0, text.find('\0'));
    TOracle found;
    // An empty query finds nothing rather than a match at every offset.
    if (query.Text.empty()) return found;
    std::size_t line = 0, start = 0;
    // at runs up to and including text.size(), so the last line is searched too, whether or not a
    // line end closes it.
    for (std::size_t at = 0; at <= text.size(); ++at) {
        if (at < text.size() && text[at] != '\r' && text[at] != '\n') continue;
        bool lineMatches = false;
        // Only starts where the whole query fits before the line end are tried, so no match
        // reaches the CR or LF.
        for (std::size_t p = start; p + query.Text.size() <= at; ++p) {
            bool equal = true;
            for (std::size_t i = 0; i < query.Text.size() && equal; ++i)
                equal = query.MatchCase ? text[p + i] == query.Text[i]
                                        : Lower(text[p + i]) == Lower(query.Text[i]);
            if (equal) found.Starts.push_back(p);
            lineMatches = lineMatches || equal;
        }
        if (lineMatches) found.Lines.push_back(line);
        // Stepping over the LF of a CR LF keeps the pair one line end; otherwise "a\r\nb" would
        // count an empty line between.
        if (at < text.size() && text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n')
            ++at;
        start = at + 1;
        ++line;
    }
    return found;
}

struct TSearched {
    std::vector<std::size_t> Starts;
    std::vector<std::size_t> Lines;
};

TSearched Searched(const TLogLines& log, const TLogQuery& query) {
    const TLogSearch search(query);
    TSearched got;
    search.Collect(log.TextBytes(), 0, log.TextBytes().size(), got.Starts);
    CollectMatchingLines(log, search, 0, got.Lines);
    return got;
}

struct TCase {
    const char* Name;
    std::string Text;
    TLogQuery Query;
    std::vector<std::size_t> Starts;
    std::vector<std::size_t> Lines;
};

const std::vector<TCase> Cases = {
    {"either case by default", "Error error ERROR", {"error", false}, {0, 6, 12}, {0}},
    {"match case", "Error error ERROR", {"error", true}, {6}, {0}},
    {"one letter", "abcab", {"B", false}, {1, 4}, {0}},
    {"overlapping matches", "aaaa", {"aa", false}, {0, 1, 2}, {0}},
    {"at a line's end, LF", "xab\nab", {"ab", false}, {1, 4}, {0, 1}},
    {"at a line's end, CR", "xab\rab", {"ab", false}, {1, 4}, {0, 1}},
    {"at a line's end, CR LF", "xab\r\nab\r\n", {"ab", false}, {1, 5}, {0, 1}},
    {"never across a line end", "ab\ncd", {"b\nc", false}, {}, {}},
    {"never across a line end, the text without one", "ab\r\ncd", {"bc", false}, {}, {}},
    {"the text ends at its first NUL", std::string("ab\nab\0ab", 8), {"ab", false}, {0, 3}, {0, 1}},
    {"no match", "abc\ndef", {"xyz", false}, {}, {}},
    {"empty query finds nothing", "abc", {"", false}, {}, {}},
    {"longer than the text", "ab", {"abc", false}, {}, {}},
    {"lines counted across empty lines", "\n\r\n\rx\nx", {"x", false}, {4, 6}, {3, 4}},
    {"letters beyond ASCII only as typed", "\xC4rger \xE4rger", {"\xE4rger", false}, {6}, {0}},
};
} // namespace

TEST(LogSearch, FindsMatchesAndTheirLines) {
    for (const TCase& c : Cases) {
        SCOPED_TRACE(c.Name);
        TLogLines log;
        log.Assign(std::string(c.Text));
        const TSearched got = Searched(log, c.Query);
        EXPECT_EQ(got.Starts, c.Starts);
        EXPECT_EQ(got.Lines, c.Lines);
        const TOracle oracle = Oracle(c.Text, c.Query);
        EXPECT_EQ(oracle.Starts, c.Starts) << "the oracle agrees with the table";
        EXPECT_EQ(oracle.Lines, c.Lines) << "the oracle agrees with the table";
    }
}

TEST(LogSearch, ForwardAndBackwardStepThroughEveryMatch) {
    for (const TCase& c : Cases) {
        SCOPED_TRACE(c.Name);
        TLogLines log;
        log.Assign(std::string(c.Text));
        const std::string_view text = log.TextBytes();
        const TLogSearch search(c.Query);
        std::vector<std::size_t> forward, backward;
        // Searching again from one past the last start also finds overlapping matches, as "aaaa"
        // needs starts 0, 1 and 2.
        for (std::size_t at = search.Forward(text, 0, text.size()); at != None;
             at = search.Forward(text, at + 1, text.size()))
            forward.push_back(at);
        // Backward gives the last match starting before the offset. Starting at text.size() and
        // then at each found start walks down the matches, and inserting at the front restores
        // ascending order.
        for (std::size_t at = search.Backward(text, text.size()); at != None;
             at = search.Backward(text, at))
            backward.insert(backward.begin(), at);
        EXPECT_EQ(forward, c.Starts);
        EXPECT_EQ(backward, c.Starts);
    }
}

// Generated logs of every line end, cut into pieces as a growing log arrives: the matches and
// the matching lines are the oracle's at every stage.
TEST(LogSearch, AgreesWithThePlainReadingOverGeneratedLogsWhileTheyGrow) {
    // A fixed seed makes every run build the same logs.
    std::mt19937 random(20240501);
    const char* const words[] = {"probe", "Probe", "PROBE", "pro", "be", "err", "x", " "};
    // The empty end lets words join, so "pro" then "be" forms "probe".
    const char* const ends[] = {"\r\n", "\n", "\r", ""};
    const std::vector<TLogQuery> queries = {
        {"probe", false}, {"Probe", true}, {"obe", false}, {"e", false}, {"be pro", false}};
    for (int round = 0; round < 40; ++round) {
        std::string text;
        for (int i = 0; i < 200; ++i) {
            text += words[random() % 8];
            if (random() % 3 == 0) text += ends[random() % 4];
            // Now and then long lines with no match: far apart, matches are found by the index.
            if (round % 4 == 1 && random() % 20 == 0) text += std::string(5000, '.') + "\n";
        }
        // Every fifth round puts a NUL at one random byte; the oracle cuts the text there, so no
        // bytes after it may be found.
        if (round % 5 == 0) text[random() % text.size()] = '\0';
        TLogLines log;
        std::size_t fed = 0;
        while (fed < text.size()) {
            // Pieces are 1 to 300 + size/8 bytes, capped at what is left, so they can split words,
            // CR LF pairs and the long dot lines.
            const std::size_t piece =
                std::min<std::size_t>(1 + random() % (300 + text.size() / 8), text.size() - fed);
            log.Append(std::string_view(text).substr(fed, piece));
            fed += piece;
            // After each piece, every query is compared with the oracle over exactly the bytes fed
            // so far.
            for (const TLogQuery& query : queries) {
                const TOracle oracle = Oracle(text.substr(0, fed), query);
                const TSearched got = Searched(log, query);
                ASSERT_EQ(got.Starts, oracle.Starts) << "round " << round << ", " << query.Text;
                ASSERT_EQ(got.Lines, oracle.Lines) << "round " << round << ", " << query.Text;
            }
        }
    }
}
