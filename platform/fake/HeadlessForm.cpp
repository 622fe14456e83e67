/*
 * An in-memory form built from a layout, keeping one state record per control by name and a
 * keyboard order that follows the layout. The test-facing actions (Click, Type, Select, PressKey,
 * ShowPage, SendRegisteredMessage, RequestClose) act only on enabled, shown controls, and each
 * ends with ProcessEvents. The program-facing setters change state directly and run handlers only
 * where a real control would. Focus follows the tab stops and is repaired whenever enabling,
 * visibility or the active page changes. Closing is queued, not immediate. Once it has taken
 * effect, every control access through At fails.
 */
#include "HeadlessForm.h"

#include "platform/FormRules.h"
#include "platform/QelError.h"

#include <algorithm>
#include <utility>

namespace {
// As many rows as the real view shows in the window's font.
std::size_t RowsIn(int height) {
    constexpr int RowHeight = 13;
    // A height of 100 gives 7 rows. Any height below 26, including negative ones, gives 1.
    return static_cast<std::size_t>(std::max(1, height / RowHeight));
}
} // namespace

THeadlessForm::THeadlessForm(const TFormLayout& layout)
    : FormLayout(layout), FormCaption(layout.Caption) {
    for (const TControlLayout& control : layout.Controls) {
        // Edit labels are also entered in the map, so a later control that takes a label's name
        // counts as made twice.
        if (Controls.count(control.Name))
            throw EQelError("The control " + control.Name + " is made twice.");
        // A parent must appear earlier in the layout and be a page or a group box.
        if (!control.Parent.empty()) {
            const auto parent = Controls.find(control.Parent);
            if (parent == Controls.end()) RaiseNoSuchControl(control.Parent);
            if (parent->second.Kind != TControlKind::Page &&
                parent->second.Kind != TControlKind::GroupBox)
                throw EQelError("The control " + control.Name + " lies in " + control.Parent +
                                ", which is neither a page nor a group box.");
        }
        TState state;
        state.Kind = control.Kind;
        state.Parent = control.Parent;
        state.Enabled = !(control.Flags & ctl::Disabled);
        state.Visible = !(control.Flags & ctl::Hidden);
        // The Checked flag takes effect only for checkable kinds.
        state.Checked = IsKind(control.Kind, kinds::Checkable) && (control.Flags & ctl::Checked);
        // Memos are read-only whatever the flags say.
        state.ReadOnly = control.Kind == TControlKind::Memo || (control.Flags & ctl::ReadOnly);
        state.Height = control.Height;
        // A log-view memo keeps its text in the model, which is why Text stays empty below.
        if (control.Kind == TControlKind::Memo && (control.Flags & ctl::LogView)) {
            state.Log = std::make_shared<TLogViewModel>();
            state.Log->SetVisibleRows(RowsIn(control.Height));
            state.Log->TakeText(std::string(control.Caption));
        }
        state.Minimum = control.Minimum;
        state.Maximum = control.Maximum;
        if (IsKind(control.Kind, kinds::Texted) && !state.Log)
            state.Text =
                control.Kind == TControlKind::Memo ? MemoText(control.Caption) : control.Caption;
        else
            state.Caption = control.Caption;
        // The first page in layout order starts out as the active one.
        if (control.Kind == TControlKind::Page && Page.empty()) Page = control.Name;
        if (control.Kind == TControlKind::Edit) {
            // Each edit gets a companion label state that starts out enabled and visible as the
            // edit does, and that is left out of the keyboard order.
            TState label;
            label.Kind = TControlKind::Label;
            label.Parent = control.Parent;
            label.Caption = control.EditLabel;
            label.Enabled = state.Enabled;
            label.Visible = state.Visible;
            state.Label = EditLabel(control.Name);
            Controls[state.Label] = label;
        }
        Controls[control.Name] = state;
        KeyboardOrder.push_back(control.Name);
    }
}

THeadlessForm::TState& THeadlessForm::At(const std::string& control) {
    // The non-const overload reuses the const one, so both apply the same closed and unknown-name
    // checks.
    return const_cast<TState&>(std::as_const(*this).At(control));
}

