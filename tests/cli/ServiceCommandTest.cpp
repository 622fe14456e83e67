/*
 * Tests the service subcommand of the configuration command line against the fake service control
 * manager and registry that the fixture provides. Each test runs Config with arguments, then
 * checks the exit code, the standard output and error text captured in Console, and the fake
 * service table at ServiceKey. Failures end with exit code 4 and successes with 0. The first test
 * runs its verbs in order on one fixture, so each step sees the state that the step before it
 * left.
 */
#include "ProbeConfigFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
class ServiceCommand : public ::testing::Test, public TProbeConfigFixture {
protected:
    // True only when the fake service control manager recorded exactly this call string; it
    // matches whole strings, not prefixes.
    bool Called(const std::string& call) const {
        const auto& calls = Platform.ServiceControl.Calls;
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
};
} // namespace

TEST_F(ServiceCommand, EveryVerbThroughTheWindowsWorkflowsAndTwiceChangesNothing) {
    // A row with empty Out is a failing step that must exit with 4. A null State means the service
    // must be absent afterwards. Err is checked only as a prefix, because progress text can follow
    // it.
    const struct {
        const char* Verb;
        const char* Out;
        const char* Err; // the start of the error stream
        const char* State;
    } steps[] = {
        {"status", "VELK 7 Probe Service: Not installed\n", "", nullptr},
        {"stop", "", "The VELK 7 Probe Service is not installed.\n", nullptr},
        {"install", "The VELK 7 Probe Service was installed.\n", "", "stopped"},
        {"install", "The VELK 7 Probe Service is already installed.\n", "", "stopped"},
        {"start", "The VELK 7 Probe Service was started.\n",
         "Trying to start service VELK 7 Probe Service .", "running"},
        {"start", "The VELK 7 Probe Service is already running.\n", "", "running"},
        {"restart", "The VELK 7 Probe Service was restarted.\n",
         "Trying to stop service VELK 7 Probe Service ", "running"},
        {"stop", "The VELK 7 Probe Service was stopped.\n",
         "Trying to stop service VELK 7 Probe Service ", "stopped"},
        {"stop", "The VELK 7 Probe Service is not running.\n", "", "stopped"},
        {"restart", "The VELK 7 Probe Service was restarted.\n",
         "Trying to start service VELK 7 Probe Service ", "running"},
        {"uninstall", "The VELK 7 Probe Service was removed.\n", "", nullptr},
        {"uninstall", "The VELK 7 Probe Service is not installed.\n", "", nullptr},
    };
    // The steps share one fixture, so order matters: the second install sees the service created
    // by the first, reports "already installed" and leaves it stopped.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.Verb);
        // Empty expected output is the only sign of failure; in this table only the stop before
        // install has it.
        const bool failing = step.Out[0] == '\0';
        EXPECT_EQ(Config({"service", step.Verb}), failing ? 4 : 0);
        EXPECT_EQ(Console.Out, step.Out);
        // rfind with position 0 is a prefix test, so a row with an empty Err accepts any error
        // text.
        EXPECT_EQ(Console.Err.rfind(step.Err, 0), 0u) << Console.Err;
        const auto& services = Platform.ServiceControl.Services;
        if (step.State) {
            // ASSERT ends the test here, so at() on the next line never runs on a missing key.
            ASSERT_EQ(services.count(ServiceKey), 1u);
            // Any State other than "running" is taken to mean stopped.
            EXPECT_EQ(services.at(ServiceKey).State, std::string(step.State) == "running"
                                                         ? svc::ServiceRunning
                                                         : svc::ServiceStopped);
        } else {
            EXPECT_EQ(services.count(ServiceKey), 0u);
        }
    }
    // Checked after the loop because Calls accumulates over every step; it proves that install
    // created the service under this name with this access mask.
    EXPECT_TRUE(Called("CreateService VELK7ProbeService 0x000F01FF"));
}

TEST_F(ServiceCommand, InstallRegistersTheServiceAsTheWindowDoes) {
    ASSERT_EQ(Config({"service", "install", "--json"}), 0) << Console.Out;
    const auto& service = Platform.ServiceControl.Services.at(ServiceKey);
    EXPECT_EQ(service.DisplayName, "VELK 7 Probe Service");
    // The path is quoted because both the folder and the file name can hold spaces.
    EXPECT_EQ(service.BinaryPath, "\"" + ProgramFolder + "VELK Probe.exe\"");
    const auto description = Platform.Registry.Get(
        "System\\CurrentControlSet\\Services\\VELK7ProbeService", "Description");
    ASSERT_TRUE(description);
    // The stored registry data includes the terminating NUL, so the expected text has '\0'
    // appended.
    EXPECT_EQ(description->Data, std::string("This service is required for collecting data for "
                                             "VELK 7") +
                                     '\0');
    EXPECT_NE(Console.Out.find("\"changed\": true"), std::string::npos);
    EXPECT_NE(Console.Out.find("\"service\": \"stopped\""), std::string::npos);

    // A second fixture with no files: install refuses with 4 when the executable is missing and
    // creates no service.
    TProbeConfigFixture bare;
    bare.Platform.Files = TFakeFiles();
    EXPECT_EQ(bare.Config({"service", "install"}), 4);
    EXPECT_EQ(bare.Console.Err, ProgramFolder +
                                    "VELK Probe.exe was not found, so the service cannot be "
                                    "installed. Please re-run the installation program.\n");
    EXPECT_TRUE(bare.Platform.ServiceControl.Services.empty());
}

