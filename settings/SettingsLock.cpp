/*
 * Keeps the named mutex only when acquired within WaitMs; otherwise Mutex stays empty and Held is
 * false.
 */
#include "SettingsLock.h"

#include "environment/ProductIdentity.h"
#include "platform/Platform.h"

TSettingsLock::TSettingsLock() {
    ISystem& system = *Platform().System;
    if (const std::uintptr_t mutex = system.AcquireNamedMutex(SettingsLockName, WaitMs))
        Mutex = TOwnedMutex(system, mutex);
}
