// Platform code only: a read-only view of a log of any size.
#include "Win32LogView.h"

#include "Win32DeviceContext.h"
#include "Win32WindowClass.h"

#include "platform/Keys.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <string>

namespace {
// The registered class name; LogViewClass returns it for window creation.
const char* const ClassName = "VELKLogView";
constexpr int Margin = 2; // between the frame and the text
// Of one line, at most this much is drawn: a line's width is measured in 16 bits.
constexpr std::size_t DrawnBytes = 4096;

using TOwnedDc = TWin32Handle<HDC, ::DeleteDC>;
using TOwnedBitmap = TWin32Handle<HBITMAP, ::DeleteObject>;
using TBrush = TWin32Handle<HBRUSH, ::DeleteObject>;

// The clipboard, open for as long as it lives.
class TOpenClipboard {
public:
    // Open records whether OpenClipboard succeeded, so the destructor closes the clipboard only
    // when this object opened it; copying is deleted so it is closed at most once.
    explicit TOpenClipboard(HWND owner) : Open(OpenClipboard(owner) != FALSE) {}
    ~TOpenClipboard() {
        if (Open) CloseClipboard();
    }
    TOpenClipboard(const TOpenClipboard&) = delete;
    TOpenClipboard& operator=(const TOpenClipboard&) = delete;
    // Lets Copy give up when another window holds the clipboard.
    explicit operator bool() const { return Open; }

private:
    bool Open;
};

using TGlobalMemory = TWin32Handle<HGLOBAL, ::GlobalFree>;

// The low word of GetTabbedTextExtentA's result is the width in pixels, which is why at most
// DrawnBytes bytes are measured; tabs use the default stops because no tab positions are given.
// Empty text gives 0 without a call.
int TextWidth(HDC dc, std::string_view text) {
    if (text.empty()) return 0;
    return LOWORD(GetTabbedTextExtentA(
        dc, text.data(), static_cast<int>(std::min(text.size(), DrawnBytes)), 0, nullptr));
}

// The toolkit's key codes equal the virtual-key codes, so Key can hand wParam to the model
// unchanged.
static_assert(keys::Enter == VK_RETURN && keys::Escape == VK_ESCAPE && keys::PageUp == VK_PRIOR &&
              keys::PageDown == VK_NEXT && keys::End == VK_END && keys::Home == VK_HOME &&
              keys::Left == VK_LEFT && keys::Up == VK_UP && keys::Right == VK_RIGHT &&
              keys::Down == VK_DOWN && keys::Insert == VK_INSERT && keys::F3 == VK_F3);

// Matches of the query that show, behind the text.
const COLORREF MatchColour = RGB(255, 232, 128);

class TLogView {
public:
    // Every model change calls Refresh, which keeps the scroll bars and the drawing in step with
    // the model.
    explicit TLogView(HWND window) : Window(window) {
        Model.OnChange([this] { Refresh(); });
    }

    TLogViewModel Model;

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    HWND Window;
    HFONT Font = nullptr;
    int LineHeight = 13;
    int AverageWidth = 6;
    int Left = 0;         // pixels scrolled to the right
    int ContentWidth = 0; // the widest line, in pixels
    // The longest line's byte length when Measure last ran; Refresh measures again only when the
    // model's value differs.
    std::size_t MeasuredLongest = 0;
    // True from a button press until release or loss of capture; only then do mouse moves extend
    // the selection.
    bool Selecting = false;

    RECT Client() const {
        RECT client{};
        GetClientRect(Window, &client);
        return client;
    }
    std::size_t Visible() const {
        // Whole rows that fit the client height, never fewer than 1: 100 pixels at 13 per line
        // gives 7.
        return static_cast<std::size_t>(std::max<LONG>(1, Client().bottom / LineHeight));
    }
    // The line numbers' column, shown with the filter on.
    int Gutter() const {
        // Without a filter no line numbers show. Otherwise the width holds the largest number's
        // digits plus one, plus both margins: 12345 lines at 6 pixels give (5 + 1) * 6 + 4 = 40.
        if (!Model.Filtered()) return 0;
        return static_cast<int>(std::to_string(Model.Lines().LineCount()).size() + 1) *
                   AverageWidth +
               2 * Margin;
    }
    // The x of a line's first character: after the gutter and margin, shifted left by the
    // horizontal scroll.
    int TextLeft() const { return Gutter() + Margin - Left; }
    int MaxLeft() const {
        // The largest Left that still puts the widest line's end at the right edge; 0 when
        // everything fits. Content 500, no gutter, client 300 give 500 + 4 - 300 = 204.
        return std::max(0, ContentWidth + Gutter() + 2 * Margin - static_cast<int>(Client().right));
    }

