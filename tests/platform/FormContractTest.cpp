// The rules of IForm, checked against one implementation: this source is built once with the
// headless form (native) and once with the real window (under Wine).
#include "FormUnderTest.h"
#include "platform/QelError.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {
using K = TControlKind;

// Builds one layout entry at a fixed place and size, where only name, kind, parent, caption and
// flags vary. An empty parent puts the control on the window itself, outside any page. For edits
// and spin fields, the caption is the text they start with.
TControlLayout Control(std::string name, K kind, std::string parent, std::string caption = {},
                       unsigned flags = 0) {
    TControlLayout layout{};
    layout.Name = std::move(name);
    layout.Kind = kind;
    layout.Parent = std::move(parent);
    layout.Left = 16;
    layout.Top = 40;
    layout.Width = 120;
    layout.Height = 21;
    layout.Caption = std::move(caption);
    layout.Flags = flags;
    return layout;
}

// Gives an edit a label with this caption. The label is then a Label control of its own, reached
// by EditLabel(name), and it follows its edit's enabled and visible state.
TControlLayout Labelled(TControlLayout layout, std::string label) {
    layout.EditLabel = std::move(label);
    return layout;
}

// Sets the bounds that Value and SetValue clamp to; CountEdit has none and reads across the whole
// int range.
TControlLayout Limited(TControlLayout layout, int minimum, int maximum) {
    layout.Minimum = minimum;
    layout.Maximum = maximum;
    return layout;
}

constexpr unsigned Tab = ctl::TabStop;

// One control of every kind, on two pages, in a group box and on the window itself.
TFormLayout ContractLayout() {
    // The window's caption is "Contract", which Caption("") reads back at the end of the first
    // test.
    TFormLayout layout{"ContractForm", "Contract", 420, 330, "Tahoma", 8, {}};
    // The order of this list is the keyboard order the focus test relies on. RemoteRadioButton,
    // being checked, is the first stop, and after NameEdit comes KeyEdit, which starts disabled
    // and hidden, so the next stop is PortEdit. TailMemo is the only log view. OkButton and
    // CancelButton sit on the window, so clicks reach them on either page.
    layout.Controls = {
        Control("FirstPage", K::Page, "", "First page"),
        Control("ConnectionGroupBox", K::GroupBox, "FirstPage", "Connection"),
        Control("LocalRadioButton", K::RadioButton, "ConnectionGroupBox", "Local", Tab),
        Control("RemoteRadioButton", K::RadioButton, "ConnectionGroupBox", "Remote",
                Tab | ctl::Checked),
        Control("GroupButton", K::Button, "ConnectionGroupBox", "In the group", Tab),
        Labelled(Control("NameEdit", K::Edit, "FirstPage", "Probe one", Tab), "Name:"),
        Labelled(Control("KeyEdit", K::Edit, "FirstPage", "", Tab | ctl::Disabled | ctl::Hidden),
                 "Access key:"),
        Limited(Control("PortEdit", K::SpinEdit, "FirstPage", "23560", Tab), 0, 65535),
        Control("CountEdit", K::SpinEdit, "FirstPage", "0", Tab),
        Control("LanguageComboBox", K::ComboBox, "FirstPage", "", Tab),
        Control("NoteLabel", K::Label, "FirstPage", "A note"),
        Control("SecondPage", K::Page, "", "Second page"),
        Control("LogMemo", K::Memo, "SecondPage", "first\nsecond", Tab),
        Control("BrowseButton", K::Button, "SecondPage", "...", Tab),
        Control("FollowCheckBox", K::CheckBox, "SecondPage", "Follow", Tab),
        Control("TailMemo", K::Memo, "SecondPage", "one\ntwo", Tab | ctl::LogView),
        Control("OkButton", K::Button, "", "Ok", Tab | ctl::Default),
        Control("CancelButton", K::Button, "", "Cancel", Tab | ctl::Cancel),
    };
    return layout;
}

// Runs `steps` while the window is shown, then closes it if they did not.
void WhileShown(TFormUnderTest& ui, const std::function<void()>& steps) {
    // Run takes the steps to do while the window is shown. When the steps leave it open, the
    // close-query handler is replaced with an empty one and the window is closed.
    IForm& form = ui.Form();
    form.Run([&] {
        steps();
        if (form.Handle()) {
            form.OnCloseQuery({});
            form.Close();
        }
    });
}

