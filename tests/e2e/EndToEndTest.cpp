// Whole administrator sessions: the real tool, started as installed, driven through its window
// by the UI driver, with the real registry, service control manager and stand-in service.
// ctest lays the product out in the prefix first (scripts/lay-out-product).
#include "BundleCheck.h"
#include "ProductSession.h"
#include "UiDriver.h"
#include "app/MainFormControls.h"
#include "tests/win32/LoopbackSocket.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

using namespace mainform;

namespace {
using EndToEnd = TProductSession;
} // namespace

// A first start with no settings shows the defaults: local mode with the server field greyed out
// and the not-found label hidden. OK then asks two questions in order, install and then start.
// Answering yes to both ends the tool with every setting written, the service running and its
// image path registered.
TEST_F(EndToEnd, FirstStartShowsDefaultsAndOkInstallsAndStartsTheService) {
    TTool tool;
    TUiDriver driver;
    ASSERT_TRUE(driver.Attach());
    driver.Settle();
    EXPECT_EQ(driver.Text(ServerEdit), "127.0.0.1");
    EXPECT_EQ(driver.Text(PortEdit), "23560");
    EXPECT_TRUE(driver.Checked(LocalRadioButton));
    EXPECT_FALSE(driver.Enabled(ServerEdit));
    // rfind from position 0 returns 0 only when the text starts with the given words.
    EXPECT_EQ(driver.Text(NameEdit).rfind("Probe on ", 0), 0u);
    EXPECT_EQ(driver.Text(DataPathEdit), "C:\\ProgramData\\Dorvasen\\VELK Network Monitor\\V7\\");
    EXPECT_EQ(driver.Text(ProbeGIDEdit).size(), 38u);
    EXPECT_EQ(driver.Text(LocalIPComboBox), "auto");
    EXPECT_FALSE(driver.Visible(NotFoundLabel));
    // The state listing names the language box, so that control is on the form.
    EXPECT_NE(driver.StateJson().find(std::string("\"name\": \"") + LanguageComboBox + "\""),
              std::string::npos);

    driver.Click(OkButton);
    const auto install = driver.Answer(IDYES);
    EXPECT_EQ(install.Caption, "Attention!");
    EXPECT_EQ(install.Text,
              "The VELK 7 Probe Service is not installed. Do you wish to install it?");
    const auto start = driver.Answer(IDYES);
    EXPECT_EQ(start.Text, "The VELK 7 Probe Service is not running. Do you wish to start it?");
    EXPECT_TRUE(tool.Ended());

    // Query output holding the value's name shows that the value was written.
    for (const char* value : {"Id", "GId", "IsLocalProbe", "LocalIP", "Server", "ServerPort",
                              "Password", "Name", "ReconnectTime", "Temppath", "LanguageFile"})
        EXPECT_NE(Query(value).find(value), std::string::npos) << value;
    EXPECT_NE(Query("Server").find("127.0.0.1"), std::string::npos);
    EXPECT_TRUE(IsServiceRunning(Service));
    // This Wine's sc has no "qc"; the registration is in the registry.
    const std::string config = RunCommand(
        "reg query \"HKLM\\System\\CurrentControlSet\\Services\\" + Service + "\" /v ImagePath");
    // The path is registered in quotes, as the executable's name holds a space.
    EXPECT_NE(config.find("\"" + InstallDir + "VELK Probe.exe\""), std::string::npos) << config;
}

// The service is installed and running before the tool starts, so the window offers Stop and not
// Start. A changed name on OK leads to the restart question, and after yes the new name is stored
// and the service runs again.
TEST_F(EndToEnd, ChangedSettingsRestartTheRunningService) {
    ASSERT_TRUE(InstallService(InstallDir + "VELK Probe.exe", Service, "VELK 7 Probe Service",
                               "Probe service for the restart test"));
    StartServiceAndWait(Service, &Real.Gui);
    ASSERT_TRUE(IsServiceRunning(Service));
    TTool tool;
    TUiDriver driver;
    ASSERT_TRUE(driver.Attach());
    driver.Settle();
    EXPECT_FALSE(driver.Enabled(StartButton));
    EXPECT_TRUE(driver.Enabled(StopButton));
    driver.SetText(NameEdit, "Probe West");
    driver.Click(OkButton);
    const auto restart = driver.Answer(IDYES);
    EXPECT_EQ(restart.Text, "You must restart the VELK 7 Probe Service for the changes to take "
                            "effect. Restart now?");
    EXPECT_TRUE(tool.Ended(60000));
    EXPECT_NE(Query("Name").find("Probe West"), std::string::npos);
    EXPECT_TRUE(IsServiceRunning(Service));
}

