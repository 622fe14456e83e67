/*
 * Exercises TWin32Form, which builds a real window and its child controls from a TFormLayout. Each
 * test checks both the form's by-name API and the state of the created windows, read or changed by
 * plain Win32 messages. TestSpec describes a two-page form, and every test builds a fresh form
 * from it. Helpers find direct child windows by class and text and read their styles. Tests that
 * need the message loop call Run with a start callback and end it by Close, a quit message, or an
 * exception from a handler. WhileShown wraps the first of these.
 */
#include "platform/QelError.h"
#include "platform/win32/Win32Api.h"
#include "platform/win32/Win32Form.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {
// An empty parent puts the control on the window itself; otherwise the control sits on the named
// page or group box. Sizes are in design units, which the first test expects to be scaled by
// dpi/96.
TControlLayout Control(std::string name, TControlKind kind, std::string parent, int left, int top,
                       int width, int height, std::string caption = {}, unsigned flags = 0) {
    TControlLayout layout;
    layout.Name = std::move(name);
    layout.Kind = kind;
    layout.Parent = std::move(parent);
    layout.Left = left;
    layout.Top = top;
    layout.Width = width;
    layout.Height = height;
    layout.Caption = std::move(caption);
    layout.Flags = flags;
    return layout;
}

// The label becomes its own static window, placed above the edit and addressed through the form as
// "<name>.EditLabel".
TControlLayout Labelled(TControlLayout layout, std::string label) {
    layout.EditLabel = std::move(label);
    return layout;
}

// Sets the range that the spin field's up-down arrows report and keep to.
TControlLayout Spin(TControlLayout layout, int minimum, int maximum) {
    layout.Minimum = minimum;
    layout.Maximum = maximum;
    return layout;
}

using K = TControlKind;

TFormLayout TestSpec() {
    TFormLayout layout;
    layout.Name = "TestForm";
    layout.Caption = "Form Test Window";
    layout.ClientWidth = 420;
    layout.ClientHeight = 330;
    layout.FontName = "Tahoma";
    layout.FontPoints = 8;
    // The order of this table is the tab order checked by
    // TabKeyFollowsTheTableOrderPastHiddenControls. The first page listed is the one shown at
    // start. Both pages share one rectangle.
    layout.Controls = {
        Control("FirstPage", K::Page, "", 8, 8, 404, 280, "First page"),
        Control("ConnectionGroupBox", K::GroupBox, "FirstPage", 16, 36, 388, 66, "Connection"),
        Control("LocalRadioButton", K::RadioButton, "ConnectionGroupBox", 28, 54, 300, 17,
                "Connect locally", ctl::Checked),
        Control("RemoteRadioButton", K::RadioButton, "ConnectionGroupBox", 28, 76, 300, 17,
                "Connect remotely"),
        Labelled(Control("NameEdit", K::Edit, "FirstPage", 20, 128, 180, 21, "Probe one"),
                 "Name of the probe:"),
        Labelled(Control("PasswordEdit", K::Edit, "FirstPage", 216, 128, 180, 21, "secret",
                         ctl::Password),
                 "Access key:"),
        Labelled(Control("GIDEdit", K::Edit, "FirstPage", 20, 176, 180, 21, "{GID}", ctl::ReadOnly),
                 "Probe GID:"),
        Spin(Control("PortEdit", K::SpinEdit, "FirstPage", 216, 176, 80, 21, "23560"), 0, 65535),
        Control("LanguageComboBox", K::ComboBox, "FirstPage", 20, 212, 180, 21),
        Control("WarningLabel", K::Label, "FirstPage", 216, 212, 180, 40,
                "A bold warning that wraps onto a second line", ctl::Bold | ctl::WordWrap),
        Control("MissingLabel", K::Label, "FirstPage", 20, 250, 180, 15, "Shown on demand",
                ctl::Hidden),
        Control("SecondPage", K::Page, "", 8, 8, 404, 280, "Second page"),
        Control("LogGroupBox", K::GroupBox, "SecondPage", 16, 36, 388, 240, "Log"),
        Control("LogMemo", K::Memo, "SecondPage", 24, 54, 372, 212, "first line\r\nsecond line"),
        Control("OkButton", K::Button, "", 8, 298, 75, 25, "Ok", ctl::Default),
        Control("CancelButton", K::Button, "", 337, 298, 75, 25, "Cancel", ctl::Cancel),
    };
    return layout;
}