    // The font from WM_SETFONT, or the default GUI font while none was given.
    HGDIOBJ FontObject() const { return Font ? Font : GetStockObject(DEFAULT_GUI_FONT); }
    void Metrics();
    void Measure();
    void Refresh();
    void UpdateScrollBars();
    void ScrollLeft(int left);
    void RevealCaret();
    void Paint();
    void PaintLine(HDC dc, std::size_t row, int y);
    std::size_t Hit(int x, int y);
    bool Key(WPARAM key);
    void Scroll(int bar, WORD request);
    void Copy();
};

// Height includes external leading, and both values are kept at least 1 because Visible, Paint and
// Hit divide by them. The model learns the new row count at once.
void TLogView::Metrics() {
    const TWindowDc dc(Window);
    const TSelected font(dc.Get(), FontObject());
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc.Get(), &metrics);
    LineHeight = std::max<int>(1, metrics.tmHeight + metrics.tmExternalLeading);
    AverageWidth = std::max<int>(1, metrics.tmAveCharWidth);
    Model.SetVisibleRows(Visible());
}

void TLogView::Measure() {
    const TLogLines& lines = Model.Lines();
    MeasuredLongest = lines.LongestLine();
    const std::size_t longest = std::min(MeasuredLongest, DrawnBytes);
    // An empty log has no width and needs no device context.
    if (longest == 0) {
        ContentWidth = 0;
        return;
    }
    const TWindowDc dc(Window);
    const TSelected font(dc.Get(), FontObject());
    // The longest line in bytes need not be the widest: leave room for wider letters.
    ContentWidth = std::max(TextWidth(dc.Get(), lines.Line(lines.LongestLineIndex())),
                            static_cast<int>(longest) * AverageWidth);
}

// Whatever changed in the model: the scroll bars follow it, and the text is drawn anew.
void TLogView::Refresh() {
    // Comparing the longest length is a cheap test after appended text; an empty log is always
    // measured again so its width returns to 0. The caret is revealed before Left is clamped, so
    // RevealCaret may overshoot MaxLeft and the clamp pulls it back.
    if (Model.Lines().LongestLine() != MeasuredLongest || Model.Lines().LineCount() == 0) Measure();
    if (Model.TakeCaretMoved()) RevealCaret();
    Left = std::clamp(Left, 0, MaxLeft());
    UpdateScrollBars();
    InvalidateRect(Window, nullptr, FALSE);
}

// The vertical bar counts rows, the horizontal one pixels; SIF_DISABLENOSCROLL keeps a bar shown
// but disabled when everything fits.
void TLogView::UpdateScrollBars() {
    const TViewport view = Model.View();
    SCROLLINFO vertical{};
    vertical.cbSize = sizeof vertical;
    vertical.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    vertical.nMax =
        static_cast<int>(std::min<std::size_t>(view.Rows > 0 ? view.Rows - 1 : 0, INT_MAX));
    vertical.nPage = static_cast<UINT>(view.Visible);
    vertical.nPos = static_cast<int>(std::min<std::size_t>(view.Top, INT_MAX));
    SetScrollInfo(Window, SB_VERT, &vertical, TRUE);
    // The horizontal bar copies the mask, then spans the full content width with the client width
    // as its page.
    SCROLLINFO horizontal = vertical;
    horizontal.nMax = ContentWidth + Gutter() + 2 * Margin;
    horizontal.nPage = static_cast<UINT>(Client().right);
    horizontal.nPos = Left;
    SetScrollInfo(Window, SB_HORZ, &horizontal, TRUE);
}

