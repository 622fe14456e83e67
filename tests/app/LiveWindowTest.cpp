// The window's live parts on the headless form: the connection test, the support bundle, and the
// service state that follows a scripted service control manager.
#include "app/MainFormControls.h"
#include "app/MainFormLayout.h"
#include "app/VELKProbeAdminMain.h"
#include "environment/QelGlobals.h"
#include "platform/fake/FakePlatform.h"
#include "platform/fake/HeadlessForm.h"
#include "tests/environment/ZipReader.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace mainform;

namespace {
// SetUp places the program's module path and the probe executable in this directory.
const std::string Dir = "C:\\Program Files\\VELK Network Monitor\\";
const std::string Probe = "software\\Dorvasen\\VELK Network Monitor\\V7\\Probe";
// Installed registers the scripted service under this name.
const std::string Service = "VELK7ProbeService";
using TOutcome = TFakeSockets::TOutcome;

// Each test gets a fresh fake platform. The form and main window are built only in Start, so a
// test can arrange services and registry values first.
class LiveWindow : public ::testing::Test {
protected:
    TFakePlatform Platform;
    THeadlessGui& Gui = Platform.Gui;
    TFakeServiceControl& Scm = Platform.ServiceControl;
    TFakeSockets& Sockets = Platform.Sockets;
    std::unique_ptr<THeadlessForm> Form;
    std::unique_ptr<TMainForm> Main;

    // The fake module path and a file for the probe executable are put in place before InitGlobals
    // runs.
    void SetUp() override {
        Platform.System.ModulePath = Dir + "VELKProbeAdmin.exe";
        Platform.Files.PutFile(Dir + "VELK Probe.exe", "MZ");
        InitGlobals();
    }
    // Main is destroyed first so that handles it releases are counted. The checks then require no
    // unexpected box, no expected box left unshown, and no open socket or service handle.
    void TearDown() override {
        Main.reset();
        EXPECT_TRUE(Gui.Unexpected.empty()) << ::testing::PrintToString(Gui.Unexpected);
        EXPECT_EQ(Gui.PendingBoxes(), 0u);
        EXPECT_EQ(Sockets.OpenHandles(), 0);
        EXPECT_EQ(Scm.OpenHandles(), 0);
    }
    void Start() {
        Form = std::make_unique<THeadlessForm>(MainFormLayout());
        Main = std::make_unique<TMainForm>(*Form);
        Main->Run();
    }
    // This creates the service entry if needed, so it also installs the service.
    void Installed(std::uint32_t state) { Scm.Services[Service].State = state; }
    // Time passes while the window waits for events; its timers fire.
    void Wait(std::uint64_t milliseconds) {
        Platform.System.Clock += milliseconds;
        Gui.ProcessMessages();
        Form->Idle();
    }
    std::string StateLine() const { return Form->Caption(ServiceStateLabel); }
    // rfind with position 0 is a prefix test, counting only calls that begin with "Resolve".
    int Resolutions() const {
        return static_cast<int>(
            std::count_if(Sockets.Calls.begin(), Sockets.Calls.end(),
                          [](const std::string& call) { return call.rfind("Resolve", 0) == 0; }));
    }
};
} // namespace

// While the connection test waits, each message round records the label and tries to start a
// second test or close the window. A single resolution afterwards shows that none of these
// attempts started anything. The endpoint answers after the 1200 ms named in the expected message,
// so the label's seconds run from 0 to 1.
TEST_F(LiveWindow, TestConnectionReportsTheResultAndKeepsTheWindowAliveMeanwhile) {
    Start();
    Form->SetValue(PortEdit, 23561);
    Sockets.Endpoints["127.0.0.1:23561"] = TOutcome{1200, 0};
    std::vector<std::string> lines;
    bool busyMeanwhile = true;
    Gui.OnProcessMessages = [&] {
        lines.push_back(Form->Caption(TestConnectionLabel));
        busyMeanwhile =
            busyMeanwhile && !Form->Enabled(TestConnectionButton) && !Form->Enabled(InstallButton);
        Form->Click(TestConnectionButton); // a second click starts nothing
        Main->TestConnectionButtonClick(); // nor does the handler itself
        Form->RequestClose();              // and the window stays open
    };
    // The expectation must be set before the click, and TearDown fails if it is never met.
    Gui.ExpectMessage("Connected to 127.0.0.1:23561 in 1200 ms.");
    Form->Click(TestConnectionButton);
    Gui.OnProcessMessages = nullptr;
    EXPECT_EQ(Resolutions(), 1);
    EXPECT_TRUE(busyMeanwhile);
    EXPECT_FALSE(Form->Closed);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "Connecting to 127.0.0.1:23561... (0 s)");
    EXPECT_EQ(lines.back(), "Connecting to 127.0.0.1:23561... (1 s)");
    EXPECT_EQ(Form->Caption(TestConnectionLabel), "");
    EXPECT_TRUE(Form->Enabled(TestConnectionButton));
}

