// The log view and the check box on the real window system: the whole text read back as a memo
// gives it, staying at the end while the log grows, scrolling, selecting by mouse and keyboard,
// copying, finding and filtering.
#include "platform/QelError.h"
#include "platform/win32/Win32Api.h"
#include "platform/win32/Win32Form.h"
#include "platform/win32/Win32LogView.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {
// Lays every control out at left 8 and width 300, so only the vertical place, height, caption and
// flags differ.
TControlLayout Control(std::string name, TControlKind kind, int top, int height,
                       std::string caption = {}, unsigned flags = 0) {
    TControlLayout layout;
    layout.Name = std::move(name);
    layout.Kind = kind;
    layout.Left = 8;
    layout.Top = top;
    layout.Width = 300;
    layout.Height = height;
    layout.Caption = std::move(caption);
    layout.Flags = flags;
    return layout;
}

// Stacks a check box, the log memo and a plain memo inside the 264-pixel client height. Only the
// memo with the LogView flag becomes the log view, and the plain one lets a test show that
// LogView() refuses other memos.
TFormLayout LogSpec() {
    TFormLayout layout;
    layout.Name = "LogForm";
    layout.Caption = "Log View Test";
    layout.ClientWidth = 316;
    layout.ClientHeight = 264;
    layout.FontName = "Tahoma";
    layout.FontPoints = 8;
    layout.Controls = {
        Control("FollowCheckBox", TControlKind::CheckBox, 8, 17, "Follow", ctl::TabStop),
        Control("LogMemo", TControlKind::Memo, 32, 200, "first\nsecond",
                ctl::TabStop | ctl::ReadOnly | ctl::LogView),
        Control("Plain", TControlKind::Memo, 236, 24),
    };
    return layout;
}

std::string Lines(int from, int count) {
    std::string text;
    for (int i = from; i < from + count; ++i)
        text += "line " + std::to_string(i) + "\n";
    return text;
}

class LogView : public ::testing::Test {
protected:
    TWin32Form Form{LogSpec()};
    HWND View = nullptr;

    // Finds the log view among the form's children by its window class and keeps the first match.
    void SetUp() override {
        HWND window = reinterpret_cast<HWND>(Form.Handle());
        for (HWND child = GetWindow(window, GW_CHILD); child && !View;
             child = GetWindow(child, GW_HWNDNEXT)) {
            char name[64] = {};
            GetClassNameA(child, name, sizeof name);
            if (std::string(name) == LogViewClass()) View = child;
        }
        ASSERT_NE(View, nullptr);
    }
    // The view answers the edit control's line messages, so the tests read its first visible line
    // and its line count as they would for a memo.
    std::size_t Top() const {
        return static_cast<std::size_t>(SendMessageA(View, EM_GETFIRSTVISIBLELINE, 0, 0));
    }
    std::size_t Count() const {
        return static_cast<std::size_t>(SendMessageA(View, EM_GETLINECOUNT, 0, 0));
    }
    void Key(WPARAM key) { SendMessageA(View, WM_KEYDOWN, key, 0); }
    // Returns an empty string when the clipboard cannot be opened or holds no text.
    std::string Clipboard() {
        std::string text;
        if (!OpenClipboard(View)) return text;
        if (HANDLE data = GetClipboardData(CF_TEXT))
            if (const char* bytes = static_cast<const char*>(GlobalLock(data))) {
                text = bytes;
                GlobalUnlock(data);
            }
        CloseClipboard();
        return text;
    }
};
} // namespace

