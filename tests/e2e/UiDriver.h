#pragma once

#include "platform/Form.h"

#include <cstdint>
#include <string>
#include <vector>

// Drives the running tool's window from another process by the window's control names.
class TUiDriver {
public:
    // Waits up to `timeoutMs` for the tool's window; false when none appeared.
    bool Attach(unsigned timeoutMs = 20000);
    bool Attached() const { return Window != 0; }
    std::uintptr_t WindowHandle() const { return Window; }
    std::uint32_t ProcessId() const;

    std::string Text(const std::string& control) const;
    void SetText(const std::string& control, const std::string& text);
    bool Checked(const std::string& control) const;
    bool Enabled(const std::string& control) const;
    bool Visible(const std::string& control) const;
    bool ReadOnly(const std::string& control) const;
    int Selected(const std::string& control) const;
    // Memos: how many lines they hold, and the first one that shows.
    std::size_t LineCount(const std::string& control) const;
    std::size_t FirstVisibleLine(const std::string& control) const;
    std::vector<std::string> Items(const std::string& control) const;
    // Memos: the selected part of the text that Text reads (within its first 64 KB).
    std::string SelectedText(const std::string& control) const;
    // The text on the clipboard.
    std::string Clipboard() const;
    std::string Caption() const;
    std::string ActivePage() const;

    // Posted, so that a handler that opens a modal box does not block the driver.
    void Click(const std::string& control);
    void Select(const std::string& control, int index);
    void ShowPage(const std::string& page);
    void SendCloseMessage();
    // Real key presses, as the keyboard makes them, to the window brought to the front: a key
    // (letters by their capitals) with Shift and Ctrl held as asked, or a text typed into the
    // control that has the focus.
    void PressKey(unsigned key, bool shift = false, bool control = false);
    void TypeText(const std::string& text);

    struct TBox {
        std::string Caption;
        std::string Text;
    };
    // Waits for the tool's next message or question box, reports it and presses the button
    // (IDOK, IDYES, IDNO); an empty caption when none came in time.
    TBox Answer(int button, unsigned timeoutMs = 20000);
    // Waits for the tool's save dialog, types `path` as the file name and confirms it; returns
    // the dialog's title, empty when none came in time.
    std::string AnswerSaveDialog(const std::string& path, unsigned timeoutMs = 20000);

    // The boxes and dialogs that a process (0: any but the driver's) shows now, by their text.
    static std::vector<TBox> Boxes(std::uint32_t processId = 0);
    // Waits for a box of the process to show, without answering it.
    static bool WaitForBox(std::uint32_t processId, unsigned timeoutMs = 20000);

    // Every control's state.
    std::string StateJson() const;
    // The control's own window, for measuring it from outside.
    std::uintptr_t ControlWindow(const std::string& name) const { return Control(name); }

    // Presses keys together and lets go of them in reverse, as typed: "ctrl+shift+tab", "alt+n".
    void PressKeys(const std::string& chord);
    // The control that has the focus, TabStrip for the tab strip, "" for none.
    static constexpr const char* TabStrip = "(tab strip)";
    std::string Focused() const;

    // Waits until the window is gone (the tool has closed it).
    bool WaitClosed(unsigned timeoutMs = 20000);
    // Lets the tool process what was posted, then run its idle update.
    void Settle() const;

private:
    std::uintptr_t Window = 0;
    TFormLayout Layout;
    std::uintptr_t Control(const std::string& name) const;
    const TControlLayout& SpecOf(const std::string& name) const;
};
