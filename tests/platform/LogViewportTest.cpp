/*
 * Checks the arithmetic of a scrolled log view against tables of cases. A TViewport holds a row
 * count, a count of shown rows and a top row. Scrolled turns a scroll bar request into a new top,
 * and Wheeled does the same for wheel notches. MoveByKey moves a caret row by a key and returns
 * the caret with the top that keeps it in view, every result held between row 0 and the last top.
 */
#include "platform/LogViewport.h"
#include "platform/Keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// 100 rows, 10 of them show: the last top is 90. One page is 10 rows for keys, bar and wheel.
namespace {
TViewport At(std::size_t top) {
    return {100, 10, top};
}
} // namespace

// Results are held at the ends: page up from 4 would reach −6 and gives 0, page down from 85 would
// reach 95 and gives 90. Only the Thumb rows give a thumb position, which becomes the new top and
// is held at 90, so 99 yields 90.
TEST(LogViewport, ScrollBarRequests) {
    struct TRow {
        const char* Name;
        TScroll Request;
        std::size_t Top, Thumb, Expected;
    };
    const std::vector<TRow> rows = {
        {"line up", TScroll::LineUp, 50, 0, 49},
        {"line up at the start", TScroll::LineUp, 0, 0, 0},
        {"line down", TScroll::LineDown, 50, 0, 51},
        {"line down at the end", TScroll::LineDown, 90, 0, 90},
        {"page up", TScroll::PageUp, 50, 0, 40},
        {"page up near the start", TScroll::PageUp, 4, 0, 0},
        {"page down", TScroll::PageDown, 50, 0, 60},
        {"page down near the end", TScroll::PageDown, 85, 0, 90},
        {"top", TScroll::Top, 50, 0, 0},
        {"bottom", TScroll::Bottom, 50, 0, 90},
        {"thumb", TScroll::Thumb, 50, 33, 33},
        {"thumb past the end", TScroll::Thumb, 50, 99, 90},
    };
    for (const TRow& row : rows)
        EXPECT_EQ(At(row.Top).Scrolled(row.Request, row.Thumb), row.Expected) << row.Name;
}

// A positive notch count scrolls toward row 0 and a negative one toward the end, PerNotch rows
// each, so −2 notches of 3 move 50 to 56. One notch never moves more than a page: 25 per notch
// from 50 gives 40, and the largest unsigned value gives exactly a page, 50 to 60.
TEST(LogViewport, WheelSteps) {
    struct TRow {
        const char* Name;
        std::size_t Top;
        int Notches;
        unsigned PerNotch;
        std::size_t Expected;
    };
    const std::vector<TRow> rows = {
        {"one notch up", 50, 1, 3, 47},
        {"two notches down", 50, -2, 3, 56},
        {"up at the start", 1, 1, 3, 0},
        {"down at the end", 89, -1, 3, 90},
        {"a page a notch", 50, -1, 0xFFFFFFFF, 60},
        {"more than a page is a page", 50, 1, 25, 40},
    };
    for (const TRow& row : rows)
        EXPECT_EQ(At(row.Top).Wheeled(row.Notches, row.PerNotch), row.Expected) << row.Name;
}

// Down and Up move the top only when the caret leaves rows Top to Top+9, so caret 59 going to 60
// under top 50 pulls the top to 51. Page keys move caret and top by one page, held at 99 and 90,
// so 88 and 95 give top 90 and caret 99. A caret out of view is brought back: Down from 20 under
// top 50 lands on 21 and makes it the top.
TEST(LogViewport, KeysMoveTheCaretRowAndKeepItInView) {
    struct TRow {
        const char* Name;
        unsigned Key;
        bool Control;
        std::size_t Top, Caret;
        TRowMove Expected;
    };
    const std::vector<TRow> rows = {
        {"down inside the page", keys::Down, false, 50, 52, {53, 50}},
        {"down off the page's foot", keys::Down, false, 50, 59, {60, 51}},
        {"down on the last row", keys::Down, false, 90, 99, {99, 90}},
        {"up inside the page", keys::Up, false, 50, 55, {54, 50}},
        {"up off the page's head", keys::Up, false, 50, 50, {49, 49}},
        {"up on the first row", keys::Up, false, 0, 0, {0, 0}},
        {"page down: a page, as the bar's", keys::PageDown, false, 50, 52, {62, 60}},
        {"page down near the end", keys::PageDown, false, 88, 95, {99, 90}},
        {"page up: a page, as the bar's", keys::PageUp, false, 50, 55, {45, 40}},
        {"page up near the start", keys::PageUp, false, 3, 5, {0, 0}},
        {"ctrl+home", keys::Home, true, 50, 55, {0, 0}},
        {"ctrl+end", keys::End, true, 20, 25, {99, 90}},
        {"home keeps the row", keys::Home, false, 50, 55, {55, 50}},
        {"end keeps the row", keys::End, false, 50, 55, {55, 50}},
        {"left keeps the row", keys::Left, false, 50, 55, {55, 50}},
        {"down from a caret out of view brings it back", keys::Down, false, 50, 20, {21, 21}},
    };
    for (const TRow& row : rows) {
        const TRowMove move = MoveByKey(At(row.Top), row.Caret, row.Key, row.Control);
        EXPECT_EQ(move.Row, row.Expected.Row) << row.Name;
        EXPECT_EQ(move.Top, row.Expected.Top) << row.Name;
    }
}

// With 5 rows and 10 shown the greatest top is 0, not the negative 5 − 10, and page down puts the
// caret on the last row, 4; with no rows at all the caret stays at 0.
TEST(LogViewport, AViewWithFewerRowsThanItShowsNeverScrolls) {
    const TViewport view{5, 10, 0};
    EXPECT_EQ(view.Scrolled(TScroll::PageDown), 0u);
    EXPECT_EQ(view.Scrolled(TScroll::Bottom), 0u);
    EXPECT_EQ(view.Wheeled(-3, 3), 0u);
    EXPECT_EQ(MoveByKey(view, 2, keys::PageDown, false).Row, 4u);
    EXPECT_EQ(MoveByKey(TViewport{0, 10, 0}, 0, keys::Down, false).Row, 0u);
}