const THeadlessForm::TState& THeadlessForm::At(const std::string& control) const {
    if (Closed) RaiseWindowClosed(control);
    const auto found = Controls.find(control);
    if (found == Controls.end()) RaiseNoSuchControl(control);
    return found->second;
}

bool THeadlessForm::IsShown(const std::string& control) const {
    // Walks up the parents: a hidden control at any level hides the whole chain, and so does any
    // page other than the active one. For example, an edit in a group box on page B is not shown
    // while page A is active.
    for (std::string at = control; !at.empty();) {
        const TState& state = At(at);
        if (!state.Visible) return false;
        if (state.Kind == TControlKind::Page && at != Page) return false;
        at = state.Parent;
    }
    return true;
}

bool THeadlessForm::CanFocus(const std::string& control) const {
    const TState& state = At(control);
    return IsKind(state.Kind, kinds::Focusable) && state.Enabled && IsShown(control);
}

bool THeadlessForm::IsTabStop(const std::string& control) const {
    if (!CanFocus(control)) return false;
    const TState& state = At(control);
    if (state.Kind != TControlKind::RadioButton) return true;
    // Within one parent, only the checked radio button is a stop. When none is checked, the first
    // in keyboard order is. Disabled siblings count too, so a disabled checked button leaves its
    // group without any stop.
    std::string first;
    for (const std::string& name : KeyboardOrder) {
        const TState& sibling = Controls.at(name);
        if (sibling.Kind != TControlKind::RadioButton || sibling.Parent != state.Parent) continue;
        if (sibling.Checked) return name == control;
        if (first.empty()) first = name;
    }
    return first == control;
}

void THeadlessForm::DropLostFocus() {
    // The method returns at once when nothing has focus, or when the focused control can still
    // take it.
    if (FocusedControl.empty() || CanFocus(FocusedControl)) return;
    const std::string lost = std::exchange(FocusedControl, {});
    SelectedControl.clear();
    // When its page was left, the first stop, which is on the page shown.
    bool pageLeft = false;
    for (std::string at = lost; !at.empty(); at = At(at).Parent)
        pageLeft = pageLeft || (At(at).Kind == TControlKind::Page && at != Page);
    const auto from = std::find(KeyboardOrder.begin(), KeyboardOrder.end(), lost);
    // A control whose page was left restarts the search at the front: with five controls, start is
    // 4, so the first one examined is index 0.
    const std::size_t start = pageLeft || from == KeyboardOrder.end()
                                  ? KeyboardOrder.size() - 1
                                  : static_cast<std::size_t>(from - KeyboardOrder.begin());
    // The search tries each position once, wrapping around and skipping the control that lost
    // focus. When no stop exists, focus stays empty.
    for (std::size_t step = 1; step <= KeyboardOrder.size(); ++step) {
        const std::string& next = KeyboardOrder[(start + step) % KeyboardOrder.size()];
        if (next != lost && IsTabStop(next)) {
            FocusedControl = next;
            return;
        }
    }
}

void THeadlessForm::Click(const std::string& control) {
    const TState& state = At(control);
    // A click on a disabled or hidden control does nothing, but events are still processed
    // afterwards.
    if (state.Enabled && IsShown(control)) {
        // Radio buttons and check boxes change state through SetChecked, which runs the click
        // handler only on a real change. Clicking a radio button that is already checked therefore
        // runs nothing.
        if (state.Kind == TControlKind::RadioButton)
            SetChecked(control, true);
        else if (state.Kind == TControlKind::CheckBox)
            SetChecked(control, !state.Checked);
        else
            RunClick(control);
    }
    ProcessEvents();
}

void THeadlessForm::RunClick(const std::string& control) {
    // The handler may replace itself.
    if (const std::function<void()> handler = At(control).Click) handler();
}

void THeadlessForm::Type(const std::string& control, const std::string& text) {
    const TState& state = At(control);
    RequireKind(control, state.Kind, kinds::Editable);
    // Typing into a read-only, disabled or hidden control is silently dropped.
    if (state.Enabled && !state.ReadOnly && IsShown(control)) SetText(control, text);
    ProcessEvents();
}

