// Platform code only: the floor of the start-up benchmark, a bare dialog window with the tool's
// controls, made with nothing but the system's own classes from the tool's control table, and no
// work besides.
#include "app/MainFormLayout.h"
#include "platform/win32/Win32Api.h"

#include <commctrl.h>

namespace {
// Ends the message loop in WinMain once the window is destroyed, as by the title bar's close;
// every message still gets the default handling.
LRESULT CALLBACK BareProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcA(window, message, wParam, lParam);
}

// Places one child at the layout's position in the parent's client coordinates and gives it the
// shared font, which WinMain deletes only after the loop ends.
HWND Child(HWND parent, DWORD exStyle, const char* windowClass, const std::string& text,
           DWORD style, const TControlLayout& at, HFONT font) {
    HWND child =
        CreateWindowExA(exStyle, windowClass, text.c_str(), WS_CHILD | style, at.Left, at.Top,
                        at.Width, at.Height, parent, nullptr, GetModuleHandleA(nullptr), nullptr);
    SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return child;
}
} // namespace

// The frame is grown by AdjustWindowRect so that the client area, not the outer window, has the
// layout's ClientWidth and ClientHeight.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    INITCOMMONCONTROLSEX controls{sizeof controls,
                                  ICC_STANDARD_CLASSES | ICC_TAB_CLASSES | ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&controls);
    const TFormLayout layout = MainFormLayout();
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = BareProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = "VELKBareDialog";
    RegisterClassA(&windowClass);
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    RECT frame{0, 0, layout.ClientWidth, layout.ClientHeight};
    AdjustWindowRect(&frame, style, FALSE);
    HWND window = CreateWindowExA(WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, "VELKBareDialog",
                                  layout.Caption.c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT,
                                  frame.right - frame.left, frame.bottom - frame.top, nullptr,
                                  nullptr, instance, nullptr);
    HDC screen = GetDC(nullptr);
    // A negative height asks for that character height in pixels: at 96 dots per inch a 9-point
    // font gives -MulDiv(9, 96, 72) = -12.
    const int height = -MulDiv(layout.FontPoints, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    HFONT font = CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                             layout.FontName.c_str());

    HWND tabs = nullptr;
    std::string firstPage;
    // All pages share one tab control, made with the first page's bounds; later pages only add a
    // tab, so the tab strip is sized by the first page alone.
    for (const TControlLayout& control : layout.Controls) {
        if (control.Kind == TControlKind::Page) {
            if (!tabs) {
                tabs = Child(window, 0, WC_TABCONTROLA, "", WS_VISIBLE | WS_CLIPSIBLINGS, control,
                             font);
                firstPage = control.Name;
            }
            TCITEMA item{};
            item.mask = TCIF_TEXT;
            item.pszText = const_cast<char*>(control.Caption.c_str());
            SendMessageA(tabs, TCM_INSERTITEMA, SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0),
                         reinterpret_cast<LPARAM>(&item));
            continue;
        }
        // The first page's controls show; the others' are made hidden, as the tool's are.
        bool onFirst = control.Parent == firstPage || control.Parent.empty();
        // A control inside a group box names the box as its parent, so it takes the visibility of
        // the box's page instead.
        for (const TControlLayout& parent : layout.Controls)
            if (parent.Name == control.Parent && parent.Kind == TControlKind::GroupBox)
                onFirst = parent.Parent == firstPage;
        const DWORD shown = (onFirst && !(control.Flags & ctl::Hidden)) ? WS_VISIBLE : 0;
        switch (control.Kind) {
        case TControlKind::GroupBox:
            Child(window, 0, "BUTTON", control.Caption, shown | BS_GROUPBOX, control, font);
            break;
        case TControlKind::Label:
            Child(window, 0, "STATIC", control.Caption, shown, control, font);
            break;
        case TControlKind::Button:
            Child(window, 0, "BUTTON", control.Caption, shown | WS_TABSTOP, control, font);
            break;
        case TControlKind::RadioButton:
            Child(window, 0, "BUTTON", control.Caption, shown | BS_AUTORADIOBUTTON, control, font);
            break;
        case TControlKind::CheckBox:
            Child(window, 0, "BUTTON", control.Caption, shown | BS_AUTOCHECKBOX, control, font);
            break;
        case TControlKind::Edit:
        case TControlKind::SpinEdit: {
            // An edit's label is a separate static 16 pixels above it and 13 high, e.g. an edit at
            // Top 100 gets its label at 84.
            TControlLayout label = control;
            label.Top -= 16;
            label.Height = 13;
            Child(window, 0, "STATIC", control.EditLabel, shown, label, font);
            HWND edit = Child(window, WS_EX_CLIENTEDGE, "EDIT", control.Caption,
                              shown | WS_TABSTOP | ES_AUTOHSCROLL, control, font);
            if (control.Kind == TControlKind::SpinEdit) {
                // Made with zero size; UDM_SETBUDDY with UDS_ALIGNRIGHT places the arrows at the
                // edit's right edge, and UDS_SETBUDDYINT writes their number into the edit.
                HWND arrows = CreateWindowExA(0, UPDOWN_CLASSA, nullptr,
                                              WS_CHILD | shown | UDS_SETBUDDYINT | UDS_ALIGNRIGHT,
                                              0, 0, 0, 0, window, nullptr, instance, nullptr);
                SendMessageA(arrows, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit), 0);
            }
            break;
        }
        case TControlKind::ComboBox:
            Child(window, 0, "COMBOBOX", "", shown | WS_TABSTOP | CBS_DROPDOWNLIST, control, font);
            break;
        case TControlKind::Memo:
            Child(window, WS_EX_CLIENTEDGE, "EDIT", control.Caption,
                  shown | ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_HSCROLL, control, font);
            break;
        // Pages never reach here, as the loop continues right after making their tab.
        case TControlKind::Page:
            break;
        }
    }
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    MSG message{};
    // GetMessageA gives 0 on WM_QUIT and -1 on error, and both end the loop; IsDialogMessageA
    // gives Tab and Enter their dialog handling among the WS_TABSTOP controls.
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageA(window, &message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    DeleteObject(font);
    return 0;
}
