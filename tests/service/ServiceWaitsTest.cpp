/*
 * Tests for StartServiceAndWait and StopServiceAndWait, run against the fixture's scripted service
 * control manager. That manager records every call as a text line in Scm.Calls and moves a service
 * through (time in ms, state) changes keyed on Fake.System.Clock. The tests check the exact order
 * of calls and the pause between polls: Sleep 1000 with the default Gui, or a "callback" followed
 * by Sleep 100 once SetRecordingGui is in place. They also check the 300 s bound and that errors
 * pass through unchanged. Loops that reuse the fixture reset Scm.Calls, the service record and the
 * clock on each pass so that one case cannot leak into the next.
 */
#include "ServiceFixture.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

using TWaitsTest = ServiceFixture;

// Whichever Gui is used, the pause falls between StartService and the first status query, so a
// service that is already running on the first query is still queried only once.
TEST_F(TWaitsTest, StartPausesBeforeItsFirstQuery) {
    const struct {
        bool WithGui;
        std::vector<std::string> Pause;
    } cases[] = {{false, {"Sleep 1000"}}, {true, {"callback", "Sleep 100"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.WithGui);
        // The first pass runs with the fixture's default Gui, and only the second switches to the
        // recording one. The record is replaced so that both passes start from the same stopped
        // service.
        Scm.Calls.clear();
        Scm.Services[Name] = {};
        // A change at time 0 means the first query already sees the service running.
        Scm.Services[Name].OnStart = {{0, svc::ServiceRunning}};
        if (c.WithGui) SetRecordingGui();
        StartServiceAndWait(Name, Gui);
        std::vector<std::string> expected{"OpenSCManager 0x80000000",
                                          "OpenService VelkTestSvc 0x20000004",
                                          "StartService VelkTestSvc"};
        expected.insert(expected.end(), c.Pause.begin(), c.Pause.end());
        expected.insert(expected.end(),
                        {"QueryServiceStatus VelkTestSvc", "CloseServiceHandle VelkTestSvc",
                         "CloseServiceHandle SCM"});
        EXPECT_THAT(Scm.Calls, ElementsAreArray(expected));
    }
}

// Polls come every 1000 ms, and the wait fails only once the clock is past 300000. A change at
// exactly 300000 is seen by the poll at 300000. For a change at 300001, the next poll is at
// 301000, which is past the bound, so both late cases end at 301000.
TEST_F(TWaitsTest, StartTimesOutOnlyWhenMoreThan300SecondsHavePassed) {
    const struct {
        std::uint64_t RunningAfter;
        std::string Error;
        std::uint64_t EndsAt;
    } cases[] = {
        {299000, "", 299000},
        {300000, "", 300000},
        {300001, "Timeout while starting.", 301000},
        {1000000, "Timeout while starting.", 301000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.RunningAfter);
        Fake.System.Clock = 0;
        Scm.Services[Name] = {};
        Scm.Services[Name].OnStart = {{0, svc::ServiceStartPending},
                                      {c.RunningAfter, svc::ServiceRunning}};
        // In the cases with an empty Error, the service reaches running in time, so the call
        // raises nothing.
        EXPECT_EQ(ErrorOf([&] { StartServiceAndWait(Name, Gui); }), c.Error);
        EXPECT_EQ(Fake.System.Clock, c.EndsAt);
    }
}

// A service that falls back to stopped ends the wait at the first poll that sees it, here at 2500
// ms with 100 ms pauses. This counts as an end of the wait, not as an error.
TEST_F(TWaitsTest, StartEndsWithoutErrorWhenTheServiceStopsAgain) {
    Scm.Services[Name].OnStart = {{0, svc::ServiceStartPending}, {2500, svc::ServiceStopped}};
    SetRecordingGui();
    StartServiceAndWait(Name, Gui);
    EXPECT_EQ(Fake.System.Clock, 2500u);
    EXPECT_FALSE(IsServiceRunning(Name));
}

// If the service already runs, the wait raises the system's message text and never pauses.
TEST_F(TWaitsTest, StartOfARunningServiceRaisesTheSystemTextWithoutWaiting) {
    Scm.Services[Name].State = svc::ServiceRunning;
    EXPECT_EQ(ErrorOf([&] { StartServiceAndWait(Name, Gui); }),
              "An instance of the service is already running");
    EXPECT_EQ(CountCalls("Sleep"), 0);
}

// The exception thrown from the message callback leaves both waits as it is. The handles are
// closed on the way out.
TEST_F(TWaitsTest, AnErrorFromTheUserInterfacePassesThroughAfterTheHandlesAreClosed) {
    Fake.Gui.OnProcessMessages = [] { throw EQelError("interrupted"); };
    Gui = &Fake.Gui;
    EXPECT_EQ(ErrorOf([&] { StartServiceAndWait(Name, Gui); }), "interrupted");
    EXPECT_EQ(ErrorOf([&] { StopServiceAndWait(Name, Gui); }), "interrupted");
    // TearDown checks that no handle stayed open.
}

// The service is queried once before control 1 is sent. Every query is then followed by a callback
// and a 100 ms pause, including the last one. The stop scripted at 50 ms is seen at the second
// query, after one pause has moved the clock to 100.
TEST_F(TWaitsTest, StopSendsTheControlWhileRunningAndPausesAfterEachQuery) {
    Scm.Services[Name].State = svc::ServiceRunning;
    Scm.Services[Name].OnStop = {{0, svc::ServiceStopPending}, {50, svc::ServiceStopped}};
    SetRecordingGui();
    StopServiceAndWait(Name, Gui);
    EXPECT_THAT(Scm.Calls,
                ElementsAre("OpenSCManager 0x80000000", "OpenService VelkTestSvc 0x20000004",
                            "QueryServiceStatus VelkTestSvc", "ControlService VelkTestSvc 1",
                            "callback", "Sleep 100", "QueryServiceStatus VelkTestSvc", "callback",
                            "Sleep 100", "CloseServiceHandle VelkTestSvc",
                            "CloseServiceHandle SCM"));
}

// A service record that is left untouched starts out stopped, so it gets one query, no control and
// one 1000 ms pause.
TEST_F(TWaitsTest, StopOfAStoppedServiceSendsNoControlAndPausesOnce) {
    StopServiceAndWait(Name, Gui);
    EXPECT_THAT(Scm.Calls,
                ElementsAre("OpenSCManager 0x80000000", "OpenService VelkTestSvc 0x20000004",
                            "QueryServiceStatus VelkTestSvc", "Sleep 1000",
                            "CloseServiceHandle VelkTestSvc", "CloseServiceHandle SCM"));
}

// Script schedules the change to running at 2500 ms. No control goes out while the service is
// still starting. The single control is sent once a poll sees it running, and the service then
// ends up stopped.
TEST_F(TWaitsTest, StopWaitsForAStartingServiceAndStopsItOnceItRuns) {
    Scm.Services[Name].State = svc::ServiceStartPending;
    Scm.Script(Name, {{2500, svc::ServiceRunning}});
    StopServiceAndWait(Name, Gui);
    EXPECT_EQ(CountCalls("ControlService"), 1);
    EXPECT_EQ(Scm.Services[Name].State, svc::ServiceStopped);
}

// Both cases use all 301 one-second polls. The Controls count tells apart a paused service, which
// gets no control, from a running one, which gets the control again on each poll.
TEST_F(TWaitsTest, StopTimesOutForServicesThatDoNotStop) {
    const struct {
        const char* Case;
        std::uint32_t State;
        std::vector<TFakeServiceControl::TChange> OnStop;
        int Controls;
    } cases[] = {
        // A paused service is never sent the control.
        {"paused", svc::ServicePaused, {{0, svc::ServiceStopped}}, 0},
        // One that ignores it is sent it again on every poll.
        {"ignores the control", svc::ServiceRunning, {}, 301},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        Scm.Calls.clear();
        Fake.System.Clock = 0;
        Scm.Services[Name] = {};
        Scm.Services[Name].State = c.State;
        Scm.Services[Name].OnStop = c.OnStop;
        EXPECT_EQ(ErrorOf([&] { StopServiceAndWait(Name, Gui); }), "Timeout while stopping.");
        EXPECT_EQ(CountCalls("ControlService"), c.Controls);
        EXPECT_EQ(Fake.System.Clock, 301000u);
    }
}

// Every ControlService call fails with the code set in Faults, but the wait goes on with the state
// it queried. Controls are sent at 0, 1000 and 2000 ms. The stop scripted at 2500 is seen by the
// query at 3000, and one more pause brings the clock to 4000.
TEST_F(TWaitsTest, ARefusedStopControlKeepsTheQueriedState) {
    Scm.Services[Name].State = svc::ServiceRunning;
    Scm.Script(Name, {{2500, svc::ServiceStopped}});
    Scm.Faults["ControlService"] = 1061;
    StopServiceAndWait(Name, Gui);
    EXPECT_EQ(CountCalls("ControlService"), 3);
    EXPECT_EQ(Fake.System.Clock, 4000u);
}