TEST_F(LogView, ReadsBackTheWholeTextAsAMemoHoldsIt) {
    EXPECT_EQ(Form.Text("LogMemo"), "first\r\nsecond\r\n") << "the designed text";
    // Each of CR, LF and CR LF ends a line, and a last line without an ending gets CR LF when read
    // back.
    Form.TakeText("LogMemo", std::string("one\rtwo\nthree\r\n\r\nfive"));
    EXPECT_EQ(Form.Text("LogMemo"), "one\r\ntwo\r\nthree\r\n\r\nfive\r\n");
    // 25 characters: the five lines, of lengths 3, 3, 5, 0 and 4, make 15, plus five CR LF pairs;
    // the closing pair adds no sixth line.
    EXPECT_EQ(SendMessageA(View, WM_GETTEXTLENGTH, 0, 0), 25);
    EXPECT_EQ(Count(), 5u);
    char cut[8] = {};
    // An eight-byte buffer takes seven characters and the terminator, and the count returned
    // leaves the terminator out.
    EXPECT_EQ(SendMessageA(View, WM_GETTEXT, sizeof cut, reinterpret_cast<LPARAM>(cut)), 7);
    EXPECT_STREQ(cut, "one\r\ntw");
    EXPECT_TRUE(Form.ReadOnly("LogMemo"));

    // Ten megabytes of log, whole.
    std::string big;
    while (big.size() < (10u << 20))
        big += "2024-05-01 12:00:00 VELK Probe running: sensor answered in 12 ms\r\n";
    const std::string expected = big;
    Form.TakeText("LogMemo", std::move(big));
    // Compared with == so that a mismatch does not print ten megabytes.
    EXPECT_EQ(Form.Text("LogMemo") == expected, true);
}

TEST_F(LogView, StaysAtTheEndWhileTheLogGrowsUnlessScrolledUp) {
    Form.TakeText("LogMemo", Lines(0, 100));
    EXPECT_EQ(Top(), 0u) << "a new text shows from the top";
    Form.ScrollToEnd("LogMemo");
    const std::size_t end = Top();
    EXPECT_GT(end, 50u);
    Form.AppendText("LogMemo", Lines(100, 10));
    EXPECT_EQ(Top(), end + 10) << "at the end, it follows";
    EXPECT_EQ(Count(), 110u);

    SendMessageA(View, WM_VSCROLL, SB_LINEUP, 0);
    const std::size_t scrolled = Top();
    EXPECT_EQ(scrolled, end + 9);
    Form.AppendText("LogMemo", Lines(110, 10));
    EXPECT_EQ(Top(), scrolled) << "scrolled up, it stays where the administrator looks";

    SendMessageA(View, WM_VSCROLL, SB_BOTTOM, 0);
    Form.AppendText("LogMemo", "line 120\n");
    // With 121 lines, the last page starts 21 lines below where it started with 100.
    EXPECT_EQ(Top(), end + 21) << "back at the end, it follows again";
}

