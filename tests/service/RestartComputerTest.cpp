/*
 * Checks, by the calls a fake records, that RestartComputer enables the shutdown privilege on its
 * own process token before asking the system to restart. The first failing step ends the sequence
 * with false, yet an opened token is closed every time. A privilege that is adjusted but not held
 * counts as a failure, and outside the NT family only the restart call is made.
 */
#include "ServiceFixture.h"

#include <gmock/gmock.h>

using ::testing::ElementsAreArray;

using TRestartComputerTest = ServiceFixture;

namespace {
// The calls as the fake records them, each with its arguments.
const std::string OpenToken = "OpenProcessToken 0x00000020";
const std::string Lookup = "LookupPrivilegeValue SeShutdownPrivilege";
const std::string Adjust = "AdjustTokenPrivileges 2";
const std::string CloseToken = "CloseHandle token";
const std::string Reboot = "ExitWindows 0x00000002 0x00040000";
} // namespace

TEST_F(TRestartComputerTest, RestartsOnlyWithTheShutdownPrivilegeEnabled) {
    const struct {
        const char* Case;
        std::function<void(TFakeComputerRestart&)> Arrange;
        bool Result;
        std::vector<std::string> Calls;
    } cases[] = {
        {"accepted", [](auto&) {}, true, {OpenToken, Lookup, Adjust, CloseToken, Reboot}},
        {"not the NT family", [](auto& computer) { computer.NtFamily = false; }, true, {Reboot}},
        {"token refused",
         [](auto& computer) { computer.Faults["OpenProcessToken"] = 5; },
         false,
         {OpenToken}},
        {"unknown privilege",
         [](auto& computer) { computer.Faults["LookupPrivilegeValue"] = 1313; },
         false,
         {OpenToken, Lookup, CloseToken}},
        {"adjust failed",
         [](auto& computer) { computer.Faults["AdjustTokenPrivileges"] = 5; },
         false,
         {OpenToken, Lookup, Adjust, CloseToken}},
        {"privilege not held",
         [](auto& computer) { computer.AdjustLastError = restart::ErrorNotAllAssigned; },
         false,
         {OpenToken, Lookup, Adjust, CloseToken}},
        {"restart refused",
         [](auto& computer) { computer.Faults["ExitWindows"] = 1290; },
         false,
         {OpenToken, Lookup, Adjust, CloseToken, Reboot}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        // A new fake for each case, so faults and recorded calls never carry over.
        TFakePlatform fake;
        c.Arrange(fake.ComputerRestart);
        EXPECT_EQ(RestartComputer(), c.Result);
        EXPECT_THAT(fake.ComputerRestart.Calls, ElementsAreArray(c.Calls));
        EXPECT_EQ(fake.ComputerRestart.OpenTokens(), 0);
    }
}
