// Platform code only: a read-only view of a log of any size. It draws only the lines that show,
// scrolls by keyboard, wheel and scroll bars, selects with the mouse and copies, and answers
// WM_GETTEXT and WM_GETTEXTLENGTH with the whole text, every line followed by CR LF, as a memo
// does.
#pragma once

#include "Win32Api.h"

#include <string>

// The window class, registered on first use.
const char* LogViewClass();

// Replaces the text with these bytes, taken over without a copy, and shows the first line.
void LogViewTakeText(HWND view, std::string&& bytes);
// Adds bytes at the end; a view that shows the last line keeps showing it.
void LogViewAppend(HWND view, const std::string& bytes);
// Shows the last line.
void LogViewScrollToEnd(HWND view);

// The first line that shows, and how many there are.
std::size_t LogViewTopLine(HWND view);
std::size_t LogViewLineCount(HWND view);
