#include "FakeSystem.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/QelError.h"

std::int32_t TFakeSystem::CreateGuidText(std::string& text) {
    ++GuidsMade;
    if (!Guids.empty()) {
        text = Guids.front();
        Guids.pop_front();
    } else {
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "{%08X-0000-4000-8000-000000000000}", GuidsMade);
        text = buffer;
    }
    return GuidResult;
}

std::string TFakeSystem::FormatSystemMessage(std::uint32_t code) {
    const auto found = Messages.find(code);
    if (found != Messages.end()) return found->second;
    return "System error " + std::to_string(code) + ".\r\n";
}

int TFakeSystem::CompareTextIgnoreCase(const std::string& a, const std::string& b) {
    // ASCII and the accented letters of Windows-1252, as its locales fold them.
    const auto lower = [](unsigned char c) -> int {
        if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
        return std::tolower(c);
    };
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        const int diff =
            lower(static_cast<unsigned char>(a[i])) - lower(static_cast<unsigned char>(b[i]));
        if (diff != 0) return diff;
    }
    return static_cast<int>(a.size()) - static_cast<int>(b.size());
}

std::uintptr_t TFakeSystem::CreateNamedMutex(const std::string& name, bool) {
    MutexNames.push_back(name);
    if (OnCreateMutex) OnCreateMutex();
    std::pair<std::uintptr_t, std::uint32_t> result{1, 0};
    if (!MutexResults.empty()) {
        result = MutexResults.front();
        MutexResults.pop_front();
    }
    Error = result.second;
    if (result.first) OpenMutexes.insert(result.first);
    return result.first;
}

bool TFakeSystem::WaitForMutex(std::uintptr_t, std::uint32_t milliseconds) {
    MutexWaitTimes.push_back(milliseconds);
    if (MutexWaits.empty()) return false;
    const bool owned = MutexWaits.front();
    MutexWaits.pop_front();
    return owned;
}

std::uintptr_t TFakeSystem::AcquireNamedMutex(const std::string& name, std::uint32_t milliseconds) {
    LockWaits.emplace_back(name, milliseconds);
    for (const auto& owned : OwnedMutexes)
        if (owned.second == name) return 0; // one owner per test thread is all a test needs
    if (ForeignMutexes.count(name)) {
        Sleep(milliseconds);
        return 0;
    }
    const std::uintptr_t mutex = 0x7000 + LockWaits.size();
    OwnedMutexes[mutex] = name;
    if (OnAcquire) OnAcquire(name);
    return mutex;
}

std::uint32_t TFakeSystem::RegisterMessage(const std::string& name) {
    const auto found = Registered.find(name);
    if (found != Registered.end()) return found->second;
    const std::uint32_t number = 0xC000 + static_cast<std::uint32_t>(Registered.size());
    Registered[name] = number;
    return number;
}

std::vector<std::string> TFakeSystem::HostAddresses() {
    if (AddressLookupFails)
        throw EQelError("The requested name is valid, but no data of the requested type was found");
    return Addresses;
}

void TFakeSystem::Sleep(std::uint32_t milliseconds) {
    Sleeps.push_back(milliseconds);
    Clock += milliseconds;
    if (OnSleep) OnSleep(milliseconds);
}

namespace {
// Windows-1252 from 0x80 to 0x9F; 0 where it has no character. The rest is Latin-1.
constexpr char32_t High1252[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                   0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char32_t From1252(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? High1252[byte - 0x80] : byte;
}

void PutUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}
} // namespace

std::string TFakeSystem::AnsiToUtf8(const std::string& ansi) {
    std::string utf8;
    for (const char c : ansi)
        PutUtf8(From1252(static_cast<unsigned char>(c)), utf8);
    return utf8;
}

bool TFakeSystem::Utf8ToAnsi(const std::string& utf8, std::string& ansi) {
    ansi.clear();
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (int k = 1; k < length && i + static_cast<std::size_t>(k) < utf8.size(); ++k)
            c = (c << 6) |
                (static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]) & 0x3F);
        i += static_cast<std::size_t>(length);
        int byte = -1;
        for (int b = 0; b < 256 && byte < 0; ++b)
            if (From1252(static_cast<unsigned char>(b)) == c && (c != 0 || b == 0)) byte = b;
        if (byte < 0) return false;
        ansi += static_cast<char>(byte);
    }
    return true;
}
