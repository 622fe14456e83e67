/*
 * Exercises TQelAdminTool's install, start, stop and removal of the probe service against a fake
 * service control manager and a headless user interface. CheckDataPath and the listing of language
 * files are tested as well. The headless interface records what happens as strings in Events
 * (progress window show, position and close, timer ticks and release) and its boxes in Shown. Each
 * box a case expects is queued beforehand with ExpectMessage or ExpectQuestion, and any other box
 * lands in Unexpected. Table tests call TearDown and SetUp between cases, so each case starts and
 * ends with the same checks as a whole test.
 */
#include "service/QelAdminTools.h"
#include "environment/QelGlobals.h"
#include "platform/fake/FakePlatform.h"
#include "platform/fake/FakeServiceControl.h"
#include "service/DorServices.h"
#include "translation/QelLanguage.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
const std::string Name = "VELK7ProbeService";
const std::string Display = "VELK 7 Probe Service";
const std::string Exe = "C:\\Program Files\\VELK Network Monitor\\VELK Probe.exe";
const std::string Description = "This service is required for collecting data for VELK 7";

class AdminTool : public ::testing::Test {
public:
    TFakePlatform Platform;
    TFakeServiceControl& Scm = Platform.ServiceControl;
    THeadlessGui& Gui = Platform.Gui;
    std::unique_ptr<TQelAdminTool> Tool;

    // Also called between the cases of a table: each case starts with a clean record.
    void SetUp() override {
        Gui.Events.clear();
        Gui.Shown.clear();
        Gui.Unexpected.clear();
        Scm.Reset();
        Platform.ComputerRestart.Calls.clear();
        Platform.System.Clock = 0;
        // The system texts end in a period and \r\n, which the expected messages leave off: "...is
        // already running.\r\n" is shown as "...is already running".
        Platform.System.Messages[1056] = "An instance of the service is already running.\r\n";
        Platform.System.Messages[1060] =
            "The specified service does not exist as an installed service.\r\n";
        // Common strings are set up before the tool is built; the tool's default texts are checked
        // in DefaultTextsAreTheEnglishOnesWithoutACatalogue.
        InitCommonStrings();
        Tool = std::make_unique<TQelAdminTool>(Gui, 0);
    }
    void TearDown() override {
        // The tool is destroyed before the checks run, so they see the state after its
        // destruction; unexpected boxes are printed so a failure names the one that came.
        Tool.reset();
        EXPECT_TRUE(Gui.Unexpected.empty()) << ::testing::PrintToString(Gui.Unexpected);
        EXPECT_EQ(Gui.PendingBoxes(), 0u);
        EXPECT_EQ(Scm.OpenHandles(), 0);
    }
    void Installed(std::uint32_t state) {
        Scm.Services[Name].State = state;
        Scm.Services[Name].DisplayName = Display;
    }
    // Keeps the progress window's show and close events and drops its position updates, so a test
    // can compare the window's opening and closing alone.
    std::vector<std::string> ProgressEvents() const {
        std::vector<std::string> events;
        for (const std::string& event : Gui.Events)
            if (event.rfind("progress", 0) == 0 && event.rfind("progress position", 0) != 0)
                events.push_back(event);
        return events;
    }
};
} // namespace

// A second headless interface, whose clock follows the platform's, is given to a tool of its own.
// Every event processing during the start must go to it, and the fixture's interface must see no
// event at all.
TEST_F(AdminTool, TheWaitsKeepTheGivenUserInterfaceLiveAndNoOther) {
    Installed(svc::ServiceStopped);
    THeadlessGui own;
    own.Clock = [this] { return Platform.System.Clock; };
    TQelAdminTool tool(own, 0);
    EXPECT_TRUE(tool.StartProbeService(Display, Name));
    EXPECT_GT(own.EventsProcessed, 10); // every 100 ms of a 1.5 s start, and the closing pauses
    const std::string shown = "progress show Trying to start service " + Display;
    EXPECT_NE(std::find(own.Events.begin(), own.Events.end(), shown), own.Events.end());
    EXPECT_EQ(Gui.EventsProcessed, 0);
    EXPECT_TRUE(Gui.Events.empty());
}

TEST_F(AdminTool, DefaultTextsAreTheEnglishOnesWithoutACatalogue) {
    EXPECT_EQ(Tool->LocalProbeDefaultName, "Local Probe on 127.0.0.1");
    EXPECT_EQ(Tool->RemoteProbeDefaultName, "Probe on %s:ip");
    EXPECT_EQ(Tool->AutoAddressText, "auto");
}

