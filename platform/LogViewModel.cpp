/*
 * Holds the state behind a log view: the lines, the top row, the selection as an anchor and a
 * caret that are byte offsets, an optional filter, and a running count of matches. When filtered,
 * rows map to lines through FilterLines, the sorted lines that hold a match; otherwise a row is
 * its line. Text or query changes reset the match count, which CountStep then advances in slices.
 * Every change that alters what is shown ends with Notify.
 */
#include "LogViewModel.h"

#include <algorithm>

void TLogViewModel::TakeText(std::string&& bytes) {
    Log.Assign(std::move(bytes));
    TopRow = AnchorAt = CaretAt = 0;
    Matches.clear();
    CountedTo = 0;
    Refilter();
    Notify();
}

void TLogViewModel::Append(std::string_view bytes) {
    // Whether the view was at its last top row is taken before the bytes grow, so a view at the
    // end keeps following the new lines.
    const bool atEnd = TopRow >= View().MaxTop();
    Log.Append(bytes);
    if (Filtered()) FilterNew();
    if (atEnd) TopRow = View().MaxTop();
    Notify();
}

std::size_t TLogViewModel::RowCount() const {
    return Filtered() ? FilterLines.size() : Log.LineCount();
}

std::size_t TLogViewModel::LineOfRow(std::size_t row) const {
    if (!Filtered()) return row;
    // A row past the filtered ones gives LineCount, one past the last line.
    return row < FilterLines.size() ? FilterLines[row] : Log.LineCount();
}

std::size_t TLogViewModel::RowOfLine(std::size_t line) const {
    if (!Filtered()) return line;
    const auto found = std::lower_bound(FilterLines.begin(), FilterLines.end(), line);
    const auto row = static_cast<std::size_t>(found - FilterLines.begin());
    return FilterLines.empty() ? 0 : std::min(row, FilterLines.size() - 1);
}

void TLogViewModel::SetFilter(bool on) {
    if (on == Filter) return;
    // The line shown at the top is kept across the change, or the nearest filtered line after it
    // when filtering turns on.
    const std::size_t topLine = LineOfRow(TopRow);
    Filter = on;
    Refilter();
    TopRow = View().Clamp(RowOfLine(topLine));
    Notify();
}

void TLogViewModel::Refilter() {
    FilterLines.clear();
    FilterFrom = 0;
    if (Filtered()) FilterNew();
    TopRow = View().Clamp(TopRow);
}

void TLogViewModel::FilterNew() {
    // The last line may still grow: it is filtered again with the next bytes.
    while (!FilterLines.empty() && FilterLines.back() >= FilterFrom)
        FilterLines.pop_back();
    CollectMatchingLines(Log, Search, FilterFrom, FilterLines);
    FilterFrom = Log.LineCount() > 0 ? Log.LineCount() - 1 : 0;
}

void TLogViewModel::SetVisibleRows(std::size_t rows) {
    VisibleRows = std::max<std::size_t>(1, rows);
    TopRow = View().Clamp(TopRow);
}

void TLogViewModel::ScrollTo(std::size_t top) {
    top = View().Clamp(top);
    if (top == TopRow) return;
    TopRow = top;
    Notify();
}

void TLogViewModel::Wheel(int delta, unsigned perNotch) {
    constexpr int Notch = 120;
    // Partial deltas add up across calls. Two deltas of 60 make one notch, and -180 gives -1 notch
    // and keeps -60, since the division truncates toward zero.
    WheelRest += delta;
    const int notches = WheelRest / Notch;
    WheelRest %= Notch;
    if (notches != 0) ScrollTo(View().Wheeled(notches, perNotch));
}

void TLogViewModel::Select(std::size_t anchor, std::size_t caret) {
    const std::size_t size = Log.Bytes().size();
    AnchorAt = std::min(anchor, size);
    CaretAt = std::min(caret, size);
    CaretMoved = true;
    const TViewport view = View();
    const std::size_t row = CaretRow();
    // A row found far away shows in the middle, with what leads up to it.
    if (row < view.Top || row >= view.Top + view.Visible)
        TopRow = view.Clamp(row > view.Visible / 2 ? row - view.Visible / 2 : 0);
    Notify();
}

void TLogViewModel::SelectAll() {
    AnchorAt = 0;
    CaretAt = Log.Bytes().size();
    Notify();
}

std::string TLogViewModel::SelectedText() const {
    return Log.MemoTextBetween(std::min(AnchorAt, CaretAt), std::max(AnchorAt, CaretAt));
}

