#pragma once

#include <string>

// The program's standard output and error streams. Texts come in the ANSI code page, as every
// text of the product; the platform shows them in the console's code page.
class IConsole {
public:
    enum class TStream { Out, Err };

    virtual ~IConsole() = default;
    virtual void Write(TStream stream, const std::string& text) = 0;

    enum class TRead { Line, Nothing, NotInCodePage };
    // One line of standard input without its line end, in the ANSI code page; a console does not
    // echo it. Nothing at the end of the input; a character the code page lacks is refused.
    virtual TRead ReadHiddenLine(std::string& line) = 0;
};