// The binary path is stored in quotes because the executable's path contains blanks. Installing
// the same name again fails, and the message names the service by its key name, not its display
// name.
TEST_F(AdminTool, InstallCreatesTheServiceOrNamesItsKeyName) {
    EXPECT_TRUE(Tool->InstallProbeService(Exe, Name, Display, Description));
    ASSERT_TRUE(Scm.Services.count(Name));
    EXPECT_EQ(Scm.Services[Name].BinaryPath, "\"" + Exe + "\"");

    Gui.ExpectMessage("The VELK7ProbeService could not be installed. Please re-run the "
                      "installation program.");
    EXPECT_FALSE(Tool->InstallProbeService(Exe, Name, Display, Description));
}

// A successful start shows the progress window once and closes it once, with nothing else from the
// window besides position updates.
TEST_F(AdminTool, StartShowsTheProgressWindowOnceAndConfirmsTheServiceRuns) {
    Installed(svc::ServiceStopped);
    EXPECT_TRUE(Tool->StartProbeService(Display, Name));
    EXPECT_EQ(ProgressEvents(),
              (std::vector<std::string>{
                  "progress show Trying to start service VELK 7 Probe Service", "progress close"}));
}

// Each failure must close the progress window exactly once, and the last recorded event is the
// timer's release. A service that goes to start pending and then stopped after 300 ms gets the
// message without a reason. System errors add their trimmed text after a colon, and a service that
// stays start pending gets the timeout text.
TEST_F(AdminTool, StartFailuresAreShownAfterTheProgressWindowHasClosed) {
    const struct {
        const char* Case;
        std::function<void(AdminTool&)> Arrange;
        std::string Message;
    } cases[] = {
        {"stops again at once",
         [](AdminTool& t) {
             t.Installed(svc::ServiceStopped);
             t.Scm.Services[Name].OnStart = {{0, svc::ServiceStartPending},
                                             {300, svc::ServiceStopped}};
         },
         "VELK 7 Probe Service could not be started"},
        {"already running",
         [](AdminTool& t) {
             t.Installed(svc::ServiceRunning);
             t.Scm.Faults["StartService"] = 1056;
         },
         "VELK 7 Probe Service could not be started: An instance of the service is already "
         "running"},
        {"never leaves start pending",
         [](AdminTool& t) {
             t.Installed(svc::ServiceStopped);
             t.Scm.Services[Name].OnStart = {{0, svc::ServiceStartPending}};
         },
         "VELK 7 Probe Service could not be started: Timeout while starting."},
        {"not installed", [](AdminTool&) {},
         "VELK 7 Probe Service could not be started: The specified service does not exist as an "
         "installed service"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        // The previous case's end checks run here, and the fixture is reset for the next case.
        TearDown();
        SetUp();
        c.Arrange(*this);
        Gui.ExpectMessage(c.Message);
        EXPECT_FALSE(Tool->StartProbeService(Display, Name));
        const auto events = ProgressEvents();
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(std::count(events.begin(), events.end(), "progress close"), 1);
        EXPECT_EQ(Gui.Events.back(), "timer released") << "the message comes after the close";
        Scm.Services.erase(Name);
    }
}

// The start pends for 299 s on the fake clock while timer ticks drive the progress bar.
TEST_F(AdminTool, TheBarRisesOnceASecondHoldsAtTheMaximumAndSettlesBeforeClosing) {
    Installed(svc::ServiceStopped);
    // Running after 299 s: the longest start that still counts.
    Scm.Services[Name].OnStart = {{0, svc::ServiceStartPending}, {299000, svc::ServiceRunning}};
    EXPECT_TRUE(Tool->StartProbeService(Display, Name));
    std::vector<int> positions;
    int ticks = 0;
    for (const std::string& event : Gui.Events) {
        // "progress position " is 18 characters, so the rest of the event is the bar's position.
        if (event.rfind("progress position ", 0) == 0)
            positions.push_back(std::stoi(event.substr(18)));
        ticks += event == "timer tick";
    }
    // Every tick raised the bar but the one that held it at the maximum.
    EXPECT_EQ(static_cast<std::size_t>(ticks), positions.size() - 2 + 1);
    ASSERT_GE(positions.size(), 295u);
    // From 10 one step per tick; 300 is held for one tick, then the position counts on.
    for (std::size_t i = 0; i + 2 < positions.size(); ++i)
        EXPECT_EQ(positions[i], 11 + static_cast<int>(i)) << i;
    EXPECT_GT(positions[positions.size() - 3], 300);
    const std::vector<int> closing(positions.end() - 2, positions.end());
    // The bar settles at 99 and then 98 before the window closes.
    EXPECT_EQ(closing, (std::vector<int>{99, 98}));
}

// A stop that never leaves stop pending ends in the timeout message, and the progress window is
// still shown and closed exactly once.
TEST_F(AdminTool, StopTimeoutKeepsTheServiceRunning) {
    Installed(svc::ServiceRunning);
    Scm.Services[Name].OnStop = {{0, svc::ServiceStopPending}};
    Gui.ExpectMessage("VELK 7 Probe Service could not be stopped: Timeout while stopping.");
    EXPECT_FALSE(Tool->StopProbeService(Display, Name));
    EXPECT_EQ(ProgressEvents(),
              (std::vector<std::string>{"progress show Trying to stop service VELK 7 Probe Service",
                                        "progress close"}));
}

// With no stop script, the service ends in the stopped state and the stop reports success.
TEST_F(AdminTool, StopSucceeds) {
    Installed(svc::ServiceRunning);
    EXPECT_TRUE(Tool->StopProbeService(Display, Name));
    EXPECT_EQ(Scm.Services[Name].State, svc::ServiceStopped);
}

// With the last argument false the service is taken as stopped, so removal shows no progress
// window and no box at all.
TEST_F(AdminTool, RemovingAServiceBelievedStoppedAsksNothing) {
    Installed(svc::ServiceStopped);
    EXPECT_TRUE(Tool->UninstallProbeService(Display, Name, false));
    EXPECT_TRUE(Gui.Shown.empty());
    EXPECT_TRUE(ProgressEvents().empty());
}

// With the last argument true a stop is tried first. When it times out, the stop error is shown
// and then repeated in a question, joined with "\n\r", that offers a restart. Only Yes reaches
// ExitWindows, removal counts as done either way, and the last box shown has the caption
// Attention!.
TEST_F(AdminTool, RemovalAfterAFailedStopOffersARestart) {
    for (const bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "Yes" : "No");
        TearDown();
        SetUp();
        Installed(svc::ServiceRunning);
        Scm.Services[Name].OnStop = {{0, svc::ServiceStopPending}};
        const std::string stopError =
            "VELK 7 Probe Service could not be stopped: Timeout while stopping.";
        Gui.ExpectMessage(stopError);
        Gui.ExpectQuestion(stopError +
                               "\n\rVELK 7 Probe Service flagged for deinstallation.\n\rYou must "
                               "restart your computer in order to finish the deinstallation\n\r\n\r"
                               "Do you want to restart your computer now?",
                           restart);
        EXPECT_TRUE(Tool->UninstallProbeService(Display, Name, true));
        const bool exited =
            std::count_if(
                Platform.ComputerRestart.Calls.begin(), Platform.ComputerRestart.Calls.end(),
                [](const std::string& call) { return call.rfind("ExitWindows", 0) == 0; }) > 0;
        EXPECT_EQ(exited, restart);
        ASSERT_FALSE(Gui.Shown.empty());
        EXPECT_EQ(Gui.Shown.back().Caption, "Attention!");
        Scm.Services.erase(Name);
    }
}

