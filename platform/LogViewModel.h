#pragma once

#include "Keys.h"
#include "LogLines.h"
#include "LogSearch.h"
#include "LogViewport.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What a log view shows, whatever draws it: the log's lines, or only those that match the
// query (the filter); the rows from the top; the selection and the caret, in bytes; the query
// whose matches are highlighted, found and counted. The real view draws it; the headless form
// of the tests keeps one as it is.
class TLogViewModel {
public:
    static constexpr std::size_t None = static_cast<std::size_t>(-1);

    // Told after every change that the screen should show.
    void OnChange(std::function<void()> changed) { Changed = std::move(changed); }

    const TLogLines& Lines() const { return Log; }
    // Replaces the text, taken over without a copy: the first row shows, nothing is selected.
    void TakeText(std::string&& bytes);
    // A view that shows its last row keeps showing it.
    void Append(std::string_view bytes);
    void ScrollToEnd() { ScrollTo(View().MaxTop()); }

    // Rows: every line, or with the filter on only the matching lines.
    std::size_t RowCount() const;
    std::size_t LineOfRow(std::size_t row) const;
    // The row of that line, or of the next line shown after it.
    std::size_t RowOfLine(std::size_t line) const;
    bool Filtered() const { return Filter && !Search.Empty(); }
    void SetFilter(bool on);

    TViewport View() const { return {RowCount(), VisibleRows, TopRow}; }
    std::size_t Top() const { return TopRow; }
    void SetVisibleRows(std::size_t rows);
    void ScrollTo(std::size_t top);
    void Scroll(TScroll request, std::size_t thumb = 0) {
        ScrollTo(View().Scrolled(request, thumb));
    }
    // A wheel's turn in the system's units (120 a notch), `perNotch` rows a notch.
    void Wheel(int delta, unsigned perNotch);

    std::size_t Anchor() const { return AnchorAt; }
    std::size_t Caret() const { return CaretAt; }
    std::size_t CaretRow() const { return RowOfLine(Log.LineOf(CaretAt)); }
    // Selects from `anchor` to `caret` and shows the caret's row.
    void Select(std::size_t anchor, std::size_t caret);
    void SelectAll();
    // The selected text with its line ends as CR LF.
    std::string SelectedText() const;
    // The caret keys, with Shift extending the selection, and Ctrl+A; false for other keys.
    bool Key(const TKeyPress& key);
    // Whether the caret has moved since the last call: the view then shows its column.
    bool TakeCaretMoved() { return std::exchange(CaretMoved, false); }

    // Highlights the query's matches; with the filter on, shows the lines that hold one.
    void SetQuery(const TLogQuery& query);
    const TLogQuery& Query() const { return CurrentQuery; }
    const TLogSearch& Finder() const { return Search; }
    // Selects the next match after the selection (before it, backwards), from the other end
    // when there is none; false when the text holds none.
    bool FindNext(bool forward);
    // Selects the first match at `offset` or after it, from the start when there is none.
    bool FindFrom(std::size_t offset);

    // Counts the matches from where the count stands, about `budget` bytes of the text at a
    // time; true when all are counted.
    bool CountStep(std::size_t budget);
    bool Counted() const;
    std::size_t MatchCount() const { return Matches.size(); }
    // The selected match's place among the counted ones, or None.
    std::size_t MatchIndex() const;

private:
    TLogLines Log;
    std::function<void()> Changed;
    std::size_t VisibleRows = 1;
    std::size_t TopRow = 0;
    std::size_t AnchorAt = 0, CaretAt = 0;
    bool CaretMoved = false;
    int WheelRest = 0;
    TLogQuery CurrentQuery;
    TLogSearch Search;
    bool Filter = false;
    std::vector<std::size_t> FilterLines; // with the filter on: the lines shown
    std::size_t FilterFrom = 0;           // the first line not yet filtered for good
    std::vector<std::size_t> Matches;     // the starts of the matches counted so far
    std::size_t CountedTo = 0;            // every start before it is counted

    void Notify() const {
        if (Changed) Changed();
    }
    void Refilter();
    void FilterNew();
    std::size_t LastStart() const;
    std::size_t LineEndOf(std::size_t line) const {
        return Log.LineStart(line) + Log.Line(line).size();
    }
};
