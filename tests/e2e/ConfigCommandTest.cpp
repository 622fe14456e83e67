// VELKProbeConfig as a script runs it: the installed program with the real registry, service
// control manager and stand-in service, its output read back from its standard streams.
#include "BundleCheck.h"
#include "ConfigRun.h"
#include "ProductSession.h"
#include "UiDriver.h"
#include "app/MainFormControls.h"
#include "cli/AdminWindow.h"
#include "cli/Json.h"
#include "settings/QelOptionsProbe.h"
#include "tests/win32/LoopbackSocket.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {
// The key whose TestBehaviour value steers the installed test service; one test sets it before
// installing.
const std::string StandInKey = "HKLM\\software\\Dorvasen\\VELK Test\\Probe Stand-in";

class ConfigCommand : public TProductSession {
protected:
    void SetUp() override {
        // The work folder is created before the base setup; the result is ignored, so a folder
        // that already exists does not stop the test.
        CreateDirectoryA(WorkDir.c_str(), nullptr);
        TProductSession::SetUp();
    }
};
} // namespace

TEST_F(ConfigCommand, SetStoresTheSettingsAndTheSameSetAgainChangesNothing) {
    const std::string arguments = "set name=North mode=remote server=core.example:9000 "
                                  "access-key=abc reconnect-time=60 outgoing-ip=auto";
    const TRun first = Config(arguments);
    ASSERT_EQ(first.Code, 0) << first.Err;
    // Changed lists settings in this order, not in the order given; outgoing-ip=auto is missing
    // from the list.
    EXPECT_EQ(first.Out, "Settings saved. Changed: name, reconnect-time, mode, server, port, "
                         "access-key\n");
    // Query returns the text of a registry query, so the values are checked as substrings.
    EXPECT_NE(Query("Name").find("North"), std::string::npos);
    EXPECT_NE(Query("Server").find("core.example"), std::string::npos);
    EXPECT_NE(Query("ServerPort").find("9000"), std::string::npos);
    EXPECT_NE(Query("IsLocalProbe").find("0x0"), std::string::npos) << Query("IsLocalProbe");
    EXPECT_NE(Query("Password").find("0x1b226"), std::string::npos) << Query("Password");
    // GId is created by the set even though the command did not name it.
    EXPECT_NE(Query("GId").find("REG_SZ"), std::string::npos);

    const TRun second = Config(arguments);
    EXPECT_EQ(second.Code, 0);
    EXPECT_EQ(second.Out, "No change: the settings already hold these values.\n");

    // One invalid port refuses the whole command, so name=South is not stored either.
    const TRun refused = Config("set port=70000 name=South");
    EXPECT_EQ(refused.Code, 2);
    EXPECT_EQ(refused.Err, "port: Expected a port number from 1 to 65535.\n");
    EXPECT_NE(Query("Name").find("North"), std::string::npos);
}

TEST_F(ConfigCommand, ShowJsonReadsBackAsTheStoredSettings) {
    ASSERT_EQ(Config("set name=West port=23561").Code, 0);
    const TRun shown = Config("show --json");
    ASSERT_EQ(shown.Code, 0) << shown.Err;
    TJsonError error;
    const auto json = ParseJson(shown.Out, error);
    ASSERT_TRUE(json) << shown.Out;
    const TJsonValue* settings = json->Find("settings");
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->Find("name")->Text(), "West");
    EXPECT_EQ(settings->Find("port")->Text(), "23561");
    // Mode stays local because only name and port were set.
    EXPECT_EQ(settings->Find("mode")->Text(), "local");
    EXPECT_EQ(settings->Find("access-key")->Text(), "not set");
    EXPECT_EQ(settings->Find("data-path")->Text(),
              "C:\\ProgramData\\Dorvasen\\VELK Network Monitor\\V7\\");
    EXPECT_EQ(json->Find("service")->Text(), "not installed");
    EXPECT_TRUE(json->Find("ok")->AsBool());
}

TEST_F(ConfigCommand, AnOpenWindowRefusesSetUntilCloseWindowClosesIt) {
    TTool tool;
    TUiDriver driver;
    ASSERT_TRUE(driver.Attach());
    // While the window is open, a set exits with 1, saves nothing and leaves the window running.
    const TRun refused = Config("set name=Central");
    EXPECT_EQ(refused.Code, 1);
    EXPECT_EQ(refused.Err.rfind("The administration window is open on this computer", 0), 0u)
        << refused.Err;
    EXPECT_EQ(Query("Name").find("Central"), std::string::npos);
    EXPECT_FALSE(tool.Ended(200));

    // --close-window ends the window first, then saves.
    const TRun closing = Config("set name=Central --close-window");
    EXPECT_EQ(closing.Code, 0) << closing.Err;
    EXPECT_TRUE(tool.Ended());
    EXPECT_NE(Query("Name").find("Central"), std::string::npos);
}

