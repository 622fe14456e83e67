#pragma once

#include <string>

// The program's standard output and error streams. Texts come in the ANSI code page, as every
// text of the product; the platform shows them in the console's code page.
class IConsole {
public:
    enum class TStream { Out, Err };

    virtual ~IConsole() = default;
    virtual void Write(TStream stream, const std::string& text) = 0;
};