std::string Text(HWND window) {
    char text[512] = {};
    // Texts longer than 511 characters are cut off, so the large memo text is never read through
    // this helper.
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// Wine's FindWindowEx does not match an edit by its text: ask each window.
HWND Child(const TWin32Form& form, const char* windowClass, const char* text) {
    // Only direct children of the form window are walked, in z-order, and the first match is
    // returned; radio buttons inside the group box are found, so they are children of the window
    // too.
    HWND window = reinterpret_cast<HWND>(form.Handle());
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char name[64] = {};
        GetClassNameA(child, name, sizeof name);
        // A null text matches any window of the class, so the first one in z-order is taken.
        if (lstrcmpiA(name, windowClass) == 0 && (!text || Text(child) == text)) return child;
    }
    return nullptr;
}

LONG Style(HWND window) {
    return GetWindowLongA(window, GWL_STYLE);
}

// Runs the checks while the window is shown, then closes it.
void WhileShown(TWin32Form& form, const std::function<void()>& checks) {
    // The checks run from the start callback, with the window already shown; Close then ends the
    // loop so Run returns.
    form.Run([&] {
        checks();
        form.Close();
    });
}
} // namespace

TEST(Win32Form, WindowIsAFixedDialogOfTheDesignedClientSizeCentredOnTheScreen) {
    TWin32Form form(TestSpec());
    HWND window = reinterpret_cast<HWND>(form.Handle());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Text(window), "Form Test Window");
    EXPECT_EQ(form.Caption(""), "Form Test Window");
    const LONG style = Style(window);
    EXPECT_TRUE(style & WS_CAPTION);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));

    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    RECT client{};
    GetClientRect(window, &client);
    // The client area is the designed 420 × 330 scaled from 96 dpi; at 120 dpi, for example,
    // MulDiv(420, 120, 96) = 525.
    EXPECT_EQ(client.right, MulDiv(420, dpi, 96));
    EXPECT_EQ(client.bottom, MulDiv(330, dpi, 96));
    RECT frame{};
    GetWindowRect(window, &frame);
    // Centred means left + right equals the screen width, give or take 1 for rounding: on a 1920
    // screen a frame of width 525 at 697..1222 sums to 1919.
    EXPECT_LE(std::abs(frame.left + frame.right - GetSystemMetrics(SM_CXSCREEN)), 1);
    EXPECT_LE(std::abs(frame.top + frame.bottom - GetSystemMetrics(SM_CYSCREEN)), 1);
}

TEST(Win32Form, ControlsAreRealWindowsWithTheDesignedCaptionsStylesAndFonts) {
    TWin32Form form(TestSpec());
    const struct {
        const char* Class;
        const char* Text;
        LONG Style;
        bool Bold;
    } cases[] = {
        {"Button", "Connection", BS_GROUPBOX, false},
        {"Button", "Connect locally", BS_AUTORADIOBUTTON, false},
        {"Button", "Ok", BS_DEFPUSHBUTTON, false},
        {"Button", "Cancel", BS_PUSHBUTTON, false},
        {"Static", "Name of the probe:", SS_LEFTNOWORDWRAP, false},
        {"Static", "A bold warning that wraps onto a second line", SS_LEFT, true},
        {"Edit", "secret", ES_PASSWORD | ES_AUTOHSCROLL, false},
        {"Edit", "{GID}", ES_READONLY, false},
        {"ComboBox", nullptr, CBS_DROPDOWNLIST, false},
        {"Edit", "first line\r\nsecond line", ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_HSCROLL,
         false},
        {"SysTabControl32", nullptr, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Class) + " " + (c.Text ? c.Text : ""));
        HWND control = Child(form, c.Class, c.Text);
        ASSERT_NE(control, nullptr);
        // A button's kind is an enumerated value inside BS_TYPEMASK, and BS_PUSHBUTTON is 0, so
        // buttons are compared exactly. For other classes, only the listed bits need to be set.
        const LONG typeMask = std::string(c.Class) == "Button" ? BS_TYPEMASK : 0;
        if (typeMask)
            EXPECT_EQ(Style(control) & typeMask, c.Style);
        else
            EXPECT_EQ(Style(control) & c.Style, c.Style);
        // Every control carries the form's Tahoma font; only the warning label's font is at least
        // FW_BOLD.
        HFONT font = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
        LOGFONTA face{};
        ASSERT_NE(GetObjectA(font, sizeof face, &face), 0);
        EXPECT_STREQ(face.lfFaceName, "Tahoma");
        EXPECT_EQ(face.lfWeight >= FW_BOLD, c.Bold);
    }
    EXPECT_EQ(SendMessageA(Child(form, "Edit", "secret"), EM_GETPASSWORDCHAR, 0, 0), '*');

    // Captions through the form are those of the real windows, labels of edits included.
    const struct {
        const char* Control;
        const char* Caption;
    } captions[] = {
        {"NameEdit.EditLabel", "Name of the probe:"},
        {"PasswordEdit.EditLabel", "Access key:"},
        {"ConnectionGroupBox", "Connection"},
        {"OkButton", "Ok"},
        {"FirstPage", "First page"},
        {"SecondPage", "Second page"},
    };
    // Edit labels are reached through the dotted name, and pages through their own names.
    for (const auto& c : captions)
        EXPECT_EQ(form.Caption(c.Control), c.Caption) << c.Control;

    // Changing a label's caption changes the window text of its static.
    form.SetCaption("NameEdit.EditLabel", "Probe name:");
    EXPECT_NE(Child(form, "Static", "Probe name:"), nullptr);
    form.SetCaption("SecondPage", "Logs");
    EXPECT_EQ(form.Caption("SecondPage"), "Logs");
    // The empty name stands for the form window itself.
    form.SetCaption("", "Renamed window");
    EXPECT_EQ(Text(reinterpret_cast<HWND>(form.Handle())), "Renamed window");
    form.SetText("NameEdit", "Probe two");
    EXPECT_EQ(Text(Child(form, "Edit", "Probe two")), "Probe two");
    // A password edit's Text returns the real text, not the mask characters.
    EXPECT_EQ(form.Text("PasswordEdit"), "secret");
}

