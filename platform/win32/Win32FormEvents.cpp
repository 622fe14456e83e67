// Platform code only: the form's window procedure and message loop.
#include "Win32Form.h"

#include "Win32Canvas.h"
#include "platform/FormRules.h"
#include "platform/QelError.h"

#include <commctrl.h>

#include <utility>

namespace {
bool IsEditKind(TControlKind kind) {
    return kind == TControlKind::Edit || kind == TControlKind::SpinEdit;
}
} // namespace

// A click through the mouse, the keyboard or the dialog manager's Enter and Escape.
void TWin32Form::Clicked(std::size_t index) {
    const TControl& control = Controls[index];
    if (!IsWindowEnabled(control.Window) || !EffectivelyShown(index)) return;
    if (control.Layout.Kind == TControlKind::RadioButton) {
        if (control.WasChecked) return;
        CheckRadio(index);
    }
    if (control.Layout.Kind == TControlKind::CheckBox)
        SendMessageA(control.Window, BM_SETCHECK,
                     SendMessageA(control.Window, BM_GETCHECK, 0, 0) == BST_CHECKED ? BST_UNCHECKED
                                                                                    : BST_CHECKED,
                     0);
    RunHandler(control.Click);
}

void TWin32Form::RunHandler(const std::function<void()>& handler) {
    if (!handler) return;
    const std::function<void()> run = handler; // the handler may replace itself
    run();
}

LRESULT CALLBACK TWin32Form::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* form = reinterpret_cast<TWin32Form*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        // Destroyed by the system, not through the owner: the owner lets go.
        if (form && form->Window.get() == window) (void)form->Window.release();
        return DefWindowProcA(window, message, wParam, lParam);
    }
    if (!form || (form->Window && form->Window.get() != window))
        return DefWindowProcA(window, message, wParam, lParam);
    // Exceptions must not cross the system's frames; Run throws them again.
    try {
        return form->Dispatch(window, message, wParam, lParam);
    } catch (...) {
        form->Failure = std::current_exception();
        return 0;
    }
}

LRESULT TWin32Form::Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (const auto handler = Messages.find(message); handler != Messages.end()) {
        RunHandler(handler->second);
        return 0;
    }
    // Automation from another process: a notification cannot carry its record across
    // processes, so the page comes by number in a registered message of its own.
    static const UINT showPage = RegisterWindowMessageA("VELKForm.ShowPage");
    if (message == showPage) {
        if (wParam < Pages.size()) {
            SendMessageA(Tabs, TCM_SETCURSEL, wParam, 0);
            ApplyVisibility();
        }
        return 0;
    }
    switch (message) {
    case WM_PAINT:
        PaintBackground(window);
        return 0;
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED) {
            const auto found = ById.find(LOWORD(wParam));
            if (found != ById.end() &&
                IsKind(Controls[found->second].Layout.Kind, kinds::Clickable))
                Clicked(found->second);
        }
        return 0;
    case DM_GETDEFID:
        return ById.count(IDOK) ? MAKELRESULT(IDOK, DC_HASDEFID) : 0;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->hwndFrom == Tabs && header->code == TCN_SELCHANGE) ApplyVisibility();
        return 0;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
        return ControlColour(window, message, wParam, lParam);
    case WM_ACTIVATE:
        // Like a dialog, the window gives the focus back to the control that last had it.
        if (LOWORD(wParam) == WA_INACTIVE) {
            SavedFocus = GetFocus();
        } else if (SavedFocus && IsWindow(SavedFocus) && IsChild(window, SavedFocus)) {
            // Unless it was disabled or hidden meanwhile, as by a message box's answer.
            if (IsWindowEnabled(SavedFocus) && IsWindowVisible(SavedFocus))
                ::SetFocus(SavedFocus);
            else if (const std::size_t lost = ControlOf(SavedFocus); lost != None)
                FocusAfter(lost);
            return 0;
        }
        break;
    case WM_CLOSE:
        if (CloseQuery) {
            const std::function<bool()> query = CloseQuery;
            if (!query()) return 0;
        }
        Window.reset();
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void TWin32Form::PaintBackground(HWND window) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    if (Paint) {
        RECT client{};
        GetClientRect(window, &client);
        TWin32Canvas canvas(dc, Dpi, client, BoldFont.get());
        Paint(canvas);
    }
    EndPaint(window, &paint);
}

LRESULT TWin32Form::ControlColour(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND child = reinterpret_cast<HWND>(lParam);
    for (const TControl& control : Controls) {
        if (control.Window != child) continue;
        // Read-only and disabled fields take the grey of buttons; a memo stays a page of
        // text in the window colour.
        const bool grey =
            IsEditKind(control.Layout.Kind) &&
            ((GetWindowLongA(child, GWL_STYLE) & ES_READONLY) || !IsWindowEnabled(child));
        const bool white =
            IsEditKind(control.Layout.Kind) || control.Layout.Kind == TControlKind::Memo;
        if (!grey && !white) break;
        const int colour = grey ? COLOR_BTNFACE : COLOR_WINDOW;
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetBkColor(dc, GetSysColor(colour));
        SetTextColor(dc, GetSysColor(IsWindowEnabled(child) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(colour));
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void TWin32Form::Run(std::function<void()> onShow) {
    if (!Window) throw EQelError("The window has been closed already.");
    ShowWindow(Window.get(), SW_SHOWNORMAL);
    UpdateWindow(Window.get());
    if (HWND first = GetNextDlgTabItem(Window.get(), nullptr, FALSE)) ::SetFocus(first);
    if (onShow) onShow();
    while (Window) {
        ProcessEvents();
        if (Window) WaitMessage();
    }
}

void TWin32Form::ProcessEvents() {
    MSG message{};
    while (Window && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // The application is asked to end: no close query.
            Window.reset();
            break;
        }
        if (!KeyTaken(message) && !KeyPressed(message) &&
            !IsDialogMessageA(Window.get(), &message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        if (Failure) std::rethrow_exception(std::exchange(Failure, nullptr));
    }
    if (Failure) std::rethrow_exception(std::exchange(Failure, nullptr));
    if (Window) RunHandler(Idle);
}

bool TWin32Form::KeyTaken(const MSG& message) {
    if (!KeyHandler || message.message != WM_KEYDOWN ||
        (message.hwnd != Window.get() && !IsChild(Window.get(), message.hwnd)))
        return false;
    const std::function<bool(const TKeyPress&)> handler = KeyHandler;
    return handler({static_cast<unsigned>(message.wParam), GetKeyState(VK_SHIFT) < 0,
                    GetKeyState(VK_CONTROL) < 0});
}

// Asks the close query like the title bar's close button; posted, so that the handler that
// closes finishes with its controls still in place.
void TWin32Form::Close() {
    if (Window) PostMessageA(Window.get(), WM_CLOSE, 0, 0);
}
