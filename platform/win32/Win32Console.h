// Platform code only: the standard streams, shown in the console's code page.
#pragma once

#include "platform/Console.h"

class TWin32Console : public IConsole {
public:
    void Write(TStream stream, const std::string& text) override;
};

// The ANSI text in the code page that the console shows (or, with no console, the OEM code
// page, which a command interpreter reading a pipe expects); characters it lacks become '?'.
std::string AnsiToConsole(const std::string& text);