TEST(Win32Form, EditLabelStandsAboveItsEdit) {
    TWin32Form form(TestSpec());
    RECT label{}, edit{};
    GetWindowRect(Child(form, "Static", "Name of the probe:"), &label);
    GetWindowRect(Child(form, "Edit", "Probe one"), &edit);
    EXPECT_EQ(label.left, edit.left);
    EXPECT_LE(label.bottom, edit.top);
    EXPECT_GT(label.right - label.left, 0);
}

TEST(Win32Form, EnabledAndReadOnlyStateWithTheirColours) {
    TWin32Form form(TestSpec());
    HWND window = reinterpret_cast<HWND>(form.Handle());
    HWND name = Child(form, "Edit", "Probe one");
    HWND label = Child(form, "Static", "Name of the probe:");

    // Disabling an edit disables its label as well.
    form.SetEnabled("NameEdit", false);
    EXPECT_FALSE(IsWindowEnabled(name));
    EXPECT_FALSE(IsWindowEnabled(label)) << "the label follows its edit";
    EXPECT_FALSE(form.Enabled("NameEdit"));
    form.SetEnabled("NameEdit", true);
    EXPECT_TRUE(IsWindowEnabled(name));
    EXPECT_TRUE(form.Enabled("NameEdit"));

    HDC dc = GetDC(window);
    // Sends the colour request to the form window as the system would while painting; the brush
    // returned is what the control would be painted with.
    const auto brush = [&](HWND control, UINT message) {
        return reinterpret_cast<HBRUSH>(SendMessageA(window, message, reinterpret_cast<WPARAM>(dc),
                                                     reinterpret_cast<LPARAM>(control)));
    };
    HBRUSH grey = GetSysColorBrush(COLOR_BTNFACE);
    HBRUSH white = GetSysColorBrush(COLOR_WINDOW);
    const struct {
        const char* Control;
        bool ReadOnly;
    } cases[] = {{"NameEdit", true}, {"NameEdit", false}, {"GIDEdit", false},
                 {"GIDEdit", true},  {"PortEdit", true},  {"PortEdit", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Control) + (c.ReadOnly ? " read-only" : " editable"));
        form.SetReadOnly(c.Control, c.ReadOnly);
        EXPECT_EQ(form.ReadOnly(c.Control), c.ReadOnly);
        // Focusing through the form and reading GetFocus yields the edit's window without a search
        // by text; for PortEdit this is the edit, not its arrows.
        form.SetFocus(c.Control);
        HWND edit = GetFocus();
        EXPECT_EQ((Style(edit) & ES_READONLY) != 0, c.ReadOnly);
        // A read-only edit asks for the colour of statics, an editable one that of edits.
        EXPECT_EQ(brush(edit, c.ReadOnly ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT),
                  c.ReadOnly ? grey : white);
    }
    // The memo is read-only and so asks for the static colour, yet the form answers with the
    // window colour.
    EXPECT_EQ(brush(Child(form, "Edit", "first line\r\nsecond line"), WM_CTLCOLORSTATIC), white)
        << "the memo reads as text on the window colour";
    EXPECT_TRUE(form.ReadOnly("LogMemo"));
    ReleaseDC(window, dc);
}

