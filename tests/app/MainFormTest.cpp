/*
 * Drives the real main-window logic on a headless form with every platform service faked: registry
 * values under the Probe key, the service control manager, files, addresses, mutexes and message
 * boxes. Each test stores settings, builds the form and TMainForm and calls Run, then clicks,
 * types or idles and checks control states, registry writes and service changes. Every message box
 * must be announced with ExpectMessage, ExpectQuestion or ExpectError before the action that
 * raises it. Check fails on any box that was not announced, or was announced and never shown.
 * Table-driven tests create a fresh TWindowFixture for each case and call Check on it themselves.
 */
#include "app/LogFile.h"
#include "app/MainFormControls.h"
#include "app/MainFormLayout.h"
#include "app/VELKProbeAdminMain.h"
#include "environment/QelGlobals.h"
#include "platform/RegistryAccess.h"
#include "platform/fake/FakePlatform.h"
#include "platform/fake/HeadlessForm.h"

#include <gtest/gtest.h>

#include <functional>

using namespace mainform;

namespace {
// Registry key whose values Str and Dword store and whose writes the OK tests inspect.
const std::string Probe = "software\\Dorvasen\\VELK Network Monitor\\V7\\Probe";
const std::string Dir = "C:\\Program Files\\VELK Network Monitor\\";
const std::string DefaultRemoteName = "Probe on 192.168.0.5";
const std::string LocalName = "Local Probe on 127.0.0.1";
const std::string Service = "VELK7ProbeService";

// The real window logic on the headless form, with every platform service faked.
struct TWindowFixture {
    TFakePlatform Platform;
    THeadlessGui& Gui = Platform.Gui;
    TFakeServiceControl& Scm = Platform.ServiceControl;
    std::unique_ptr<THeadlessForm> Form;
    std::unique_ptr<TMainForm> Main;

    // The service executable and the ProgramData folder exist by default. Tests that need them
    // missing replace Platform.Files.
    TWindowFixture() {
        Platform.System.ModulePath = Dir + "VELKProbeAdmin.exe";
        Platform.Files.PutFile(Dir + "VELK Probe.exe", "MZ");
        Platform.Files.PutDirectory("C:\\ProgramData\\Dorvasen\\VELK Network Monitor\\V7");
        InitGlobals();
    }
    // Destroying Main before the checks means boxes raised during teardown are counted too.
    void Check() {
        Main.reset();
        EXPECT_TRUE(Gui.Unexpected.empty()) << ::testing::PrintToString(Gui.Unexpected);
        EXPECT_EQ(Gui.PendingBoxes(), 0u);
    }
    void Str(const std::string& name, const std::string& value) {
        Platform.Registry.PutString(Probe, name, value);
    }
    void Dword(const std::string& name, std::uint32_t value) {
        Platform.Registry.PutDword(Probe, name, value);
    }
    void ServiceState(std::uint32_t state) { Scm.Services[Service].State = state; }
    // Run performs the creation and show steps, so settings and faults must be in place before
    // Start.
    void Start() {
        Form = std::make_unique<THeadlessForm>(MainFormLayout());
        Main = std::make_unique<TMainForm>(*Form);
        Main->Run();
    }
    std::string Text(const std::string& control) const { return Form->Text(control); }
};

// TearDown's Check covers tests that use the fixture's own members. Table-driven cases use their
// own fixture, and this one's Main stays null.
class MainForm : public ::testing::Test, public TWindowFixture {
protected:
    void TearDown() override { Check(); }
};
} // namespace

