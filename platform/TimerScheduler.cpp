/*
 * Keeps a list of live timers' states: each TTimer owns its state, adds it to the list when built
 * and removes it when destroyed. TickDue reads the clock once and ticks every enabled timer whose
 * interval has passed since its Since, then sets Since to now, so a timer ticks at most once per
 * call. Each change is reported through Observer.
 */
#include "TimerScheduler.h"

#include <algorithm>

class TTimerScheduler::TTimer : public ITimer {
public:
    TTimer(TTimerScheduler& scheduler, unsigned interval, std::function<void()> onTick)
        : Scheduler(scheduler) {
        State.Interval = interval;
        State.OnTick = std::move(onTick);
        Scheduler.Timers.push_back(&State);
    }
    ~TTimer() override {
        std::vector<TState*>& timers = Scheduler.Timers;
        timers.erase(std::remove(timers.begin(), timers.end(), &State), timers.end());
        Scheduler.Tell("timer released");
    }
    TTimer(const TTimer&) = delete;
    TTimer& operator=(const TTimer&) = delete;

    void SetEnabled(bool enabled) override {
        // Since is reset only when a disabled timer is enabled, which keeps an enabled timer's
        // phase.
        if (enabled && !State.Enabled) State.Since = Scheduler.Clock();
        State.Enabled = enabled;
        Scheduler.Tell(enabled ? "timer enabled" : "timer disabled");
    }

private:
    TTimerScheduler& Scheduler;
    TState State;
};

TTimerScheduler::TTimerScheduler(std::function<std::uint64_t()> clock) : Clock(std::move(clock)) {}

std::unique_ptr<ITimer> TTimerScheduler::CreateTimer(unsigned intervalMs,
                                                     std::function<void()> onTick) {
    return std::make_unique<TTimer>(*this, intervalMs, std::move(onTick));
}

void TTimerScheduler::TickDue() {
    const std::uint64_t now = Clock();
    // Walk a copy: a tick may release timers, this one among them.
    for (TState* timer : std::vector<TState*>(Timers)) {
        // A state gone from the list belonged to a timer released by an earlier tick in this walk.
        if (std::find(Timers.begin(), Timers.end(), timer) == Timers.end()) continue;
        // Interval 0 never ticks. With Since 1000 and Interval 250, now 1240 waits; now 1260 ticks
        // and sets Since to 1260, not 1250, so lateness does not pile up.
        if (!timer->Enabled || !timer->Interval || now - timer->Since < timer->Interval) continue;
        timer->Since = now;
        Tell("timer tick");
        const std::function<void()> tick = timer->OnTick; // the tick may release its timer
        tick();
    }
}

void TTimerScheduler::Tell(const std::string& event) const {
    if (Observer) Observer(event);
}