// The values a spin field reads are the contract's; here its arrows.
TEST(Win32Form, SpinFieldArrowsKeepToItsLimitsAndStepTheNumberInTheField) {
    TWin32Form form(TestSpec());
    // The spec has a single spin field, so its arrows are the only up-down window.
    HWND arrows = Child(form, "msctls_updown32", nullptr);
    EXPECT_TRUE(Style(arrows) & UDS_SETBUDDYINT);
    int low = -1, high = -1;
    // UDM_GETRANGE32 writes the two limits through the pointers it is given.
    SendMessageA(arrows, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low),
                 reinterpret_cast<LPARAM>(&high));
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 65535);
    form.SetValue("PortEdit", 100);
    // With UDS_SETBUDDYINT, moving the arrows writes the number into the field, which Value then
    // reads back as 101.
    SendMessageA(arrows, UDM_SETPOS32, 0, 101);
    EXPECT_EQ(form.Value("PortEdit"), 101);
}

TEST(Win32Form, DropDownListsItsItemsAndSelection) {
    TWin32Form form(TestSpec());
    HWND combo = Child(form, "ComboBox", nullptr);
    // Items stay in insertion order without sorting, and both case variants of the same name are
    // kept.
    for (const char* item : {"English", "Deutsch", "deutsch"})
        form.AddItem("LanguageComboBox", item);
    EXPECT_EQ(form.Items("LanguageComboBox"),
              (std::vector<std::string>{"English", "Deutsch", "deutsch"}));
    EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 3);
    // Right after filling there is no selection: index -1 and an empty text.
    EXPECT_EQ(form.ItemIndex("LanguageComboBox"), -1);
    EXPECT_EQ(form.Text("LanguageComboBox"), "");

    const struct {
        int Set;
        const char* Text;
    } byIndex[] = {{1, "Deutsch"}, {2, "deutsch"}, {-1, ""}, {0, "English"}};
    // Index -1 clears the selection and empties the text; the other indexes select the item at
    // that position.
    for (const auto& c : byIndex) {
        form.SetItemIndex("LanguageComboBox", c.Set);
        EXPECT_EQ(form.ItemIndex("LanguageComboBox"), c.Set);
        EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), c.Set);
        EXPECT_EQ(form.Text("LanguageComboBox"), c.Text);
    }
    const struct {
        const char* Text;
        int Index;
    } byText[] = {{"deutsch", 2}, {"Deutsch", 1}, {"Français", -1}};
    for (const auto& c : byText) {
        form.SetText("LanguageComboBox", c.Text);
        EXPECT_EQ(form.ItemIndex("LanguageComboBox"), c.Index) << c.Text;
    }
    form.ClearItems("LanguageComboBox");
    EXPECT_TRUE(form.Items("LanguageComboBox").empty());
    EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 0);
}

