// Platform code only: the standard streams, shown in the console's code page.
#include "Win32Console.h"

#include "Win32Api.h"

// Converts from the ANSI page through UTF-16 into the console's page; equal pages or empty text
// skip the conversion, and any failed step returns the text unchanged.
std::string AnsiToConsole(const std::string& text) {
    UINT page = GetConsoleOutputCP();
    // GetConsoleOutputCP gives 0 with no console attached, so the OEM page is used then.
    if (page == 0) page = GetOEMCP();
    if (page == GetACP() || text.empty()) return text;
    const int size = static_cast<int>(text.size());
    const int wideLength = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
    if (wideLength <= 0) return text;
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), wideLength);
    const int length =
        WideCharToMultiByte(page, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return text;
    std::string converted(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(page, 0, wide.data(), wideLength, converted.data(), length, nullptr,
                        nullptr);
    return converted;
}

void TWin32Console::Write(TStream stream, const std::string& text) {
    const HANDLE handle =
        GetStdHandle(stream == TStream::Out ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    if (!handle || handle == INVALID_HANDLE_VALUE) return;
    const std::string bytes = AnsiToConsole(text);
    const char* data = bytes.data();
    DWORD left = static_cast<DWORD>(bytes.size());
    // WriteFile may write fewer bytes than asked, so the rest is written in a loop; a failure or a
    // zero-byte write drops what remains.
    while (left > 0) {
        DWORD written = 0;
        if (!WriteFile(handle, data, left, &written, nullptr) || written == 0) return;
        data += written;
        left -= written;
    }
}

// The first call measures and rejects text that would need the default character; the second
// converts into the sized buffer.
bool WideToAnsi(const std::wstring& text, std::string& ansi) {
    ansi.clear();
    if (text.empty()) return true;
    const int size = static_cast<int>(text.size());
    BOOL usedDefault = FALSE;
    const int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), size, nullptr,
                                           0, nullptr, &usedDefault);
    if (length <= 0 || usedDefault) return false;
    ansi.resize(static_cast<std::size_t>(length));
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), size, ansi.data(), length,
                        nullptr, &usedDefault);
    return !usedDefault;
}

IConsole::TRead TWin32Console::ReadHiddenLine(std::string& line) {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    if (!input || input == INVALID_HANDLE_VALUE) return TRead::Nothing;
    DWORD mode = 0;
    // GetConsoleMode succeeds only on a console handle, which tells typed input from a pipe or a
    // file.
    if (GetConsoleMode(input, &mode)) {
        // Typed at a console: not shown, and read as Unicode so nothing is bent.
        SetConsoleMode(input, mode & ~static_cast<DWORD>(ENABLE_ECHO_INPUT));
        std::wstring wide;
        for (;;) {
            wchar_t c = 0;
            DWORD read = 0;
            // One character per call until the line feed, an error or end of input; the original
            // mode is restored afterwards whatever ended the loop.
            if (!ReadConsoleW(input, &c, 1, &read, nullptr) || read == 0 || c == L'\n') break;
            wide.push_back(c);
        }
        SetConsoleMode(input, mode);
        // Goes to the error stream in place of the newline that the hidden input did not echo.
        Write(TStream::Err, "\n");
        if (!wide.empty() && wide.back() == L'\r') wide.pop_back();
        return WideToAnsi(wide, line) ? TRead::Line : TRead::NotInCodePage;
    }
    // A pipe or a file brings the ANSI bytes of a script.
    line.clear();
    bool any = false;
    for (;;) {
        char c = 0;
        DWORD read = 0;
        if (!ReadFile(input, &c, 1, &read, nullptr) || read == 0) break;
        any = true;
        if (c == '\n') break;
        line.push_back(c);
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // An empty line still counts as Line once any byte was read; only end of input before any byte
    // gives Nothing.
    return any ? TRead::Line : TRead::Nothing;
}
