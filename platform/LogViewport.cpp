/*
 * Works out the view's new top row for scroll-bar requests, wheel notches and caret keys. Every
 * result goes through Clamp, so the top never passes MaxTop and the last page stays full.
 * MoveByKey moves the caret's row first, paging the top along with it, then lets Revealing shift
 * that top just enough to show the row.
 */
#include "LogViewport.h"

#include "Keys.h"

#include <algorithm>

namespace {
// Subtracts without wrapping the unsigned value below zero: Back(2, 5) is 0.
std::size_t Back(std::size_t from, std::size_t rows) {
    return from > rows ? from - rows : 0;
}
} // namespace

std::size_t TViewport::Scrolled(TScroll request, std::size_t thumb) const {
    switch (request) {
    case TScroll::LineUp:
        return Clamp(Back(Top, 1));
    case TScroll::LineDown:
        return Clamp(Top + 1);
    case TScroll::PageUp:
        return Clamp(Back(Top, Visible));
    case TScroll::PageDown:
        // With 100 rows and 10 visible, MaxTop is 90: PageDown from 85 asks for 95 and gets 90.
        return Clamp(Top + Visible);
    case TScroll::Top:
        return 0;
    case TScroll::Bottom:
        return MaxTop();
    case TScroll::Thumb:
        return Clamp(thumb);
    }
    // Reached only for a value outside the named requests; the top stays.
    return Top;
}

std::size_t TViewport::Wheeled(int notches, unsigned perNotch) const {
    // Capping the step at a page makes any huge per-notch count scroll exactly one page per notch.
    const std::size_t step = std::min<std::size_t>(perNotch, Visible);
    const std::size_t rows = static_cast<std::size_t>(notches < 0 ? -notches : notches) * step;
    return notches > 0 ? Clamp(Back(Top, rows)) : Clamp(Top + rows);
}

std::size_t TViewport::Revealing(std::size_t row) const {
    if (row < Top) return Clamp(row);
    // With Top 0 and 10 visible, row 12 gives top 3, so the row becomes the last one shown.
    if (row >= Top + Visible) return Clamp(row + 1 - Visible);
    return Clamp(Top);
}

TRowMove MoveByKey(const TViewport& view, std::size_t caretRow, unsigned key, bool control) {
    // With no rows, last stays 0 rather than wrapping.
    const std::size_t last = view.Rows > 0 ? view.Rows - 1 : 0;
    std::size_t row = caretRow;
    std::size_t top = view.Top;
    switch (key) {
    case keys::Up:
        row = Back(row, 1);
        break;
    case keys::Down:
        row = std::min(last, row + 1);
        break;
    case keys::PageUp:
        row = Back(row, view.Visible);
        top = view.Clamp(Back(top, view.Visible));
        break;
    case keys::PageDown:
        row = std::min(last, row + view.Visible);
        top = view.Clamp(top + view.Visible);
        break;
    case keys::Home:
        // Without Ctrl the row stays, but the top below is still moved to show it.
        if (control) row = 0;
        break;
    case keys::End:
        if (control) row = last;
        break;
    default:
        return {caretRow, top};
    }
    TViewport moved = view;
    moved.Top = top;
    return {row, moved.Revealing(row)};
}