TEST_F(EndToEnd, RemoteModeRefuses127001AndStaysOpen) {
    TTool tool;
    TUiDriver driver;
    ASSERT_TRUE(driver.Attach());
    driver.Click(RemoteRadioButton);
    driver.Settle();
    EXPECT_TRUE(driver.Enabled(ServerEdit));
    EXPECT_EQ(driver.Text(ServerEdit), "");
    driver.SetText(ServerEdit, "127.0.0.1");
    driver.Click(OkButton);
    const auto box = driver.Answer(IDOK);
    EXPECT_EQ(box.Text, "You have entered 127.0.0.1 as IP for a Remote Core connection. Please "
                        "enter a different IP.");
    EXPECT_FALSE(tool.Ended(500));
    // A written string value would show REG_SZ in the query output.
    EXPECT_EQ(Query("Server").find("REG_SZ"), std::string::npos) << "nothing was saved";
    driver.Click(CancelButton);
    EXPECT_TRUE(tool.Ended());
}

// 70000 is above 65535, the largest TCP port, and the port is stored as the string 65535. The
// install question is answered no, so the settings reach the registry even when the service is not
// installed.
TEST_F(EndToEnd, APortTypedBeyondItsLimitIsSavedAtTheLimit) {
    TTool tool;
    TUiDriver driver;
    ASSERT_TRUE(driver.Attach());
    driver.Settle();
    driver.SetText(PortEdit, "70000");
    driver.Click(OkButton);
    const auto install = driver.Answer(IDNO);
    EXPECT_EQ(install.Text,
              "The VELK 7 Probe Service is not installed. Do you wish to install it?");
    EXPECT_TRUE(tool.Ended());
    const std::string port = Query("ServerPort");
    EXPECT_NE(port.find("REG_SZ"), std::string::npos) << port;
    EXPECT_NE(port.find("65535"), std::string::npos) << port;
    EXPECT_EQ(port.find("70000"), std::string::npos) << port;
}

// Starting a second tool while one runs shows a box in the second and ends it once the box is
// answered. The first stays open until it is sent the close message.
TEST_F(EndToEnd, ASecondInstanceIsRefusedAndTheCloseMessageEndsTheFirst) {
    TTool first;
    TUiDriver driver;
    ASSERT_TRUE(driver.Attach());
    {
        TTool second;
        const auto box = driver.Answer(IDOK);
        EXPECT_EQ(box.Text, "VELK 7 Probe Administration Tool is already running. Please use "
                            "the existing instance.");
        EXPECT_TRUE(second.Ended());
    }
    EXPECT_FALSE(first.Ended(200));
    driver.SendCloseMessage();
    EXPECT_TRUE(first.Ended());
}