TEST_F(ServiceCommand, FailuresAreExitCodeFourWithTheWorkflowsTranslatedMessage) {
    Installed(svc::ServiceStopped);
    auto& service = Platform.ServiceControl.Services[ServiceKey];
    // The start script passes through start-pending and falls back to stopped, so the start never
    // reaches running and must fail.
    service.OnStart = {{0, svc::ServiceStartPending}, {300, svc::ServiceStopped}};
    EXPECT_EQ(Config({"service", "start"}), 4);
    EXPECT_EQ(Console.Out, "");
    EXPECT_EQ(Console.Err, "Trying to start service VELK 7 Probe Service \n"
                           "VELK 7 Probe Service could not be started\n");

    // In German, and in the JSON output as the error.
    Platform.Registry.PutString(ProbeKey, "LanguageFile", "Deutsch.lng");
    EXPECT_EQ(Config({"service", "start", "--json"}), 4);
    EXPECT_NE(Console.Out.find("\"error\": \"VELK 7 Probe Service konnte nicht gestartet werden\""),
              std::string::npos)
        << Console.Out;
    EXPECT_NE(Console.Out.find("\"service\": \"stopped\""), std::string::npos);

    // A stop that takes too long ends at the limit, whatever the service does.
    Platform.Registry.PutString(ProbeKey, "LanguageFile", "English.lng");
    service.State = svc::ServiceRunning;
    // Stopping only ever reaches stop-pending, so the stop ends at the time limit and not through
    // any change in the service.
    service.OnStop = {{0, svc::ServiceStopPending}};
    EXPECT_EQ(Config({"service", "stop"}), 4);
    EXPECT_NE(Console.Err.find("\nVELK 7 Probe Service could not be stopped: Timeout while "
                               "stopping.\n"),
              std::string::npos)
        << Console.Err;
    // Counts every dot in Err, including the periods of sentences, so the lower bound of 290
    // leaves slack under the 300 named in the message.
    const std::size_t dots = std::count(Console.Err.begin(), Console.Err.end(), '.');
    EXPECT_GE(dots, 290u) << "a dot a second for the 300 seconds";
}

TEST_F(ServiceCommand, ARemovalWhoseStopFailsRestartsTheComputerOnlyWhenAsked) {
    for (const bool restart : {false, true}) {
        SCOPED_TRACE(restart);
        // Each pass uses a fresh fixture, so injected faults and recorded restart calls do not
        // carry over.
        TProbeConfigFixture fixture;
        fixture.Installed(svc::ServiceRunning);
        // The status query used by the stop fails with 1053; the next lines set when the fault
        // starts and the system text for that code, which must appear in the error.
        fixture.Platform.ServiceControl.Faults["QueryServiceStatus"] = 1053;
        fixture.Platform.ServiceControl.FaultsFromCall["QueryServiceStatus"] = 2;
        fixture.Platform.System.Messages[1053] = "The service did not respond.\r\n";
        std::vector<std::string> arguments = {"service", "uninstall"};
        if (restart) arguments.push_back("--restart-computer");
        // The removal goes on after the failed stop, yet the exit code is 4.
        EXPECT_EQ(fixture.Config(arguments), 4) << "the service is only marked for deletion";
        EXPECT_NE(fixture.Console.Err.find("VELK 7 Probe Service could not be stopped: The "
                                           "service did not respond"),
                  std::string::npos)
            << fixture.Console.Err;
        // The restart prompt is answered on the next line with Yes or No, taken from
        // --restart-computer rather than read from input.
        EXPECT_NE(fixture.Console.Err.find("Do you want to restart your computer now?\n-> " +
                                           std::string(restart ? "Yes" : "No")),
                  std::string::npos)
            << fixture.Console.Err;
        const auto& calls = fixture.Platform.ComputerRestart.Calls;
        // A recorded call starting with ExitWindows must exist exactly when the restart was asked
        // for.
        EXPECT_EQ(
            std::any_of(calls.begin(), calls.end(),
                        [](const std::string& call) { return call.rfind("ExitWindows", 0) == 0; }),
            restart);
    }
}
