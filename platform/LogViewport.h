#pragma once

#include <cstddef>

// The scroll bar's requests.
enum class TScroll { LineUp, LineDown, PageUp, PageDown, Top, Bottom, Thumb };

// The rows of a view that shows `Visible` whole rows from `Top` on. A page is those rows, for
// the keys, the scroll bar and the wheel alike.
struct TViewport {
    std::size_t Rows = 0;
    std::size_t Visible = 1;
    std::size_t Top = 0;

    std::size_t MaxTop() const { return Rows > Visible ? Rows - Visible : 0; }
    std::size_t Clamp(std::size_t top) const { return top < MaxTop() ? top : MaxTop(); }
    // The top after a scroll-bar request; `thumb` is the thumb's place.
    std::size_t Scrolled(TScroll request, std::size_t thumb = 0) const;
    // The top after wheel notches (positive: towards the start), `perNotch` rows each; the
    // system's "a page per notch" is any count of a page or more.
    std::size_t Wheeled(int notches, unsigned perNotch) const;
    // The top that shows `row`, moved as little as possible.
    std::size_t Revealing(std::size_t row) const;
};

// Where a key takes the caret's row, and the top along with it. Keys that move along a row
// (Left, Right, Home, End) leave both as they are.
struct TRowMove {
    std::size_t Row;
    std::size_t Top;
};
TRowMove MoveByKey(const TViewport& view, std::size_t caretRow, unsigned key, bool control);
