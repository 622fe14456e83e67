// The timers of the two toolkits that keep them in portable code: the command line's and the
// tests' headless one share one scheduler, run here through both.
#include "cli/ConsoleGui.h"
#include "platform/fake/FakeConsole.h"
#include "platform/fake/HeadlessGui.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {
// A toolkit under test. Make builds its IGui around the clock function it is given, so each test
// steers time through that function alone.
struct TToolkit {
    const char* Name;
    std::function<std::unique_ptr<IGui>(std::function<std::uint64_t()> clock)> Make;
};

const TToolkit Toolkits[] = {
    {"Console",
     [](std::function<std::uint64_t()> clock) -> std::unique_ptr<IGui> {
         // Static, so every console toolkit built in the run shares one fake console, which
         // outlives each TConsoleGui made on it.
         static TFakeConsole console;
         return std::make_unique<TConsoleGui>(console, std::move(clock));
     }},
    {"Headless",
     [](std::function<std::uint64_t()> clock) -> std::unique_ptr<IGui> {
         auto gui = std::make_unique<THeadlessGui>();
         gui->Clock = std::move(clock);
         return gui;
     }},
};

// Lets the test framework print a parameter by its toolkit's name.
void PrintTo(const TToolkit& toolkit, std::ostream* out) {
    *out << toolkit.Name;
}

class GuiTimers : public ::testing::TestWithParam<TToolkit> {
protected:
    std::uint64_t Now = 0;
    // Built after Now because members initialise in declaration order. The clock reads Now at each
    // call, so a test moves time by assigning Now.
    std::unique_ptr<IGui> Gui = GetParam().Make([this] { return Now; });
};

// One step of a script: at a time of the clock, enable or disable the timer, or process events.
struct TStep {
    enum { Enable, Disable, Process } Action;
    std::uint64_t At;
};

TEST_P(GuiTimers, TickWhileEventsAreProcessedOnceTheirIntervalHasPassed) {
    using S = TStep;
    // Ticks holds the value of Now at each tick. Traced: a timer enabled at 100 with interval 1000
    // is due at 1100, so 1099 gives nothing. A timer enabled at 0 and first processed at 5500
    // ticks once and is next due at 6500, not 6000.
    const struct {
        const char* Case;
        std::vector<TStep> Steps;
        std::vector<std::uint64_t> Ticks; // the clock at each tick
    } cases[] = {
        {"never while disabled", {{S::Process, 1000}, {S::Process, 5000}}, {}},
        {"once per interval since enabled",
         {{S::Enable, 100},
          {S::Process, 1099},
          {S::Process, 1100},
          {S::Process, 2099},
          {S::Process, 2100}},
         {1100, 2100}},
        {"once however late, counting on from the tick",
         {{S::Enable, 0}, {S::Process, 5500}, {S::Process, 6000}, {S::Process, 6500}},
         {5500, 6500}},
        {"enabling an enabled timer keeps its phase",
         {{S::Enable, 0}, {S::Enable, 600}, {S::Process, 1000}},
         {1000}},
        {"enabling after disabling starts a new phase",
         {{S::Enable, 0},
          {S::Disable, 600},
          {S::Enable, 600},
          {S::Process, 1000},
          {S::Process, 1600}},
         {1600}},
        {"not after disabling", {{S::Enable, 0}, {S::Disable, 500}, {S::Process, 2000}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        // Each case starts at time zero with a new timer, created disabled; the previous case's
        // timer is released when its pointer leaves the loop body.
        Now = 0;
        std::vector<std::uint64_t> ticks;
        const std::unique_ptr<ITimer> timer =
            Gui->CreateTimer(0, 1000, [&] { ticks.push_back(Now); });
        for (const TStep& step : c.Steps) {
            Now = step.At;
            if (step.Action == S::Process)
                Gui->ProcessMessages();
            else
                timer->SetEnabled(step.Action == S::Enable);
        }
        EXPECT_EQ(ticks, c.Ticks);
    }
}

// The first tick releases the second timer, processes events again inside the tick, then releases
// the first timer itself. Only first is recorded: the second timer, due at the same time, never
// ticks after its release, and at 200 no timer is left.
TEST_P(GuiTimers, ATickMayProcessEventsAndReleaseTimersItself) {
    std::vector<std::string> ticks;
    std::unique_ptr<ITimer> second;
    std::unique_ptr<ITimer> first = Gui->CreateTimer(0, 100, [&] {
        ticks.push_back("first");
        second.reset();
        Gui->ProcessMessages(); // nothing is due again within the tick
        first.reset();
    });
    second = Gui->CreateTimer(0, 100, [&] { ticks.push_back("second"); });
    first->SetEnabled(true);
    second->SetEnabled(true);
    Now = 100;
    Gui->ProcessMessages();
    Now = 200;
    Gui->ProcessMessages();
    EXPECT_EQ(ticks, std::vector<std::string>{"first"});
}

// Runs every GuiTimers test once per toolkit, named by the toolkit's Name.
INSTANTIATE_TEST_SUITE_P(BothToolkits, GuiTimers, ::testing::ValuesIn(Toolkits),
                         [](const auto& info) { return std::string(info.param.Name); });
} // namespace