// In remote mode the host is resolved, and the port after the colon is used. The local IP chosen
// as the combo box's third entry is the one bound.
TEST_F(LiveWindow, TestConnectionUsesTheFieldsAsTheyStandNow) {
    Start();
    Form->Click(RemoteRadioButton);
    Form->Type(ServerEdit, "core.example:8080");
    Form->Select(LocalIPComboBox, 2);
    Sockets.Names["core.example"] = {TOutcome{40, 0}, {"10.0.0.5"}};
    Sockets.Endpoints["10.0.0.5:8080"] = TOutcome{0, 0, true};
    Gui.ExpectError("No answer from 10.0.0.5:8080 within 5 seconds.");
    Form->Click(TestConnectionButton);
    EXPECT_NE(std::find(Sockets.Calls.begin(), Sockets.Calls.end(), "Bind 10.0.0.7"),
              Sockets.Calls.end());
    // The endpoint is scripted to give no answer, which produces the five-second error.
    EXPECT_TRUE(Platform.Registry.Written.empty()) << "testing applies nothing";

    // An empty server is refused with the same check message used when applying the settings, and
    // no second resolution follows.
    Form->Type(ServerEdit, "");
    Gui.ExpectMessage("Please enter a server to connect the probe to.");
    Form->Click(TestConnectionButton);
    EXPECT_EQ(Resolutions(), 1) << "nothing to try";
}

// The state line follows the service control manager through a timer: one second after the change
// it still shows the old state, and after two seconds it shows the new one.
TEST_F(LiveWindow, TheStateLineAndTheButtonsFollowTheServiceControlManager) {
    Installed(svc::ServiceRunning);
    Start();
    EXPECT_EQ(StateLine(), "Current state: Running");
    EXPECT_TRUE(Form->Enabled(StopButton));

    // Stopped behind the window's back: within two seconds Start is offered again.
    Installed(svc::ServiceStopped);
    Wait(1000);
    EXPECT_EQ(StateLine(), "Current state: Running");
    Wait(1000);
    EXPECT_EQ(StateLine(), "Current state: Stopped");
    EXPECT_TRUE(Form->Enabled(StartButton));
    EXPECT_FALSE(Form->Enabled(StopButton));

    // The pending and paused states offer Stop but not Start; only Stopped offers Start.
    const struct {
        std::uint32_t State;
        std::string Line;
        bool Start, Stop;
    } cases[] = {
        {svc::ServiceStartPending, "Starting...", false, true},
        {svc::ServiceStopPending, "Stopping...", false, true},
        {svc::ServicePaused, "Paused", false, true},
        {svc::ServiceStopped, "Stopped", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line);
        Installed(c.State);
        Wait(2000);
        EXPECT_EQ(StateLine(), "Current state: " + c.Line);
        EXPECT_EQ(Form->Enabled(StartButton), c.Start);
        EXPECT_EQ(Form->Enabled(StopButton), c.Stop);
    }

    // Removing the entry makes the next poll report the service as not installed.
    Scm.Services.erase(Service);
    Wait(2000);
    EXPECT_EQ(StateLine(), "Current state: Not installed");
    EXPECT_TRUE(Form->Enabled(InstallButton));
    EXPECT_FALSE(Form->Enabled(UninstallButton));
}

// Uninstalling a running service clears both flags, so neither Start nor Stop stays enabled.
TEST_F(LiveWindow, AfterRemovingARunningServiceTheButtonsFollowItsRealState) {
    Installed(svc::ServiceRunning);
    Start();
    Form->ShowPage(ServiceTabSheet);
    Form->Click(UninstallButton);
    EXPECT_FALSE(Main->ServiceInstalled);
    EXPECT_FALSE(Main->ServiceRunning) << "the removed service is gone, so it does not run";
    EXPECT_EQ(StateLine(), "Current state: Not installed");
    EXPECT_TRUE(Form->Enabled(InstallButton));
    EXPECT_FALSE(Form->Enabled(StopButton));
    EXPECT_FALSE(Form->Enabled(StartButton));
}

// With every status query failing across five polls, the line reads unknown. The last known flags
// and buttons stay, and no box is shown. Clearing the fault lets the next poll report the real
// state again.
TEST_F(LiveWindow, AFailedQuerySaysUnknownAndLeavesTheFlags) {
    Installed(svc::ServiceRunning);
    Start();
    Scm.Faults["QueryServiceStatus"] = 5;
    for (int i = 0; i < 5; ++i)
        Wait(2000);
    EXPECT_EQ(StateLine(), "Current state: unknown");
    EXPECT_TRUE(Main->ServiceInstalled);
    EXPECT_TRUE(Main->ServiceRunning);
    EXPECT_TRUE(Form->Enabled(StopButton));
    EXPECT_TRUE(Gui.Shown.empty()) << "no box for a failed query";

    Scm.Faults.clear();
    Installed(svc::ServiceStopped);
    Wait(2000);
    EXPECT_EQ(StateLine(), "Current state: Stopped");
}

