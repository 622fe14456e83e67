// Platform code only: the toolkit's boxes, progress window, timers and event loop.
#include "Win32Gui.h"

#include "Win32Api.h"
#include "Win32WindowClass.h"

#include <commctrl.h>

#include <map>

namespace {
const char* const ProgressClass = "VELKProgressWindow";

// Swallowing WM_CLOSE keeps the title bar's close button and Alt+F4 from destroying the window,
// which DefWindowProcA would do; only Close() ends it.
LRESULT CALLBACK ProgressWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) return 0; // a wait cannot be cancelled from its window
    return DefWindowProcA(window, message, wParam, lParam);
}

// Lets the unique_ptr below call DestroyWindow when it is reset or goes out of scope.
struct TWindowDestroy {
    void operator()(HWND window) const { DestroyWindow(window); }
};
using TWindow = std::unique_ptr<std::remove_pointer_t<HWND>, TWindowDestroy>;

// A centred popup with one progress bar child. The popup is owned through TWindow; the bar is a
// child, so destroying the popup destroys it too.
class TWin32Progress : public IProgressWindow {
public:
    TWin32Progress(HWND owner, const std::string& title, int minimum, int maximum, int position)
        : Current(position) {
        RegisterWindowClass(ProgressClass, ProgressWindowProc, IDC_WAIT,
                            reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
        const int width = 420;
        const int height = 90;
        // Centred on the primary screen: on 1920 by 1080, left is (1920 - 420) / 2 = 750 and top
        // is (1080 - 90) / 2 = 495.
        const int left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
        const int top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
        Window.reset(CreateWindowExA(WS_EX_DLGMODALFRAME, ProgressClass, title.c_str(),
                                     WS_POPUP | WS_CAPTION, left, top, width, height, owner,
                                     nullptr, GetModuleHandleA(nullptr), nullptr));
        RECT client{};
        GetClientRect(Window.get(), &client);
        // The bar keeps a 12-pixel margin each side and is centred vertically: with a client area
        // of 400 by 60 it sits at x 12, y (60 - 22) / 2 = 19, width 376.
        Bar = CreateWindowExA(0, PROGRESS_CLASSA, nullptr, WS_CHILD | WS_VISIBLE, 12,
                              (client.bottom - 22) / 2, client.right - 24, 22, Window.get(),
                              nullptr, GetModuleHandleA(nullptr), nullptr);
        // PBM_SETRANGE32 takes the low end in wParam and the high end in lParam.
        SendMessageA(Bar, PBM_SETRANGE32, static_cast<WPARAM>(minimum), maximum);
        SendMessageA(Bar, PBM_SETPOS, static_cast<WPARAM>(position), 0);
    }
    void Show() override {
        ShowWindow(Window.get(), SW_SHOWNORMAL);
        UpdateWindow(Window.get());
    }
    // The bar stops at its maximum; the position itself may count on past it.
    void SetPosition(int position) override {
        Current = position;
        SendMessageA(Bar, PBM_SETPOS, static_cast<WPARAM>(position), 0);
    }
    int Position() const override { return Current; }
    void Close() override { Window.reset(); }

private:
    TWindow Window;
    HWND Bar = nullptr;
    int Current;
};

// A modal box or dialog of this thread, the folder dialog too: ends it as its No or Cancel would.
BOOL CALLBACK EndBox(HWND window, LPARAM) {
    // "#32770" is the system's dialog class, used by message boxes and common dialogs. A longer
    // class name is cut to 15 characters and so never matches.
    char name[16] = {};
    if (GetClassNameA(window, name, sizeof name) > 0 && lstrcmpA(name, "#32770") == 0 &&
        IsWindowEnabled(window)) {
        // A Yes/No box answers No; any other dialog gets Cancel.
        const WORD button = GetDlgItem(window, IDNO) ? IDNO : IDCANCEL;
        SendMessageA(window, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
    }
    // TRUE keeps the enumeration going, so every dialog of the thread is visited.
    return TRUE;
}

// One map shared by all timers, keyed by the id SetTimer returns; it is built on first use.
std::map<UINT_PTR, std::function<void()>>& TimerHandlers() {
    static std::map<UINT_PTR, std::function<void()>> handlers;
    return handlers;
}

// A tick whose id is no longer in the map is ignored.
void CALLBACK TimerProc(HWND, UINT, UINT_PTR id, DWORD) {
    const auto handler = TimerHandlers().find(id);
    if (handler != TimerHandlers().end()) {
        const std::function<void()> tick = handler->second; // the tick may end the timer
        tick();
    }
}

class TWin32Timer : public ITimer {
public:
    TWin32Timer(unsigned interval, std::function<void()> onTick)
        : Interval(interval), OnTick(std::move(onTick)) {}
    // Kills the timer and drops its map entry, so no tick runs once the object is gone.
    ~TWin32Timer() override { SetEnabled(false); }
    // Repeated calls with the same value do nothing. If SetTimer fails it returns 0, no handler is
    // stored and Id stays 0, so a later enable tries again.
    void SetEnabled(bool enabled) override {
        if (enabled && !Id) {
            Id = SetTimer(nullptr, 0, Interval, TimerProc);
            if (Id) TimerHandlers()[Id] = OnTick;
        } else if (!enabled && Id) {
            KillTimer(nullptr, Id);
            TimerHandlers().erase(Id);
            Id = 0;
        }
    }

private:
    unsigned Interval;
    std::function<void()> OnTick;
    UINT_PTR Id = 0;
};
} // namespace

// Registers the progress, tab and up-down classes before any window of them is created, as
// TWin32Progress does.
TWin32Gui::TWin32Gui() {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES |
                                                        ICC_TAB_CLASSES | ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&controls);
}

void TWin32Gui::ShowMessage(const std::string& text) {
    // After CloseBoxes, messages are dropped and AskQuestion answers No.
    if (Closing) return;
    MessageBoxA(GetActiveWindow(), text.c_str(), Title.c_str(), MB_OK);
}

void TWin32Gui::ShowError(const std::string& text) {
    if (Closing) return;
    MessageBoxA(GetActiveWindow(), text.c_str(), Title.c_str(), MB_OK | MB_ICONERROR);
}

bool TWin32Gui::AskQuestion(const std::string& caption, const std::string& text) {
    if (Closing) return false;
    return MessageBoxA(GetActiveWindow(), text.c_str(), caption.c_str(), MB_YESNO) == IDYES;
}

// Closing is set before the boxes are ended, so code that resumes when a box returns cannot open a
// new one.
void TWin32Gui::CloseBoxes() {
    Closing = true;
    EnumThreadWindows(GetCurrentThreadId(), EndBox, 0);
}

std::unique_ptr<IProgressWindow> TWin32Gui::CreateProgressWindow(TWindowHandle owner,
                                                                 const std::string& title,
                                                                 int minimum, int maximum,
                                                                 int position) {
    return std::make_unique<TWin32Progress>(reinterpret_cast<HWND>(owner), title, minimum, maximum,
                                            position);
}

// The owner is unused: the timer belongs to the thread, not to a window.
std::unique_ptr<ITimer> TWin32Gui::CreateTimer(TWindowHandle, unsigned intervalMs,
                                               std::function<void()> onTick) {
    return std::make_unique<TWin32Timer>(intervalMs, std::move(onTick));
}

void TWin32Gui::ProcessMessages() {
    MSG message{};
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // Posting WM_QUIT again, instead of consuming it, lets the outer loop still see the
            // request to end.
            PostQuitMessage(static_cast<int>(message.wParam)); // leave it for the main loop
            break;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}