// A second start is refused but its box is left open, and then the first is closed. A third start
// must then come up as the running instance, with no box of its own, even though the refused
// process still runs.
TEST_F(EndToEnd, ARefusedStartWhoseBoxStaysOpenDoesNotKeepTheNextStartOut) {
    // Held by pointer so that the first tool can be destroyed in the middle of the test, before
    // the third starts.
    auto first = std::make_unique<TTool>();
    TUiDriver driver;
    ASSERT_TRUE(driver.Attach());
    TTool second;
    ASSERT_TRUE(TUiDriver::WaitForBox(second.ProcessId()));
    driver.SendCloseMessage();
    ASSERT_TRUE(first->Ended());
    first.reset();

    TTool third;
    TUiDriver thirdDriver;
    ASSERT_TRUE(thirdDriver.Attach());
    // The driver found the third tool's window, not one of the refused process.
    EXPECT_EQ(thirdDriver.ProcessId(), third.ProcessId());
    EXPECT_TRUE(TUiDriver::Boxes(third.ProcessId()).empty());
    EXPECT_FALSE(third.Ended(500));
    // The refused one still waits for its box to be answered, and then ends.
    EXPECT_FALSE(second.Ended(0));
    // The third tool has no box of its own, so the box answered here is the one the refused second
    // start has been showing.
    const auto box = thirdDriver.Answer(IDOK);
    EXPECT_EQ(box.Text, "VELK 7 Probe Administration Tool is already running. Please use "
                        "the existing instance.");
    EXPECT_TRUE(second.Ended());
    EXPECT_FALSE(third.Ended(200));
    thirdDriver.SendCloseMessage();
    EXPECT_TRUE(third.Ended());
}

// The language is chosen by its place in the box's items, found by name, and saved with OK. The
// next start of the tool then shows its captions in German.
TEST_F(EndToEnd, GermanAfterChoosingDeutsch) {
    {
        TTool tool;
        TUiDriver driver;
        ASSERT_TRUE(driver.Attach());
        const auto items = driver.Items(LanguageComboBox);
        int deutsch = -1;
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i] == "Deutsch") deutsch = static_cast<int>(i);
        ASSERT_GE(deutsch, 0);
        driver.Select(LanguageComboBox, deutsch);
        driver.Click(OkButton);
        driver.Answer(IDNO); // install question
        EXPECT_TRUE(tool.Ended());
    }
    EXPECT_NE(Query("LanguageFile").find("Deutsch.lng"), std::string::npos);
    TTool tool;
    TUiDriver driver;
    ASSERT_TRUE(driver.Attach());
    // The ampersand marks the underlined access key of the caption.
    EXPECT_EQ(driver.Text(CancelButton), "&Abbrechen");
    driver.Click(CancelButton);
    EXPECT_TRUE(tool.Ended());
}

// With the service running for a few seconds before the tool starts, opening the log on the Files
// page shows text holding at least one line break.
TEST_F(EndToEnd, TheLiveLogIsShownWhileTheServiceRuns) {
    ASSERT_TRUE(InstallService("\"" + InstallDir + "VELK Probe.exe\"", Service,
                               "VELK 7 Probe Service", "Probe service for the log test"));
    StartServiceAndWait(Service, &Real.Gui);
    Sleep(2500); // a few lines
    TTool tool;
    TUiDriver driver;
    ASSERT_TRUE(driver.Attach());
    driver.ShowPage(FilesTabSheet);
    driver.Click(OpenLogFileButton);
    driver.Settle();
    const std::string log = driver.Text(LogMemo);
    EXPECT_FALSE(log.empty());
    EXPECT_NE(log.find("\r\n"), std::string::npos);
    driver.Click(CancelButton);
    EXPECT_TRUE(tool.Ended());
}

