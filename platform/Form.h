#pragma once

#include "Canvas.h"
#include "Gui.h"
#include "Keys.h"
#include "LogViewModel.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

enum class TControlKind {
    Page, // a page of the tab control
    GroupBox,
    Label,
    Button,
    Edit,        // one-line text field with a label of its own, the control EditLabel(name)
    SpinEdit,    // whole numbers within Minimum..Maximum
    RadioButton, // radio buttons of one group box exclude each other
    ComboBox,    // drop-down list without typing
    Memo,        // read-only multi-line text with scroll bars
    CheckBox,
};

namespace ctl {
inline constexpr unsigned Password = 1; // every character shown as "*"
inline constexpr unsigned ReadOnly = 2;
inline constexpr unsigned Disabled = 4;
inline constexpr unsigned Hidden = 8;
inline constexpr unsigned Checked = 16;
inline constexpr unsigned Default = 32; // Enter activates it
inline constexpr unsigned Cancel = 64;  // Escape activates it
inline constexpr unsigned Bold = 128;
inline constexpr unsigned WordWrap = 256;
inline constexpr unsigned TabStop = 512;
// A memo for a log of any size: it keeps the bytes as they come, draws only the lines that show,
// and reads back every line followed by CR LF.
inline constexpr unsigned LogView = 1024;
} // namespace ctl

// The name of an edit's label.
inline std::string EditLabel(const std::string& edit) {
    return edit + ".EditLabel";
}

// One control of a window: its name, kind, place and designed state. Controls are created in
// the order of the table, which is also the keyboard order.
struct TControlLayout {
    std::string Name;
    TControlKind Kind;
    std::string Parent; // a page or group box; empty for the window itself
    int Left, Top, Width, Height;
    std::string Caption; // designed caption, label text or content
    unsigned Flags = 0;
    // Spin fields: the limits, when Minimum < Maximum; a row that leaves both at 0 sets none.
    int Minimum = 0, Maximum = 0;
    std::string EditLabel; // edits: the label above the field
};

struct TFormLayout {
    std::string Name;
    std::string Caption;
    int ClientWidth, ClientHeight;
    std::string FontName;
    int FontPoints;
    std::vector<TControlLayout> Controls;
    // Paints the window's background where no control lies, such as a banner; none when empty.
    TPaintHandler Paint = nullptr;
};

// A dialog window whose controls the portable code reaches by name. The real window and the
// headless one of the tests keep the same rules:
//
// - A name that the table does not hold, or a control of a kind that the method does not take
//   (each method lists its kinds), raises EQelError naming the control.
// - A control is shown when it, its group box and its page are visible and its page is the
//   active one. Only a shown and enabled control can be clicked (a click on another does
//   nothing) or take the focus. The focus leaves a control that is disabled or stops being
//   shown for the next stop of the keyboard order (Tab's), never for nowhere; when the control's
//   page was left, for the first stop, on the page shown. The real window's tab strip is a stop
//   too, after the last control.
// - Enabled and visible are each control's own state: hiding a group box or a page hides its
//   controls too, disabling a group box does not disable them. An edit's label follows the edit:
//   enabling, disabling, showing or hiding the edit does the same to its label.
// - Events (a click, a key, a message) run their handler; then the window handles what the
//   handler asked for, such as a close, and then runs the idle update if it is still open.
// - Close asks the close query, as the title bar's close button does, once the current event
//   has been handled; a false answer keeps the window open. A closed window has no handle (0)
//   and no controls: every call on a control raises, and it cannot be run again.
class IForm {
public:
    virtual ~IForm() = default;

    virtual TWindowHandle Handle() const = 0;

