// Platform code only: registration of the tool's window classes.
#include "Win32WindowClass.h"

bool RegisterWindowClass(const char* name, WNDPROC procedure, LPCSTR cursor, HBRUSH background) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    // A null instance means the cursor is one of the system's, named like IDC_ARROW.
    windowClass.hCursor = cursor ? LoadCursor(nullptr, cursor) : nullptr;
    windowClass.hbrBackground = background;
    windowClass.lpszClassName = name;
    // A class that already exists counts as success, so StartResolve can call this on every first
    // window without checking.
    return RegisterClassA(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}
