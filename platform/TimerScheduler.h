#pragma once

#include "Gui.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The timers of a toolkit whose events the program processes itself. As the system's timers do,
// a timer ticks while events are processed, once its interval has passed since it was enabled or
// last ticked, and at most once per processing however late it is; enabling an enabled timer
// keeps its phase. Its timers must not outlive it.
class TTimerScheduler {
public:
    // `clock`: milliseconds since some fixed moment.
    explicit TTimerScheduler(std::function<std::uint64_t()> clock);
    TTimerScheduler(const TTimerScheduler&) = delete;
    TTimerScheduler& operator=(const TTimerScheduler&) = delete;

    // Disabled until enabled.
    std::unique_ptr<ITimer> CreateTimer(unsigned intervalMs, std::function<void()> onTick);
    // Ticks the timers that are due. A tick may process events itself, and create or release
    // timers: one released meanwhile does not tick.
    void TickDue();

    // Told "timer enabled", "timer disabled", "timer tick" and "timer released", for a record.
    std::function<void(const std::string& event)> Observer;

private:
    struct TState {
        unsigned Interval = 0;
        bool Enabled = false;
        std::uint64_t Since = 0;
        std::function<void()> OnTick;
    };
    class TTimer;

    std::function<std::uint64_t()> Clock;
    std::vector<TState*> Timers; // alive timers, owned by their ITimer

    void Tell(const std::string& event) const;
};
