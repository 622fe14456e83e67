// Platform code only: the form's keyboard beyond the dialog manager's own: page switching,
// access keys, Tab out of multi-line texts, and a focus that never gets lost.
#include "Win32Form.h"

#include <commctrl.h>

#include <string>

namespace {
bool Pressed(int key) {
    return (GetKeyState(key) & 0x8000) != 0;
}

char Upper(char c) {
    char text[2] = {c, '\0'};
    CharUpperBuffA(text, 1);
    return text[0];
}

// The letter after a caption's single "&", or 0 when it has none.
char AccessKey(HWND window) {
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    for (const char* at = text; *at; ++at) {
        if (*at != '&') continue;
        if (at[1] != '&') return at[1];
        ++at; // "&&" is an ampersand
    }
    return 0;
}

// A read-only multi-line edit is passed by Tab like any control, and not selected whole when Tab
// enters it; Enter and Escape go to the window's default and cancel buttons.
LRESULT CALLBACK ReadOnlyTextProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                  DWORD_PTR) {
    if (message == WM_GETDLGCODE)
        return DefSubclassProc(window, message, wParam, lParam) &
               ~(DLGC_WANTALLKEYS | DLGC_WANTTAB | DLGC_WANTMESSAGE | DLGC_HASSETSEL);
    return DefSubclassProc(window, message, wParam, lParam);
}
} // namespace

void TWin32Form::PassTabThrough(HWND memo) {
    SetWindowSubclass(memo, ReadOnlyTextProc, 0, 0);
}

std::size_t TWin32Form::ControlOf(HWND window) const {
    if (!window) return None;
    for (std::size_t i = 0; i < Controls.size(); ++i) {
        const TControl& control = Controls[i];
        if (!control.Window) continue;
        if (window == control.Window || window == control.Arrows || IsChild(control.Window, window))
            return i;
    }
    return None;
}

bool TWin32Form::OnActivePage(std::size_t index) const {
    const LRESULT activeTab = Tabs ? SendMessageA(Tabs, TCM_GETCURSEL, 0, 0) : -1;
    for (std::size_t at = index; at != None; at = Controls[at].Parent)
        if (Controls[at].Layout.Kind == TControlKind::Page) return Controls[at].Tab == activeTab;
    return true;
}

// The focus left with a control that was disabled or hidden: it goes on to the next control that
// can take it; when a page was left, to the first of the page shown.
void TWin32Form::FocusAfter(std::size_t lost) {
    HWND from = OnActivePage(lost) || !Tabs ? Controls[lost].Window : Tabs;
    HWND next = GetNextDlgTabItem(Window.get(), from, FALSE);
    if (next && next != from) ::SetFocus(next);
}

void TWin32Form::StepPage(int by) {
    if (Pages.empty()) return;
    const int count = static_cast<int>(Pages.size());
    const int current = static_cast<int>(SendMessageA(Tabs, TCM_GETCURSEL, 0, 0));
    SendMessageA(Tabs, TCM_SETCURSEL, static_cast<WPARAM>(((current + by) % count + count) % count),
                 0);
    ApplyVisibility();
}

// As the dialog manager does: a label's or group box's key goes to the control it names, a
// button's presses it.
bool TWin32Form::AccessKeyPressed(char key) {
    const char wanted = Upper(key);
    for (std::size_t i = 0; i < Controls.size(); ++i) {
        const TControl& control = Controls[i];
        const TControlKind kind = control.Layout.Kind;
        if (!control.Window || kind == TControlKind::Page || !IsWindowEnabled(control.Window) ||
            !EffectivelyShown(i))
            continue;
        const char own = AccessKey(control.Window);
        if (!own || Upper(own) != wanted) continue;
        if (IsKind(kind, kinds::Clickable)) {
            SendMessageA(control.Window, BM_CLICK, 0, 0);
            return true;
        }
        // An edit's label names its edit, which comes before it in the table; any other label or
        // group box names the next control that Tab would stop at.
        HWND target = nullptr;
        for (const TControl& edit : Controls)
            if (edit.Label == i) target = edit.Window;
        for (std::size_t j = i + 1; !target && j < Controls.size(); ++j) {
            HWND candidate = Controls[j].Window;
            if (candidate && (GetWindowLongA(candidate, GWL_STYLE) & WS_TABSTOP) &&
                IsWindowEnabled(candidate) && EffectivelyShown(j))
                target = candidate;
        }
        if (target && IsWindowEnabled(target) && IsWindowVisible(target)) {
            if (SendMessageA(target, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
                SendMessageA(target, EM_SETSEL, 0, -1);
            ::SetFocus(target);
        }
        return true;
    }
    return false;
}

bool TWin32Form::KeyPressed(const MSG& message) {
    if (message.hwnd != Window.get() && !IsChild(Window.get(), message.hwnd)) return false;
    if (message.message == WM_SYSCHAR) return AccessKeyPressed(static_cast<char>(message.wParam));
    // As in a dialog, where the focused control takes no typing (a button), a letter alone is an
    // access key.
    if (message.message == WM_CHAR && !Pressed(VK_CONTROL)) {
        MSG copy = message;
        const LRESULT code = SendMessageA(message.hwnd, WM_GETDLGCODE, message.wParam,
                                          reinterpret_cast<LPARAM>(&copy));
        return !(code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) &&
               AccessKeyPressed(static_cast<char>(message.wParam));
    }
    if (message.message != WM_KEYDOWN || Pressed(VK_MENU)) return false;
    const bool control = Pressed(VK_CONTROL);
    const bool shift = Pressed(VK_SHIFT);
    if (control && message.wParam == VK_TAB) {
        StepPage(shift ? -1 : 1);
        return true;
    }
    if (control && (message.wParam == VK_NEXT || message.wParam == VK_PRIOR)) {
        StepPage(message.wParam == VK_NEXT ? 1 : -1);
        return true;
    }
    if (!control && message.wParam == VK_TAB) {
        // A multi-line text that keeps Tab for itself would hold the focus for ever.
        HWND focus = GetFocus();
        const std::size_t index = ControlOf(focus);
        if (index == None || Controls[index].Layout.Kind != TControlKind::Memo) return false;
        MSG copy = message;
        const LRESULT code =
            SendMessageA(focus, WM_GETDLGCODE, message.wParam, reinterpret_cast<LPARAM>(&copy));
        if (!(code & (DLGC_WANTTAB | DLGC_WANTALLKEYS | DLGC_WANTMESSAGE))) return false;
        if (HWND next = GetNextDlgTabItem(Window.get(), Controls[index].Window, shift))
            ::SetFocus(next);
        return true;
    }
    return false;
}