// Expects `call` to raise an error that names `control`.
void ExpectRaisesNaming(const std::function<void()>& call, const std::string& control) {
    // Passes only when an EQelError comes whose message holds the name in double quotes, as in
    // "NameEdit". No error at all records a failure, and an exception of another type is not
    // caught.
    try {
        call();
        ADD_FAILURE() << "no error for " << control;
    } catch (const EQelError& error) {
        EXPECT_NE(error.Message().find('"' + control + '"'), std::string::npos) << error.Message();
    }
}
} // namespace

// Tries every call on one control of each kind: kinds in Takes must succeed, and every other kind
// must raise naming the control. An unknown name raises too, as does the label of LogMemo, which
// was given none. The form is not run here, so every call is made without the window shown.
TEST(FormContract, EachCallTakesItsKindsOfControlAndRaisesForOthers) {
    const std::set<K> all = {K::Page,     K::GroupBox,    K::Label,    K::Button, K::Edit,
                             K::SpinEdit, K::RadioButton, K::ComboBox, K::Memo,   K::CheckBox};
    std::set<K> allButPages = all;
    allButPages.erase(K::Page);
    // A control has either a caption or a text, never both. Pages, boxes, labels, buttons and
    // check marks have captions; the fields a user types in or picks from have text.
    const std::set<K> captioned = {K::Page,   K::GroupBox,    K::Label,
                                   K::Button, K::RadioButton, K::CheckBox};
    const std::set<K> texted = {K::Edit, K::SpinEdit, K::Memo, K::ComboBox};
    const std::set<K> edits = {K::Edit, K::SpinEdit, K::Memo};
    const std::set<K> focusable = {K::Edit,   K::SpinEdit,    K::Memo,    K::ComboBox,
                                   K::Button, K::RadioButton, K::CheckBox};
    const std::set<K> checkable = {K::RadioButton, K::CheckBox};
    using TCall = std::function<void(IForm&, const std::string&)>;
    // Each call is made with harmless arguments, such as -1 to select no item or false to uncheck,
    // and the one form is reused for every row.
    const struct {
        const char* Call;
        std::set<K> Takes;
        TCall Run;
    } calls[] = {
        {"SetCaption", captioned, [](IForm& f, const std::string& c) { f.SetCaption(c, "x"); }},
        {"Caption", captioned, [](IForm& f, const std::string& c) { f.Caption(c); }},
        {"SetText", texted, [](IForm& f, const std::string& c) { f.SetText(c, "x"); }},
        {"Text", texted, [](IForm& f, const std::string& c) { f.Text(c); }},
        {"SetEnabled", allButPages, [](IForm& f, const std::string& c) { f.SetEnabled(c, true); }},
        {"Enabled", allButPages, [](IForm& f, const std::string& c) { f.Enabled(c); }},
        {"SetVisible", allButPages, [](IForm& f, const std::string& c) { f.SetVisible(c, true); }},
        {"Visible", allButPages, [](IForm& f, const std::string& c) { f.Visible(c); }},
        {"SetChecked", checkable, [](IForm& f, const std::string& c) { f.SetChecked(c, false); }},
        {"Checked", checkable, [](IForm& f, const std::string& c) { f.Checked(c); }},
        {"SetReadOnly", edits, [](IForm& f, const std::string& c) { f.SetReadOnly(c, true); }},
        {"ReadOnly", edits, [](IForm& f, const std::string& c) { f.ReadOnly(c); }},
        {"Value", {K::SpinEdit}, [](IForm& f, const std::string& c) { f.Value(c); }},
        {"SetValue", {K::SpinEdit}, [](IForm& f, const std::string& c) { f.SetValue(c, 1); }},
        {"ClearItems", {K::ComboBox}, [](IForm& f, const std::string& c) { f.ClearItems(c); }},
        {"AddItem", {K::ComboBox}, [](IForm& f, const std::string& c) { f.AddItem(c, "x"); }},
        {"Items", {K::ComboBox}, [](IForm& f, const std::string& c) { f.Items(c); }},
        {"SetItemIndex",
         {K::ComboBox},
         [](IForm& f, const std::string& c) { f.SetItemIndex(c, -1); }},
        {"ItemIndex", {K::ComboBox}, [](IForm& f, const std::string& c) { f.ItemIndex(c); }},
        {"SetFocus", focusable, [](IForm& f, const std::string& c) { f.SetFocus(c); }},
        {"SelectAll", edits, [](IForm& f, const std::string& c) { f.SelectAll(c); }},
        {"TakeText", {K::Memo}, [](IForm& f, const std::string& c) { f.TakeText(c, "x"); }},
        {"AppendText", {K::Memo}, [](IForm& f, const std::string& c) { f.AppendText(c, "x"); }},
        {"ScrollToEnd", {K::Memo}, [](IForm& f, const std::string& c) { f.ScrollToEnd(c); }},
        {"SetBounds",
         {K::Memo},
         [](IForm& f, const std::string& c) { f.SetBounds(c, 8, 8, 100, 60); }},
        {"SetActivePage", {K::Page}, [](IForm& f, const std::string& c) { f.SetActivePage(c); }},
        {"OnClick",
         {K::Button, K::RadioButton, K::CheckBox},
         [](IForm& f, const std::string& c) { f.OnClick(c, [] {}); }},
    };
    // The label of NameEdit counts as a Label in its own right, and TailMemo, though a log view,
    // is still a Memo, so both are tried with every call.
    const struct {
        const char* Name;
        K Kind;
    } controls[] = {
        {"FirstPage", K::Page},
        {"ConnectionGroupBox", K::GroupBox},
        {"NoteLabel", K::Label},
        {"NameEdit.EditLabel", K::Label},
        {"OkButton", K::Button},
        {"NameEdit", K::Edit},
        {"PortEdit", K::SpinEdit},
        {"LocalRadioButton", K::RadioButton},
        {"LanguageComboBox", K::ComboBox},
        {"LogMemo", K::Memo},
        {"TailMemo", K::Memo},
        {"FollowCheckBox", K::CheckBox},
    };
    const auto ui = MakeFormUnderTest(ContractLayout());
    IForm& form = ui->Form();
    for (const auto& call : calls) {
        SCOPED_TRACE(call.Call);
        for (const auto& control : controls) {
            SCOPED_TRACE(control.Name);
            if (call.Takes.count(control.Kind))
                EXPECT_NO_THROW(call.Run(form, control.Name));
            else
                ExpectRaisesNaming([&] { call.Run(form, control.Name); }, control.Name);
        }
        ExpectRaisesNaming([&] { call.Run(form, "Nowhere"); }, "Nowhere");
        ExpectRaisesNaming([&] { call.Run(form, "LogMemo.EditLabel"); }, "LogMemo.EditLabel");
    }
    // The empty name addresses the window itself.
    EXPECT_EQ(form.Caption(""), "Contract");
}

