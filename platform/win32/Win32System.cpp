// Platform code only: process and system facts over the Win32 API.
#include "Win32System.h"

#include "Win32Api.h"

#include <winsock2.h>

#include <objbase.h>

#include <memory>

#include "platform/QelError.h"
#include "platform/SystemErrorText.h"

namespace {
// Frees the string that StringFromCLSID allocated through the COM task allocator.
struct TTaskMemFree {
    void operator()(wchar_t* text) const { CoTaskMemFree(text); }
};
} // namespace

std::string TWin32System::ModuleFileName() {
    std::string path(MAX_PATH, '\0');
    for (;;) {
        // The call is retried with twice the space each time: 260, then 520, and so on.
        const DWORD length =
            GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // 0 is a failure, and it gives an empty path.
        if (length == 0) return {};
        // A length equal to the buffer size means the path was truncated, so only a smaller length
        // is final.
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.assign(path.size() * 2, '\0');
    }
}

// A failed conversion is returned with text untouched. Otherwise the result of CoCreateGuid is
// returned, so the caller must check it before using text.
std::int32_t TWin32System::CreateGuidText(std::string& text) {
    GUID guid{};
    const HRESULT created = CoCreateGuid(&guid);
    LPOLESTR raw = nullptr;
    const HRESULT converted = StringFromCLSID(guid, &raw);
    if (FAILED(converted)) return converted;
    const std::unique_ptr<wchar_t, TTaskMemFree> wide(raw);
    // The registry form is plain ASCII: braces, hex digits and hyphens.
    text.clear();
    for (const wchar_t* c = wide.get(); *c; ++c)
        text.push_back(static_cast<char>(*c));
    return created;
}

std::uint32_t TWin32System::AnsiCodePage() {
    return GetACP();
}

bool TWin32System::IsLeadByte(unsigned char byte) {
    // True when the byte opens a double-byte character in the ANSI code page.
    return IsDBCSLeadByte(byte) != FALSE;
}

std::string TWin32System::FormatSystemMessage(std::uint32_t code) {
    char buffer[1024] = {};
    // With IGNORE_INSERTS, %1-style placeholders stay as text. Language 0 lets the system choose.
    // A failure returns length 0, which gives an empty string.
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS |
                                            FORMAT_MESSAGE_ARGUMENT_ARRAY,
                                        nullptr, code, 0, buffer, sizeof buffer, nullptr);
    return std::string(buffer, length);
}

int TWin32System::CompareTextIgnoreCase(const std::string& a, const std::string& b) {
    // CompareStringA returns 1, 2 or 3 for less, equal or greater, so subtracting CSTR_EQUAL gives
    // -1, 0 or 1. A failure returns 0, which gives -2.
    return CompareStringA(LOCALE_SYSTEM_DEFAULT, NORM_IGNORECASE, a.data(),
                          static_cast<int>(a.size()), b.data(), static_cast<int>(b.size())) -
           CSTR_EQUAL;
}

std::uintptr_t TWin32System::CreateNamedMutex(const std::string& name, bool initialOwner) {
    // Returns 0 on failure. When the name is already in use, the handle refers to the existing
    // mutex.
    return reinterpret_cast<std::uintptr_t>(CreateMutexA(nullptr, initialOwner, name.c_str()));
}

bool TWin32System::WaitForMutex(std::uintptr_t mutex, std::uint32_t milliseconds) {
    const DWORD result = WaitForSingleObject(reinterpret_cast<HANDLE>(mutex), milliseconds);
    // WAIT_ABANDONED means the previous owner ended without releasing it. The caller owns the
    // mutex now all the same.
    return result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
}

void TWin32System::CloseMutex(std::uintptr_t mutex) {
    // Fails harmlessly when this thread does not own it.
    ReleaseMutex(reinterpret_cast<HANDLE>(mutex));
    CloseHandle(reinterpret_cast<HANDLE>(mutex));
}

std::uint32_t TWin32System::RegisterMessage(const std::string& name) {
    // Equal names give the same number in every process, and 0 means failure.
    return RegisterClipboardFormatA(name.c_str());
}

std::vector<std::string> TWin32System::HostAddresses() {
    // The static runs WSAStartup once per process, with no matching WSACleanup here.
    static const bool started = [] {
        WSADATA data{};
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    if (!started)
        throw EQelError(SystemErrorText(*this, static_cast<std::uint32_t>(WSAGetLastError())));
    char host[256] = {};
    if (gethostname(host, sizeof host) != 0)
        throw EQelError(SystemErrorText(*this, static_cast<std::uint32_t>(WSAGetLastError())));
    const hostent* entry = gethostbyname(host);
    if (!entry)
        throw EQelError(SystemErrorText(*this, static_cast<std::uint32_t>(WSAGetLastError())));
    std::vector<std::string> addresses;
    // A non-IPv4 answer gives an empty list, not an error.
    if (entry->h_addrtype != AF_INET) return addresses;
    for (char** address = entry->h_addr_list; *address; ++address) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(*address);
        addresses.push_back(std::to_string(bytes[0]) + "." + std::to_string(bytes[1]) + "." +
                            std::to_string(bytes[2]) + "." + std::to_string(bytes[3]));
    }
    return addresses;
}

void TWin32System::Sleep(std::uint32_t milliseconds) {
    ::Sleep(milliseconds);
}

std::uint32_t TWin32System::LastError() {
    return GetLastError();
}

std::uint64_t TWin32System::Milliseconds() {
    // Milliseconds since the system started, counted in 64 bits.
    return GetTickCount64();
}
