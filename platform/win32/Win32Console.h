// Platform code only: the standard streams, shown in the console's code page.
#pragma once

#include "platform/Console.h"

class TWin32Console : public IConsole {
public:
    void Write(TStream stream, const std::string& text) override;
    TRead ReadHiddenLine(std::string& line) override;
};

// The text in the ANSI code page without best-fit mapping: false when a character has no
// place in it.
bool WideToAnsi(const std::wstring& text, std::string& ansi);

// The ANSI text in the code page that the console shows (or, with no console, the OEM code
// page, which a command interpreter reading a pipe expects); characters it lacks become '?'.
std::string AnsiToConsole(const std::string& text);