// TakeText keeps the bytes as given, so in "a\nb\r\nc" offset 2 is 'b' and Select(2, 3) picks it
// alone. LogView hands back the same model each time, so after "\nd" is appended the reference
// already taken shows four lines. A memo without the log-view flag raises, and so do other kinds.
TEST(FormContract, OnlyALogViewHasAViewModelAndItShowsWhatTheMemoHolds) {
    const auto ui = MakeFormUnderTest(ContractLayout());
    IForm& form = ui->Form();
    form.TakeText("TailMemo", "a\nb\r\nc");
    TLogViewModel& view = form.LogView("TailMemo");
    EXPECT_EQ(view.Lines().LineCount(), 3u);
    view.Select(2, 3);
    EXPECT_EQ(view.SelectedText(), "b");
    form.AppendText("TailMemo", "\nd");
    EXPECT_EQ(view.Lines().LineCount(), 4u) << "the same model, grown";
    ExpectRaisesNaming([&] { form.LogView("LogMemo"); }, "LogMemo");
    ExpectRaisesNaming([&] { form.LogView("NameEdit"); }, "NameEdit");
}

// A layout is checked when the form is made. A name used twice raises, as does a parent that does
// not exist or a parent that cannot hold controls, such as a label.
TEST(FormContract, TableMistakesRaise) {
    const struct {
        const char* Case;
        std::vector<TControlLayout> Controls;
    } cases[] = {
        {"twice", {Control("A", K::Label, ""), Control("A", K::Label, "")}},
        {"unknown parent", {Control("A", K::Label, "Nowhere")}},
        {"parent not a container", {Control("A", K::Label, ""), Control("B", K::Label, "A")}},
    };
    for (const auto& c : cases) {
        // Starts from the contract layout, so the window's own fields stay valid and only the
        // controls differ.
        TFormLayout layout = ContractLayout();
        layout.Controls = c.Controls;
        EXPECT_THROW(MakeFormUnderTest(layout), EQelError) << c.Case;
    }
}