void THeadlessForm::Select(const std::string& control, int index) {
    const TState& state = At(control);
    RequireKind(control, state.Kind, kinds::List);
    if (state.Enabled && IsShown(control)) SetItemIndex(control, index);
    ProcessEvents();
}

void THeadlessForm::ShowPage(const std::string& page) {
    SetActivePage(page);
    ProcessEvents();
}

void THeadlessForm::SendRegisteredMessage(std::uint32_t message) {
    if (Closed) return;
    if (const auto handler = MessageHandlers.find(message); handler != MessageHandlers.end()) {
        // The handler is copied for the same reason as in RunClick: it may replace itself while it
        // runs.
        const auto run = handler->second;
        run();
    }
    ProcessEvents();
}

void THeadlessForm::RequestClose() {
    Close();
    ProcessEvents();
}

void THeadlessForm::ProcessEvents() {
    // A close that the idle update asks for is queued like any other: the loop takes it next.
    do {
        // Each queued close asks CloseQuery. A refusal uses up that request, and once one close
        // succeeds the rest are discarded.
        for (; PendingCloses > 0 && !Closed; --PendingCloses)
            if (!CloseQuery || CloseQuery()) Closed = true;
        PendingCloses = 0;
        // Idle may call Close, which queues another request, and the loop then repeats. If
        // CloseQuery agrees, the form closes on the next pass and Idle does not run again.
        if (!Closed) Idle();
    } while (PendingCloses > 0 && !Closed);
}

void THeadlessForm::Idle() {
    if (IdleHandler) IdleHandler();
}

void THeadlessForm::SetCaption(const std::string& control, const std::string& caption) {
    // An empty control name stands for the form's own caption.
    if (control.empty()) {
        if (Closed) RaiseWindowClosed(control);
        FormCaption = caption;
        return;
    }
    TState& state = At(control);
    RequireKind(control, state.Kind, kinds::Captioned);
    state.Caption = caption;
}

std::string THeadlessForm::Caption(const std::string& control) const {
    if (control.empty()) {
        if (Closed) RaiseWindowClosed(control);
        return FormCaption;
    }
    const TState& state = At(control);
    RequireKind(control, state.Kind, kinds::Captioned);
    return state.Caption;
}

void THeadlessForm::SetText(const std::string& control, const std::string& text) {
    TState& state = At(control);
    RequireKind(control, state.Kind, kinds::Texted);
    if (state.Kind == TControlKind::ComboBox) {
        // A list without typing shows only one of its items.
        state.ItemIndex = -1;
        for (std::size_t i = 0; i < state.Items.size() && state.ItemIndex < 0; ++i)
            if (state.Items[i] == text) state.ItemIndex = static_cast<int>(i);
        return;
    }
    // New text forgets a previous scroll to the end.
    state.AtEnd = false;
    if (state.Log) {
        state.Log->TakeText(std::string(text));
        return;
    }
    state.Text = state.Kind == TControlKind::Memo ? MemoText(text) : text;
}

std::string THeadlessForm::Text(const std::string& control) const {
    const TState& state = At(control);
    RequireKind(control, state.Kind, kinds::Texted);
    if (state.Kind == TControlKind::ComboBox)
        return state.ItemIndex >= 0 ? state.Items[static_cast<std::size_t>(state.ItemIndex)] : "";
    if (state.Log) return state.Log->Lines().MemoText();
    return state.Text;
}

// For a log view, the text is moved into the model without a copy.
void THeadlessForm::TakeText(const std::string& control, std::string&& text) {
    TState& state = MemoAt(control);
    state.AtEnd = false;
    if (state.Log)
        state.Log->TakeText(std::move(text));
    else
        state.Text = MemoText(text);
}

void THeadlessForm::AppendText(const std::string& control, const std::string& text) {
    TState& state = MemoAt(control);
    // Appending does not reset the scroll state. A plain memo rebuilds its whole text through
    // MemoText.
    if (state.Log)
        state.Log->Append(text);
    else
        state.Text = MemoText(state.Text + text);
}

void THeadlessForm::ScrollToEnd(const std::string& control) {
    TState& state = MemoAt(control);
    state.AtEnd = true;
    if (state.Log) state.Log->ScrollToEnd();
}