// Clamped to the scroll range; an unchanged value costs no redraw.
void TLogView::ScrollLeft(int left) {
    left = std::clamp(left, 0, MaxLeft());
    if (left == Left) return;
    Left = left;
    UpdateScrollBars();
    InvalidateRect(Window, nullptr, FALSE);
}

// Scrolls sideways so that the caret's column shows.
void TLogView::RevealCaret() {
    const TLogLines& lines = Model.Lines();
    if (lines.LineCount() == 0) return;
    const std::size_t line = lines.LineOf(Model.Caret());
    // The column is a byte offset within the caret's line.
    const std::size_t column = Model.Caret() - lines.LineStart(line);
    const TWindowDc dc(Window);
    const TSelected font(dc.Get(), FontObject());
    const int x = TextWidth(dc.Get(), lines.Line(line).substr(0, std::min(column, DrawnBytes)));
    // x is measured from the line start, ignoring Left, and width is the text area. A caret left
    // of the view lands a third of the way in, one past the right edge two thirds in: width 600, x
    // 1000, Left 0 gives Left 1000 - 400 = 600.
    const int width = static_cast<int>(Client().right) - Gutter() - 2 * Margin;
    if (x < Left)
        Left = std::max(0, x - width / 3);
    else if (x > Left + width - AverageWidth)
        Left = x - width * 2 / 3;
}

void TLogView::PaintLine(HDC dc, std::size_t row, int y) {
    const TLogLines& lines = Model.Lines();
    // Rows map to lines through the model, so a filtered view draws only its matching lines.
    const std::size_t index = Model.LineOfRow(row);
    const std::string_view line = lines.Line(index);
    const std::string_view drawn = line.substr(0, DrawnBytes);
    // The line's byte offset in the whole buffer, taken from the pointer difference; this needs
    // Line to return a view into Bytes.
    const std::size_t start = static_cast<std::size_t>(line.data() - lines.Bytes().data());
    const std::size_t end = start + line.size();
    const int x = TextLeft();
    // xOf gives the pixel x of a byte position within the drawn part; draw passes x as the tab
    // origin so tabs line up from the text start.
    const auto xOf = [&](std::size_t at) { return x + TextWidth(dc, drawn.substr(0, at)); };
    const auto draw = [&](std::size_t from, std::size_t to) {
        if (to <= from) return;
        TabbedTextOutA(dc, xOf(from), y, drawn.data() + from, static_cast<int>(to - from), 0,
                       nullptr, x);
    };
    // Every match of the query on this line, behind the text.
    const TLogSearch& search = Model.Finder();
    const std::string_view text = lines.TextBytes();
    // Matches are searched in TextBytes, each search limited to this line's end or its drawn part;
    // the next search starts after the match, so matches never overlap, and ones beyond DrawnBytes
    // get no highlight.
    if (!search.Empty() && start < text.size()) {
        const TBrush brush(CreateSolidBrush(MatchColour));
        const std::size_t drawnEnd = start + drawn.size();
        for (std::size_t at = search.Forward(text, start, std::min(end, drawnEnd));
             at != TLogSearch::None;
             at = search.Forward(text, at + search.Length(), std::min(end, drawnEnd))) {
            // Match positions are buffer offsets, turned back into positions within the line for
            // xOf.
            RECT match{xOf(at - start), y, xOf(at - start + search.Length()), y + LineHeight};
            FillRect(dc, &match, brush.get());
        }
    }
    const std::size_t selectionBegin = std::min(Model.Anchor(), Model.Caret());
    const std::size_t selectionEnd = std::max(Model.Anchor(), Model.Caret());
    const bool focused = GetFocus() == Window;
    // A selection ending at the line start, starting after its end, or empty leaves the line
    // plain. One that starts exactly at the line end takes the else branch with from and to both
    // at the line size, so only the extra width marking the line break is filled.
    if (selectionEnd <= start || selectionBegin > end || selectionBegin == selectionEnd) {
        draw(0, drawn.size());
    } else {
        // Selection bounds clipped to this line and to its drawn part.
        const std::size_t from = std::min(std::max(selectionBegin, start) - start, drawn.size());
        const std::size_t to = std::min(std::min(selectionEnd, end) - start, drawn.size());
        draw(0, from);
        draw(to, drawn.size());
        // The selected part, and a little more where the selection takes the line end along.
        RECT marked{xOf(from), y, xOf(to), y + LineHeight};
        if (selectionEnd > end) marked.right += AverageWidth;
        // Marked also without the focus: a match found from the find bar shows where it is.
        FillRect(dc, &marked, GetSysColorBrush(COLOR_HIGHLIGHT));
        // The previous colour is restored so later lines draw in the normal text colour.
        const COLORREF previous = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        draw(from, to);
        SetTextColor(dc, previous);
    }
    // The caret, while the view has the focus.
    const std::size_t caret = Model.Caret();
    // Besides the range check, LineOf must place the caret on this very line, so the caret bar is
    // drawn on that line only.
    if (focused && caret >= start && caret <= end && lines.LineOf(caret) == index) {
        // A caret past the drawn bytes is drawn at the end of the drawn part.
        RECT bar{xOf(std::min(caret - start, drawn.size())), y, 0, y + LineHeight};
        bar.right = bar.left + 1;
        FillRect(dc, &bar, GetSysColorBrush(COLOR_WINDOWTEXT));
    }
}