// Text always reads back what was set, while Value reads a whole number. Only plain digits with an
// optional leading '-' count, so "12x", " 12", "+12", empty text and letters all read 0. Numbers
// past the limits read as the limit: "70000" gives 65535 and "-7" gives 0. Numbers past the int
// range clamp to INT_MAX or INT_MIN even without limits.
TEST(FormContract, SpinFieldHoldsAnyTextAndReadsAWholeNumberWithinItsLimits) {
    const struct {
        const char* Control;
        const char* Text;
        int Reads;
    } texts[] = {
        {"PortEdit", "8080", 8080},
        {"PortEdit", "70000", 65535},
        {"PortEdit", "-7", 0},
        {"PortEdit", "99999999999", 65535},
        {"PortEdit", "-99999999999", 0},
        {"PortEdit", "abc", 0},
        {"PortEdit", "", 0},
        {"PortEdit", "12x", 0},
        {"PortEdit", " 12", 0},
        {"PortEdit", "+12", 0},
        {"CountEdit", "-7", -7}, // a field without limits
        {"CountEdit", "70000", 70000},
        {"CountEdit", "99999999999", INT_MAX},
        {"CountEdit", "-99999999999", INT_MIN},
        {"CountEdit", "abc", 0},
    };
    const auto ui = MakeFormUnderTest(ContractLayout());
    IForm& form = ui->Form();
    // The designed text "23560" is the starting value.
    EXPECT_EQ(form.Value("PortEdit"), 23560);
    for (const auto& c : texts) {
        SCOPED_TRACE(std::string(c.Control) + " \"" + c.Text + '"');
        form.SetText(c.Control, c.Text);
        EXPECT_EQ(form.Value(c.Control), c.Reads);
        EXPECT_EQ(form.Text(c.Control), c.Text) << "the text stays as typed";
    }
    // SetValue clamps the same way and rewrites the text as the clamped number: 70000 on PortEdit
    // reads 65535 and shows "65535".
    const struct {
        const char* Control;
        int Set, Reads;
    } values[] = {
        {"PortEdit", 0, 0},
        {"PortEdit", 65535, 65535},
        {"PortEdit", 70000, 65535},
        {"PortEdit", -1, 0},
        {"CountEdit", -5, -5},
        {"CountEdit", 70000, 70000},
        {"CountEdit", INT_MIN, INT_MIN},
    };
    for (const auto& c : values) {
        SCOPED_TRACE(std::string(c.Control) + " " + std::to_string(c.Set));
        form.SetValue(c.Control, c.Set);
        EXPECT_EQ(form.Value(c.Control), c.Reads);
        EXPECT_EQ(form.Text(c.Control), std::to_string(c.Reads));
    }
}

// Items keep the order they were added in, duplicates included, and nothing is selected at first.
// The drop-down's text is always the selected item's text or empty. SetText selects the first item
// equal to it, case included, so "Deutsch" picks index 1, not 3. A text matching no item selects
// none and reads "", and so does an index past the end or a negative one. ClearItems empties both
// the list and the selection.
TEST(FormContract, DropDownShowsOnlyItsOwnItems) {
    const auto ui = MakeFormUnderTest(ContractLayout());
    IForm& form = ui->Form();
    const std::string combo = "LanguageComboBox";
    for (const char* item : {"English", "Deutsch", "deutsch", "Deutsch"})
        form.AddItem(combo, item);
    EXPECT_EQ(form.Items(combo),
              (std::vector<std::string>{"English", "Deutsch", "deutsch", "Deutsch"}));
    EXPECT_EQ(form.ItemIndex(combo), -1);
    EXPECT_EQ(form.Text(combo), "");
    const struct {
        const char* Step;
        std::function<void()> Act;
        int Index;
        const char* Text;
    } steps[] = {
        {"select by index", [&] { form.SetItemIndex(combo, 2); }, 2, "deutsch"},
        {"select by text, the first equal item", [&] { form.SetText(combo, "Deutsch"); }, 1,
         "Deutsch"},
        {"a text of no item selects none",
         [&] {
             // The literal is split so that the following 'a' is not read as part of the \xe7 hex
             // escape; the text matches no item.
             form.SetText(combo, "Fran\xe7"
                                 "ais");
         },
         -1, ""},
        {"select again", [&] { form.SetItemIndex(combo, 0); }, 0, "English"},
        {"the text differs in case", [&] { form.SetText(combo, "english"); }, -1, ""},
        {"select again", [&] { form.SetItemIndex(combo, 0); }, 0, "English"},
        {"an index past the end selects none", [&] { form.SetItemIndex(combo, 4); }, -1, ""},
        {"select again", [&] { form.SetItemIndex(combo, 3); }, 3, "Deutsch"},
        {"a negative index selects none", [&] { form.SetItemIndex(combo, -2); }, -1, ""},
        {"cleared", [&] { form.ClearItems(combo); }, -1, ""},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.Step);
        s.Act();
        EXPECT_EQ(form.ItemIndex(combo), s.Index);
        EXPECT_EQ(form.Text(combo), s.Text);
    }
    EXPECT_TRUE(form.Items(combo).empty());
}