TEST_F(MainForm, ShowsStoredSettings) {
    const struct {
        const char* Case;
        std::function<void(TWindowFixture&)> Store;
        std::string Server;
        int Port;
        std::string Name;
        bool Remote;
    } cases[] = {
        {"colon in the server wins over ServerPort",
         [](TWindowFixture& t) {
             t.Str("Server", "10.0.0.5:8080");
             t.Str("ServerPort", "9999");
             t.Dword("IsLocalProbe", 0);
             t.Str("Name", "North");
         },
         "10.0.0.5", 8080, "North", true},
        {"non-numeric port",
         [](TWindowFixture& t) {
             t.Str("Server", "core");
             t.Str("ServerPort", "http");
             t.Dword("IsLocalProbe", 0);
             t.Str("Name", "North");
         },
         "core", 23560, "North", true},
        {"empty name in local mode gets the remote default name",
         [](TWindowFixture& t) {
             t.Dword("IsLocalProbe", 1);
             t.Str("ServerPort", "23560");
         },
         "127.0.0.1", 23560, DefaultRemoteName, false},
        {"remote mode with 127.0.0.1 empties the server field",
         [](TWindowFixture& t) {
             t.Dword("IsLocalProbe", 0);
             t.Str("Server", "127.0.0.1");
             t.Str("ServerPort", "1");
             t.Str("Name", "n");
         },
         "", 1, "n", true},
    };
    // Each case builds its own fixture so registry values do not carry over from the previous
    // case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        TWindowFixture fixture;
        c.Store(fixture);
        fixture.Start();
        EXPECT_EQ(fixture.Text(ServerEdit), c.Server);
        EXPECT_EQ(fixture.Form->Value(PortEdit), c.Port);
        EXPECT_EQ(fixture.Text(NameEdit), c.Name);
        EXPECT_EQ(fixture.Form->Checked(RemoteRadioButton), c.Remote);
        EXPECT_EQ(fixture.Form->Checked(LocalRadioButton), !c.Remote);
        EXPECT_EQ(fixture.Form->ActivePage(), ProbeControlTabSheet);
        if (c.Server.empty()) {
            EXPECT_EQ(fixture.Form->Focused(), ServerEdit);
        }
        fixture.Check();
    }
}

TEST_F(MainForm, ShowsFieldsAndAddresses) {
    // 4294967295 is the largest 32-bit value; it is shown unsigned in the key field and kept as
    // the placeholder, while the confirmation field starts empty.
    Dword("Password", 4294967295u);
    Str("LocalIP", "10.9.9.9"); // not one of this computer's
    Str("GId", "{G}");
    Str("Temppath", "D:\\Probe");
    Dword("ReconnectTime", 45);
    Start();
    EXPECT_EQ(Main->AccessKeyPlaceholder, "4294967295");
    EXPECT_EQ(Text(PasswordEdit), "4294967295");
    EXPECT_EQ(Text(Password2Edit), "");
    // The stored LocalIP is not among the fake addresses, so "auto" at index 0 is selected; the
    // stored Temppath gains a trailing backslash.
    EXPECT_EQ(Form->Items(LocalIPComboBox),
              (std::vector<std::string>{"auto", "192.168.0.5", "10.0.0.7"}));
    EXPECT_EQ(Form->ItemIndex(LocalIPComboBox), 0);
    EXPECT_EQ(Text(ProbeGIDEdit), "{G}");
    EXPECT_TRUE(Form->ReadOnly(ProbeGIDEdit));
    EXPECT_EQ(Text(DataPathEdit), "D:\\Probe\\");
    EXPECT_EQ(Text(ReconnectTimeEdit), "45");
    EXPECT_EQ(Gui.ApplicationTitle(), "VELK 7 Probe Administration Tool");
    EXPECT_EQ(Form->Caption(""), "VELK Network Monitor - Probe Administration Tool");
    EXPECT_EQ(Form->Caption(EditLabel(PasswordEdit)), "&Access key:");
    EXPECT_EQ(Form->Caption(OkButton), "&Ok");
    EXPECT_EQ(Form->Caption(PortStandardLabel), "(Default: 23560)");
    EXPECT_EQ(Text(VersionMemo).rfind("VELK Network Monitor V7\r\n\r\n", 0), 0u);
    EXPECT_EQ(Main->ServiceExePath, Dir + "VELK Probe.exe");
    EXPECT_TRUE(Main->ServiceExeFound);
}

// With no addresses only "auto" remains, and the default name embeds the no-address text.
TEST_F(MainForm, NoAddressGivesTheNoAddressText) {
    Platform.System.Addresses.clear();
    Start();
    EXPECT_EQ(Form->Items(LocalIPComboBox), std::vector<std::string>{"auto"});
    EXPECT_EQ(Text(NameEdit), "Probe on No local IP address available");
}