void TLogView::Paint() {
    PAINTSTRUCT paint{};
    HDC target = BeginPaint(Window, &paint);
    const RECT client = Client();
    // Drawn off-screen first, so that a log that grows every second does not flicker.
    const TOwnedDc dc(CreateCompatibleDC(target));
    const TOwnedBitmap bitmap(CreateCompatibleBitmap(target, std::max<LONG>(1, client.right),
                                                     std::max<LONG>(1, client.bottom)));
    // When either allocation fails nothing is drawn, but EndPaint still runs to end the paint.
    if (dc && bitmap) {
        const TSelected selectedBitmap(dc.get(), bitmap.get());
        const TSelected font(dc.get(), FontObject());
        const bool enabled = IsWindowEnabled(Window) != FALSE;
        // The background is the window colour, or the button face while disabled.
        FillRect(dc.get(), &client, GetSysColorBrush(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
        SetBkMode(dc.get(), TRANSPARENT);
        SetTextColor(dc.get(), GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
        const std::size_t top = Model.Top();
        // Only rows the update rectangle touches are drawn; bottom is exclusive, hence the minus
        // one. With top 26, bottom 52 and 13-pixel lines, rows Top+2 through Top+51/13 = Top+3 are
        // drawn.
        const std::size_t first = top + static_cast<std::size_t>(paint.rcPaint.top / LineHeight);
        const std::size_t last =
            top +
            static_cast<std::size_t>(std::max<LONG>(0, paint.rcPaint.bottom - 1) / LineHeight);
        const std::size_t rows = Model.RowCount();
        for (std::size_t row = first; row <= last && row < rows; ++row)
            PaintLine(dc.get(), row, static_cast<int>(row - top) * LineHeight);
        if (const int gutter = Gutter(); gutter > 0) {
            // The line numbers, over whatever text scrolled beneath them.
            RECT column{0, 0, gutter, client.bottom};
            FillRect(dc.get(), &column, GetSysColorBrush(COLOR_BTNFACE));
            for (std::size_t row = first; row <= last && row < rows; ++row) {
                // Numbers come from the line index plus one, so a filtered view shows each line's
                // place in the whole log.
                const std::string number = std::to_string(Model.LineOfRow(row) + 1);
                RECT cell{0, static_cast<int>(row - top) * LineHeight, gutter - Margin,
                          static_cast<int>(row - top + 1) * LineHeight};
                DrawTextA(dc.get(), number.c_str(), static_cast<int>(number.size()), &cell,
                          DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX);
            }
        }
        // An empty log has no line for PaintLine, so the focused caret is drawn here at the left
        // margin of the first row.
        if (GetFocus() == Window && rows == 0) {
            RECT caret{Margin, 0, Margin + 1, LineHeight};
            FillRect(dc.get(), &caret, GetSysColorBrush(COLOR_WINDOWTEXT));
        }
        // Only the update rectangle is copied to the screen.
        BitBlt(target, paint.rcPaint.left, paint.rcPaint.top,
               paint.rcPaint.right - paint.rcPaint.left, paint.rcPaint.bottom - paint.rcPaint.top,
               dc.get(), paint.rcPaint.left, paint.rcPaint.top, SRCCOPY);
    }
    EndPaint(Window, &paint);
}

std::size_t TLogView::Hit(int x, int y) {
    const TLogLines& lines = Model.Lines();
    const std::size_t rows = Model.RowCount();
    if (rows == 0) return 0;
    // Division rounding down for points above the view: y = -1 and y = -13 both give row -1, y =
    // -14 gives -2, so a drag above the top picks the row above.
    const long row = y < 0 ? -1 - (-1 - y) / LineHeight : y / LineHeight;
    // Kept within the existing rows, so a point below the last row hits the last row.
    const long long shown = std::clamp<long long>(static_cast<long long>(Model.Top()) + row, 0,
                                                  static_cast<long long>(rows) - 1);
    const std::string_view text = lines.Line(Model.LineOfRow(static_cast<std::size_t>(shown)));
    const std::size_t start = static_cast<std::size_t>(text.data() - lines.Bytes().data());
    const std::string_view drawn = text.substr(0, DrawnBytes);
    const int target = x - TextLeft();
    const TWindowDc dc(Window);
    const TSelected font(dc.Get(), FontObject());
    // The last character whose left half lies before the point.
    std::size_t low = 0, high = drawn.size();
    // low counts characters before the point: the middle character is taken when its midpoint,
    // halfway between the widths before and after it, is at or left of the target. A character
    // spanning 60 to 70 is taken for a target of 66.
    while (low < high) {
        const std::size_t middle = (low + high + 1) / 2;
        const int before = TextWidth(dc.Get(), drawn.substr(0, middle - 1));
        const int after = TextWidth(dc.Get(), drawn.substr(0, middle));
        if ((before + after) / 2 <= target)
            low = middle;
        else
            high = middle - 1;
    }
    // A point past every drawn character gives the line's end, even for a line longer than
    // DrawnBytes.
    return start + (low == drawn.size() ? text.size() : low);
}

void TLogView::Copy() {
    // An empty selection leaves the clipboard as it was.
    if (Model.Anchor() == Model.Caret()) return;
    const std::string text = Model.SelectedText();
    const TOpenClipboard clipboard(Window);
    if (!clipboard) return;
    // Emptied before allocating, so a failed allocation leaves the clipboard empty rather than
    // holding older data.
    EmptyClipboard();
    // One more byte for the terminating NUL that CF_TEXT needs; if SetClipboardData fails,
    // TGlobalMemory frees the block.
    TGlobalMemory memory(GlobalAlloc(GMEM_MOVEABLE, text.size() + 1));
    if (!memory) return;
    if (void* bytes = GlobalLock(memory.get())) {
        std::memcpy(bytes, text.c_str(), text.size() + 1);
        GlobalUnlock(memory.get());
        // The clipboard owns the memory once it has taken it.
        if (SetClipboardData(CF_TEXT, memory.get())) (void)memory.release();
    }
}

bool TLogView::Key(WPARAM key) {
    // A negative GetKeyState means the key is down.
    const bool control = GetKeyState(VK_CONTROL) < 0;
    if (control && (key == 'C' || key == VK_INSERT)) {
        Copy();
        return true;
    }
    // Every key but the copy shortcuts goes to the model; false lets Handle pass the key to
    // DefWindowProcA.
    return Model.Key({static_cast<unsigned>(key), GetKeyState(VK_SHIFT) < 0, control});
}

void TLogView::Scroll(int bar, WORD request) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    // SIF_ALL fills nTrackPos, which the thumb requests need.
    GetScrollInfo(Window, bar, &info);
    // The model owns the vertical position and calls Refresh back; unlisted requests such as
    // SB_ENDSCROLL do nothing.
    if (bar == SB_VERT) {
        switch (request) {
        case SB_LINEUP:
            return Model.Scroll(TScroll::LineUp);
        case SB_LINEDOWN:
            return Model.Scroll(TScroll::LineDown);
        case SB_PAGEUP:
            return Model.Scroll(TScroll::PageUp);
        case SB_PAGEDOWN:
            return Model.Scroll(TScroll::PageDown);
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            return Model.Scroll(TScroll::Thumb,
                                static_cast<std::size_t>(std::max(0, info.nTrackPos)));
        case SB_TOP:
            return Model.Scroll(TScroll::Top);
        case SB_BOTTOM:
            return Model.Scroll(TScroll::Bottom);
        }
        return;
    }
    // The view owns Left itself: lines step by the average width, pages by the client width held
    // in nPage, and ScrollLeft clamps the result.
    int left = Left;
    switch (request) {
    case SB_LINELEFT:
        left -= AverageWidth;
        break;
    case SB_LINERIGHT:
        left += AverageWidth;
        break;
    case SB_PAGELEFT:
        left -= static_cast<int>(info.nPage);
        break;
    case SB_PAGERIGHT:
        left += static_cast<int>(info.nPage);
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        left = info.nTrackPos;
        break;
    case SB_LEFT:
        left = 0;
        break;
    case SB_RIGHT:
        left = MaxLeft();
        break;
    default:
        return;
    }
    ScrollLeft(left);
}

LRESULT TLogView::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        return 1; // the paint covers every pixel
    case WM_SIZE:
        // The row count is set before Refresh so the viewport and scroll bars use the new size.
        Model.SetVisibleRows(Visible());
        Refresh();
        return 0;
    case WM_SETFONT:
        // The handle is kept, never deleted by the view; a null one falls back to the default GUI
        // font. Metrics must run before Measure, which uses AverageWidth.
        Font = reinterpret_cast<HFONT>(wParam);
        Metrics();
        Measure();
        UpdateScrollBars();
        // Redraw only when the low word of lParam asks for it.
        if (LOWORD(lParam)) InvalidateRect(Window, nullptr, FALSE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(Font);
    case WM_SETTEXT:
        // A null pointer gives an empty log.
        Model.TakeText(std::string(lParam ? reinterpret_cast<const char*>(lParam) : ""));
        return TRUE;
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(Model.Lines().MemoLength());
    case WM_GETTEXT: {
        // wParam is the buffer size including the terminator, so at most wParam - 1 characters are
        // copied before the NUL; a zero size or null buffer copies nothing.
        if (wParam == 0 || !lParam) return 0;
        auto* buffer = reinterpret_cast<char*>(lParam);
        const std::size_t copied = Model.Lines().CopyMemoText(buffer, wParam - 1);
        buffer[copied] = '\0';
        return static_cast<LRESULT>(copied);
    }
    case EM_GETLINECOUNT:
        // At least 1, as an edit reports one line when empty.
        return static_cast<LRESULT>(std::max<std::size_t>(1, Model.RowCount()));
    case EM_GETFIRSTVISIBLELINE:
        return static_cast<LRESULT>(Model.Top());
    case EM_SETSEL: {
        // wParam is read as a signed LONG_PTR so that -1 counts as negative. A negative start
        // collapses the selection at the caret; a negative end selects to the end. Memo offsets
        // are turned into byte offsets.
        const auto start = static_cast<long long>(static_cast<LONG_PTR>(wParam));
        const auto end = static_cast<long long>(lParam);
        const TLogLines& lines = Model.Lines();
        if (start < 0)
            Model.Select(Model.Caret(), Model.Caret());
        else
            Model.Select(lines.OffsetOfMemo(static_cast<std::size_t>(start)),
                         end < 0 ? lines.Bytes().size()
                                 : lines.OffsetOfMemo(static_cast<std::size_t>(end)));
        return 0;
    }
    case EM_GETSEL: {
        const TLogLines& lines = Model.Lines();
        const std::size_t begin = lines.MemoOffsetOf(std::min(Model.Anchor(), Model.Caret()));
        const std::size_t end = lines.MemoOffsetOf(std::max(Model.Anchor(), Model.Caret()));
        // Full offsets go to the pointers; the return value packs both into 16 bits each, capped
        // at 0xFFFF.
        if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(begin);
        if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(end);
        return MAKELRESULT(std::min<std::size_t>(begin, 0xFFFF),
                           std::min<std::size_t>(end, 0xFFFF));
    }
    case EM_SETREADONLY: {
        // Always read-only; the style only tells so.
        const LONG style = GetWindowLongA(Window, GWL_STYLE);
        SetWindowLongA(Window, GWL_STYLE, wParam ? style | ES_READONLY : style & ~ES_READONLY);
        return TRUE;
    }
    case WM_COPY:
        Copy();
        return 0;
    case WM_GETDLGCODE:
        // Typed letters are the view's, as they are a read-only edit's: no mnemonic fires.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN:
        if (Key(wParam)) return 0;
        break;
    case WM_VSCROLL:
        Scroll(SB_VERT, LOWORD(wParam));
        return 0;
    case WM_HSCROLL:
        Scroll(SB_HORZ, LOWORD(wParam));
        return 0;
    case WM_MOUSEWHEEL: {
        // Stays 3 when the system setting cannot be read.
        UINT perNotch = 3;
        SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &perNotch, 0);
        // The signed high word is the wheel delta.
        Model.Wheel(static_cast<short>(HIWORD(wParam)), perNotch);
        return 0;
    }
    case WM_LBUTTONDOWN: {
        SetFocus(Window);
        const std::size_t offset =
            Hit(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        // Shift extends from the existing anchor; a plain click puts anchor and caret at the
        // point. Capture keeps moves outside the window arriving.
        Model.Select((wParam & MK_SHIFT) ? Model.Anchor() : offset, offset);
        Selecting = true;
        SetCapture(Window);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (Selecting) {
            const int y = static_cast<short>(HIWORD(lParam));
            // Dragging past an edge scrolls the view along.
            if (y < 0) Model.Scroll(TScroll::LineUp);
            if (y >= Client().bottom) Model.Scroll(TScroll::LineDown);
            Model.Select(Model.Anchor(), Hit(static_cast<short>(LOWORD(lParam)), y));
        }
        return 0;
    case WM_LBUTTONUP:
        // WM_CAPTURECHANGED clears Selecting too, so losing capture to another window also ends
        // the drag.
        if (Selecting) ReleaseCapture();
        Selecting = false;
        return 0;
    case WM_CAPTURECHANGED:
        Selecting = false;
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
        // Focus decides the caret and enabling decides the colours, so the whole view is drawn
        // again.
        InvalidateRect(Window, nullptr, FALSE);
        return 0;
    }
    return DefWindowProcA(Window, message, wParam, lParam);
}

// The state lives in GWLP_USERDATA; it is null before WM_NCCREATE and after WM_NCDESTROY.
TLogView* ViewOf(HWND window) {
    return reinterpret_cast<TLogView*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

LRESULT CALLBACK LogViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // After storing the new state, WM_NCCREATE goes on through Handle to DefWindowProcA.
    // WM_NCDESTROY takes the state back into a unique_ptr and clears the slot, so the state is
    // deleted once and later messages find none; messages before WM_NCCREATE go to DefWindowProcA.
    if (message == WM_NCCREATE) {
        auto view = std::make_unique<TLogView>(window);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(view.release()));
    } else if (message == WM_NCDESTROY) {
        const std::unique_ptr<TLogView> view(ViewOf(window));
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        return DefWindowProcA(window, message, wParam, lParam);
    }
    TLogView* view = ViewOf(window);
    if (!view) return DefWindowProcA(window, message, wParam, lParam);
    return view->Handle(message, wParam, lParam);
}
} // namespace

const char* LogViewClass() {
    // Registers the class with an I-beam cursor on each call and returns its name.
    RegisterWindowClass(ClassName, LogViewProc, IDC_IBEAM);
    return ClassName;
}

// Null when the window holds no view state.
TLogViewModel* LogViewModel(HWND view) {
    TLogView* state = ViewOf(view);
    return state ? &state->Model : nullptr;
}

void LogViewTakeText(HWND view, std::string&& bytes) {
    // Each of these forwards to the model only when the window has one, and otherwise does
    // nothing.
    if (TLogViewModel* model = LogViewModel(view)) model->TakeText(std::move(bytes));
}

void LogViewAppend(HWND view, const std::string& bytes) {
    if (TLogViewModel* model = LogViewModel(view)) model->Append(bytes);
}

void LogViewScrollToEnd(HWND view) {
    if (TLogViewModel* model = LogViewModel(view)) model->ScrollToEnd();
}
