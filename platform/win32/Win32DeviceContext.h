// Platform code only: device contexts borrowed from a window, objects selected into one and
// given back when they go out of scope, and drawing objects.
#pragma once

#include "Win32Api.h"

using TOwnedBrush = TWin32Handle<HBRUSH, ::DeleteObject>;
using TOwnedPen = TWin32Handle<HPEN, ::DeleteObject>;

// A device context borrowed from a window, or from the screen for none, and given back.
class TWindowDc {
public:
    explicit TWindowDc(HWND window) : Window(window), Dc(GetDC(window)) {}
    ~TWindowDc() {
        if (Dc) ReleaseDC(Window, Dc);
    }
    TWindowDc(const TWindowDc&) = delete;
    TWindowDc& operator=(const TWindowDc&) = delete;
    HDC Get() const { return Dc; }

private:
    HWND Window;
    HDC Dc;
};

// Selects an object into a device context for as long as it lives.
class TSelected {
public:
    TSelected(HDC dc, HGDIOBJ object) : Dc(dc), Previous(SelectObject(dc, object)) {}
    ~TSelected() { SelectObject(Dc, Previous); }
    TSelected(const TSelected&) = delete;
    TSelected& operator=(const TSelected&) = delete;

private:
    HDC Dc;
    HGDIOBJ Previous;
};
