// Platform code only: the standard streams, shown in the console's code page.
#include "Win32Console.h"

#include "Win32Api.h"

std::string AnsiToConsole(const std::string& text) {
    UINT page = GetConsoleOutputCP();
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
    while (left > 0) {
        DWORD written = 0;
        if (!WriteFile(handle, data, left, &written, nullptr) || written == 0) return;
        data += written;
        left -= written;
    }
}