// Only the height is kept, and it resizes the log view's visible rows.
void THeadlessForm::SetBounds(const std::string& control, int, int, int, int height) {
    TState& state = MemoAt(control);
    state.Height = height;
    if (state.Log) state.Log->SetVisibleRows(RowsIn(height));
}

TLogViewModel& THeadlessForm::LogView(const std::string& control) {
    TState& state = MemoAt(control);
    // Only memos created with the LogView flag have a model.
    if (!state.Log) RaiseNoLogView(control);
    return *state.Log;
}

void THeadlessForm::PressKey(const TKeyPress& key) {
    if (Closed) return;
    // A key handler that returns true consumes the key, and it still leads to event processing.
    if (!KeyHandler || !KeyHandler(key)) {
        const std::string focused = FocusedControl;
        const TState* state = focused.empty() ? nullptr : &At(focused);
        // Ctrl+C or Ctrl+Insert on a focused log view copies its selection to Clipboard. Other
        // keys go to the model, which reports whether it used them.
        const bool copy = key.Control && (key.Key == keys::C || key.Key == keys::Insert);
        const bool taken = state && state->Log && (copy || state->Log->Key(key));
        if (taken && copy) Clipboard = state->Log->SelectedText();
        const unsigned button = key.Key == keys::Enter    ? ctl::Default
                                : key.Key == keys::Escape ? ctl::Cancel
                                                          : 0;
        // Enter and Escape press the first layout control flagged Default or Cancel. If that
        // control is disabled or hidden, nothing is pressed, because the search stops there.
        for (const TControlLayout& control : FormLayout.Controls)
            if (!taken && button != 0 && (control.Flags & button)) {
                if (At(control.Name).Enabled && IsShown(control.Name)) RunClick(control.Name);
                break;
            }
    }
    ProcessEvents();
}

bool THeadlessForm::ShowsEnd(const std::string& control) const {
    const TState& state = At(control);
    RequireKind(control, state.Kind, kinds::MemoOnly);
    return state.AtEnd;
}

THeadlessForm::TState& THeadlessForm::MemoAt(const std::string& control) {
    TState& state = At(control);
    RequireKind(control, state.Kind, kinds::MemoOnly);
    return state;
}

void THeadlessForm::SetEnabled(const std::string& control, bool enabled) {
    TState& state = At(control);
    RequireKind(control, state.Kind, kinds::Stated);
    state.Enabled = enabled;
    // An edit's companion label follows its enabled state.
    if (!state.Label.empty()) At(state.Label).Enabled = enabled;
    DropLostFocus();
}

bool THeadlessForm::Enabled(const std::string& control) const {
    const TState& state = At(control);
    RequireKind(control, state.Kind, kinds::Stated);
    return state.Enabled;
}

void THeadlessForm::SetVisible(const std::string& control, bool visible) {
    TState& state = At(control);
    RequireKind(control, state.Kind, kinds::Stated);
    state.Visible = visible;
    if (!state.Label.empty()) At(state.Label).Visible = visible;
    DropLostFocus();
}

bool THeadlessForm::Visible(const std::string& control) const {
    const TState& state = At(control);
    RequireKind(control, state.Kind, kinds::Stated);
    return state.Visible;
}

void THeadlessForm::SetChecked(const std::string& control, bool checked) {
    TState& state = At(control);
    RequireKind(control, state.Kind, kinds::Checkable);
    // Without a change, no handler runs. A check box runs its handler on every change, in both
    // directions.
    if (state.Checked == checked) return;
    state.Checked = checked;
    if (state.Kind == TControlKind::CheckBox) {
        RunClick(control);
        return;
    }
    // Unchecking a radio button directly runs no handler and leaves its siblings alone. Checking
    // one clears every other radio button with the same parent.
    if (!checked) return;
    for (auto& [name, other] : Controls)
        if (name != control && other.Kind == TControlKind::RadioButton &&
            other.Parent == state.Parent)
            other.Checked = false;
    RunClick(control);
}

bool THeadlessForm::Checked(const std::string& control) const {
    const TState& state = At(control);
    RequireKind(control, state.Kind, kinds::Checkable);
    return state.Checked;
}