TEST_F(ConfigCommand, ASetWhileTheWindowStartsIsRefusedOrShownButNeverSavedOver) {
    // From the window's start to its reading of the settings, at several moments.
    for (const unsigned delayMs : {0u, 100u, 250u, 500u, 1000u}) {
        SCOPED_TRACE(delayMs);
        RunCommand("reg add \"" + ProbeKey + "\" /v Name /d Before /f");
        TTool tool;
        Sleep(delayMs);
        // The set races the window's start and is either saved (0) or refused (1).
        const TRun set = Config("set name=During");
        ASSERT_TRUE(set.Code == 0 || set.Code == 1) << set.Code << set.Err;
        TUiDriver driver;
        ASSERT_TRUE(driver.Attach());
        driver.Settle();
        // Whichever happened, the window shows the stored value, and pressing OK writes back that
        // same value rather than an older one.
        const std::string stored = set.Code == 0 ? "During" : "Before";
        EXPECT_EQ(driver.Text(mainform::NameEdit), stored);
        driver.Click(mainform::OkButton);
        // Answering No to the install prompt lets the window end.
        EXPECT_EQ(driver.Answer(IDNO).Text,
                  "The VELK 7 Probe Service is not installed. Do you wish to install it?");
        ASSERT_TRUE(tool.Ended());
        EXPECT_NE(Query("Name").find(stored), std::string::npos) << Query("Name");
    }
}

TEST_F(ConfigCommand, CloseWindowEndsTheWindowsOpenBoxAndItsProcess) {
    TTool tool;
    TUiDriver driver;
    ASSERT_TRUE(driver.Attach());
    driver.Settle();
    // An empty name makes OK show a validation box, so the window is busy in a modal state.
    driver.SetText(mainform::NameEdit, "");
    driver.Click(mainform::OkButton);
    ASSERT_TRUE(TUiDriver::WaitForBox(tool.ProcessId()));
    EXPECT_EQ(TUiDriver::Boxes(tool.ProcessId())[0].Text, "Please enter a name for the probe.");

    // --close-window ends the process along with its box, then saves.
    const TRun closing = Config("set name=Closed --close-window");
    EXPECT_EQ(closing.Code, 0) << closing.Err;
    EXPECT_TRUE(tool.Ended(AdminWindowCloseSeconds * 1000));
    EXPECT_TRUE(TUiDriver::Boxes().empty());
    EXPECT_NE(Query("Name").find("Closed"), std::string::npos);
}

// The verbs run in order against a real service. The last start, after uninstall, fails with 4 and
// prints nothing.
TEST_F(ConfigCommand, EveryServiceVerbAgainstTheStandIn) {
    const struct {
        const char* Verb;
        int Code;
        const char* Out;
    } steps[] = {
        {"status", 0, "VELK 7 Probe Service: Not installed\n"},
        {"install", 0, "The VELK 7 Probe Service was installed.\n"},
        {"install", 0, "The VELK 7 Probe Service is already installed.\n"},
        {"status", 0, "VELK 7 Probe Service: Stopped\n"},
        {"start", 0, "The VELK 7 Probe Service was started.\n"},
        {"status", 0, "VELK 7 Probe Service: Running\n"},
        {"restart", 0, "The VELK 7 Probe Service was restarted.\n"},
        {"stop", 0, "The VELK 7 Probe Service was stopped.\n"},
        {"stop", 0, "The VELK 7 Probe Service is not running.\n"},
        {"uninstall", 0, "The VELK 7 Probe Service was removed.\n"},
        {"start", 4, ""},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.Verb);
        const TRun run = Config(std::string("service ") + step.Verb);
        EXPECT_EQ(run.Code, step.Code) << run.Err;
        EXPECT_EQ(run.Out, step.Out);
    }
    EXPECT_FALSE(ServiceExists(Service));
}