TEST_F(LogView, ScrollsByKeyboardWheelAndScrollBar) {
    Form.TakeText("LogMemo", Lines(0, 200));
    // The page is the number of lines visible at the end: with 200 lines and a last top line of
    // 170, it would be 30.
    const std::size_t page = Count() - [&] {
        Form.ScrollToEnd("LogMemo");
        return Top();
    }();
    SendMessageA(View, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(Top(), 0u);
    Key(VK_NEXT);
    EXPECT_EQ(Top(), page) << "a key's page is the scroll bar's";
    SendMessageA(View, WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(Top(), 2 * page);
    SendMessageA(View, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    // One wheel notch up scrolls three lines.
    EXPECT_EQ(Top(), 2 * page - 3);
    SendMessageA(View, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(Top(), 2 * page - 2);
    SendMessageA(View, WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(Top(), 200 - page);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(View, SB_VERT, &info);
    // The range has one step per line, 0 to 199, and the thumb sits at the first visible line.
    EXPECT_EQ(info.nMax, 199);
    EXPECT_EQ(static_cast<std::size_t>(info.nPos), 200 - page);
}

TEST_F(LogView, SelectsWithTheMouseAndCopies) {
    Form.TakeText("LogMemo", std::string("first\nsecond\nthird\n"));
    // From the start of the first line to far right of the second.
    SendMessageA(View, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(0, 2));
    RECT client{};
    GetClientRect(View, &client);
    const int secondLine = static_cast<int>(client.bottom) / 10; // well inside line 2 at Tahoma 8
    SendMessageA(View, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(client.right - 2, secondLine));
    SendMessageA(View, WM_LBUTTONUP, 0, MAKELPARAM(client.right - 2, secondLine));
    SendMessageA(View, WM_COPY, 0, 0);
    // Dragging past the end of the second line stops before its line break.
    EXPECT_EQ(Clipboard(), "first\r\nsecond");

    Form.SelectAll("LogMemo");
    SendMessageA(View, WM_COPY, 0, 0);
    // Select all takes the trailing CR LF too.
    EXPECT_EQ(Clipboard(), "first\r\nsecond\r\nthird\r\n");
}

TEST_F(LogView, ShiftWithTheCaretKeysSelectsAndCtrlCCopies) {
    Form.TakeText("LogMemo", std::string("first\r\nsecond\nthird\n"));
    // Sets the high bit for each held modifier so the view sees it pressed while it handles the
    // key, then releases every key again.
    const auto press = [&](WPARAM key, std::initializer_list<int> held) {
        BYTE state[256] = {};
        for (const int modifier : held)
            state[modifier] = 0x80;
        SetKeyboardState(state);
        Key(key);
        BYTE none[256] = {};
        SetKeyboardState(none);
    };
    // From the caret at the start, Shift+Down selects the whole first line with its break.
    press(VK_DOWN, {VK_SHIFT});
    press('C', {VK_CONTROL});
    EXPECT_EQ(Clipboard(), "first\r\n");
    press(VK_END, {VK_SHIFT, VK_CONTROL});
    press(VK_INSERT, {VK_CONTROL});
    EXPECT_EQ(Clipboard(), "first\r\nsecond\r\nthird") << "to the last line's end";
    press(VK_UP, {});
    DWORD begin = 0, end = 0;
    SendMessageA(View, EM_GETSEL, reinterpret_cast<WPARAM>(&begin), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(begin, end) << "a caret key without Shift leaves no selection";
}

TEST_F(LogView, TheFilterShowsOnlyMatchingLinesAndTheFindSelectsAMatch) {
    Form.TakeText("LogMemo", Lines(0, 200));
    TLogViewModel& model = Form.LogView("LogMemo");
    model.SetQuery({"line 1", false});
    model.SetFilter(true);
    EXPECT_EQ(Count(), 111u) << "line 1, line 10 to 19, line 100 to 199";
    ASSERT_TRUE(model.FindNext(true));
    DWORD begin = 0, end = 0;
    SendMessageA(View, EM_GETSEL, reinterpret_cast<WPARAM>(&begin), reinterpret_cast<LPARAM>(&end));
    // The selection's offsets index the text as it reads back while the filter is on.
    EXPECT_EQ(Form.Text("LogMemo").substr(begin, end - begin), "line 1");
    model.SetFilter(false);
    EXPECT_EQ(Count(), 200u);
    // A memo created without the LogView flag has no model.
    EXPECT_THROW(Form.LogView("Plain"), EQelError);
}

TEST_F(LogView, CheckBoxRunsItsHandlerWhenItsStateChanges) {
    int clicks = 0;
    Form.OnClick("FollowCheckBox", [&] { ++clicks; });
    // The box starts unchecked, so this is a change and runs the handler once.
    Form.SetChecked("FollowCheckBox", true);
    EXPECT_TRUE(Form.Checked("FollowCheckBox"));
    Form.SetChecked("FollowCheckBox", true);
    EXPECT_EQ(clicks, 1) << "no change, no click";
    HWND box = nullptr;
    HWND window = reinterpret_cast<HWND>(Form.Handle());
    // Finds the box by its caption; the last child with that text wins.
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char text[32] = {};
        GetWindowTextA(child, text, sizeof text);
        if (std::string(text) == "Follow") box = child;
    }
    ASSERT_NE(box, nullptr);
    // A plain check box does not toggle itself, so the state change after the click comes from the
    // form, which also runs the handler.
    EXPECT_EQ(GetWindowLongA(box, GWL_STYLE) & BS_TYPEMASK, BS_CHECKBOX);
    SendMessageA(box, BM_CLICK, 0, 0); // as a click of the mouse
    EXPECT_FALSE(Form.Checked("FollowCheckBox"));
    EXPECT_EQ(clicks, 2);
}