TEST(Win32Form, CheckingARadioButtonUnchecksItsSiblingAndRunsItsHandlerOnce) {
    TWin32Form form(TestSpec());
    HWND local = Child(form, "Button", "Connect locally");
    HWND remote = Child(form, "Button", "Connect remotely");
    int localClicks = 0, remoteClicks = 0;
    form.OnClick("LocalRadioButton", [&] { ++localClicks; });
    form.OnClick("RemoteRadioButton", [&] { ++remoteClicks; });
    EXPECT_TRUE(form.Checked("LocalRadioButton"));
    EXPECT_FALSE(form.Checked("RemoteRadioButton"));

    // Each step's expected check states follow its action, then the counts of handler runs so far.
    // Checking an already-checked button, clicking a checked one again, or unchecking by code runs
    // no handler. Checking by code, or a click that changes the state, runs the handler exactly
    // once.
    const struct {
        const char* Step;
        std::function<void()> Act;
        bool Local, Remote;
        int LocalClicks, RemoteClicks;
    } steps[] = {
        {"check remote", [&] { form.SetChecked("RemoteRadioButton", true); }, false, true, 0, 1},
        {"check remote again", [&] { form.SetChecked("RemoteRadioButton", true); }, false, true, 0,
         1},
        {"click local", [&] { SendMessageA(local, BM_CLICK, 0, 0); }, true, false, 1, 1},
        {"click local again", [&] { SendMessageA(local, BM_CLICK, 0, 0); }, true, false, 1, 1},
        {"click remote", [&] { SendMessageA(remote, BM_CLICK, 0, 0); }, false, true, 1, 2},
        {"uncheck remote", [&] { form.SetChecked("RemoteRadioButton", false); }, false, false, 1,
         2},
        {"check local", [&] { form.SetChecked("LocalRadioButton", true); }, true, false, 2, 2},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.Step);
        s.Act();
        // Every step is checked both through the button's own state and through the form.
        EXPECT_EQ(SendMessageA(local, BM_GETCHECK, 0, 0) == BST_CHECKED, s.Local);
        EXPECT_EQ(SendMessageA(remote, BM_GETCHECK, 0, 0) == BST_CHECKED, s.Remote);
        EXPECT_EQ(form.Checked("LocalRadioButton"), s.Local);
        EXPECT_EQ(form.Checked("RemoteRadioButton"), s.Remote);
        EXPECT_EQ(localClicks, s.LocalClicks);
        EXPECT_EQ(remoteClicks, s.RemoteClicks);
    }
}

TEST(Win32Form, DisabledButtonDoesNotRunItsHandler) {
    TWin32Form form(TestSpec());
    int clicks = 0;
    form.OnClick("OkButton", [&] { ++clicks; });
    HWND ok = Child(form, "Button", "Ok");
    HWND window = reinterpret_cast<HWND>(form.Handle());
    form.SetEnabled("OkButton", false);
    // The WM_COMMAND goes straight to the form window, past the button's own disabled handling, so
    // the form itself must skip the handler.
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(ok));
    EXPECT_EQ(clicks, 0);
    form.SetEnabled("OkButton", true);
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(ok));
    EXPECT_EQ(clicks, 1);
}

TEST(Win32Form, PagesShowOnlyTheirOwnControlsAndHiddenControlsStayHidden) {
    TWin32Form form(TestSpec());
    HWND name = Child(form, "Edit", "Probe one");
    HWND nameLabel = Child(form, "Static", "Name of the probe:");
    HWND memo = Child(form, "Edit", "first line\r\nsecond line");
    HWND missing = Child(form, "Static", "Shown on demand");
    HWND arrows = Child(form, "msctls_updown32", nullptr);
    HWND tabs = Child(form, "SysTabControl32", nullptr);
    HWND ok = Child(form, "Button", "Ok");
    HWND local = Child(form, "Button", "Connect locally");
    // The checks need the shown window, because IsWindowVisible is false for every child of a
    // hidden window.
    WhileShown(form, [&] {
        EXPECT_EQ(form.ActivePage(), "FirstPage");
        EXPECT_TRUE(IsWindowVisible(name));
        EXPECT_TRUE(IsWindowVisible(nameLabel));
        EXPECT_TRUE(IsWindowVisible(arrows));
        EXPECT_FALSE(IsWindowVisible(memo));
        EXPECT_FALSE(IsWindowVisible(missing));
        EXPECT_FALSE(form.Visible("MissingLabel"));

        form.SetVisible("MissingLabel", true);
        EXPECT_TRUE(IsWindowVisible(missing));
        form.SetVisible("NameEdit", false);
        EXPECT_FALSE(IsWindowVisible(name));
        EXPECT_FALSE(IsWindowVisible(nameLabel)) << "the label follows its edit";
        form.SetVisible("NameEdit", true);

        // A user's click on the second tab.
        RECT second{};
        // The second tab's rectangle is in the tab control's client coordinates, and its centre is
        // the point clicked.
        SendMessageA(tabs, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
        const LPARAM point =
            MAKELPARAM((second.left + second.right) / 2, (second.top + second.bottom) / 2);
        // A button-down and button-up sent directly make the tab strip change its selection, which
        // the form follows by switching pages.
        SendMessageA(tabs, WM_LBUTTONDOWN, MK_LBUTTON, point);
        SendMessageA(tabs, WM_LBUTTONUP, 0, point);
        EXPECT_EQ(form.ActivePage(), "SecondPage");
        EXPECT_FALSE(IsWindowVisible(name));
        EXPECT_FALSE(IsWindowVisible(nameLabel));
        EXPECT_FALSE(IsWindowVisible(arrows));
        EXPECT_FALSE(IsWindowVisible(missing));
        EXPECT_TRUE(IsWindowVisible(memo));
        EXPECT_TRUE(IsWindowVisible(ok)) << "the window's own controls stay";
        // The label's own visibility flag survives being hidden with its page.
        EXPECT_TRUE(form.Visible("MissingLabel")) << "own visibility is kept across pages";
        EXPECT_FALSE(IsWindowVisible(local)) << "in a group box on the hidden page";

        // The memo is hidden while its page is inactive; this is checked when its page returns
        // below.
        form.SetVisible("LogMemo", false);
        form.SetActivePage("FirstPage");
        EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), 0);
        EXPECT_TRUE(IsWindowVisible(name));
        EXPECT_TRUE(IsWindowVisible(missing));
        EXPECT_TRUE(IsWindowVisible(local));
        EXPECT_FALSE(IsWindowVisible(memo));
        form.SetVisible("ConnectionGroupBox", false);
        EXPECT_FALSE(IsWindowVisible(local)) << "hidden with its group box";
        // Visible reports the control's own flag, which stays true while its group box hides it.
        EXPECT_TRUE(form.Visible("LocalRadioButton"));
        form.SetVisible("ConnectionGroupBox", true);
        EXPECT_TRUE(IsWindowVisible(local));

        form.SetActivePage("SecondPage");
        EXPECT_FALSE(IsWindowVisible(memo)) << "hidden on its own page too";
    });
}

