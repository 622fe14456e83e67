// Platform code only: the form's controls, read and set by name.
#include "Win32Form.h"

#include "Win32LogView.h"
#include "platform/FormRules.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>

namespace {
// Sizes the buffer one byte past the reported length for the null that GetWindowTextA writes, then
// shrinks it to the count copied. For "abc" the buffer holds 4 bytes, 3 are copied, and the result
// is "abc". A failed read gives an empty string.
std::string WindowText(HWND window) {
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(window)) + 1, '\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// An index outside the list makes CB_GETLBTEXTLEN report CB_ERR, and the item comes back empty.
std::string ComboItem(HWND combo, int index) {
    const LRESULT length = SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == CB_ERR) return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const LRESULT copied = SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(index),
                                        reinterpret_cast<LPARAM>(text.data()));
    // Trimming to the copied count drops the terminating null.
    text.resize(copied == CB_ERR ? 0 : static_cast<std::size_t>(copied));
    return text;
}
} // namespace

// After the window is destroyed, Window holds null, and so does the handle.
TWindowHandle TWin32Form::Handle() const {
    return reinterpret_cast<TWindowHandle>(Window.get());
}

// Every accessor that takes a name comes through here. Once the window is gone, it raises the
// closed-window error before any control is touched, and an unknown name raises its own error.
std::size_t TWin32Form::IndexOf(const std::string& name) const {
    if (!Window) RaiseWindowClosed(name);
    const auto found = ByName.find(name);
    if (found == ByName.end()) RaiseNoSuchControl(name);
    return found->second;
}

const TWin32Form::TControl& TWin32Form::Find(const std::string& name) const {
    return Controls[IndexOf(name)];
}

TWin32Form::TControl& TWin32Form::Find(const std::string& name) {
    return Controls[IndexOf(name)];
}

// The accessors use this to refuse a control whose kind the rule does not allow. RequireKind makes
// that decision.
const TWin32Form::TControl& TWin32Form::FindKind(const std::string& name,
                                                 const TKindRule& rule) const {
    const TControl& control = Find(name);
    RequireKind(name, control.Layout.Kind, rule);
    return control;
}

// A page has no window of its own, so it falls back to the tab control. So does any other control
// whose Window is null.
TWindowHandle TWin32Form::ControlWindow(const std::string& control) const {
    const TControl& found = Find(control);
    return reinterpret_cast<TWindowHandle>(found.Window ? found.Window : Tabs);
}

void TWin32Form::SetCaption(const std::string& control, const std::string& caption) {
    // An empty name stands for the form's own window.
    if (control.empty()) {
        if (!Window) RaiseWindowClosed(control);
        SetWindowTextA(Window.get(), caption.c_str());
        return;
    }
    const TControl& found = FindKind(control, kinds::Captioned);
    // A page's caption is its tab title, set on the tab control at the page's Tab index.
    if (found.Layout.Kind == TControlKind::Page) {
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        // TCITEMA needs a writable pointer, so the caption is copied into a local string that
        // lives until the message returns.
        std::string text = caption;
        item.pszText = text.data();
        SendMessageA(Tabs, TCM_SETITEMA, static_cast<WPARAM>(found.Tab),
                     reinterpret_cast<LPARAM>(&item));
        return;
    }
    SetWindowTextA(found.Window, caption.c_str());
    // An edit's label is sized to its new text, so it stays exactly as wide as its caption.
    if (control.ends_with(".EditLabel")) FitLabel(found, caption);
}

std::string TWin32Form::Caption(const std::string& control) const {
    if (control.empty()) {
        if (!Window) RaiseWindowClosed(control);
        return WindowText(Window.get());
    }
    const TControl& found = FindKind(control, kinds::Captioned);
    if (found.Layout.Kind == TControlKind::Page) {
        // cchTextMax limits the title read back to this buffer, so a longer title comes back cut
        // short.
        char buffer[256] = {};
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = buffer;
        item.cchTextMax = sizeof buffer;
        SendMessageA(Tabs, TCM_GETITEMA, static_cast<WPARAM>(found.Tab),
                     reinterpret_cast<LPARAM>(&item));
        // The pointer is read back from the item, not from the buffer, because the tab control may
        // set it to its own storage.
        return item.pszText ? item.pszText : "";
    }
    return WindowText(found.Window);
}