    // The window's ("") title, or the caption of a page, group box, label (an edit's too),
    // button, radio button or check box.
    virtual void SetCaption(const std::string& control, const std::string& caption) = 0;
    virtual std::string Caption(const std::string& control) const = 0;
    // Edits, spin fields, memos and drop-downs. A memo keeps every line break as CR LF, however
    // it was given; a log view (ctl::LogView) reads back every line followed by CR LF, the last
    // one too. A drop-down selects its first item equal to the text, or none when no item
    // is, and reads as its selected item, or "" when none is selected.
    virtual void SetText(const std::string& control, const std::string& text) = 0;
    virtual std::string Text(const std::string& control) const = 0;
    // Every control but a page.
    virtual void SetEnabled(const std::string& control, bool enabled) = 0;
    virtual bool Enabled(const std::string& control) const = 0;
    // Every control but a page: its own visibility, whatever its page and group box.
    virtual void SetVisible(const std::string& control, bool visible) = 0;
    virtual bool Visible(const std::string& control) const = 0;
    // Radio buttons and check boxes. Checking a radio button unchecks the others of its group
    // and runs its click handler, as a click does; checking the checked one runs nothing.
    // Unchecking runs nothing. A check box runs its click handler whenever its state changes,
    // as a click does.
    virtual void SetChecked(const std::string& control, bool checked) = 0;
    virtual bool Checked(const std::string& control) const = 0;
    // Edits, spin fields and memos. Read-only edits have the grey of buttons; editable ones the
    // window colour. A memo starts read-only.
    virtual void SetReadOnly(const std::string& control, bool readOnly) = 0;
    virtual bool ReadOnly(const std::string& control) const = 0;
    // Spin fields. The field's text may hold anything typed; its value is the whole number that
    // the text holds, or 0 when it holds none, brought within the field's limits (within those
    // of int for a field without limits). Setting a value brings it within the limits too.
    virtual int Value(const std::string& control) const = 0;
    virtual void SetValue(const std::string& control, int value) = 0;

    // Memos: replaces the text with these bytes, taken over without a copy, shown from the top.
    virtual void TakeText(const std::string& control, std::string&& text) = 0;
    // Memos: adds to the end of the text; a memo that shows its last line keeps showing it.
    virtual void AppendText(const std::string& control, const std::string& text) = 0;
    // Memos: shows the last line.
    virtual void ScrollToEnd(const std::string& control) = 0;
    // Memos: moves the control, in the units of the control table.
    virtual void SetBounds(const std::string& control, int left, int top, int width,
                           int height) = 0;
    // Log views (memos made with ctl::LogView): what they show, to find, filter and select in;
    // the view draws every change. Another control raises.
    virtual TLogViewModel& LogView(const std::string& control) = 0;

    // Drop-downs. Items keep the order in which they were added.
    virtual void ClearItems(const std::string& control) = 0;
    virtual void AddItem(const std::string& control, const std::string& item) = 0;
    virtual std::vector<std::string> Items(const std::string& control) const = 0;
    virtual void SetItemIndex(const std::string& control, int index) = 0; // none outside 0..n-1
    virtual int ItemIndex(const std::string& control) const = 0;          // -1: none

    // Edits, spin fields, memos, drop-downs, buttons, radio buttons and check boxes. A control
    // that cannot
    // take the focus (disabled or not shown) does not get it: the focus stays where it was.
    virtual void SetFocus(const std::string& control) = 0;
    // Edits, spin fields and memos: selects the whole text.
    virtual void SelectAll(const std::string& control) = 0;
    // The control that has the focus, or "" for none.
    virtual std::string Focused() const = 0;
    virtual void SetActivePage(const std::string& page) = 0;
    virtual std::string ActivePage() const = 0;

    // Handlers: clicks of buttons, radio buttons and check boxes; the idle update after each batch
    // of events; the window's registered messages; a close request (false keeps the window open).
    virtual void OnClick(const std::string& control, std::function<void()> handler) = 0;
    virtual void OnIdle(std::function<void()> handler) = 0;
    virtual void OnMessage(std::uint32_t message, std::function<void()> handler) = 0;
    virtual void OnCloseQuery(std::function<bool()> handler) = 0;
    // A key pressed in the window, before the control with the focus and the dialog's own keys
    // (Enter, Escape) see it; the handler returns true when it has taken the key.
    virtual void OnKey(std::function<bool(const TKeyPress&)> handler) = 0;

    // The folder dialog: preselects and shows as prompt `initial`; false when cancelled.
    virtual bool BrowseForFolder(const std::string& initial, std::string& chosen) = 0;

    // Shows the window with the focus on its first control in keyboard order that can take it
    // (of a group of radio buttons, the checked one), runs `onShow` once, and processes events
    // until the window is closed.
    virtual void Run(std::function<void()> onShow) = 0;
    virtual void Close() = 0;
};