// A memo's text reads back with every line break as CR LF: a lone CR or a lone LF becomes one, CR
// LF stays one, and LF followed by CR counts as two breaks. LogMemo has no read-only flag in the
// layout yet reads as read-only, and its designed caption is converted too.
TEST(FormContract, MemoKeepsEveryLineBreakAsCrLf) {
    const auto ui = MakeFormUnderTest(ContractLayout());
    IForm& form = ui->Form();
    EXPECT_EQ(form.Text("LogMemo"), "first\r\nsecond") << "the designed content too";
    EXPECT_TRUE(form.ReadOnly("LogMemo"));
    const struct {
        std::string Text, Kept;
    } cases[] = {
        {"a\rb\r", "a\r\nb\r\n"}, {"a\nb", "a\r\nb"},     {"a\r\nb", "a\r\nb"},
        {"a\n\rb", "a\r\n\r\nb"}, {"a\r\r", "a\r\n\r\n"},
    };
    for (const auto& c : cases) {
        form.SetText("LogMemo", c.Text);
        EXPECT_EQ(form.Text("LogMemo"), c.Kept);
    }
}

// A log view also adds CR LF after its last line, so "a\rb\n\nc" reads "a\r\nb\r\n\r\nc\r\n".
// Appended pieces join as one byte stream: "d\r" continues the open line "c", and the LF that
// starts the next piece makes that CR a single break.
TEST(FormContract, ALogViewKeepsTheBytesAndReadsBackEveryLineEndedByCrLf) {
    const auto ui = MakeFormUnderTest(ContractLayout());
    IForm& form = ui->Form();
    EXPECT_EQ(form.Text("TailMemo"), "one\r\ntwo\r\n") << "the designed content too";
    EXPECT_TRUE(form.ReadOnly("TailMemo"));
    form.TakeText("TailMemo", "a\rb\n\nc");
    EXPECT_EQ(form.Text("TailMemo"), "a\r\nb\r\n\r\nc\r\n");
    // Appended pieces join as the bytes would: the open line goes on, CR and LF make one end.
    form.AppendText("TailMemo", "d\r");
    form.AppendText("TailMemo", "\ne");
    EXPECT_EQ(form.Text("TailMemo"), "a\r\nb\r\n\r\ncd\r\ne\r\n");
    // SetText replaces the whole text, and the log view ends it with a break.
    form.SetText("TailMemo", "new");
    EXPECT_EQ(form.Text("TailMemo"), "new\r\n");

    // A plain memo adds no final break and converts each appended piece as SetText would.
    form.TakeText("LogMemo", "x\ny");
    form.AppendText("LogMemo", "\nz");
    EXPECT_EQ(form.Text("LogMemo"), "x\r\ny\r\nz") << "a plain memo appends as it sets";
}