void TWin32Form::SetText(const std::string& control, const std::string& text) {
    const TControl& found = FindKind(control, kinds::Texted);
    // A combo box's text picks the matching item. With items {"a","x"}, SetText("x") selects index
    // 1, and text not in the list clears the selection.
    if (found.Layout.Kind == TControlKind::ComboBox) {
        const std::vector<std::string> items = Items(control);
        const auto match = std::find(items.begin(), items.end(), text);
        SetItemIndex(control, match == items.end() ? -1 : static_cast<int>(match - items.begin()));
        return;
    }
    // A log view keeps its text in its own model, not in the window text.
    if (found.Layout.Kind == TControlKind::Memo && (found.Layout.Flags & ctl::LogView)) {
        LogViewTakeText(found.Window, std::string(text));
        return;
    }
    // The edit control breaks lines only at CR LF; a memo shows a lone CR or LF as a break.
    if (found.Layout.Kind == TControlKind::Memo) {
        SetWindowTextA(found.Window, MemoText(text).c_str());
        return;
    }
    SetWindowTextA(found.Window, text.c_str());
}

std::string TWin32Form::Text(const std::string& control) const {
    const TControl& found = FindKind(control, kinds::Texted);
    if (found.Layout.Kind == TControlKind::ComboBox) {
        // The combo box is a drop-down list, so its text is the selected item's text, or empty
        // when nothing is selected.
        const int index = ItemIndex(control);
        return index < 0 ? std::string() : ComboItem(found.Window, index);
    }
    return WindowText(found.Window);
}

void TWin32Form::SetEnabled(const std::string& control, bool enabled) {
    const TControl& found = FindKind(control, kinds::Stated);
    const std::size_t index = IndexOf(control);
    // Taken before disabling, because a disabled window cannot keep the focus. ControlOf also maps
    // a child, such as the spin arrows, to its control, so FocusAfter can move the focus on.
    const bool hadFocus = !enabled && ControlOf(GetFocus()) == index;
    EnableWindow(found.Window, enabled);
    if (hadFocus) FocusAfter(index);
    // A spin field's arrows and an edit's label follow the field's enabled state.
    if (found.Arrows) EnableWindow(found.Arrows, enabled);
    if (found.Label != None) EnableWindow(Controls[found.Label].Window, enabled);
}

bool TWin32Form::Enabled(const std::string& control) const {
    const TControl& found = FindKind(control, kinds::Stated);
    return IsWindowEnabled(found.Window) != FALSE;
}

void TWin32Form::SetVisible(const std::string& control, bool visible) {
    // Called only for its kind check; Find then gives a control that can be changed.
    FindKind(control, kinds::Stated);
    TControl& found = Find(control);
    // Shown records only this control's own setting. ApplyVisibility combines it with its parents
    // and the active page.
    found.Shown = visible;
    if (found.Label != None) Controls[found.Label].Shown = visible;
    ApplyVisibility();
}

bool TWin32Form::Visible(const std::string& control) const {
    return FindKind(control, kinds::Stated).Shown;
}