TEST_F(ConfigCommand, AServiceThatExitsAtOnceIsReportedWithExitCodeFour) {
    // Makes the service exit right after it starts.
    RunCommand("reg add \"" + StandInKey + "\" /v TestBehaviour /d ExitAtOnce /f");
    ASSERT_EQ(Config("service install").Code, 0);
    const TRun started = Config("service start");
    // The whole test key is deleted right after the start, so later tests find no behaviour set.
    RunCommand("reg delete \"HKLM\\software\\Dorvasen\\VELK Test\" /f");
    EXPECT_EQ(started.Code, 4);
    EXPECT_EQ(started.Out, "");
    EXPECT_NE(started.Err.find("Trying to start service VELK 7 Probe Service"), std::string::npos);
    EXPECT_NE(started.Err.find("\nVELK 7 Probe Service could not be started\n"), std::string::npos)
        << started.Err;
    EXPECT_FALSE(IsServiceRunning(Service));
}

TEST_F(ConfigCommand, ExportAndImportCopyASettingsFileButKeepTheTargetsIdentity) {
    ASSERT_EQ(Config("set name=Source mode=remote server=core.example access-key=k").Code, 0);
    const TRun exported = Config("export probe.json");
    ASSERT_EQ(exported.Code, 0) << exported.Err;
    const std::string sourceGid = Query("GId");

    // Another probe: its own identity and name.
    RunCommand("reg delete \"HKLM\\software\\Dorvasen\" /f");
    RunCommand("reg add \"" + ProbeKey + "\" /v GId /d {TARGET-GID} /f");
    RunCommand("reg add \"" + ProbeKey + "\" /v Name /d Target /f");
    const TRun imported = Config("import probe.json");
    ASSERT_EQ(imported.Code, 0) << imported.Err;
    EXPECT_NE(imported.Out.find("This probe keeps its Id and GID"), std::string::npos);
    EXPECT_NE(Query("GId").find("{TARGET-GID}"), std::string::npos);
    EXPECT_NE(Query("Name").find("Source"), std::string::npos);
    EXPECT_NE(Query("Server").find("core.example"), std::string::npos);
    // The stored hash of the key from the file.
    EXPECT_NE(Query("Password").find("0x6b"), std::string::npos) << Query("Password");
    EXPECT_EQ(Config("import probe.json").Out,
              "No change: the settings already hold these values.\nThis probe keeps its Id and "
              "GID; give --with-identity to take them from the file.\n");

    // --with-identity takes the GId from the file, so it equals the source's query output.
    ASSERT_EQ(Config("import probe.json --with-identity").Code, 0);
    EXPECT_EQ(Query("GId"), sourceGid);

    std::ofstream(WorkDir + "broken.json") << "{\"format\": \"VELK probe settings\",\n  \"name\"}";
    const TRun broken = Config("import broken.json");
    EXPECT_EQ(broken.Code, 2);
    EXPECT_EQ(broken.Err, "broken.json, line 2, column 9: Expected a colon after the name.\n");
}

TEST_F(ConfigCommand, AGermanMessageReadsRightInTheConsolesCodePage) {
    RunCommand("reg add \"" + ProbeKey + "\" /v LanguageFile /d Deutsch.lng /f");
    // "für" is f \xFC r in the ANSI code page 1252.
    const struct {
        const char* Page;
        const char* Fuer;
    } pages[] = {{"850", "f\x81r"}, {"65001", "f\xC3\xBCr"}};
    for (const auto& page : pages) {
        SCOPED_TRACE(page.Page);
        // A command interpreter in a console of its own, as an administrator opens one.
        const std::string script = WorkDir + "german.bat";
        const std::string errPath = WorkDir + "german.txt";
        // The script switches the code page, then runs show with --with-identity, which show
        // refuses, and sends the error stream to a file.
        std::ofstream(script) << "@chcp " << page.Page << " >nul\r\n@\"" << InstallDir
                              << "VELKProbeConfig.exe\" show --with-identity 2>\"" << errPath
                              << "\"\r\n";
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info{};
        std::string command = "cmd /c \"" + script + "\"";
        // CREATE_NEW_CONSOLE gives the interpreter a console of its own, so the chcp affects only
        // that console.
        ASSERT_TRUE(CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE,
                                   CREATE_NEW_CONSOLE, nullptr, WorkDir.c_str(), &startup, &info));
        const TFileHandle process(info.hProcess);
        const TFileHandle thread(info.hThread);
        // Waits up to 60000 ms for the script to end.
        ASSERT_EQ(WaitForSingleObject(process.get(), 60000), WAIT_OBJECT_0);
        EXPECT_EQ(ReadAll(errPath), std::string("--with-identity: Die Option --with-identity gilt "
                                                "nicht ") +
                                        page.Fuer + " show.\n");
    }
}