void THeadlessForm::SetReadOnly(const std::string& control, bool readOnly) {
    TState& state = At(control);
    RequireKind(control, state.Kind, kinds::Editable);
    state.ReadOnly = readOnly;
}

bool THeadlessForm::ReadOnly(const std::string& control) const {
    const TState& state = At(control);
    RequireKind(control, state.Kind, kinds::Editable);
    return state.ReadOnly;
}

int THeadlessForm::Value(const std::string& control) const {
    const TState& state = At(control);
    RequireKind(control, state.Kind, kinds::Spin);
    return SpinValue(state.Text, state.Minimum, state.Maximum);
}

void THeadlessForm::SetValue(const std::string& control, int value) {
    TState& state = At(control);
    RequireKind(control, state.Kind, kinds::Spin);
    // The value is clamped to the control's limits before it is stored as text.
    state.Text = std::to_string(ClampToLimits(value, state.Minimum, state.Maximum));
}

void THeadlessForm::ClearItems(const std::string& control) {
    TState& state = At(control);
    RequireKind(control, state.Kind, kinds::List);
    state.Items.clear();
    state.ItemIndex = -1;
}

void THeadlessForm::AddItem(const std::string& control, const std::string& item) {
    TState& state = At(control);
    RequireKind(control, state.Kind, kinds::List);
    state.Items.push_back(item);
}

std::vector<std::string> THeadlessForm::Items(const std::string& control) const {
    const TState& state = At(control);
    RequireKind(control, state.Kind, kinds::List);
    return state.Items;
}

void THeadlessForm::SetItemIndex(const std::string& control, int index) {
    TState& state = At(control);
    RequireKind(control, state.Kind, kinds::List);
    // Any out-of-range index, including one in an empty list, clears the selection to -1.
    state.ItemIndex = index >= 0 && index < static_cast<int>(state.Items.size()) ? index : -1;
}

int THeadlessForm::ItemIndex(const std::string& control) const {
    const TState& state = At(control);
    RequireKind(control, state.Kind, kinds::List);
    return state.ItemIndex;
}

void THeadlessForm::SetFocus(const std::string& control) {
    RequireKind(control, At(control).Kind, kinds::Focusable);
    // A request to focus a control that cannot take focus is silently ignored. Selection is
    // cleared only when the focus actually moves.
    if (!CanFocus(control) || FocusedControl == control) return;
    FocusedControl = control;
    SelectedControl.clear();
}

void THeadlessForm::SelectAll(const std::string& control) {
    RequireKind(control, At(control).Kind, kinds::Editable);
    // Selection is recorded without requiring focus, and later focus changes clear it.
    SelectedControl = control;
}

void THeadlessForm::SetActivePage(const std::string& page) {
    RequireKind(page, At(page).Kind, kinds::PageOnly);
    Page = page;
    DropLostFocus();
}

void THeadlessForm::OnClick(const std::string& control, std::function<void()> handler) {
    TState& state = At(control);
    RequireKind(control, state.Kind, kinds::Clickable);
    state.Click = std::move(handler);
}

void THeadlessForm::OnMessage(std::uint32_t message, std::function<void()> handler) {
    MessageHandlers[message] = std::move(handler);
}

bool THeadlessForm::BrowseForFolder(const std::string& initial, std::string& chosen) {
    LastFolderPrompt = initial;
    // An empty FolderChoice means the dialog was cancelled. The initial folder is recorded either
    // way.
    if (FolderChoice.empty()) return false;
    chosen = FolderChoice;
    return true;
}

void THeadlessForm::Run(std::function<void()> onShow) {
    if (Closed) throw EQelError("The window has been closed already.");
    Shown = true;
    // Focus starts on the first tab stop in keyboard order. The form may also start with no focus
    // at all.
    for (const std::string& name : KeyboardOrder) {
        if (IsTabStop(name)) {
            FocusedControl = name;
            break;
        }
    }
    if (onShow) onShow();
    ProcessEvents();
}

void THeadlessForm::Close() {
    // The close only takes effect in ProcessEvents, and only if CloseQuery allows it. Requests
    // made after the form has closed are ignored.
    if (!Closed) ++PendingCloses;
}