// A click toggles the check box and runs its handler. SetChecked runs the handler only when the
// state changes, so checking twice counts once, and a click on a disabled check box changes
// nothing. The second page is shown first because clicks reach only controls of the page shown.
TEST(FormContract, ACheckBoxTogglesOnAClickAndRunsItsHandlerWhenItsStateChanges) {
    const auto ui = MakeFormUnderTest(ContractLayout());
    IForm& form = ui->Form();
    form.SetActivePage("SecondPage");
    int clicks = 0;
    form.OnClick("FollowCheckBox", [&] { ++clicks; });
    const struct {
        const char* Step;
        std::function<void()> Act;
        bool Checked;
        int Clicks;
    } steps[] = {
        {"click", [&] { ui->Click("FollowCheckBox"); }, true, 1},
        {"click again", [&] { ui->Click("FollowCheckBox"); }, false, 2},
        {"check", [&] { form.SetChecked("FollowCheckBox", true); }, true, 3},
        {"check again", [&] { form.SetChecked("FollowCheckBox", true); }, true, 3},
        {"uncheck", [&] { form.SetChecked("FollowCheckBox", false); }, false, 4},
        {"click while disabled",
         [&] {
             form.SetEnabled("FollowCheckBox", false);
             ui->Click("FollowCheckBox");
         },
         false, 4},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.Step);
        s.Act();
        EXPECT_EQ(form.Checked("FollowCheckBox"), s.Checked);
        EXPECT_EQ(clicks, s.Clicks);
    }
    EXPECT_EQ(form.Caption("FollowCheckBox"), "Follow");
}

// Each case builds a fresh form, since Before changes it. The idle handler runs once after every
// click, even one that never reaches its control. A hidden group box stops the click but a
// disabled one does not. A click on LocalRadioButton checks it and unchecks RemoteRadioButton,
// while an ignored click leaves Remote checked.
TEST(FormContract, ClicksReachOnlyShownAndEnabledControls) {
    const struct {
        const char* Case;
        std::function<void(IForm&)> Before;
        const char* Control;
        bool Runs;
    } cases[] = {
        {"a button of the shown page", [](IForm&) {}, "GroupButton", true},
        {"disabled", [](IForm& f) { f.SetEnabled("GroupButton", false); }, "GroupButton", false},
        {"hidden", [](IForm& f) { f.SetVisible("GroupButton", false); }, "GroupButton", false},
        {"in a hidden group box", [](IForm& f) { f.SetVisible("ConnectionGroupBox", false); },
         "GroupButton", false},
        {"in a disabled group box", [](IForm& f) { f.SetEnabled("ConnectionGroupBox", false); },
         "GroupButton", true},
        {"on a page not shown", [](IForm&) {}, "BrowseButton", false},
        {"on the page shown", [](IForm& f) { f.SetActivePage("SecondPage"); }, "BrowseButton",
         true},
        {"of the window, on any page", [](IForm& f) { f.SetActivePage("SecondPage"); }, "OkButton",
         true},
        {"a radio button on a page not shown", [](IForm& f) { f.SetActivePage("SecondPage"); },
         "LocalRadioButton", false},
        {"a radio button", [](IForm&) {}, "LocalRadioButton", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        const auto ui = MakeFormUnderTest(ContractLayout());
        IForm& form = ui->Form();
        int clicks = 0, idles = 0;
        form.OnClick(c.Control, [&] { ++clicks; });
        form.OnIdle([&] { ++idles; });
        c.Before(form);
        ui->Click(c.Control);
        EXPECT_EQ(clicks, c.Runs ? 1 : 0);
        EXPECT_EQ(idles, 1) << "the idle update follows the event";
        if (std::string(c.Control) == "LocalRadioButton") {
            EXPECT_EQ(form.Checked("LocalRadioButton"), c.Runs);
            EXPECT_EQ(form.Checked("RemoteRadioButton"), !c.Runs);
        }
    }
}

// A radio button's handler runs only when the button goes from unchecked to checked. Setting or
// clicking it while it is already checked does nothing, and the button that loses the check runs
// nothing. SetChecked false just clears the button, leaving none of the group checked.
TEST(FormContract, CheckingARadioButtonRunsItsHandlerOnlyWhenItBecomesChecked) {
    const auto ui = MakeFormUnderTest(ContractLayout());
    IForm& form = ui->Form();
    int localClicks = 0, remoteClicks = 0;
    form.OnClick("LocalRadioButton", [&] { ++localClicks; });
    form.OnClick("RemoteRadioButton", [&] { ++remoteClicks; });
    const struct {
        const char* Step;
        std::function<void()> Act;
        bool Local, Remote;
        int LocalClicks, RemoteClicks;
    } steps[] = {
        {"check local", [&] { form.SetChecked("LocalRadioButton", true); }, true, false, 1, 0},
        {"check local again", [&] { form.SetChecked("LocalRadioButton", true); }, true, false, 1,
         0},
        {"click remote", [&] { ui->Click("RemoteRadioButton"); }, false, true, 1, 1},
        {"click remote again", [&] { ui->Click("RemoteRadioButton"); }, false, true, 1, 1},
        {"uncheck remote", [&] { form.SetChecked("RemoteRadioButton", false); }, false, false, 1,
         1},
        {"click local", [&] { ui->Click("LocalRadioButton"); }, true, false, 2, 1},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.Step);
        s.Act();
        EXPECT_EQ(form.Checked("LocalRadioButton"), s.Local);
        EXPECT_EQ(form.Checked("RemoteRadioButton"), s.Remote);
        EXPECT_EQ(localClicks, s.LocalClicks);
        EXPECT_EQ(remoteClicks, s.RemoteClicks);
    }
}

