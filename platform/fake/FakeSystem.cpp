/*
 * Implements the fake system's scripted calls, which take their answers from queues and tables
 * that tests fill in. Each call also records what it was asked. Queued answers are used up front
 * first, and when a queue runs dry a fixed default answer follows. Sleep is the only call here
 * that moves the virtual clock, and it notifies the other fakes afterwards through OnSleep.
 */
#include "FakeSystem.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/QelError.h"

std::int32_t TFakeSystem::CreateGuidText(std::string& text) {
    // The count includes queued texts, so a numbered GUID made after two queued ones carries 3.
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
        // Maps 0xC0–0xDE, except 0xD7, onto the range 0x20 higher, so 0xC9 and 0xE9 compare equal.
        if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
        return std::tolower(c);
    };
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        const int diff =
            lower(static_cast<unsigned char>(a[i])) - lower(static_cast<unsigned char>(b[i]));
        if (diff != 0) return diff;
    }
    // When one text is a prefix of the other, the shorter sorts first: "ab" against "abc" gives
    // -1.
    return static_cast<int>(a.size()) - static_cast<int>(b.size());
}

std::uintptr_t TFakeSystem::CreateNamedMutex(const std::string& name, bool) {
    MutexNames.push_back(name);
    // The hook runs before the result is taken, so it can still queue a result for this very
    // attempt.
    if (OnCreateMutex) OnCreateMutex();
    std::pair<std::uintptr_t, std::uint32_t> result{1, 0};
    if (!MutexResults.empty()) {
        result = MutexResults.front();
        MutexResults.pop_front();
    }
    // The last error is set even on success, so a handle delivered with a code such as "already
    // exists" reports both.
    Error = result.second;
    // A zero handle means failure and is not counted as open.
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

std::uint32_t TFakeSystem::RegisterMessage(const std::string& name) {
    const auto found = Registered.find(name);
    if (found != Registered.end()) return found->second;
    // Numbers follow the order of first registration: the first name gets 0xC000 and the second
    // 0xC001. Repeated names keep their number.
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
