/*
 * Tests TLogViewModel as a user drives it: find with wrap-around, match counting in slices while
 * the log grows, the filter to matching lines, and moving or extending the selection with keys.
 * ViewOf sets the visible rows before taking the text. The helpers read back the selected text and
 * the log line shown at each row.
 */
#include "platform/LogViewModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
TLogViewModel ViewOf(std::string text, std::size_t visible = 3) {
    TLogViewModel view;
    view.SetVisibleRows(visible);
    view.TakeText(std::move(text));
    return view;
}

std::string Selected(const TLogViewModel& view) {
    return view.SelectedText();
}

std::vector<std::size_t> ShownLines(const TLogViewModel& view) {
    std::vector<std::size_t> lines;
    for (std::size_t row = 0; row < view.RowCount(); ++row)
        lines.push_back(view.LineOfRow(row));
    return lines;
}
} // namespace

TEST(LogViewModel, FindStepsThroughTheMatchesAndWrapsAtBothEnds) {
    // Matches start at bytes 2, 12 and 22. Forward goes 12, 22 and then wraps to 2; backward wraps
    // from 2 to 22.
    TLogViewModel view = ViewOf("a error\nb\nc ERROR\nd\re error");
    view.SetQuery({"error", false});
    ASSERT_TRUE(view.FindFrom(0));
    EXPECT_EQ(view.Anchor(), 2u);
    const std::vector<std::size_t> forward = {12, 22, 2, 12};
    for (const std::size_t expected : forward) {
        ASSERT_TRUE(view.FindNext(true));
        EXPECT_EQ(view.Anchor(), expected);
        EXPECT_EQ(Selected(view), view.Lines().Bytes().substr(expected, 5));
    }
    const std::vector<std::size_t> backward = {2, 22, 12};
    for (const std::size_t expected : backward) {
        ASSERT_TRUE(view.FindNext(false));
        EXPECT_EQ(view.Anchor(), expected);
    }
    EXPECT_LE(view.Top(), 2u) << "the match on line 2 shows";
    EXPECT_GT(view.Top() + 3, 2u) << "the match on line 2 shows";

    // From the current match at 12, matching case skips ERROR and reaches 22.
    view.SetQuery({"error", true});
    EXPECT_TRUE(view.FindNext(true));
    EXPECT_EQ(view.Anchor(), 22u) << "match case skips ERROR";
    view.SetQuery({"nowhere", false});
    const std::size_t before = view.Anchor();
    EXPECT_FALSE(view.FindNext(true));
    EXPECT_EQ(view.Anchor(), before) << "no match leaves the selection";
}

TEST(LogViewModel, FindStopsAtTheFirstNul) {
    // Thirteen bytes, so the NUL and the second "found" are in the text; the search stops at the
    // NUL, which leaves 2 as the only match.
    TLogViewModel view = ViewOf(std::string("x\nfound\0found", 13));
    view.SetQuery({"found", false});
    ASSERT_TRUE(view.FindNext(true));
    EXPECT_EQ(view.Anchor(), 2u);
    ASSERT_TRUE(view.FindNext(true));
    EXPECT_EQ(view.Anchor(), 2u) << "wraps without reaching the bytes after the NUL";
}

