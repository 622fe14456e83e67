#pragma once

#include "platform/Form.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A form in memory, made from the same control table as the real window and keeping IForm's
// rules as the real one does. Tests act on it as an administrator would (Click, Type, Select)
// and read back every control's state. It has no event loop of its own: Run shows the window
// and returns, and each action of the test is one event.
class THeadlessForm : public IForm {
public:
    explicit THeadlessForm(const TFormLayout& layout);

    // What an administrator does, each an event. A click, typing or a choice on a control that is
    // not shown or not enabled does nothing, as does typing into a read-only field.
    void Click(const std::string& control);
    void Type(const std::string& control, const std::string& text); // edits and spin fields
    void Select(const std::string& control, int index);             // drop-downs
    void ShowPage(const std::string& page);                         // a click on the page's tab
    void SendRegisteredMessage(std::uint32_t message);
    // A key pressed: the window's key handler first; then a log view with the focus takes its
    // keys (Ctrl+C copies to `Clipboard`), Enter clicks the default button and Escape the cancel
    // button.
    void PressKey(const TKeyPress& key);
    std::string Clipboard;
    // A close from the title bar: asks the close query.
    void RequestClose();
    // What the real loop does after each batch of events: the requested close, then the idle
    // update while the window is open.
    void ProcessEvents();
    // Runs the idle update alone.
    void Idle();

    bool Shown = false;
    bool Closed = false;
    std::string FolderChoice; // the folder dialog's answer; empty cancels
    std::string LastFolderPrompt;
    const TFormLayout& Layout() const { return FormLayout; }
    // The control whose whole text was selected last, while it keeps the focus.
    std::string Selected() const { return SelectedControl; }

    TWindowHandle Handle() const override { return Closed ? 0 : 0x4711; }
    void SetCaption(const std::string& control, const std::string& caption) override;
    std::string Caption(const std::string& control) const override;
    void SetText(const std::string& control, const std::string& text) override;
    std::string Text(const std::string& control) const override;
    void SetEnabled(const std::string& control, bool enabled) override;
    bool Enabled(const std::string& control) const override;
    void SetVisible(const std::string& control, bool visible) override;
    bool Visible(const std::string& control) const override;
    void SetChecked(const std::string& control, bool checked) override;
    bool Checked(const std::string& control) const override;
    void SetReadOnly(const std::string& control, bool readOnly) override;
    bool ReadOnly(const std::string& control) const override;
    int Value(const std::string& control) const override;
    void SetValue(const std::string& control, int value) override;
    void TakeText(const std::string& control, std::string&& text) override;
    void AppendText(const std::string& control, const std::string& text) override;
    void ScrollToEnd(const std::string& control) override;
    // A memo was told to show its last line, and has not been given a new text since.
    bool ShowsEnd(const std::string& control) const;
    void SetBounds(const std::string& control, int left, int top, int width, int height) override;
    TLogViewModel& LogView(const std::string& control) override;
    void ClearItems(const std::string& control) override;
    void AddItem(const std::string& control, const std::string& item) override;
    std::vector<std::string> Items(const std::string& control) const override;
    void SetItemIndex(const std::string& control, int index) override;
    int ItemIndex(const std::string& control) const override;
    void SetFocus(const std::string& control) override;
    void SelectAll(const std::string& control) override;
    std::string Focused() const override { return FocusedControl; }
    void SetActivePage(const std::string& page) override;
    std::string ActivePage() const override { return Page; }
    void OnClick(const std::string& control, std::function<void()> handler) override;
    void OnIdle(std::function<void()> handler) override { IdleHandler = std::move(handler); }
    void OnMessage(std::uint32_t message, std::function<void()> handler) override;
    void OnCloseQuery(std::function<bool()> handler) override { CloseQuery = std::move(handler); }
    void OnKey(std::function<bool(const TKeyPress&)> handler) override {
        KeyHandler = std::move(handler);
    }
    bool BrowseForFolder(const std::string& initial, std::string& chosen) override;
    void Run(std::function<void()> onShow) override;
    void Close() override;

private:
    struct TState {
        TControlKind Kind;
        std::string Parent;
        std::string Caption;
        std::string Text;
        bool Enabled = true;
        bool Visible = true;
        bool Checked = false;
        bool ReadOnly = false;
        std::shared_ptr<TLogViewModel> Log; // a log view's: reads back every line ended by CR LF
        bool AtEnd = false;                 // a memo shows its last line
        std::vector<std::string> Items;
        int ItemIndex = -1;
        int Minimum = 0, Maximum = 0;
        std::string Label; // an edit's label
        std::function<void()> Click;
        int Height = 0;
    };
    TFormLayout FormLayout;
    std::string FormCaption;
    std::map<std::string, TState> Controls;
    std::vector<std::string> KeyboardOrder;
    std::map<std::uint32_t, std::function<void()>> MessageHandlers;
    std::function<void()> IdleHandler;
    std::function<bool()> CloseQuery;
    std::function<bool(const TKeyPress&)> KeyHandler;
    int PendingCloses = 0;
    std::string FocusedControl;
    std::string SelectedControl;
    std::string Page;

    TState& At(const std::string& control);
    TState& MemoAt(const std::string& control);
    const TState& At(const std::string& control) const;
    bool IsShown(const std::string& control) const;
    bool CanFocus(const std::string& control) const;
    // A stop of Tab: a control that can take the focus; of a group of radio buttons, only the
    // checked one (the first, when none is).
    bool IsTabStop(const std::string& control) const;
    // The focus leaves a control that can no longer hold it, for the next stop of Tab.
    void DropLostFocus();
    void RunClick(const std::string& control);
};