TEST_F(MainForm, LanguageDropDown) {
    const std::string lang = Dir + "language\\";
    // Each file's display name comes from its <language name="..."> tag. With no files the list
    // still holds English with nothing selected. A setting matches a file only when the case is
    // the same. Deutsch is listed before English although English was put first.
    const struct {
        const char* Case;
        std::vector<std::pair<std::string, std::string>> Files; // file, display name
        std::string Setting;
        std::vector<std::string> Items;
        int Selected;
    } cases[] = {
        {"empty list", {}, "English.lng", {"English"}, -1},
        {"match",
         {{"English.lng", "English"}, {"Deutsch.lng", "Deutsch"}},
         "Deutsch.lng",
         {"Deutsch", "English"},
         0},
        {"case differs", {{"English.lng", "English"}}, "english.lng", {"English"}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        TWindowFixture fixture;
        for (const auto& [file, name] : c.Files)
            fixture.Platform.Files.PutFile(lang + file, "<language name=\"" + name + "\">");
        fixture.Str("LanguageFile", c.Setting);
        fixture.Start();
        EXPECT_EQ(fixture.Form->Items(LanguageComboBox), c.Items);
        EXPECT_EQ(fixture.Form->ItemIndex(LanguageComboBox), c.Selected);
        fixture.Check();
    }
}

TEST_F(MainForm, ConnectionModeSwitchesDefaultNames) {
    Dword("IsLocalProbe", 1);
    Start();
    ASSERT_EQ(Text(NameEdit), DefaultRemoteName);
    Form->Click(LocalRadioButton); // already checked: nothing runs
    EXPECT_EQ(Text(NameEdit), DefaultRemoteName);
    // Going remote empties the server field and focuses it. Back in local mode the untouched
    // remote default gives way to LocalName, and the focus moves on from the disabled server field
    // to PortEdit.
    Form->Click(RemoteRadioButton);
    EXPECT_EQ(Text(ServerEdit), "");
    EXPECT_EQ(Form->Focused(), ServerEdit);
    Form->Click(LocalRadioButton);
    EXPECT_EQ(Text(NameEdit), LocalName);
    EXPECT_EQ(Form->Focused(), PortEdit) << "the disabled server field passed the focus on";
    Form->Click(RemoteRadioButton);
    Form->Type(ServerEdit, "127.0.0.1 "); // the field is enabled in remote mode only
    Form->Click(LocalRadioButton);
    Form->Click(RemoteRadioButton);
    EXPECT_EQ(Text(ServerEdit), "127.0.0.1 ") << "only the exact text is emptied";
    EXPECT_EQ(Text(NameEdit), DefaultRemoteName);
    // A name the user typed is kept across mode switches, unlike the two defaults.
    Form->Type(NameEdit, "Typed");
    Form->Click(LocalRadioButton);
    EXPECT_EQ(Text(NameEdit), "Typed");
}

TEST_F(MainForm, GidWarningUnlocksTheField) {
    Start();
    const std::string warning =
        "Changing the GID is a very sensitive action which can cause serious problems with "
        "existing VELK configurations.\n\rIt is necessary ONLY when you want to substitute a "
        "probe from a different computer.\n\rIn this case you have to copy the GID from the old "
        "probe to the new probe.\n\r\n\rDo you really want to edit the GID?";
    // A declined warning leaves the GID read-only; only an accepted one unlocks the field.
    Gui.ExpectQuestion(warning, false);
    Form->Click(ProbeGIDButton);
    EXPECT_TRUE(Form->ReadOnly(ProbeGIDEdit));
    Gui.ExpectQuestion(warning, true);
    Form->Click(ProbeGIDButton);
    EXPECT_FALSE(Form->ReadOnly(ProbeGIDEdit));
    EXPECT_EQ(Gui.Shown.back().Caption, "Attention!");
}

TEST_F(MainForm, IdleUpdateFollowsFlagsAndFields) {
    const struct {
        // Installed and Running are set straight on TMainForm. Idle then enables Start only when
        // the service is installed and stopped, Stop whenever it runs, and the confirmation field
        // only in remote mode after the key was typed.
        bool Installed, Running, Remote, KeyChanged;
    } cases[] = {
        {false, false, false, false},
        {true, false, true, false},
        {true, true, true, true},
        {false, true, false, true},
    };
    for (const auto& c : cases) {
        TWindowFixture fixture;
        fixture.Start();
        fixture.Main->ServiceInstalled = c.Installed;
        fixture.Main->ServiceRunning = c.Running;
        // The access-key field takes typing in remote mode only.
        if (c.Remote || c.KeyChanged) fixture.Form->Click(RemoteRadioButton);
        if (c.KeyChanged) fixture.Form->Type(PasswordEdit, "new key");
        // In the last case the key is typed in remote mode and then local mode is chosen, so a
        // changed key alone does not enable the confirmation field.
        if (!c.Remote) fixture.Form->Click(LocalRadioButton);
        fixture.Form->Idle();
        const THeadlessForm& f = *fixture.Form;
        EXPECT_EQ(f.Enabled(UninstallButton), c.Installed);
        EXPECT_EQ(f.Enabled(InstallButton), !c.Installed);
        EXPECT_EQ(f.Enabled(StartButton), c.Installed && !c.Running);
        EXPECT_EQ(f.Enabled(StopButton), c.Running);
        EXPECT_EQ(f.Enabled(ServerEdit), c.Remote);
        EXPECT_EQ(f.Enabled(PasswordEdit), c.Remote);
        EXPECT_EQ(f.Enabled(Password2Edit), c.Remote && c.KeyChanged);
        EXPECT_TRUE(f.Enabled(PortEdit));
        EXPECT_FALSE(f.Visible(NotFoundLabel));
        fixture.Check();
    }
}

TEST_F(MainForm, MissingServiceExecutableShowsTheNotice) {
    // Empty fake files remove the service executable, so the not-found notice becomes visible.
    Platform.Files = TFakeFiles();
    Start();
    EXPECT_FALSE(Main->ServiceExeFound);
    EXPECT_TRUE(Form->Visible(NotFoundLabel));
}

TEST_F(MainForm, OkChecksStopAtTheFirstFailure) {
    const struct {
        const char* Case;
        std::function<void(TWindowFixture&)> Edit;
        std::string Message, Page, Focus;
    } cases[] = {
        {"access key differs from confirmation",
         [](TWindowFixture& t) {
             t.Form->Click(RemoteRadioButton);
             t.Form->Type(ServerEdit, "core");
             t.Form->Type(PasswordEdit, "a");
             t.Form->Type(Password2Edit, "b");
         },
         "Access key and confirmation do not match. Please re-enter!", ProbeControlTabSheet,
         PasswordEdit},
        {"unlocked GID empty",
         [](TWindowFixture& t) {
             t.Form->SetReadOnly(ProbeGIDEdit, false);
             t.Form->Type(ProbeGIDEdit, "");
         },
         "Please enter a GID.", ProbeControlTabSheet, ProbeGIDEdit},
        {"remote without server",
         [](TWindowFixture& t) {
             t.Form->Click(RemoteRadioButton);
             t.Form->Type(ServerEdit, "");
         },
         "Please enter a server to connect the probe to.", ProbeControlTabSheet, ServerEdit},
        {"remote with 127.0.0.10",
         [](TWindowFixture& t) {
             t.Form->Click(RemoteRadioButton);
             t.Form->Type(ServerEdit, "127.0.0.10");
         },
         "You have entered 127.0.0.1 as IP for a Remote Core connection. Please enter a "
         "different IP.",
         ProbeControlTabSheet, ServerEdit},
        {"empty name", [](TWindowFixture& t) { t.Form->Type(NameEdit, ""); },
         "Please enter a name for the probe.", ProbeControlTabSheet, NameEdit},
        {"empty data path, from another page",
         [](TWindowFixture& t) {
             t.Form->ShowPage(FilesTabSheet);
             t.Form->Type(DataPathEdit, "");
             t.Form->ShowPage(AboutTabSheet);
         },
         "Please enter a path for data storage.", FilesTabSheet, DataPathEdit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        TWindowFixture fixture;
        fixture.Start();
        c.Edit(fixture);
        fixture.Gui.ExpectMessage(c.Message);
        fixture.Form->Click(OkButton);
        EXPECT_EQ(fixture.Form->ActivePage(), c.Page);
        EXPECT_EQ(fixture.Form->Focused(), c.Focus);
        EXPECT_FALSE(fixture.Form->Closed);
        EXPECT_TRUE(fixture.Platform.Registry.Written.empty()) << "nothing is saved";
        fixture.Check();
    }
}

TEST_F(MainForm, OkSavesAndOffersToInstallAndStart) {
    Start();
    // A name of spaces passes and is saved as typed, "abc" for the reconnect time is saved as 300,
    // and index 2 picks 10.0.0.7.
    Form->Type(NameEdit, "  ");
    Form->Type(ReconnectTimeEdit, "abc");
    Form->Select(LocalIPComboBox, 2);
    // Accepting the install and then the start leaves the service installed and running, with its
    // executable path in quotes.
    Gui.ExpectQuestion("The VELK 7 Probe Service is not installed. Do you wish to install it?",
                       true);
    Gui.ExpectQuestion("The VELK 7 Probe Service is not running. Do you wish to start it?", true);
    Form->Click(OkButton);
    EXPECT_TRUE(Form->Closed);
    EXPECT_EQ(Platform.Registry.ValueNames(Probe).size(), 11u);
    const auto value = [&](const std::string& name) {
        return StringFromRegistryData(Platform.Registry.Get(Probe, name)->Data);
    };
    EXPECT_EQ(value("Name"), "  ");
    EXPECT_EQ(value("LocalIP"), "10.0.0.7");
    EXPECT_EQ(Platform.Registry.Get(Probe, "ReconnectTime")->Data, RegistryDataFromDword(300));
    EXPECT_TRUE(Main->ServiceInstalled);
    EXPECT_TRUE(Main->ServiceRunning);
    EXPECT_EQ(Scm.Services[Service].BinaryPath, "\"" + Dir + "VELK Probe.exe\"");
}

TEST_F(MainForm, OkSavesThePortFieldsValueWithinItsLimits) {
    const struct {
        const char* Typed;
        const char* Saved;
    } cases[] = {{"8080", "8080"}, {"0080", "80"}, {"70000", "65535"},
                 {"-7", "0"},      {"port", "0"},  {"99999999999", "65535"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        TWindowFixture fixture;
        fixture.Start();
        fixture.Form->Type(PortEdit, c.Typed);
        // Declining the install means no start question follows.
        fixture.Gui.ExpectQuestion(
            "The VELK 7 Probe Service is not installed. Do you wish to install it?", false);
        fixture.Form->Click(OkButton);
        ASSERT_TRUE(fixture.Form->Closed);
        EXPECT_EQ(StringFromRegistryData(fixture.Platform.Registry.Get(Probe, "ServerPort")->Data),
                  c.Saved);
        fixture.Check();
    }
}

TEST_F(MainForm, OkOnARunningServiceAsksToRestart) {
    // A service that already runs at start turns OK into a restart offer; declining it still saves
    // and closes.
    ServiceState(svc::ServiceRunning);
    Start();
    ASSERT_TRUE(Main->ServiceRunning);
    Gui.ExpectQuestion(
        "You must restart the VELK 7 Probe Service for the changes to take effect. Restart now?",
        false);
    Form->Click(OkButton);
    EXPECT_TRUE(Form->Closed);
}

TEST_F(MainForm, AFailedSaveKeepsTheWindowOpenAndAsksNothing) {
    // Writing Name fails with code 5. The error box names the value, the window stays open and no
    // install question appears.
    Platform.Registry.WriteErrors["Name"] = 5;
    Start();
    Gui.ExpectError("Failed to set data for 'Name'");
    Form->Click(OkButton);
    EXPECT_FALSE(Form->Closed);
}

TEST_F(MainForm, FailuresAreShownInErrorBoxes) {
    // DataPathEdit gets "D:\\Data\\" with a trailing backslash and the log name adds another,
    // hence the doubled backslash.
    const std::string log = "D:\\Data\\\\Logs (System)\\VELK Probe Log (1).log";
    const struct {
        const char* Case;
        std::function<void(TWindowFixture&)> Arrange;
        std::function<void(TWindowFixture&)> Act;
        std::string Error;
        bool Closed;
    } cases[] = {
        {"a creation step", [](TWindowFixture& t) { t.Platform.System.AddressLookupFails = true; },
         nullptr, "The requested name is valid, but no data of the requested type was found", true},
        {"a show step", [](TWindowFixture& t) { t.Scm.Faults["OpenSCManager"] = 5; }, nullptr,
         "Access is denied", true},
        {"a handler",
         [&](TWindowFixture& t) {
             t.Platform.Files.PutFile(log, "locked");
             t.Platform.Files.HoldOpen(log, files::ShareNone);
         },
         [](TWindowFixture& t) {
             t.Form->SetActivePage(FilesTabSheet);
             t.Form->Type(DataPathEdit, "D:\\Data\\");
             t.Form->Click(OpenLogFileButton);
         },
         "Cannot open file \"" + log + "\". System error 32", false},
    };
    // Errors in a creation or show step close the window, while an error in a click handler leaves
    // it open. System message 5 ends in ".\r\n", which the box leaves out.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        TWindowFixture fixture;
        fixture.Platform.System.Messages[5] = "Access is denied.\r\n";
        c.Arrange(fixture);
        // The box is expected before Start because two of the cases fail inside Run.
        fixture.Gui.ExpectError(c.Error);
        fixture.Start();
        if (c.Act) c.Act(fixture);
        EXPECT_EQ(fixture.Form->Closed, c.Closed);
        fixture.Check();
    }
}

TEST_F(MainForm, SecondInstanceIsRefusedAfterShowingItself) {
    for (const std::uint32_t error : {183u, 5u}) {
        TWindowFixture fixture;
        fixture.Dword("Password", 7);
        // Two mutex creations are scripted to return no handle with the given error. 183 and 5 are
        // both refused, after a single 5000 ms sleep.
        fixture.Platform.System.MutexResults = {{0, error}, {0, error}};
        fixture.Gui.ExpectMessage("VELK 7 Probe Administration Tool is already running. Please "
                                  "use the existing instance.");
        fixture.Start();
        EXPECT_TRUE(fixture.Form->Closed);
        EXPECT_EQ(fixture.Platform.System.Sleeps, std::vector<std::uint32_t>{5000});
        // The show steps ran before the loop ended (a closed window's controls are gone).
        EXPECT_TRUE(fixture.Form->Shown);
        EXPECT_EQ(fixture.Main->AccessKeyPlaceholder, "7");
        fixture.Check();
    }
}

TEST_F(MainForm, TheMutexComesFirstAndIsHeldOnlyByTheWindowThatRuns) {
    const struct {
        const char* Case;
        bool OwnedAfterWait; // the other holder let go within the wait
        bool Runs;
    } cases[] = {{"a command-line change that has saved", true, true},
                 {"another window", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        TWindowFixture fixture;
        // 99 shows that the hook never ran; the hook records how many registry opens happened
        // before the mutex was created.
        std::size_t readsBefore = 99;
        fixture.Platform.System.OnCreateMutex = [&] {
            readsBefore = fixture.Platform.Registry.OpenAttempts.size();
        };
        // Handle 7 comes with error 183, so the window waits 2000 ms for ownership. It runs, and
        // keeps the handle, only if ownership is granted.
        fixture.Platform.System.MutexResults = {{7, 183}};
        fixture.Platform.System.MutexWaits = {c.OwnedAfterWait};
        if (!c.Runs)
            fixture.Gui.ExpectMessage("VELK 7 Probe Administration Tool is already running. "
                                      "Please use the existing instance.");
        fixture.Start();
        EXPECT_EQ(readsBefore, 0u) << "the settings were read before the mutex was taken";
        EXPECT_EQ(fixture.Platform.System.MutexWaitTimes, std::vector<std::uint32_t>{2000});
        EXPECT_EQ(fixture.Form->Closed, !c.Runs);
        // A refused window does not keep the next start out while its box waits.
        EXPECT_EQ(fixture.Platform.System.OpenMutexes.count(7), c.Runs ? 1u : 0u);
        fixture.Check();
        // Once Check has destroyed Main, no mutex handle stays open.
        EXPECT_TRUE(fixture.Platform.System.OpenMutexes.empty());
    }
}

TEST_F(MainForm, TheAddressesAndTheServiceAreAskedOnlyOnceTheWindowIsPainted) {
    // Built without Run so that FormShow and FormPainted can be called separately; an address
    // lookup during FormShow would fail and raise an unexpected box.
    Form = std::make_unique<THeadlessForm>(MainFormLayout());
    Main = std::make_unique<TMainForm>(*Form);
    ServiceState(svc::ServiceRunning);
    Platform.System.AddressLookupFails = true; // a lookup now would show an error
    Main->FormShow();
    EXPECT_TRUE(Scm.Calls.empty()) << ::testing::PrintToString(Scm.Calls);
    EXPECT_EQ(Form->Items(LocalIPComboBox), std::vector<std::string>{"auto"});
    // Before painting no address is known, so the name ends after "Probe on ".
    EXPECT_EQ(Text(NameEdit), "Probe on ");

    Platform.System.AddressLookupFails = false;
    Main->FormPainted();
    EXPECT_EQ(Form->Items(LocalIPComboBox),
              (std::vector<std::string>{"auto", "192.168.0.5", "10.0.0.7"}));
    EXPECT_EQ(Text(NameEdit), "Probe on 192.168.0.5");
    EXPECT_TRUE(Main->ServiceInstalled);
    EXPECT_TRUE(Main->ServiceRunning);
}

TEST_F(MainForm, RegisteredCloseMessageClosesLikeCancel) {
    Start();
    // One mutex in the global namespace; there is no sleep because no other instance holds it.
    EXPECT_EQ(Platform.System.MutexNames, std::vector<std::string>{"Global\\VELK7-ProbeAdmin"});
    EXPECT_TRUE(Platform.System.Sleeps.empty());
    // The registered message closes the window like Cancel, so nothing is written.
    Form->SendRegisteredMessage(Main->CloseMessageId);
    EXPECT_TRUE(Form->Closed);
    EXPECT_TRUE(Platform.Registry.Written.empty());
}

TEST_F(MainForm, LogFileIsShownOrReportedMissing) {
    Start();
    const std::string log = "D:\\Data\\\\Logs (System)\\VELK Probe Log (1).log";
    Form->ShowPage(FilesTabSheet);
    Form->Type(DataPathEdit, "D:\\Data\\");
    Gui.ExpectMessage("Logfile " + log + " not found");
    Form->Click(OpenLogFileButton);
    // The data path is joined without checking for a trailing backslash, so an empty path gives a
    // leading one.
    EXPECT_EQ(ProbeLogFileName("C:\\Data"), "C:\\Data\\Logs (System)\\VELK Probe Log (1).log");
    EXPECT_EQ(ProbeLogFileName(""), "\\Logs (System)\\VELK Probe Log (1).log");

    // Files with LF-only and CR-only line ends both show with CRLF line ends.
    for (const std::string& content : {std::string("one\ntwo\n"), std::string("one\rtwo\r")}) {
        Platform.Files.PutFile(log, content);
        // The running service holds the log open for writing.
        Platform.Files.HoldOpen(log, files::ShareRead);
        Form->Click(OpenLogFileButton);
        EXPECT_EQ(Text(LogMemo), "one\r\ntwo\r\n");
    }
}

TEST_F(MainForm, FolderButtonsUseTheDataPath) {
    Start();
    Form->ShowPage(FilesTabSheet);
    Form->Type(DataPathEdit, "C:\\Typed");
    // With no FolderChoice set the picker counts as cancelled. It opens at the typed path, and a
    // chosen folder gets a trailing backslash.
    Form->Click(Button10); // cancelled
    EXPECT_EQ(Form->LastFolderPrompt, "C:\\Typed");
    EXPECT_EQ(Text(DataPathEdit), "C:\\Typed");
    Form->FolderChoice = "C:\\Temp";
    Form->Click(Button10);
    EXPECT_EQ(Text(DataPathEdit), "C:\\Temp\\");

    // The log-folder button opens the data path with the "explore" verb and show command 1; a
    // shell result of 2 gives the invalid-folder message.
    Form->Click(OpenLogDirButton);
    ASSERT_EQ(Platform.Shell.Executed.size(), 1u);
    EXPECT_EQ(Platform.Shell.Executed[0].Verb, "explore");
    EXPECT_EQ(Platform.Shell.Executed[0].File, "C:\\Temp\\");
    EXPECT_EQ(Platform.Shell.Executed[0].ShowCommand, 1);
    Platform.Shell.ExecuteResult = 2;
    Gui.ExpectMessage("Folder name invalid");
    Form->Click(OpenLogDirButton);
}
