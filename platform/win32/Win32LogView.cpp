// Platform code only: a read-only view of a log of any size.
#include "Win32LogView.h"

#include "Win32DeviceContext.h"

#include "platform/LogLines.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

namespace {
const char* const ClassName = "VELKLogView";
constexpr int Margin = 2; // between the frame and the text
// Of one line, at most this much is drawn: a line's width is measured in 16 bits.
constexpr std::size_t DrawnBytes = 4096;

using TOwnedDc = TWin32Handle<HDC, ::DeleteDC>;
using TOwnedBitmap = TWin32Handle<HBITMAP, ::DeleteObject>;

// The clipboard, open for as long as it lives.
class TOpenClipboard {
public:
    explicit TOpenClipboard(HWND owner) : Open(OpenClipboard(owner) != FALSE) {}
    ~TOpenClipboard() {
        if (Open) CloseClipboard();
    }
    TOpenClipboard(const TOpenClipboard&) = delete;
    TOpenClipboard& operator=(const TOpenClipboard&) = delete;
    explicit operator bool() const { return Open; }

private:
    bool Open;
};

using TGlobalMemory = TWin32Handle<HGLOBAL, ::GlobalFree>;

int TextWidth(HDC dc, std::string_view text) {
    if (text.empty()) return 0;
    return LOWORD(GetTabbedTextExtentA(
        dc, text.data(), static_cast<int>(std::min(text.size(), DrawnBytes)), 0, nullptr));
}

class TLogView {
public:
    explicit TLogView(HWND window) : Window(window) {}

    TLogLines Lines;

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void TakeText(std::string&& bytes);
    void Append(const std::string& bytes);
    void ScrollToEnd() { ScrollTo(MaxTop(), Left); }
    std::size_t Top = 0; // the first line that shows

private:
    HWND Window;
    HFONT Font = nullptr;
    int LineHeight = 13;
    int AverageWidth = 6;
    int Left = 0;                      // pixels scrolled to the right
    int ContentWidth = 0;              // the widest line, in pixels
    std::size_t Anchor = 0, Caret = 0; // the selection, in bytes
    bool Selecting = false;
    int WheelRest = 0;

    RECT Client() const {
        RECT client{};
        GetClientRect(Window, &client);
        return client;
    }
    std::size_t Visible() const {
        return static_cast<std::size_t>(std::max<LONG>(1, Client().bottom / LineHeight));
    }
    std::size_t MaxTop() const {
        const std::size_t count = Lines.LineCount();
        return count > Visible() ? count - Visible() : 0;
    }
    int MaxLeft() const {
        return std::max(0, ContentWidth + 2 * Margin - static_cast<int>(Client().right));
    }