// One window for every row (a window shown and closed costs Wine seconds): each row starts on the
// first page with the controls that the rows change enabled and visible.
TEST(FormContract, FocusGoesOnlyWhereAUserCouldPutItAndLeavesWhereItCannotStay) {
    // In each move the focus starts on NameEdit and SetFocus is asked for a control. A control
    // that is disabled, hidden, in a hidden group box or on a page not shown does not take the
    // focus, which stays on NameEdit.
    const struct {
        const char* Case;
        std::function<void(IForm&)> Before;
        const char* Control;
        const char* Focused;
    } moves[] = {
        {"an edit", [](IForm&) {}, "PortEdit", "PortEdit"},
        {"a drop-down", [](IForm&) {}, "LanguageComboBox", "LanguageComboBox"},
        {"disabled", [](IForm& f) { f.SetEnabled("PortEdit", false); }, "PortEdit", "NameEdit"},
        {"hidden", [](IForm& f) { f.SetVisible("PortEdit", false); }, "PortEdit", "NameEdit"},
        {"in a hidden group box", [](IForm& f) { f.SetVisible("ConnectionGroupBox", false); },
         "GroupButton", "NameEdit"},
        {"on a page not shown", [](IForm&) {}, "BrowseButton", "NameEdit"},
    };
    // In each loss a control holds the focus and then changes. When it can no longer hold the
    // focus, the focus goes to the next stop in keyboard order that can take it, or to the first
    // stop of the page now shown. Enabling the control again does not bring the focus back.
    // Changes to another control or to the edit's label leave the focus where it is.
    const struct {
        const char* Case;
        const char* Control;
        std::function<void(IForm&)> Change;
        const char* Focused;
    } losses[] = {
        // The next stop skips the disabled and hidden KeyEdit.
        {"disabled", "NameEdit", [](IForm& f) { f.SetEnabled("NameEdit", false); }, "PortEdit"},
        {"disabled and enabled again", "NameEdit",
         [](IForm& f) {
             f.SetEnabled("NameEdit", false);
             f.SetEnabled("NameEdit", true);
         },
         "PortEdit"},
        {"hidden", "NameEdit", [](IForm& f) { f.SetVisible("NameEdit", false); }, "PortEdit"},
        {"its page left", "NameEdit", [](IForm& f) { f.SetActivePage("SecondPage"); }, "LogMemo"},
        {"its group box hidden", "GroupButton",
         [](IForm& f) { f.SetVisible("ConnectionGroupBox", false); }, "NameEdit"},
        {"the checked radio button disabled", "RemoteRadioButton",
         [](IForm& f) { f.SetEnabled("RemoteRadioButton", false); }, "GroupButton"},
        {"another control disabled", "NameEdit", [](IForm& f) { f.SetEnabled("PortEdit", false); },
         "NameEdit"},
        {"its label hidden", "NameEdit",
         [](IForm& f) { f.SetVisible(EditLabel("NameEdit"), false); }, "NameEdit"},
    };
    const auto ui = MakeFormUnderTest(ContractLayout());
    IForm& form = ui->Form();
    // Undoes everything the rows change, so each row starts on the first page with these controls
    // enabled and visible, whatever the row before did.
    const auto reset = [&] {
        form.SetActivePage("FirstPage");
        for (const char* control :
             {"NameEdit", "PortEdit", "ConnectionGroupBox", "RemoteRadioButton"}) {
            form.SetEnabled(control, true);
            form.SetVisible(control, true);
        }
        form.SetVisible(EditLabel("NameEdit"), true);
    };
    // All rows run while the one window is shown, and the first check is made before any SetFocus.
    WhileShown(*ui, [&] {
        EXPECT_EQ(form.Focused(), "RemoteRadioButton")
            << "at first the checked radio button, the first stop of the keyboard order";
        for (const auto& c : moves) {
            SCOPED_TRACE(c.Case);
            reset();
            form.SetFocus("NameEdit");
            c.Before(form);
            form.SetFocus(c.Control);
            EXPECT_EQ(form.Focused(), c.Focused);
        }
        for (const auto& c : losses) {
            SCOPED_TRACE(std::string("losing the focus: ") + c.Case);
            reset();
            form.SetFocus(c.Control);
            ASSERT_EQ(form.Focused(), c.Control);
            c.Change(form);
            EXPECT_EQ(form.Focused(), c.Focused);
        }
        // Last, a control of the second page takes the focus once that page is shown.
        reset();
        form.SetActivePage("SecondPage");
        form.SetFocus("LogMemo");
        EXPECT_EQ(form.Focused(), "LogMemo") << "a control of the page shown";
    });
}

