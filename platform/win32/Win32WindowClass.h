// Platform code only: registration of the tool's window classes.
#pragma once

#include "Win32Api.h"

// Registers a window class of this program, unless it is registered already; false when it
// cannot be. A null cursor or background leaves the window to its procedure.
bool RegisterWindowClass(const char* name, WNDPROC procedure, LPCSTR cursor = nullptr,
                         HBRUSH background = nullptr);