TEST_F(ConfigCommand, TestConnectionReachesAListenerAndNotAClosedPort) {
    const TLoopbackSocket listener(true);
    const std::string port = std::to_string(listener.Port);
    // Only the port is set; mode stays local, so the test connects to 127.0.0.1.
    const TRun set = Config("set name=Loop port=" + port);
    ASSERT_EQ(set.Code, 0) << set.Err;
    const TRun stored = Config("test-connection");
    EXPECT_EQ(stored.Code, 0) << stored.Err;
    EXPECT_EQ(stored.Out.rfind("Connected to 127.0.0.1:" + port + " in ", 0), 0u) << stored.Out;

    // Mode and server given on the command line apply to this test only and are not saved.
    const TRun json = Config("test-connection mode=remote server=localhost --json");
    EXPECT_EQ(json.Code, 0) << json.Out;
    TJsonError error;
    const auto result = ParseJson(json.Out, error);
    ASSERT_TRUE(result) << json.Out;
    EXPECT_EQ(result->Find("outcome")->Text(), "connected");
    EXPECT_EQ(result->Find("host")->Text(), "localhost");
    EXPECT_EQ(result->Find("address")->Text(), "127.0.0.1");
    EXPECT_EQ(result->Find("port")->AsInteger(), listener.Port);
    EXPECT_LT(result->Find("milliseconds")->AsInteger(), 5000);
    EXPECT_TRUE(result->Find("ok")->AsBool());

    // The port was bound and then closed, so nothing listens there and the connection is refused
    // with 5, in German.
    TLoopbackSocket closed(false);
    const std::string closedPort = std::to_string(closed.Port);
    closed.Close();
    RunCommand("reg add \"" + ProbeKey + "\" /v LanguageFile /d Deutsch.lng /f");
    const TRun refused = Config("test-connection port=" + closedPort);
    EXPECT_EQ(refused.Code, 5);
    EXPECT_EQ(refused.Out, "");
    EXPECT_EQ(refused.Err.rfind("127.0.0.1:" + closedPort + " hat die Verbindung abgelehnt.\n", 0),
              0u)
        << refused.Err;
    // The stored port is still the listener's, so neither test saved the overriding values.
    EXPECT_NE(Query("ServerPort").find(port), std::string::npos) << "a test saves nothing";
}

TEST_F(ConfigCommand, SupportBundleWritesEveryPartWithoutTheAccessKeysHash) {
    const TRun set = Config("set name=BundleWest access-key=S3cret language=Deutsch");
    ASSERT_EQ(set.Code, 0) << set.Err;
    // The log folder is created and given one log so that the bundle has a log entry to add.
    const std::string logs = "C:\\ProgramData\\Dorvasen\\VELK Network Monitor\\V7\\Logs (System)";
    RunCommand("cmd /c mkdir \"" + logs + "\"");
    {
        std::ofstream log(logs + "\\VELK Probe Log (1).log", std::ios::binary);
        log << "2024-05-01 12:00:00 VELK Probe started\r\n";
    }
    const TRun json = Config("support-bundle support.zip --json");
    ASSERT_EQ(json.Code, 0) << json.Err << json.Out;
    const std::string zip = ReadAll(WorkDir + "support.zip");
    TJsonError error;
    const auto result = ParseJson(json.Out, error);
    ASSERT_TRUE(result) << json.Out;
    // The file is reported as given on the command line, relative to the work folder.
    EXPECT_EQ(result->Find("file")->Text(), "support.zip");
    EXPECT_EQ(result->Find("size")->AsInteger(), static_cast<std::int64_t>(zip.size()));
    ExpectSupportBundle(zip, "BundleWest",
                        std::to_string(TQelOptionsProbe::AccessKeyHash("S3cret")), "Deutsch.lng");

    // In the stored language, the progress on the error stream.
    const TRun shown = Config("support-bundle support.zip");
    EXPECT_EQ(shown.Code, 0);
    // Progress on the error stream follows the stored German language.
    EXPECT_EQ(shown.Err.rfind("Bericht wird erstellt ...\n", 0), 0u) << shown.Err;
    EXPECT_NE(shown.Out.find("support.zip"), std::string::npos) << shown.Out;
    // A folder that does not exist cannot take the bundle, so the command exits with 2.
    EXPECT_EQ(Config("support-bundle C:\\no-such-folder\\support.zip").Code, 2);
}