namespace {
// The Logs (System) folder under the default data path that the first test expects; the follow
// test shows that the log put here is read when the data path is left unchanged.
const std::string DefaultLogFolder =
    "C:\\ProgramData\\Dorvasen\\VELK Network Monitor\\V7\\Logs (System)\\";

// Replaces the file with the given bytes; the :: in front calls the Windows WriteFile, not this
// function of the same name.
void WriteFile(const std::string& path, const std::string& bytes) {
    const TFileHandle file = OwnFile(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr,
                                                 CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    ::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

// Waits up to `seconds` for the condition.
bool Within(int seconds, const std::function<bool()>& condition) {
    // Checks every 100 ms for seconds × 10 rounds and once more after the last pause. So
    // Within(10, ...) makes up to 101 checks over about ten seconds, and seconds of 0 checks once.
    for (int i = 0; i < seconds * 10; ++i) {
        if (condition()) return true;
        Sleep(100);
    }
    return condition();
}
} // namespace

// Test Connection against a port that accepts reports the address and the time taken. Against a
// port whose socket was opened and closed again it reports a refusal, and the button is usable
// again afterwards.
TEST_F(EndToEnd, TestConnectionReachesAListenerAndReportsAClosedPort) {
    const TLoopbackSocket listener(true);
    TLoopbackSocket closed(false);
    closed.Close(); // a port that nobody listens on any more
    TTool tool;
    TUiDriver driver;
    ASSERT_TRUE(driver.Attach());
    driver.SetText(PortEdit, std::to_string(listener.Port));
    driver.Click(TestConnectionButton);
    const auto connected = driver.Answer(IDOK);
    EXPECT_EQ(
        connected.Text.rfind("Connected to 127.0.0.1:" + std::to_string(listener.Port) + " in ", 0),
        0u)
        << connected.Text;
    // A success leaves the test label empty.
    EXPECT_EQ(driver.Text(TestConnectionLabel), "");

    driver.SetText(PortEdit, std::to_string(closed.Port));
    driver.Click(TestConnectionButton);
    const auto refused = driver.Answer(IDOK);
    EXPECT_EQ(refused.Text.rfind(
                  "127.0.0.1:" + std::to_string(closed.Port) + " refused the connection.\r\n", 0),
              0u)
        << refused.Text;
    EXPECT_TRUE(driver.Enabled(TestConnectionButton));
    driver.Click(CancelButton);
    EXPECT_TRUE(tool.Ended());
}

// The window follows the service's state with nothing done in it. A stop from outside turns it to
// Stopped with Start offered, and a removal to Not installed with Install offered.
TEST_F(EndToEnd, AServiceStoppedBehindTheWindowsBackShowsStoppedAndOffersStart) {
    ASSERT_TRUE(InstallService("\"" + InstallDir + "VELK Probe.exe\"", Service,
                               "VELK 7 Probe Service", "Probe service for the state test"));
    StartServiceAndWait(Service, &Real.Gui);
    ASSERT_TRUE(IsServiceRunning(Service));
    TTool tool;
    TUiDriver driver;
    ASSERT_TRUE(driver.Attach());
    driver.ShowPage(ServiceTabSheet);
    EXPECT_EQ(driver.Text(ServiceStateLabel), "Current state: Running");
    EXPECT_FALSE(driver.Enabled(StartButton));

    RunCommand("sc stop " + Service);
    EXPECT_TRUE(Within(10, [&] {
        driver.Settle();
        return driver.Text(ServiceStateLabel) == "Current state: Stopped" &&
               driver.Enabled(StartButton) && !driver.Enabled(StopButton);
    })) << driver.Text(ServiceStateLabel);

    // Removed as well: the buttons offer the installation, not a stop.
    UninstallService(Service);
    EXPECT_TRUE(Within(10, [&] {
        driver.Settle();
        return driver.Text(ServiceStateLabel) == "Current state: Not installed" &&
               driver.Enabled(InstallButton) && !driver.Enabled(StopButton);
    })) << driver.Text(ServiceStateLabel);
    driver.Click(CancelButton);
    EXPECT_TRUE(tool.Ended());
}

// A log file of over ten megabytes, put where the tool looks under a chosen data path, is shown
// from its first line and read back byte for byte, line breaks included.
TEST_F(EndToEnd, ATenMegabyteLogOpensAndReadsBackWhole) {
    const std::string dataDir = "C:\\velk-e2e-log\\";
    CreateDirectoryA(dataDir.c_str(), nullptr);
    CreateDirectoryA((dataDir + "Logs (System)").c_str(), nullptr);
    const std::string file = dataDir + "Logs (System)\\VELK Probe Log (1).log";
    std::string log;
    // Lines are added until the size reaches 10u << 20 = 10,485,760 bytes, so the file ends a
    // little past that, with a whole last line.
    for (int n = 0; log.size() < (10u << 20); ++n)
        log +=
            "2024-05-01 12:00:00 VELK Probe running: sensor " + std::to_string(n) + " answered\r\n";
    WriteFile(file, log);
    TTool tool;
    TUiDriver driver;
    ASSERT_TRUE(driver.Attach());
    driver.ShowPage(FilesTabSheet);
    driver.SetText(DataPathEdit, dataDir);
    driver.Click(OpenLogFileButton);
    driver.Settle();
    EXPECT_EQ(driver.FirstVisibleLine(LogMemo), 0u) << "shown from the top";
    const std::string shown = driver.Text(LogMemo);
    EXPECT_EQ(shown.size(), log.size());
    // Compared with == so that a failure prints the message, not both ten megabyte texts.
    EXPECT_TRUE(shown == log) << "the text read back differs from the file";
    driver.Click(CancelButton);
    EXPECT_TRUE(tool.Ended());
    DeleteFileA(file.c_str());
}

// Of the 300 lines, those with n % 7 == 3 end in timeout: n = 3, 10, ..., 297, which is 43 lines,
// the count the find label and the filter must show.
TEST_F(EndToEnd, CtrlFFindsATypedWordF3TheNextAndTheFilterShowsOnlyMatchingLines) {
    const std::string dataDir = "C:\\velk-e2e-find\\";
    CreateDirectoryA(dataDir.c_str(), nullptr);
    CreateDirectoryA((dataDir + "Logs (System)").c_str(), nullptr);
    const std::string file = dataDir + "Logs (System)\\VELK Probe Log (1).log";
    std::string log;
    for (int n = 0; n < 300; ++n)
        log += "sensor " + std::to_string(n) + (n % 7 == 3 ? " timeout\r\n" : " answered\r\n");
    WriteFile(file, log);
    TTool tool;
    TUiDriver driver;
    ASSERT_TRUE(driver.Attach());
    driver.ShowPage(FilesTabSheet);
    driver.SetText(DataPathEdit, dataDir);
    driver.Click(OpenLogFileButton);
    driver.Settle();

    // Ctrl+F opens the find bar; typing selects the first match at once, and F3 moves to the
    // second.
    driver.PressKey('F', false, true);
    EXPECT_TRUE(driver.Visible(FindEdit));
    driver.TypeText("timeout");
    EXPECT_EQ(driver.Text(FindEdit), "timeout");
    EXPECT_EQ(driver.SelectedText(LogMemo), "timeout");
    EXPECT_EQ(driver.Text(FindCountLabel), "1 of 43");
    driver.PressKey(VK_F3);
    EXPECT_EQ(driver.Text(FindCountLabel), "2 of 43");
    EXPECT_EQ(driver.SelectedText(LogMemo), "timeout");

    driver.Click(FilterCheckBox);
    driver.Settle();
    EXPECT_EQ(driver.LineCount(LogMemo), 43u) << "only the lines with a timeout";
    driver.Click(FilterCheckBox);
    driver.Settle();
    EXPECT_EQ(driver.LineCount(LogMemo), 300u);

    driver.PressKey(VK_ESCAPE);
    EXPECT_FALSE(driver.Visible(FindEdit)) << "Escape closes the bar, not the window";
    // The caret goes to the very start and the selection is stretched one line down, so the copy
    // gives the first line with its line break.
    driver.PressKey(VK_HOME, false, true);
    driver.PressKey(VK_DOWN, true);
    driver.PressKey('C', false, true);
    EXPECT_EQ(driver.Clipboard(), "sensor 0 answered\r\n");
    driver.Click(CancelButton);
    EXPECT_TRUE(tool.Ended());
    DeleteFileA(file.c_str());
}

// There are 200 earlier lines in the default log and the service keeps appending. Following
// scrolls to the end and keeps the view there: the first visible line moves down by exactly as
// many lines as arrive.
TEST_F(EndToEnd, FollowShowsTheLinesThatTheServiceAppends) {
    // Enough lines that the view has to scroll to show the newest.
    CreateDirectoryA("C:\\ProgramData\\Dorvasen", nullptr);
    // Each level is created in turn, as CreateDirectoryA makes only the last folder of a path; a
    // level that already exists is left as it is.
    CreateDirectoryA("C:\\ProgramData\\Dorvasen\\VELK Network Monitor", nullptr);
    CreateDirectoryA("C:\\ProgramData\\Dorvasen\\VELK Network Monitor\\V7", nullptr);
    CreateDirectoryA(DefaultLogFolder.c_str(), nullptr);
    std::string earlier;
    for (int n = 0; n < 200; ++n)
        earlier += "earlier line " + std::to_string(n) + "\r\n";
    const std::string file = DefaultLogFolder + "VELK Probe Log (1).log";
    WriteFile(file, earlier);
    ASSERT_TRUE(InstallService("\"" + InstallDir + "VELK Probe.exe\"", Service,
                               "VELK 7 Probe Service", "Probe service for the follow test"));
    StartServiceAndWait(Service, &Real.Gui);
    TTool tool;
    TUiDriver driver;
    ASSERT_TRUE(driver.Attach());
    driver.ShowPage(FilesTabSheet);
    driver.Click(FollowCheckBox);
    driver.Settle();
    EXPECT_TRUE(driver.Checked(FollowCheckBox));
    const std::size_t lines = driver.LineCount(LogMemo);
    const std::size_t top = driver.FirstVisibleLine(LogMemo);
    EXPECT_GE(lines, 200u);
    EXPECT_GT(top, 150u) << "following shows the end";
    // The stand-in writes a line every second.
    EXPECT_TRUE(Within(10, [&] {
        driver.Settle();
        return driver.LineCount(LogMemo) >= lines + 3;
    }));
    EXPECT_EQ(driver.FirstVisibleLine(LogMemo) - top, driver.LineCount(LogMemo) - lines)
        << "it stays at the end";
    const std::string shown = driver.Text(LogMemo);
    EXPECT_NE(shown.find("VELK Probe running"), std::string::npos);
    // The shown text ends with a complete line.
    EXPECT_EQ(shown.rfind("\r\n"), shown.size() - 2);
    driver.Click(CancelButton);
    EXPECT_TRUE(tool.Ended());
    Clean();
    DeleteFileA(file.c_str());
}

// Settings are put in the registry and a small log in a chosen data folder, and the About page
// then saves a support zip through the save dialog. Its contents are checked against the name,
// language and access-key hash written beforehand.
TEST_F(EndToEnd, SaveSupportInformationWritesABundleWithoutTheAccessKeysHash) {
    const std::string dataDir = "C:\\velk-e2e-bundle\\";
    const std::string zipPath = dataDir + "support.zip";
    const std::string hash = "305419896";
    CreateDirectoryA(dataDir.c_str(), nullptr);
    CreateDirectoryA((dataDir + "Logs (System)").c_str(), nullptr);
    WriteFile(dataDir + "Logs (System)\\VELK Probe Log (1).log",
              "2024-05-01 12:00:00 VELK Probe started\r\n");
    // An earlier zip is removed first so that only this run's file can pass the checks.
    DeleteFileA(zipPath.c_str());
    RunCommand("reg add \"" + ProbeKey + "\" /v Name /d BundleProbe /f");
    RunCommand("reg add \"" + ProbeKey + "\" /v Temppath /d " + dataDir + " /f");
    RunCommand("reg add \"" + ProbeKey + "\" /v LanguageFile /d English.lng /f");
    RunCommand("reg add \"" + ProbeKey + "\" /v Password /t REG_DWORD /d " + hash + " /f");
    TTool tool;
    TUiDriver driver;
    ASSERT_TRUE(driver.Attach());
    driver.ShowPage(AboutTabSheet);
    driver.Click(SupportBundleButton);
    // AnswerSaveDialog fills in the path and returns the dialog's title, which is checked here.
    EXPECT_EQ(driver.AnswerSaveDialog(zipPath), "Save support information");
    const auto saved = driver.Answer(IDOK, 60000);
    EXPECT_EQ(saved.Text, "Support information saved to " + zipPath +
                              ". It holds no access key; send it to support with your request.");
    // The button is usable again once the save is done.
    EXPECT_TRUE(driver.Enabled(SupportBundleButton));
    std::ifstream file(zipPath, std::ios::binary);
    const std::string zip((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ExpectSupportBundle(zip, "BundleProbe", hash, "English.lng");
    driver.Click(CancelButton);
    EXPECT_TRUE(tool.Ended());
}