TEST(LogViewModel, CountsInSlicesAndGoesOnAsTheLogGrows) {
    TLogViewModel view = ViewOf("warn\nok\nwarn\n");
    view.SetQuery({"warn", false});
    // Matches start at bytes 0 and 8, so counting takes more than one slice of three; the loop
    // steps until CountStep reports that it has finished.
    EXPECT_FALSE(view.CountStep(3)) << "a slice of three bytes counts the first only";
    EXPECT_EQ(view.MatchCount(), 1u);
    while (!view.CountStep(3)) {
    }
    EXPECT_EQ(view.MatchCount(), 2u);
    // "wa" lands at byte 13, and the count stays 2 until "rn\n" completes the word; the new bytes
    // also clear Counted.
    view.Append("wa");
    EXPECT_TRUE(view.CountStep(100));
    EXPECT_EQ(view.MatchCount(), 2u) << "half a word is no match yet";
    view.Append("rn\n");
    EXPECT_FALSE(view.Counted());
    EXPECT_TRUE(view.CountStep(100));
    EXPECT_EQ(view.MatchCount(), 3u) << "the word completed across two pieces";
    // FindFrom(6) lands on the match at 8, index 1 in byte order; a selection that is not a match
    // gives None.
    ASSERT_TRUE(view.FindFrom(6));
    EXPECT_EQ(view.MatchIndex(), 1u);
    view.Select(0, 2);
    EXPECT_EQ(view.MatchIndex(), TLogViewModel::None);
}

TEST(LogViewModel, TheFilterShowsMatchingLinesFollowsAndReturnsToTheSameLine) {
    TLogViewModel view = ViewOf("l0 hit\nl1\nl2 HIT\r\nl3\rl4\nl5 hit\nl6\nl7\n", 2);
    view.ScrollTo(2);
    view.SetQuery({"hit", false});
    view.SetFilter(true);
    EXPECT_EQ(ShownLines(view), (std::vector<std::size_t>{0, 2, 5}));
    EXPECT_EQ(view.LineOfRow(view.Top()), 2u) << "the line on top stays on top";

    view.ScrollToEnd();
    view.Append("l8 h");
    EXPECT_EQ(ShownLines(view), (std::vector<std::size_t>{0, 2, 5}));
    view.Append("it\nl9\nl10 hit\n");
    EXPECT_EQ(ShownLines(view), (std::vector<std::size_t>{0, 2, 5, 8, 10}));
    EXPECT_EQ(view.Top(), 3u) << "a view at its end follows the new lines";

    view.SetQuery({"hit", true});
    EXPECT_EQ(ShownLines(view), (std::vector<std::size_t>{0, 5, 8, 10}));
    view.ScrollTo(1);
    view.SetFilter(false);
    EXPECT_EQ(view.RowCount(), 11u);
    EXPECT_EQ(view.Top(), 5u) << "back to the whole log at the same line";
}

TEST(LogViewModel, ShiftWithTheCaretKeysExtendsTheSelection) {
    // The selected text reads every line end as CR LF, whatever the log holds. With the third flag
    // set, End and Home reach the end and start of the whole log.
    TLogViewModel view = ViewOf("one\r\ntwo\nthree\rfour", 2);
    struct TStep {
        TKeyPress Key;
        std::string Selected;
        std::size_t Top;
    };
    const std::vector<TStep> steps = {
        {{keys::Down, true}, "one\r\n", 0},
        {{keys::Right, true}, "one\r\nt", 0},
        {{keys::End, true}, "one\r\ntwo", 0},
        {{keys::Down, true}, "one\r\ntwo\r\nthr", 1},
        {{keys::End, true, true}, "one\r\ntwo\r\nthree\r\nfour", 2},
        {{keys::Home, true, true}, "", 0},
        {{keys::PageDown, true}, "one\r\ntwo\r\n", 2},
        {{keys::Left, false}, "", 1},
        {{keys::Home, true}, "two", 1},
        {{keys::Up, true}, "one\r\ntwo", 0},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        ASSERT_TRUE(view.Key(steps[i].Key)) << "step " << i;
        EXPECT_EQ(Selected(view), steps[i].Selected) << "step " << i;
        EXPECT_EQ(view.Top(), steps[i].Top) << "step " << i;
    }
    EXPECT_TRUE(view.Key({keys::A, false, true}));
    EXPECT_EQ(Selected(view), "one\r\ntwo\r\nthree\r\nfour");
    // A key the view does not handle returns false.
    EXPECT_FALSE(view.Key({keys::F3}));
}