// Without an installed service removal fails with the system's trimmed text alone, and no restart
// question follows.
TEST_F(AdminTool, RemovalThatFailsShowsTheSystemTextAndNoQuestion) {
    Gui.ExpectMessage("The specified service does not exist as an installed service");
    EXPECT_FALSE(Tool->UninstallProbeService(Display, Name, false));
}

// CheckDataPath returns whether the new data path is taken. Blanks are trimmed and a missing
// trailing separator is accepted, while a path that is empty after trimming is refused with a
// message. A missing directory brings a question to create it; refusing that brings a second
// question, where No takes the new path anyway and Yes keeps the old one.
TEST_F(AdminTool, CheckDataPathDecisions) {
    const std::string Old = "C:\\ProgramData\\Dorvasen\\VELK Network Monitor\\V7\\";
    const struct {
        const char* Case;
        std::string NewPath;
        std::vector<std::pair<std::string, bool>> Questions; // text, answer
        std::string Message;
        bool Adopt;
    } cases[] = {
        {"same path", Old, {}, "", true},
        {"blanks only",
         "   ",
         {},
         "An empty string is invalid as a path. Reverting to " + Old,
         false},
        {"existing directory without trailing separator", "D:\\Existing", {}, "", true},
        {"existing directory with blanks around", "  D:\\Existing\t", {}, "", true},
        {"missing, create it",
         "D:\\New\\Data",
         {{"The specified path D:\\New\\Data does not exist. Do you wish to create it?", true}},
         "",
         true},
        {"missing, creation fails",
         "D:\\Refused",
         {{"The specified path D:\\Refused does not exist. Do you wish to create it?", true}},
         "D:\\Refused could not be created. Reverting to " + Old,
         false},
        {"missing, No then No adopts",
         "D:\\Later",
         {{"The specified path D:\\Later does not exist. Do you wish to create it?", false},
          {"Do you wish to use the old path " + Old + " instead?", false}},
         "",
         true},
        {"missing, No then Yes keeps",
         "D:\\Later",
         {{"The specified path D:\\Later does not exist. Do you wish to create it?", false},
          {"Do you wish to use the old path " + Old + " instead?", true}},
         "",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        TearDown();
        SetUp();
        // SetUp does not reset the files, so these are put again in each case, and what one case
        // creates stays for the checks after the loop.
        Platform.Files.PutDirectory("D:\\Existing");
        // The refusal is registered in lower case and still applies to D:\Refused.
        Platform.Files.CreateRefused.insert("d:\\refused");
        for (const auto& [text, answer] : c.Questions)
            Gui.ExpectQuestion(text, answer);
        if (!c.Message.empty()) Gui.ExpectMessage(c.Message);
        EXPECT_EQ(CheckDataPath(Gui, Old, c.NewPath), c.Adopt);
    }
    EXPECT_TRUE(Platform.Files.DirectoryExists("D:\\New\\Data")) << "created with its parents";
    EXPECT_TRUE(Platform.Files.DirectoryExists("D:\\New"));
}

// The module path is set before InitGlobals, and the language files sit in a language directory
// beside the program. Only files ending in .lng, in any letter case, are listed, sorted by the
// display name in their name attribute. A later file with the same name in other letter case,
// British.lng, is dropped. A file without the attribute, one that cannot be read and one whose
// attribute follows 600 blanks are listed under their file name without extension.
TEST_F(AdminTool, LanguageFilesAreListedByDisplayName) {
    const std::string dir = "C:\\Program Files\\VELK Network Monitor\\language\\";
    Platform.System.ModulePath = "C:\\Program Files\\VELK Network Monitor\\VELKProbeAdmin.exe";
    InitGlobals();
    Platform.Files.PutFile(dir + "English.lng",
                           "<?xml?>\r\n<language name=\"English\" charset=\"x\">");
    Platform.Files.PutFile(dir + "Deutsch.lng", "<language name=\"Deutsch\">");
    Platform.Files.PutFile(dir + "British.lng", "<language name=\"english\">"); // same name, later
    Platform.Files.PutFile(dir + "Klingon.LNG", "<language>no display name</language>");
    Platform.Files.PutFile(dir + "Cut.lng", "<language name=\"Unterminated");
    Platform.Files.PutFile(dir + "Locked.lng", "<language name=\"Locked\">");
    Platform.Files.HoldOpen(dir + "Locked.lng", files::ShareRead | files::ShareWrite);
    Platform.Files.PutFile(dir + "readme.txt", "name=\"Text\"");
    Platform.Files.PutFile(dir + "Late.lng", std::string(600, ' ') + "name=\"Too late\"");
    Tool->ListLanguageFiles();

    std::vector<std::pair<std::string, std::string>> listed;
    for (std::size_t i = 0; i < Tool->LanguageFiles.Count(); ++i)
        listed.emplace_back(Tool->LanguageFiles.Name(i), Tool->LanguageFiles.File(i).FileName);
    EXPECT_EQ(listed, (std::vector<std::pair<std::string, std::string>>{
                          {"Deutsch", "Deutsch.lng"},
                          {"English", "English.lng"},
                          {"Klingon", "Klingon.LNG"},
                          {"Late", "Late.lng"},
                          {"Locked", "Locked.lng"}, // unreadable: listed under its file name
                          {"Unterminated\r\n", "Cut.lng"},
                      }));

    Tool->ListLanguageFiles(); // anew, not appended
    EXPECT_EQ(Tool->LanguageFiles.Count(), listed.size());
}