    void Metrics();
    void Measure();
    void UpdateScrollBars();
    void ScrollTo(std::size_t top, int left);
    void Reset();
    void Paint();
    void PaintLine(HDC dc, std::size_t index, int y);
    std::size_t Hit(int x, int y);
    void Key(WPARAM key);
    void Scroll(int bar, WORD request);
    void Copy();
};

void TLogView::Metrics() {
    const TWindowDc dc(Window);
    const TSelected font(dc.Get(), Font ? Font : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc.Get(), &metrics);
    LineHeight = std::max<int>(1, metrics.tmHeight + metrics.tmExternalLeading);
    AverageWidth = std::max<int>(1, metrics.tmAveCharWidth);
}

void TLogView::Measure() {
    const std::size_t longest = std::min(Lines.LongestLine(), DrawnBytes);
    if (longest == 0) {
        ContentWidth = 0;
        return;
    }
    const TWindowDc dc(Window);
    const TSelected font(dc.Get(), Font ? Font : GetStockObject(DEFAULT_GUI_FONT));
    // The longest line in bytes need not be the widest: leave room for wider letters.
    ContentWidth = std::max(TextWidth(dc.Get(), Lines.Line(Lines.LongestLineIndex())),
                            static_cast<int>(longest) * AverageWidth);
}

void TLogView::UpdateScrollBars() {
    SCROLLINFO vertical{};
    vertical.cbSize = sizeof vertical;
    vertical.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    vertical.nMax = static_cast<int>(
        std::min<std::size_t>(Lines.LineCount() > 0 ? Lines.LineCount() - 1 : 0, INT_MAX));
    vertical.nPage = static_cast<UINT>(Visible());
    vertical.nPos = static_cast<int>(std::min<std::size_t>(Top, INT_MAX));
    SetScrollInfo(Window, SB_VERT, &vertical, TRUE);
    SCROLLINFO horizontal = vertical;
    horizontal.nMax = ContentWidth + 2 * Margin;
    horizontal.nPage = static_cast<UINT>(Client().right);
    horizontal.nPos = Left;
    SetScrollInfo(Window, SB_HORZ, &horizontal, TRUE);
}

void TLogView::ScrollTo(std::size_t top, int left) {
    top = std::min(top, MaxTop());
    left = std::clamp(left, 0, MaxLeft());
    if (top == Top && left == Left) return;
    Top = top;
    Left = left;
    UpdateScrollBars();
    InvalidateRect(Window, nullptr, FALSE);
}

void TLogView::Reset() {
    Top = 0;
    Left = 0;
    Anchor = Caret = 0;
    Measure();
    UpdateScrollBars();
    InvalidateRect(Window, nullptr, FALSE);
}

void TLogView::TakeText(std::string&& bytes) {
    Lines.Assign(std::move(bytes));
    Reset();
}

void TLogView::Append(const std::string& bytes) {
    const bool atEnd = Top >= MaxTop();
    const std::size_t longest = Lines.LongestLine();
    Lines.Append(bytes);
    if (Lines.LongestLine() != longest) Measure();
    if (atEnd) Top = MaxTop();
    UpdateScrollBars();
    InvalidateRect(Window, nullptr, FALSE);
}

void TLogView::PaintLine(HDC dc, std::size_t index, int y) {
    const std::string_view line = Lines.Line(index);
    const std::string_view drawn = line.substr(0, DrawnBytes);
    const std::size_t start = static_cast<std::size_t>(line.data() - Lines.Bytes().data());
    const int x = Margin - Left;
    const std::size_t selectionBegin = std::min(Anchor, Caret);
    const std::size_t selectionEnd = std::max(Anchor, Caret);
    const auto draw = [&](std::size_t from, std::size_t to) {
        if (to <= from) return;
        TabbedTextOutA(dc, x + TextWidth(dc, drawn.substr(0, from)), y, drawn.data() + from,
                       static_cast<int>(to - from), 0, nullptr, x);
    };
    const std::size_t end = start + line.size();
    if (selectionEnd <= start || selectionBegin > end || selectionBegin == selectionEnd) {
        draw(0, drawn.size());
        return;
    }
    const std::size_t from = std::min(std::max(selectionBegin, start) - start, drawn.size());
    const std::size_t to = std::min(std::min(selectionEnd, end) - start, drawn.size());
    draw(0, from);
    draw(to, drawn.size());
    // The selected part, and a little more where the selection takes the line end along.
    RECT marked{x + TextWidth(dc, drawn.substr(0, from)), y, x + TextWidth(dc, drawn.substr(0, to)),
                y + LineHeight};
    if (selectionEnd > end) marked.right += AverageWidth;
    const bool focused = GetFocus() == Window;
    FillRect(dc, &marked, GetSysColorBrush(focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
    const COLORREF previous =
        SetTextColor(dc, GetSysColor(focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    draw(from, to);
    SetTextColor(dc, previous);
}

void TLogView::Paint() {
    PAINTSTRUCT paint{};
    HDC target = BeginPaint(Window, &paint);
    const RECT client = Client();
    // Drawn off-screen first, so that a log that grows every second does not flicker.
    const TOwnedDc dc(CreateCompatibleDC(target));
    const TOwnedBitmap bitmap(CreateCompatibleBitmap(target, std::max<LONG>(1, client.right),
                                                     std::max<LONG>(1, client.bottom)));
    if (dc && bitmap) {
        const TSelected selectedBitmap(dc.get(), bitmap.get());
        const TSelected font(dc.get(), Font ? Font : GetStockObject(DEFAULT_GUI_FONT));
        const bool enabled = IsWindowEnabled(Window) != FALSE;
        FillRect(dc.get(), &client, GetSysColorBrush(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
        SetBkMode(dc.get(), TRANSPARENT);
        SetTextColor(dc.get(), GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
        const std::size_t first = Top + static_cast<std::size_t>(paint.rcPaint.top / LineHeight);
        const std::size_t last =
            Top +
            static_cast<std::size_t>(std::max<LONG>(0, paint.rcPaint.bottom - 1) / LineHeight);
        for (std::size_t index = first; index <= last && index < Lines.LineCount(); ++index)
            PaintLine(dc.get(), index, static_cast<int>(index - Top) * LineHeight);
        BitBlt(target, paint.rcPaint.left, paint.rcPaint.top,
               paint.rcPaint.right - paint.rcPaint.left, paint.rcPaint.bottom - paint.rcPaint.top,
               dc.get(), paint.rcPaint.left, paint.rcPaint.top, SRCCOPY);
    }
    EndPaint(Window, &paint);
}

std::size_t TLogView::Hit(int x, int y) {
    if (Lines.LineCount() == 0) return 0;
    const long row = y < 0 ? -1 - (-1 - y) / LineHeight : y / LineHeight;
    const long long line = std::clamp<long long>(static_cast<long long>(Top) + row, 0,
                                                 static_cast<long long>(Lines.LineCount()) - 1);
    const std::string_view text = Lines.Line(static_cast<std::size_t>(line));
    const std::size_t start = static_cast<std::size_t>(text.data() - Lines.Bytes().data());
    const std::string_view drawn = text.substr(0, DrawnBytes);
    const int target = x - (Margin - Left);
    const TWindowDc dc(Window);
    const TSelected font(dc.Get(), Font ? Font : GetStockObject(DEFAULT_GUI_FONT));
    // The last character whose left half lies before the point.
    std::size_t low = 0, high = drawn.size();
    while (low < high) {
        const std::size_t middle = (low + high + 1) / 2;
        const int before = TextWidth(dc.Get(), drawn.substr(0, middle - 1));
        const int after = TextWidth(dc.Get(), drawn.substr(0, middle));
        if ((before + after) / 2 <= target)
            low = middle;
        else
            high = middle - 1;
    }
    return start + (low == drawn.size() ? text.size() : low);
}

void TLogView::Copy() {
    if (Anchor == Caret) return;
    const std::string text =
        Lines.MemoTextBetween(std::min(Anchor, Caret), std::max(Anchor, Caret));
    const TOpenClipboard clipboard(Window);
    if (!clipboard) return;
    EmptyClipboard();
    TGlobalMemory memory(GlobalAlloc(GMEM_MOVEABLE, text.size() + 1));
    if (!memory) return;
    if (void* bytes = GlobalLock(memory.get())) {
        std::memcpy(bytes, text.c_str(), text.size() + 1);
        GlobalUnlock(memory.get());
        // The clipboard owns the memory once it has taken it.
        if (SetClipboardData(CF_TEXT, memory.get())) (void)memory.release();
    }
}

void TLogView::Key(WPARAM key) {
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const std::size_t page = std::max<std::size_t>(1, Visible() - (Visible() > 1 ? 1 : 0));
    const int step = 3 * AverageWidth;
    switch (key) {
    case VK_UP:
        ScrollTo(Top > 0 ? Top - 1 : 0, Left);
        break;
    case VK_DOWN:
        ScrollTo(Top + 1, Left);
        break;
    case VK_PRIOR:
        ScrollTo(Top > page ? Top - page : 0, Left);
        break;
    case VK_NEXT:
        ScrollTo(Top + page, Left);
        break;
    case VK_LEFT:
        ScrollTo(Top, Left - step);
        break;
    case VK_RIGHT:
        ScrollTo(Top, Left + step);
        break;
    case VK_HOME:
        ScrollTo(control ? 0 : Top, 0);
        break;
    case VK_END:
        ScrollTo(control ? MaxTop() : Top, control ? 0 : MaxLeft());
        break;
    case 'A':
        if (control) {
            Anchor = 0;
            Caret = Lines.Bytes().size();
            InvalidateRect(Window, nullptr, FALSE);
        }
        break;
    case 'C':
    case VK_INSERT:
        if (control) Copy();
        break;
    }
}

void TLogView::Scroll(int bar, WORD request) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(Window, bar, &info);
    if (bar == SB_VERT) {
        const std::size_t page = Visible();
        std::size_t top = Top;
        switch (request) {
        case SB_LINEUP:
            top = Top > 0 ? Top - 1 : 0;
            break;
        case SB_LINEDOWN:
            top = Top + 1;
            break;
        case SB_PAGEUP:
            top = Top > page ? Top - page : 0;
            break;
        case SB_PAGEDOWN:
            top = Top + page;
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            top = static_cast<std::size_t>(std::max(0, info.nTrackPos));
            break;
        case SB_TOP:
            top = 0;
            break;
        case SB_BOTTOM:
            top = MaxTop();
            break;
        default:
            return;
        }
        ScrollTo(top, Left);
        return;
    }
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
    ScrollTo(Top, left);
}

LRESULT TLogView::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        return 1; // the paint covers every pixel
    case WM_SIZE:
        ScrollTo(Top, Left);
        UpdateScrollBars();
        return 0;
    case WM_SETFONT:
        Font = reinterpret_cast<HFONT>(wParam);
        Metrics();
        Measure();
        UpdateScrollBars();
        if (LOWORD(lParam)) InvalidateRect(Window, nullptr, FALSE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(Font);
    case WM_SETTEXT:
        TakeText(std::string(lParam ? reinterpret_cast<const char*>(lParam) : ""));
        return TRUE;
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(Lines.MemoLength());
    case WM_GETTEXT: {
        if (wParam == 0 || !lParam) return 0;
        auto* buffer = reinterpret_cast<char*>(lParam);
        const std::size_t copied = Lines.CopyMemoText(buffer, wParam - 1);
        buffer[copied] = '\0';
        return static_cast<LRESULT>(copied);
    }
    case EM_GETLINECOUNT:
        return static_cast<LRESULT>(std::max<std::size_t>(1, Lines.LineCount()));
    case EM_GETFIRSTVISIBLELINE:
        return static_cast<LRESULT>(Top);
    case EM_SETSEL: {
        const auto start = static_cast<long long>(static_cast<LONG_PTR>(wParam));
        const auto end = static_cast<long long>(lParam);
        if (start < 0) {
            Anchor = Caret;
        } else {
            Anchor = Lines.OffsetOfMemo(static_cast<std::size_t>(start));
            Caret =
                end < 0 ? Lines.Bytes().size() : Lines.OffsetOfMemo(static_cast<std::size_t>(end));
        }
        InvalidateRect(Window, nullptr, FALSE);
        return 0;
    }
    case EM_GETSEL: {
        const std::size_t begin = Lines.MemoOffsetOf(std::min(Anchor, Caret));
        const std::size_t end = Lines.MemoOffsetOf(std::max(Anchor, Caret));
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
        Key(wParam);
        return 0;
    case WM_VSCROLL:
        Scroll(SB_VERT, LOWORD(wParam));
        return 0;
    case WM_HSCROLL:
        Scroll(SB_HORZ, LOWORD(wParam));
        return 0;
    case WM_MOUSEWHEEL: {
        UINT perNotch = 3;
        SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &perNotch, 0);
        WheelRest += static_cast<short>(HIWORD(wParam));
        const int notches = WheelRest / WHEEL_DELTA;
        WheelRest %= WHEEL_DELTA;
        const long long top = static_cast<long long>(Top) -
                              static_cast<long long>(notches) * static_cast<long long>(perNotch);
        ScrollTo(static_cast<std::size_t>(std::max(0LL, top)), Left);
        return 0;
    }
    case WM_LBUTTONDOWN: {
        SetFocus(Window);
        const std::size_t offset =
            Hit(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        if (!(wParam & MK_SHIFT)) Anchor = offset;
        Caret = offset;
        Selecting = true;
        SetCapture(Window);
        InvalidateRect(Window, nullptr, FALSE);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (Selecting) {
            const int y = static_cast<short>(HIWORD(lParam));
            // Dragging past an edge scrolls the view along.
            if (y < 0) ScrollTo(Top > 0 ? Top - 1 : 0, Left);
            if (y >= Client().bottom) ScrollTo(Top + 1, Left);
            Caret = Hit(static_cast<short>(LOWORD(lParam)), y);
            InvalidateRect(Window, nullptr, FALSE);
        }
        return 0;
    case WM_LBUTTONUP:
        if (Selecting) ReleaseCapture();
        Selecting = false;
        return 0;
    case WM_CAPTURECHANGED:
        Selecting = false;
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
        InvalidateRect(Window, nullptr, FALSE);
        return 0;
    }
    return DefWindowProcA(Window, message, wParam, lParam);
}

TLogView* ViewOf(HWND window) {
    return reinterpret_cast<TLogView*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

LRESULT CALLBACK LogViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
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
    static const bool registered = [] {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = LogViewProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.hCursor = LoadCursor(nullptr, IDC_IBEAM);
        windowClass.lpszClassName = ClassName;
        return RegisterClassA(&windowClass) != 0;
    }();
    (void)registered;
    return ClassName;
}

void LogViewTakeText(HWND view, std::string&& bytes) {
    if (TLogView* state = ViewOf(view)) state->TakeText(std::move(bytes));
}

void LogViewAppend(HWND view, const std::string& bytes) {
    if (TLogView* state = ViewOf(view)) state->Append(bytes);
}

void LogViewScrollToEnd(HWND view) {
    if (TLogView* state = ViewOf(view)) state->ScrollToEnd();
}

std::size_t LogViewTopLine(HWND view) {
    const TLogView* state = ViewOf(view);
    return state ? state->Top : 0;
}

std::size_t LogViewLineCount(HWND view) {
    const TLogView* state = ViewOf(view);
    return state ? state->Lines.LineCount() : 0;
}