// An edit's label follows its edit's enabled and visible state, as it does from the layout for
// KeyEdit, but changing the label alone leaves the edit as it is. The steps build on each other:
// the label disabled last was hidden in the step before and stays hidden.
TEST(FormContract, AnEditsLabelFollowsItsEdit) {
    const auto ui = MakeFormUnderTest(ContractLayout());
    IForm& form = ui->Form();
    const std::string name = "NameEdit", label = EditLabel("NameEdit");
    EXPECT_EQ(form.Caption(label), "Name:");
    EXPECT_FALSE(form.Enabled(EditLabel("KeyEdit"))) << "designed disabled with its edit";
    EXPECT_FALSE(form.Visible(EditLabel("KeyEdit"))) << "designed hidden with its edit";
    const struct {
        const char* Step;
        std::function<void()> Act;
        bool EditEnabled, EditVisible, LabelEnabled, LabelVisible;
    } steps[] = {
        {"edit disabled", [&] { form.SetEnabled(name, false); }, false, true, false, true},
        {"edit enabled", [&] { form.SetEnabled(name, true); }, true, true, true, true},
        {"edit hidden", [&] { form.SetVisible(name, false); }, true, false, true, false},
        {"edit shown", [&] { form.SetVisible(name, true); }, true, true, true, true},
        {"label hidden alone", [&] { form.SetVisible(label, false); }, true, true, true, false},
        {"label disabled alone", [&] { form.SetEnabled(label, false); }, true, true, false, false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.Step);
        s.Act();
        EXPECT_EQ(form.Enabled(name), s.EditEnabled);
        EXPECT_EQ(form.Visible(name), s.EditVisible);
        EXPECT_EQ(form.Enabled(label), s.LabelEnabled);
        EXPECT_EQ(form.Visible(label), s.LabelVisible);
    }
}

// Close asked for inside a click handler does not close at once: the handler goes on with the
// window open and its controls readable, and the close query runs after the handler returns. If
// the query refuses, the window stays and the idle update runs; if it allows, the handle becomes 0
// and no idle update follows. After that, calls on controls raise naming them, and Run cannot be
// called again.
TEST(FormContract, CloseAsksTheCloseQueryOnceTheHandlerHasReturned) {
    const auto ui = MakeFormUnderTest(ContractLayout());
    IForm& form = ui->Form();
    bool allow = false;
    int queries = 0, idles = 0;
    std::vector<bool> openAfterClose; // in the handler, right after asking to close
    form.OnCloseQuery([&] {
        ++queries;
        return allow;
    });
    form.OnIdle([&] { ++idles; });
    form.OnClick("OkButton", [&] {
        form.Close();
        openAfterClose.push_back(form.Handle() != 0 && form.Text("NameEdit") == "Probe one");
    });
    form.Run([&] {
        ui->Click("OkButton");
        EXPECT_EQ(queries, 1);
        EXPECT_NE(form.Handle(), 0u) << "refused: the window stays open";
        EXPECT_EQ(idles, 1) << "and runs its idle update";
        allow = true;
        ui->Click("OkButton");
        EXPECT_EQ(queries, 2);
        EXPECT_EQ(form.Handle(), 0u);
        EXPECT_EQ(idles, 1) << "no idle update once closed";
    });
    EXPECT_EQ(openAfterClose, (std::vector<bool>{true, true}));
    ExpectRaisesNaming([&] { form.Text("NameEdit"); }, "NameEdit");
    ExpectRaisesNaming([&] { form.SetEnabled("OkButton", false); }, "OkButton");
    EXPECT_THROW(form.Run([] {}), EQelError);
}