// Each message round during the start wait records the state line. More than ten rounds all
// showing Stopped prove that the window's own poll did not run until the wait ended.
TEST_F(LiveWindow, NoQueryOfItsOwnWhileAServiceWaitRuns) {
    Installed(svc::ServiceStopped);
    Start();
    std::vector<std::string> lines;
    Form->ShowPage(ServiceTabSheet);
    Gui.OnProcessMessages = [&] { lines.push_back(StateLine()); };
    Form->Click(StartButton); // the fake service takes 1.5 s to run
    Gui.OnProcessMessages = nullptr;
    ASSERT_GT(lines.size(), 10u);
    EXPECT_TRUE(std::all_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line == "Current state: Stopped";
    })) << "the wait owns the service until it ends";
    EXPECT_EQ(StateLine(), "Current state: Running");
    EXPECT_TRUE(Main->ServiceRunning);
}

// The registry holds a name, a password hash and a data directory containing one log. The bundle
// must include the report with the name, the log and settings.json, and no entry may contain the
// hash as text.
TEST_F(LiveWindow, SaveSupportInformationWritesTheBundleWithAProgressBarWhileTheWindowAnswers) {
    Platform.Registry.PutString(Probe, "Name", "West");
    Platform.Registry.PutDword(Probe, "Password", 123456789);
    Platform.Files.PutDirectory("D:\\Data");
    Platform.Registry.PutString(Probe, "Temppath", "D:\\Data\\");
    Platform.Files.PutFile("D:\\Data\\Logs (System)\\VELK Probe Log (1).log", "started\r\n");
    Start();
    Form->SetActivePage(AboutTabSheet);
    const auto progress = [this] {
        std::vector<std::string> events;
        for (const std::string& event : Gui.Events)
            if (event.rfind("progress", 0) == 0) events.push_back(event);
        return events;
    };

    // Cancelled: nothing is written, nothing is said.
    Form->Click(SupportBundleButton);
    EXPECT_EQ(Platform.Shell.ProposedFileName, "VELK Probe support.zip");
    EXPECT_TRUE(progress().empty());

    Platform.Shell.SaveChoice = "C:\\Users\\admin\\bundle.zip";
    bool busyMeanwhile = true;
    Gui.OnProcessMessages = [&] {
        busyMeanwhile = busyMeanwhile && Main->Busy() && !Form->Enabled(SupportBundleButton) &&
                        !Form->Enabled(TestConnectionButton);
    };
    Gui.ExpectMessage("Support information saved to C:\\Users\\admin\\bundle.zip. It holds no "
                      "access key; send it to support with your request.");
    Form->Click(SupportBundleButton);
    Gui.OnProcessMessages = nullptr;

    EXPECT_GT(Gui.EventsProcessed, 0);
    EXPECT_TRUE(busyMeanwhile) << "the buttons wait while the bundle is written";
    const std::vector<std::string> events = progress();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), "progress show Saving support information...");
    EXPECT_EQ(events.back(), "progress close");
    EXPECT_NE(std::find(events.begin(), events.end(), "progress position 100"), events.end());
    EXPECT_TRUE(Form->Enabled(SupportBundleButton));

    const std::vector<TReadEntry> entries =
        ReadZip(Platform.Files.Content("C:\\Users\\admin\\bundle.zip"));
    const TReadEntry* report = FindEntry(entries, "report.txt");
    ASSERT_NE(report, nullptr);
    EXPECT_NE(report->Data.find("West"), std::string::npos);
    ASSERT_NE(FindEntry(entries, "logs/VELK Probe Log (1).log"), nullptr);
    ASSERT_NE(FindEntry(entries, "settings.json"), nullptr);
    for (const TReadEntry& entry : entries)
        EXPECT_EQ(entry.Data.find("123456789"), std::string::npos) << entry.Name;
}

// A close message sent during every round of the start wait takes effect only once the wait ends.
// The service still reaches Running, and boxes asked for after the close are not shown.
TEST_F(LiveWindow, TheCloseMessageDuringAServiceWaitClosesTheWindowOnceTheWaitHasEnded) {
    Installed(svc::ServiceStopped);
    Start();
    Form->ShowPage(ServiceTabSheet);
    bool closedDuringWait = false;
    Gui.OnProcessMessages = [&] {
        Form->SendRegisteredMessage(Main->CloseMessageId);
        closedDuringWait = closedDuringWait || Form->Closed;
    };
    Form->Click(StartButton);
    Gui.OnProcessMessages = nullptr;
    EXPECT_FALSE(closedDuringWait);
    EXPECT_TRUE(Form->Closed);
    EXPECT_TRUE(Main->ServiceRunning);
    // The program is closing: a box asked for now is not shown.
    Gui.ShowMessage("after the close");
    EXPECT_TRUE(Gui.Shown.empty());
}
