#pragma once

#include "platform/System.h"

#include <cstdint>

// Held by every writer of the probe's settings from its read to its last write, so that two
// writers at the same moment both keep their changes.
class TSettingsLock {
public:
    static constexpr std::uint32_t WaitMs = 10000;

    // Waits at most WaitMs; see Held.
    TSettingsLock();
    bool Held() const { return static_cast<bool>(Mutex); }

private:
    TOwnedMutex Mutex;
};