void TWin32Form::SetChecked(const std::string& control, bool checked) {
    const std::size_t index = IndexOf(control);
    const TControl& found = FindKind(control, kinds::Checkable);
    // A check box runs its click handler only when its state actually changes, as it would on a
    // user's click.
    if (found.Layout.Kind == TControlKind::CheckBox) {
        if (Checked(control) == checked) return;
        SendMessageA(found.Window, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
        RunHandler(found.Click);
        return;
    }
    // Unchecking a radio button leaves its siblings alone and runs no handler. Tab stops are
    // recomputed, because the group may now have nothing checked.
    if (!checked) {
        SendMessageA(found.Window, BM_SETCHECK, BST_UNCHECKED, 0);
        Controls[index].WasChecked = false;
        UpdateRadioTabStops(found.Layout.Parent);
        return;
    }
    // Checking a radio button that is already checked does nothing. Otherwise CheckRadio unchecks
    // its siblings before the handler runs.
    if (Checked(control)) return;
    CheckRadio(index);
    RunHandler(found.Click);
}

bool TWin32Form::Checked(const std::string& control) const {
    const TControl& found = FindKind(control, kinds::Checkable);
    return SendMessageA(found.Window, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TWin32Form::SetReadOnly(const std::string& control, bool readOnly) {
    const TControl& found = FindKind(control, kinds::Editable);
    SendMessageA(found.Window, EM_SETREADONLY, readOnly, 0);
    InvalidateRect(found.Window, nullptr, TRUE); // the colour follows
}

bool TWin32Form::ReadOnly(const std::string& control) const {
    const TControl& found = FindKind(control, kinds::Editable);
    // Read from the style bit, which EM_SETREADONLY keeps in step with the state.
    return (GetWindowLongA(found.Window, GWL_STYLE) & ES_READONLY) != 0;
}

int TWin32Form::Value(const std::string& control) const {
    const TControl& found = FindKind(control, kinds::Spin);
    // Parsed from the field's text on every call, so a number typed by hand counts. SpinValue
    // receives the table's limits.
    return SpinValue(WindowText(found.Window), found.Layout.Minimum, found.Layout.Maximum);
}

void TWin32Form::SetValue(const std::string& control, int value) {
    const TControl& found = FindKind(control, kinds::Spin);
    // The value passes through ClampToLimits with the table's limits, then is written as decimal
    // text, which the up-down buddy reads.
    const int kept = ClampToLimits(value, found.Layout.Minimum, found.Layout.Maximum);
    SetWindowTextA(found.Window, std::to_string(kept).c_str());
}

void TWin32Form::TakeText(const std::string& control, std::string&& text) {
    const TControl& found = FindKind(control, kinds::MemoOnly);
    // A log view takes the moved text as it is. A plain memo goes through SetText and its
    // line-break conversion.
    if (found.Layout.Flags & ctl::LogView)
        LogViewTakeText(found.Window, std::move(text));
    else
        SetText(control, text);
}

void TWin32Form::AppendText(const std::string& control, const std::string& text) {
    const TControl& found = FindKind(control, kinds::MemoOnly);
    if (found.Layout.Flags & ctl::LogView) {
        LogViewAppend(found.Window, text);
        return;
    }
    // A plain memo is appended by rewriting all of its text, so each call costs the memo's full
    // length.
    SetText(control, WindowText(found.Window) + text);
}

void TWin32Form::ScrollToEnd(const std::string& control) {
    const TControl& found = FindKind(control, kinds::MemoOnly);
    // For a plain memo, SB_BOTTOM scrolls the edit to its last line.
    if (found.Layout.Flags & ctl::LogView)
        LogViewScrollToEnd(found.Window);
    else
        SendMessageA(found.Window, WM_VSCROLL, SB_BOTTOM, 0);
}

void TWin32Form::SetBounds(const std::string& control, int left, int top, int width, int height) {
    // Takes 96-DPI units, like the control table, and scales them as creation does.
    MoveWindow(FindKind(control, kinds::MemoOnly).Window, Scale(left), Scale(top), Scale(width),
               Scale(height), TRUE);
}

TLogViewModel& TWin32Form::LogView(const std::string& control) {
    const TControl& found = FindKind(control, kinds::MemoOnly);
    // Only a memo with the LogView flag has a model. Any other memo raises.
    TLogViewModel* model =
        (found.Layout.Flags & ctl::LogView) ? LogViewModel(found.Window) : nullptr;
    if (!model) RaiseNoLogView(control);
    return *model;
}

void TWin32Form::ClearItems(const std::string& control) {
    SendMessageA(FindKind(control, kinds::List).Window, CB_RESETCONTENT, 0, 0);
}

void TWin32Form::AddItem(const std::string& control, const std::string& item) {
    SendMessageA(FindKind(control, kinds::List).Window, CB_ADDSTRING, 0,
                 reinterpret_cast<LPARAM>(item.c_str()));
}

std::vector<std::string> TWin32Form::Items(const std::string& control) const {
    HWND combo = FindKind(control, kinds::List).Window;
    std::vector<std::string> items;
    const LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i)
        items.push_back(ComboItem(combo, i));
    return items;
}

void TWin32Form::SetItemIndex(const std::string& control, int index) {
    HWND combo = FindKind(control, kinds::List).Window;
    // Wine keeps the selection for an index past the end, where Windows clears it.
    const LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
    // An index that is negative or past the end becomes -1, which clears the selection.
    if (index < 0 || index >= count) index = -1;
    SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

int TWin32Form::ItemIndex(const std::string& control) const {
    const LRESULT index = SendMessageA(FindKind(control, kinds::List).Window, CB_GETCURSEL, 0, 0);
    // CB_ERR, meaning no selection, maps to -1.
    return index == CB_ERR ? -1 : static_cast<int>(index);
}

void TWin32Form::SetFocus(const std::string& control) {
    const std::size_t index = IndexOf(control);
    const TControl& found = FindKind(control, kinds::Focusable);
    // The system would give the focus to a hidden control, where typing goes nowhere.
    if (!IsWindowEnabled(found.Window) || !EffectivelyShown(index)) return;
    ::SetFocus(found.Window);
}

void TWin32Form::SelectAll(const std::string& control) {
    const TControl& found = FindKind(control, kinds::Editable);
    // A start of 0 and an end of -1 select the whole text.
    SendMessageA(found.Window, EM_SETSEL, 0, -1);
}

std::string TWin32Form::Focused() const {
    HWND focus = GetFocus();
    if (!focus) return {};
    // Focus on a spin field's arrows reports the field itself. A window that belongs to no control
    // gives an empty name.
    for (const TControl& control : Controls)
        if (control.Window == focus || control.Arrows == focus) return control.Layout.Name;
    return {};
}

void TWin32Form::SetActivePage(const std::string& page) {
    const TControl& found = FindKind(page, kinds::PageOnly);
    SendMessageA(Tabs, TCM_SETCURSEL, static_cast<WPARAM>(found.Tab), 0);
    ApplyVisibility();
}

std::string TWin32Form::ActivePage() const {
    // With no pages there is no tab control, and no active page.
    if (!Tabs) return {};
    const LRESULT tab = SendMessageA(Tabs, TCM_GETCURSEL, 0, 0);
    // TCM_GETCURSEL gives -1 when no tab is selected.
    if (tab < 0 || static_cast<std::size_t>(tab) >= Pages.size()) return {};
    return Controls[Pages[static_cast<std::size_t>(tab)]].Layout.Name;
}

bool TWin32Form::EffectivelyShown(std::size_t index) const {
    const LRESULT activeTab = Tabs ? SendMessageA(Tabs, TCM_GETCURSEL, 0, 0) : -1;
    // Walks from the control up through its parents. A hidden ancestor, or a page other than the
    // active tab, hides it. For example, a label in a group box on page 1, while tab 0 is active,
    // reaches the page with Tab 1 and is hidden.
    for (std::size_t at = index; at != None; at = Controls[at].Parent) {
        const TControl& control = Controls[at];
        if (!control.Shown) return false;
        if (control.Layout.Kind == TControlKind::Page && control.Tab != activeTab) return false;
    }
    return true;
}

void TWin32Form::ApplyVisibility() {
    // The focus is read before anything is hidden, so that a control which loses its visibility
    // can pass the focus on.
    const std::size_t focused = ControlOf(GetFocus());
    for (std::size_t i = 0; i < Controls.size(); ++i) {
        // SW_SHOWNA shows a window without activating it, so showing controls never steals the
        // focus.
        const int show = EffectivelyShown(i) ? SW_SHOWNA : SW_HIDE;
        if (Controls[i].Window) ShowWindow(Controls[i].Window, show);
        if (Controls[i].Arrows) ShowWindow(Controls[i].Arrows, show);
    }
    if (focused != None && !EffectivelyShown(focused)) FocusAfter(focused);
}

void TWin32Form::OnClick(const std::string& control, std::function<void()> handler) {
    const std::size_t index = IndexOf(control);
    // Called only to check that the control can be clicked.
    FindKind(control, kinds::Clickable);
    Controls[index].Click = std::move(handler);
}

void TWin32Form::OnIdle(std::function<void()> handler) {
    Idle = std::move(handler);
}

void TWin32Form::OnMessage(std::uint32_t message, std::function<void()> handler) {
    // One handler per message number; a later call replaces the earlier handler.
    Messages[message] = std::move(handler);
}

void TWin32Form::OnCloseQuery(std::function<bool()> handler) {
    CloseQuery = std::move(handler);
}

void TWin32Form::OnKey(std::function<bool(const TKeyPress&)> handler) {
    KeyHandler = std::move(handler);
}

void TWin32Form::CheckRadio(std::size_t index) {
    // Siblings are the radio buttons with the same parent name, which is empty for those placed on
    // the form itself.
    const std::string& parent = Controls[index].Layout.Parent;
    for (std::size_t i = 0; i < Controls.size(); ++i) {
        TControl& sibling = Controls[i];
        if (sibling.Layout.Kind != TControlKind::RadioButton || sibling.Layout.Parent != parent)
            continue;
        // WasChecked is set to match, so the tab stops and later clicks see the state just set.
        sibling.WasChecked = i == index;
        SendMessageA(sibling.Window, BM_SETCHECK, i == index ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    UpdateRadioTabStops(parent);
}

// As in a dialog, Tab reaches a group of radio buttons at its checked one (or its first, when
// none is checked): a radio button that receives the focus unchecked reports a click.
void TWin32Form::UpdateRadioTabStops(const std::string& parent) {
    std::vector<HWND> group;
    bool anyChecked = false;
    // The group is gathered in table order, so its first entry is the earliest radio button of
    // that parent.
    for (const TControl& control : Controls) {
        if (control.Layout.Kind != TControlKind::RadioButton || control.Layout.Parent != parent)
            continue;
        group.push_back(control.Window);
        anyChecked = anyChecked || control.WasChecked;
    }
    for (std::size_t i = 0; i < group.size(); ++i) {
        // When any button is checked, only the checked button gets the stop. Otherwise only the
        // first in table order gets it.
        const bool stop =
            anyChecked ? SendMessageA(group[i], BM_GETCHECK, 0, 0) == BST_CHECKED : i == 0;
        const LONG style = GetWindowLongA(group[i], GWL_STYLE);
        SetWindowLongA(group[i], GWL_STYLE, stop ? style | WS_TABSTOP : style & ~WS_TABSTOP);
    }
}