bool TLogViewModel::Key(const TKeyPress& key) {
    // Ctrl+A works even with no rows; other keys on an empty view, and keys not listed below,
    // return false.
    if (key.Control && key.Key == keys::A) {
        SelectAll();
        return true;
    }
    const std::size_t rows = RowCount();
    if (rows == 0) return false;
    const std::size_t line = Log.LineOf(CaretAt);
    const std::size_t lineStart = Log.LineStart(line);
    const std::size_t lineEnd = LineEndOf(line);
    const std::size_t column = CaretAt - lineStart;
    const std::size_t row = CaretRow();
    std::size_t caret = CaretAt;
    const TRowMove move = MoveByKey(View(), row, key.Key, key.Control);
    switch (key.Key) {
    case keys::Left:
        // At a line's start, Left goes to the end of the previous row's line, which under a filter
        // need not be the line just before.
        if (CaretAt > lineStart)
            caret = CaretAt - 1;
        else if (row > 0)
            caret = LineEndOf(LineOfRow(row - 1));
        break;
    case keys::Right:
        if (CaretAt < lineEnd)
            caret = CaretAt + 1;
        else if (row + 1 < rows)
            caret = Log.LineStart(LineOfRow(row + 1));
        break;
    case keys::Home:
        caret = key.Control ? Log.LineStart(LineOfRow(0)) : lineStart;
        break;
    case keys::End:
        caret = key.Control ? LineEndOf(LineOfRow(rows - 1)) : lineEnd;
        break;
    case keys::Up:
    case keys::Down:
    case keys::PageUp:
    case keys::PageDown: {
        const std::size_t target = LineOfRow(move.Row);
        // Vertical moves keep the caret's column, cut to the target line's length.
        caret = Log.LineStart(target) + std::min(column, Log.Line(target).size());
        break;
    }
    default:
        return false;
    }
    CaretAt = caret;
    if (!key.Shift) AnchorAt = caret;
    CaretMoved = true;
    // The key's own scroll comes first; Revealing then adjusts the top row for the caret's row.
    TopRow = View().Clamp(move.Top);
    TopRow = View().Revealing(CaretRow());
    Notify();
    return true;
}

void TLogViewModel::SetQuery(const TLogQuery& query) {
    // An equal query keeps the search, the filter and the count done so far.
    if (query == CurrentQuery) return;
    CurrentQuery = query;
    Search = TLogSearch(query);
    Matches.clear();
    CountedTo = 0;
    const std::size_t topLine = LineOfRow(TopRow);
    Refilter();
    TopRow = View().Clamp(RowOfLine(topLine));
    Notify();
}

bool TLogViewModel::FindNext(bool forward) {
    const std::string_view text = Log.TextBytes();
    const std::size_t begin = std::min(AnchorAt, CaretAt);
    const std::size_t end = std::max(AnchorAt, CaretAt);
    std::size_t found = TLogSearch::None;
    if (forward) {
        // From the selection's start plus one: a match may overlap the one selected.
        const std::size_t from = begin == end ? begin : begin + 1;
        found = Search.Forward(text, from, text.size());
        if (found == TLogSearch::None) found = Search.Forward(text, 0, text.size());
    } else {
        found = Search.Backward(text, begin);
        if (found == TLogSearch::None) found = Search.Backward(text, text.size());
    }
    if (found == TLogSearch::None) return false;
    Select(found, found + Search.Length());
    return true;
}

bool TLogViewModel::FindFrom(std::size_t offset) {
    const std::string_view text = Log.TextBytes();
    std::size_t found = Search.Forward(text, offset, text.size());
    if (found == TLogSearch::None) found = Search.Forward(text, 0, text.size());
    if (found == TLogSearch::None) return false;
    Select(found, found + Search.Length());
    return true;
}

std::size_t TLogViewModel::LastStart() const {
    const std::size_t size = Log.TextBytes().size();
    // One past the last offset where a match can start: 10 bytes and a 3-byte needle give 8,
    // covering starts 0 to 7.
    return size >= Search.Length() ? size - Search.Length() + 1 : 0;
}

bool TLogViewModel::Counted() const {
    return Search.Empty() || CountedTo >= LastStart();
}

bool TLogViewModel::CountStep(std::size_t budget) {
    if (Counted()) return true;
    const std::size_t to = std::min(CountedTo + budget, LastStart());
    // Matches stay in ascending order because each slice starts where the last one stopped.
    Search.Collect(Log.TextBytes(), CountedTo, to, Matches);
    CountedTo = to;
    return Counted();
}

std::size_t TLogViewModel::MatchIndex() const {
    const std::size_t begin = std::min(AnchorAt, CaretAt);
    // Only a selection exactly as long as the needle, starting at a match already counted, has an
    // index. Before counting reaches that match, the result is None.
    if (std::max(AnchorAt, CaretAt) - begin != Search.Length() || Search.Empty()) return None;
    const auto found = std::lower_bound(Matches.begin(), Matches.end(), begin);
    if (found == Matches.end() || *found != begin) return None;
    return static_cast<std::size_t>(found - Matches.begin());
}