TEST(Win32Form, MemoHoldsALargeTextWhole) {
    TWin32Form form(TestSpec());
    std::string text;
    // Lines are appended until 200000 characters are reached, and the text is then cut to exactly
    // that length.
    for (int line = 0; text.size() < 200000; ++line)
        text += "log line " + std::to_string(line) + " of the probe service\r\n";
    text.resize(200000);
    form.SetText("LogMemo", text);
    HWND memo = Child(form, "Edit", nullptr);
    // The first edit in z-order is a single-line one, so the search steps forward with
    // FindWindowEx to the multiline memo.
    for (; memo && !(Style(memo) & ES_MULTILINE);)
        memo = FindWindowExA(reinterpret_cast<HWND>(form.Handle()), memo, "Edit", nullptr);
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(GetWindowTextLengthA(memo), 200000);
    EXPECT_GE(SendMessageA(memo, EM_GETLIMITTEXT, 0, 0), 200000);
    EXPECT_EQ(form.Text("LogMemo"), text);
}

TEST(Win32Form, FocusAndSelection) {
    TWin32Form form(TestSpec());
    WhileShown(form, [&] {
        form.SetFocus("NameEdit");
        EXPECT_EQ(form.Focused(), "NameEdit");
        EXPECT_EQ(GetFocus(), Child(form, "Edit", "Probe one"));
        form.SelectAll("NameEdit");
        // The starting values differ from the expected ones, so a reply that writes nothing would
        // fail.
        DWORD start = 1, end = 0;
        SendMessageA(GetFocus(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, 0u);
        // "Probe one" has 9 characters, so selecting all gives 0 to 9.
        EXPECT_EQ(end, 9u);
        form.SetFocus("LanguageComboBox");
        EXPECT_EQ(form.Focused(), "LanguageComboBox");
    });
}

TEST(Win32Form, TabKeyFollowsTheTableOrderPastHiddenControls) {
    const struct {
        const char* From;
        const char* To;
    } cases[] = {
        {"NameEdit", "PasswordEdit"},
        {"GIDEdit", "PortEdit"},
        {"LanguageComboBox", "OkButton"}, // the second page's memo is hidden
        {"CancelButton", ""},             // the tab strip, a stop after the last control
        {"LocalRadioButton", "NameEdit"}, // one stop per group of radio buttons
    };
    TWin32Form form(TestSpec());
    // Posted right after the Tab key, this message is handled only after the key, so its handler
    // sees the focus the key moved to.
    const UINT check = RegisterWindowMessageA("VELKFormTestTabbed");
    std::vector<std::string> reached;
    const auto tabFrom = [&](const char* control) {
        form.SetFocus(control);
        // An lParam of 1 is a repeat count of one.
        PostMessageA(GetFocus(), WM_KEYDOWN, VK_TAB, 1);
        PostMessageA(reinterpret_cast<HWND>(form.Handle()), check, 0, 0);
    };
    // Records the focus, then starts the next case or closes the form, so all cases run within a
    // single loop.
    form.OnMessage(check, [&] {
        reached.push_back(form.Focused());
        if (reached.size() < std::size(cases))
            tabFrom(cases[reached.size()].From);
        else
            form.Close();
    });
    int remoteClicks = 0;
    form.OnClick("RemoteRadioButton", [&] { ++remoteClicks; });
    form.Run([&] { tabFrom(cases[0].From); });
    // Tabbing through the radio group must not click the remote button.
    EXPECT_EQ(remoteClicks, 0);
    ASSERT_EQ(reached.size(), std::size(cases));
    for (std::size_t i = 0; i < reached.size(); ++i)
        EXPECT_EQ(reached[i], cases[i].To) << "from " << cases[i].From;
}

TEST(Win32Form, KeysAndClicksReachTheirButtonsWhoseHandlersClose) {
    const struct {
        const char* How;
        WPARAM Key; // 0: a click on the button
        const char* Button;
    } cases[] = {
        {"Enter in an edit", VK_RETURN, "OkButton"},
        {"Escape", VK_ESCAPE, "CancelButton"},
        {"click on Ok", 0, "OkButton"},
        {"click on Cancel", 0, "CancelButton"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.How);
        // A fresh form per case, because each case closes and destroys its window.
        TWin32Form form(TestSpec());
        std::vector<std::string> clicked;
        for (const char* button : {"OkButton", "CancelButton"})
            form.OnClick(button, [&, button] {
                clicked.push_back(button);
                form.Close();
            });
        HWND window = reinterpret_cast<HWND>(form.Handle());
        int shows = 0;
        form.Run([&] {
            ++shows;
            form.SetFocus("NameEdit");
            if (c.Key) {
                PostMessageA(GetFocus(), WM_KEYDOWN, c.Key, 1);
            } else {
                // The button is found by the caption the form reports for it.
                HWND button = Child(form, "Button", form.Caption(c.Button).c_str());
                PostMessageA(button, BM_CLICK, 0, 0);
            }
        });
        // The start callback runs once, even though the loop ends inside the case.
        EXPECT_EQ(shows, 1);
        EXPECT_EQ(clicked, std::vector<std::string>{c.Button});
        EXPECT_FALSE(IsWindow(window));
        // After the window is destroyed, the form's handle reads 0.
        EXPECT_EQ(form.Handle(), 0u);
    }
}

TEST(Win32Form, IdleHandlerRunsAfterThePendingEvents) {
    TWin32Form form(TestSpec());
    const UINT message = RegisterWindowMessageA("VELKFormTestIdle");
    bool handled = false;
    std::vector<bool> handledAtIdle;
    form.OnMessage(message, [&] { handled = true; });
    // The idle handler closes the form at the first idle. It records whether the posted message
    // had been handled by then.
    form.OnIdle([&] {
        handledAtIdle.push_back(handled);
        form.Close();
    });
    form.Run([&] { PostMessageA(reinterpret_cast<HWND>(form.Handle()), message, 0, 0); });
    ASSERT_FALSE(handledAtIdle.empty());
    EXPECT_TRUE(handledAtIdle.front());
}

TEST(Win32Form, RegisteredMessageAndCloseQuery) {
    TWin32Form form(TestSpec());
    // RegisterClipboardFormatA returns ids from 0xC000 upward, the same range as registered window
    // messages, so the id can serve as a message.
    const UINT closeMessage = RegisterClipboardFormatA("VELKFormTestClose");
    ASSERT_GE(closeMessage, 0xC000u);
    int queries = 0;
    // Refuses the first close and accepts the second.
    form.OnCloseQuery([&] { return ++queries > 1; });
    form.OnMessage(closeMessage, [&] { form.Close(); });
    HWND window = reinterpret_cast<HWND>(form.Handle());
    form.Run([&] {
        // The first close is refused by the query; the registered message asks again.
        PostMessageA(window, WM_CLOSE, 0, 0);
        // Queued behind the WM_CLOSE, so the second request comes after the refused one.
        PostMessageA(window, closeMessage, 0, 0);
    });
    EXPECT_EQ(queries, 2);
    EXPECT_FALSE(IsWindow(window));
}

TEST(Win32Form, QuitMessageEndsTheLoopWithoutAsking) {
    TWin32Form form(TestSpec());
    int queries = 0;
    form.OnCloseQuery([&] {
        ++queries;
        return false;
    });
    HWND window = reinterpret_cast<HWND>(form.Handle());
    // The quit message ends the loop and the window is destroyed without asking the close query.
    form.Run([] { PostQuitMessage(0); });
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(queries, 0);
}

TEST(Win32Form, HandlerFailureLeavesTheLoopWithItsError) {
    TWin32Form form(TestSpec());
    form.OnClick("OkButton", [] { throw EQelError("handler failed"); });
    try {
        // An exception thrown by a click handler leaves Run and reaches the caller with its
        // message intact.
        form.Run([&] { PostMessageA(Child(form, "Button", "Ok"), BM_CLICK, 0, 0); });
        ADD_FAILURE() << "no error";
    } catch (const EQelError& error) {
        EXPECT_EQ(error.Message(), "handler failed");
    }
}

// The folder dialog answered from a helper thread: its prompt is read and a button pressed.
TEST(Win32Form, FolderDialogPreselectsAndPromptsWithTheInitialFolder) {
    char windows[MAX_PATH] = {};
    GetWindowsDirectoryA(windows, MAX_PATH);
    const std::string initial = windows;
    const struct {
        int Button;
        bool Chosen;
    } cases[] = {{IDOK, true}, {IDCANCEL, false}};
    for (const auto& c : cases) {
        TWin32Form form(TestSpec());
        HWND owner = reinterpret_cast<HWND>(form.Handle());
        std::atomic<bool> promptSeen{false};
        std::atomic<bool> done{false};
        // Polls up to 400 × 50 ms for a dialog owned by the form. It then waits up to 200 × 50 ms
        // for a child showing the initial folder while the dialog is visible, and presses the
        // case's button.
        std::thread answerer([&] {
            for (int i = 0; i < 400 && !done; ++i) {
                HWND dialog = nullptr;
                // With a null parent, FindWindowExA steps through top-level windows after the
                // previous one; the loop ends with null if no dialog is owned by the form.
                while ((dialog = FindWindowExA(nullptr, dialog, "#32770", nullptr)))
                    if (GetWindow(dialog, GW_OWNER) == owner) break;
                if (dialog) {
                    struct TSearch {
                        const std::string* Prompt;
                        bool Found;
                    } search{&initial, false};
                    for (int wait = 0; wait < 200 && !(search.Found && IsWindowVisible(dialog));
                         ++wait) {
                        EnumChildWindows(
                            dialog,
                            [](HWND child, LPARAM data) -> BOOL {
                                auto* state = reinterpret_cast<TSearch*>(data);
                                if (Text(child) == *state->Prompt) state->Found = true;
                                return TRUE;
                            },
                            reinterpret_cast<LPARAM>(&search));
                        Sleep(50);
                    }
                    promptSeen = search.Found;
                    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(c.Button, BN_CLICKED), 0);
                    return;
                }
                Sleep(50);
            }
        });
        std::string chosen = "unchanged";
        // Blocks in the modal dialog until the helper presses a button; on cancel, chosen keeps
        // its previous value.
        const bool result = form.BrowseForFolder(initial, chosen);
        // Set before the join so that a helper still polling stops.
        done = true;
        answerer.join();
        EXPECT_EQ(result, c.Chosen);
        EXPECT_TRUE(promptSeen);
        EXPECT_EQ(chosen, c.Chosen ? initial : "unchanged");
    }
}

// Not a check: keeps the window on the screen for a look when VELK_FORM_LOOK is set.
TEST(Win32Form, ShowsForALookWhenAsked) {
    const char* seconds = std::getenv("VELK_FORM_LOOK");
    if (!seconds) GTEST_SKIP() << "VELK_FORM_LOOK is not set";
    TWin32Form form(TestSpec());
    form.AddItem("LanguageComboBox", "English");
    form.SetItemIndex("LanguageComboBox", 0);
    if (const char* page = std::getenv("VELK_FORM_PAGE")) form.SetActivePage(page);
    // The number of seconds comes from VELK_FORM_LOOK; std::atoi gives 0 for a text that is not a
    // number.
    const DWORD until = GetTickCount() + static_cast<DWORD>(std::atoi(seconds)) * 1000;
    // A timer without a window posts WM_TIMER to the thread's queue every 100 ms, which keeps
    // waking the loop so the idle check runs.
    const UINT_PTR tick = SetTimer(nullptr, 0, 100, nullptr); // wakes the idle check
    form.OnIdle([&] {
        if (GetTickCount() >= until) form.Close();
    });
    // An empty start callback: the window only shows until the idle handler closes it.
    form.Run({});
    KillTimer(nullptr, tick);
}
