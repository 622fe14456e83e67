// Platform code only: a read-only view of a log of any size. It draws only the lines that show,
// scrolls by keyboard, wheel and scroll bars, selects with the mouse and Shift with the caret
// keys, highlights the matches of a query, shows only matching lines when filtered, copies, and
// answers WM_GETTEXT and WM_GETTEXTLENGTH with the whole text, every line followed by CR LF, as a
// memo does.
#pragma once

#include "Win32Api.h"
#include "platform/LogViewModel.h"

#include <string>

// The window class, registered on first use.
const char* LogViewClass();

// What the view shows; null for a window that is no log view. Every change to it is drawn.
TLogViewModel* LogViewModel(HWND view);

// Replaces the text with these bytes, taken over without a copy, and shows the first line.
void LogViewTakeText(HWND view, std::string&& bytes);
// Adds bytes at the end; a view that shows the last line keeps showing it.
void LogViewAppend(HWND view, const std::string& bytes);
// Shows the last line.
void LogViewScrollToEnd(HWND view);
