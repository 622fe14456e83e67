/*
 * Runs the probe configuration command line through the fake fixture. Each test checks exit codes,
 * console output, what is written to the registry and files, and how the command treats the
 * service, sockets, the administration window and its mutex. Each test arranges a store or the
 * fakes, calls Config with argument lists and inspects the fakes afterwards. StoreProbe supplies a
 * complete stored probe to change, show or export. Refusals must leave the fake registry's record
 * of writes empty.
 */
#include "ProbeConfigFixture.h"
#include "settings/QelOptionsProbe.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {
class ProbeConfig : public ::testing::Test, public TProbeConfigFixture {};

const std::string Gid = "{11111111-2222-3333-4444-555555555555}";

// A probe as the window leaves it, remote, named, with an access key.
void StoreProbe(TFakeRegistry& registry) {
    // Temppath points at the data folder the fixture creates, and the access key is stored only as
    // its hash, which show must never print.
    registry.PutDword(ProbeKey, "Id", 7);
    registry.PutString(ProbeKey, "GId", Gid);
    registry.PutDword(ProbeKey, "IsLocalProbe", 0);
    registry.PutString(ProbeKey, "LocalIP", "0.0.0.0");
    registry.PutString(ProbeKey, "Server", "core.example");
    registry.PutString(ProbeKey, "ServerPort", "23560");
    registry.PutDword(ProbeKey, "Password", TQelOptionsProbe::AccessKeyHash("secret"));
    registry.PutString(ProbeKey, "Name", "West");
    registry.PutDword(ProbeKey, "ReconnectTime", 300);
    registry.PutString(ProbeKey, "Temppath", DataFolder);
    registry.PutString(ProbeKey, "LanguageFile", "English.lng");
}
} // namespace

TEST_F(ProbeConfig, RefusedArgumentsNameTheArgumentAndSaveNothing) {
    const struct {
        std::vector<std::string> Arguments;
        // 2 for an argument the command cannot use, 1 for a value the window's own checks refuse,
        // matching the exit codes the usage lists.
        int Code;
        const char* Message; // the start of the error line
    } cases[] = {
        {{}, 2, "No command given."},
        {{"frobnicate"}, 2, "frobnicate: Unknown command \"frobnicate\"."},
        {{"show", "--force"}, 2, "--force: Unknown option \"--force\"."},
        {{"show", "--with-identity"}, 2, "--with-identity: The option --with-identity does not"},
        {{"show", "extra"}, 2, "extra: Unexpected argument"},
        {{"set"}, 2, "Give at least one NAME=VALUE."},
        {{"set", "name"}, 2, "name: Expected NAME=VALUE."},
        {{"set", "=x"}, 2, "=x: Expected NAME=VALUE."},
        {{"set", "colour=red"}, 2, "colour: Unknown setting. The settings are: name, "},
        {{"set", "id=3"}, 2, "id: Unknown setting."},
        {{"set", "name=a", "name=b"}, 2, "name: Given more than once."},
        {{"set", "port=abc"}, 2, "port: Expected a port number from 1 to 65535."},
        {{"set", "port=70000"}, 2, "port: Expected a port number"},
        {{"set", "port=0"}, 2, "port: Expected a port number"},
        {{"set", "port=-1"}, 2, "port: Expected a port number"},
        {{"set", "port= 80"}, 2, "port: Expected a port number"},
        {{"set", "reconnect-time=x"}, 2, "reconnect-time: Expected a whole number of seconds"},
        {{"set", "reconnect-time=-5"}, 2, "reconnect-time: Expected a whole number of seconds"},
        {{"set", "reconnect-time=2147483648"}, 2, "reconnect-time: Expected a whole number"},
        {{"set", "mode=both"}, 2, "mode: Expected local or remote."},
        {{"set", "server=core:99999"}, 2, "server: Expected a host name"},
        {{"set", "server=core :80"}, 2, "server: Expected a host name"},
        {{"set", "server=:80"}, 2, "server: Expected a host name"},
        {{"set", "server=core:80", "port=81"},
         2,
         "port: The server names port 80, but port is 81."},
        {{"set", "outgoing-ip=10.0.0"}, 2, "outgoing-ip: Expected auto or an IPv4 address"},
        {{"set", "outgoing-ip=10.0.0.256"}, 2, "outgoing-ip: Expected auto"},
        {{"service"}, 2, "Expected one of status, install, uninstall, start, stop, restart."},
        {{"service", "pause"}, 2, "pause: Expected one of status"},
        {{"service", "start", "now"}, 2, "now: Unexpected argument"},
        {{"service", "start", "--restart-computer"}, 2, "--restart-computer: The option"},
        {{"export"}, 2, "export needs the name of a file."},
        {{"import", "C:\\missing.json"}, 2, "C:\\missing.json could not be read: "},
        {{"help", "frobnicate"}, 2, "frobnicate: Unknown command"},
        {{"test-connection", "remote"}, 2, "remote: Expected NAME=VALUE."},
        {{"test-connection", "name=West"},
         2,
         "name: Unknown setting. The settings are: mode, server, port, outgoing-ip\n"},
        {{"test-connection", "mode=both"}, 2, "mode: Expected local or remote."},
        {{"test-connection", "port=0"}, 2, "port: Expected a port number"},
        {{"test-connection", "server=core:80", "port=81"},
         2,
         "port: The server names port 80, but port is 81."},
        {{"test-connection", "server=core :80"}, 2, "server: Expected a host name"},
        {{"test-connection", "outgoing-ip=10.0.0.256"}, 2, "outgoing-ip: Expected auto"},
        {{"test-connection", "--close-window"}, 2, "--close-window: The option --close-window"},
        {{"test-connection", "mode=remote", "server="},
         1,
         "server: Please enter a server to connect the probe to."},
        // Checks of the window, with its words, named by the argument.
        {{"set", "mode=remote", "server=127.0.0.1"},
         1,
         "server: You have entered 127.0.0.1 as IP for a Remote Core connection."},
        {{"set", "mode=remote", "server=127.0.0.10:80"}, 1, "server: You have entered 127.0.0.1"},
        {{"set", "mode=remote", "server="},
         1,
         "server: Please enter a server to connect the probe to."},
        {{"set", "name="}, 1, "name: Please enter a name for the probe."},
        {{"set", "gid="}, 1, "gid: Please enter a GID."},
        {{"set", "name=West", "data-path="}, 1, "data-path: Please enter a path for data storage."},
        {{"set", "name=West", "data-path=   "}, 1, "data-path: An empty text is no path."},
        {{"set", "name=West", "data-path=D:\\Missing"},
         1,
         "data-path: The folder D:\\Missing does not exist. Give --create-data-path"},
        {{"set", "name=West", "outgoing-ip=10.9.9.9"},
         1,
         "outgoing-ip: 10.9.9.9 is not an address of this computer. Its addresses: "
         "192.168.0.5, 10.0.0.7"},
        {{"set", "name=West", "language=Klingon"}, 1, "language: No such language in "},
        {{"set", "name=West", "data-path=D:\\Refused", "--create-data-path"},
         1,
         "data-path: The folder D:\\Refused could not be created."},
    };
    // Makes creating D:\Refused fail for the last case.
    Platform.Files.CreateRefused.insert("d:\\refused"); // as the fake keys its paths
    // Written is never cleared between cases, so each check that it is empty also covers every
    // earlier case.
    for (const auto& c : cases) {
        std::string line;
        for (const std::string& argument : c.Arguments)
            line += argument + " ";
        SCOPED_TRACE(line);
        EXPECT_EQ(Config(c.Arguments), c.Code);
        EXPECT_EQ(Console.Err.rfind(c.Message, 0), 0u) << Console.Err;
        EXPECT_EQ(Console.Out, "");
        EXPECT_TRUE(Platform.Registry.Written.empty());
        // D:\Missing is refused without --create-data-path and must not appear as a side effect of
        // any case.
        EXPECT_FALSE(Platform.Files.DirectoryExists("D:\\Missing"));
        EXPECT_TRUE(Platform.Sockets.Calls.empty()) << "refused before any test";
    }
}

TEST_F(ProbeConfig, SetSavesOnceAndReportsNoChangeTheSecondTime) {
    // Every setting except gid and id, with server and port given together as host:port.
    const std::vector<std::string> arguments = {"set",
                                                "name=North",
                                                "mode=remote",
                                                "server=core.example:9000",
                                                "access-key=abc",
                                                "reconnect-time=60",
                                                "outgoing-ip=10.0.0.7",
                                                "language=deutsch",
                                                "data-path=D:\\Probe Data",
                                                "--create-data-path"};
    ASSERT_EQ(Config(arguments), 0) << Console.Err;
    // Changed follows the order in which show prints the settings, not the argument order. The new
    // GID is stored but not listed.
    EXPECT_EQ(Console.Out, "Settings saved. Changed: name, reconnect-time, mode, server, port, "
                           "access-key, outgoing-ip, data-path, language\n");
    EXPECT_EQ(Stored("Name"), "North");
    EXPECT_EQ(Stored("IsLocalProbe"), "0");
    EXPECT_EQ(Stored("Server"), "core.example");
    EXPECT_EQ(Stored("ServerPort"), "9000");
    // The hash of abc, never the key's text.
    EXPECT_EQ(Stored("Password"), "111142");
    EXPECT_EQ(Stored("ReconnectTime"), "60");
    EXPECT_EQ(Stored("LocalIP"), "10.0.0.7");
    // The data path gains a trailing backslash, and language=deutsch finds Deutsch.lng regardless
    // of case.
    EXPECT_EQ(Stored("Temppath"), "D:\\Probe Data\\");
    EXPECT_EQ(Stored("LanguageFile"), "Deutsch.lng");
    // 38 is a GUID's 36 characters in braces.
    EXPECT_EQ(Stored("GId").size(), 38u) << "the new GID is stored with the rest";
    EXPECT_TRUE(Platform.Files.DirectoryExists("D:\\Probe Data"));

    // The catalogue is German now; the outcome is the same, and nothing is written.
    Platform.Registry.Written.clear();
    ASSERT_EQ(Config(arguments), 0) << Console.Err;
    EXPECT_TRUE(Platform.Registry.Written.empty());
    EXPECT_EQ(Console.Out.rfind("Keine ", 0), 0u) << Console.Out;

    // With --json, an unchanged setting gives saved false and an empty changed list instead of a
    // sentence.
    ASSERT_EQ(Config({"set", "name=North", "--json"}), 0);
    EXPECT_TRUE(Platform.Registry.Written.empty());
    EXPECT_NE(Console.Out.find("\"saved\": false"), std::string::npos) << Console.Out;
    EXPECT_NE(Console.Out.find("\"changed\": []"), std::string::npos);
}

TEST_F(ProbeConfig, SetChangesOnlyWhatItNamesAndCompletesWhatTheStoreLacks) {
    StoreProbe(Platform.Registry);
    // Only port is named, so Server, GId, Id and the access key hash keep their stored values.
    ASSERT_EQ(Config({"set", "port=9000"}), 0) << Console.Err;
    EXPECT_EQ(Console.Out, "Settings saved. Changed: port\n");
    EXPECT_EQ(Stored("Server"), "core.example");
    EXPECT_EQ(Stored("GId"), Gid);
    EXPECT_EQ(Stored("Id"), "7");
    EXPECT_EQ(Stored("Password"), std::to_string(TQelOptionsProbe::AccessKeyHash("secret")));

    // An empty language is stored as an empty file name rather than refused.
    ASSERT_EQ(Config({"set", "language="}), 0) << "no language file: the program's English";
    EXPECT_EQ(Stored("LanguageFile"), "");

    // A store that only Load's defaults complete is saved although no setting changed.
    TProbeConfigFixture fresh;
    fresh.Platform.Registry.PutString(ProbeKey, "Name", "East");
    ASSERT_EQ(fresh.Config({"set", "name=East"}), 0) << fresh.Console.Err;
    // No setting changed, so no Changed list follows; the missing reconnect time was still
    // written, as 300.
    EXPECT_EQ(fresh.Console.Out, "Settings saved.\n");
    EXPECT_EQ(fresh.Stored("ReconnectTime"), "300");
}

TEST_F(ProbeConfig, ASavedChangeToARunningServiceSaysItNeedsARestart) {
    StoreProbe(Platform.Registry);
    // A running service makes a saved change add a restart note after the Changed line.
    Installed(svc::ServiceRunning);
    ASSERT_EQ(Config({"set", "name=South"}), 0);
    EXPECT_EQ(Console.Out, "Settings saved. Changed: name\nYou must restart the VELK 7 Probe "
                           "Service for the changes to take effect.\n");
}

TEST_F(ProbeConfig, RegistryErrorsAreExitCodeThreeAndSayWhatIsMissing) {
    // The fake's text for error 5; its trailing CR LF does not reach the output.
    Platform.System.Messages[5] = "Access is denied.\r\n";
    // Creating the probe key fails, which gives exit code 3 and the administrator hint.
    Platform.Registry.CreateError = 5;
    EXPECT_EQ(Config({"set", "name=West"}), 3);
    EXPECT_EQ(Console.Err, "The probe's settings could not be saved: Access is denied. Writing "
                           "them needs administrator rights: run VELKProbeConfig as an "
                           "administrator.\n");

    TProbeConfigFixture failing;
    // Only the Name write fails, and the error names that value.
    failing.Platform.Registry.WriteErrors["Name"] = 5;
    EXPECT_EQ(failing.Config({"set", "name=West"}), 3);
    EXPECT_EQ(failing.Console.Err,
              "The probe's settings could not be saved: Failed to set data for 'Name'\n");

    TProbeConfigFixture unreadable;
    // An Id stored as text rather than a number makes reading fail, so show exits 3 and set exits
    // 3 before writing anything.
    unreadable.Platform.Registry.PutString(ProbeKey, "Id", "seven");
    EXPECT_EQ(unreadable.Config({"show"}), 3);
    EXPECT_EQ(unreadable.Console.Err,
              "The probe's settings could not be read: Invalid data type for 'Id'\n");
    EXPECT_EQ(unreadable.Config({"set", "name=x"}), 3);
    EXPECT_TRUE(unreadable.Platform.Registry.Written.empty());
}

TEST_F(ProbeConfig, ShowTellsTheAccessKeyOnlyAsSetAndTheServiceState) {
    StoreProbe(Platform.Registry);
    Installed(svc::ServiceStartPending);
    ASSERT_EQ(Config({"show"}), 0) << Console.Err;
    // Names are padded to 16 characters. The access key shows only as set, and a start-pending
    // service as Starting...
    EXPECT_EQ(Console.Out, "name            West\n"
                           "reconnect-time  300\n"
                           "mode            remote\n"
                           "server          core.example\n"
                           "port            23560\n"
                           "access-key      set\n"
                           "gid             " +
                               Gid +
                               "\n"
                               "id              7\n"
                               "outgoing-ip     auto\n"
                               "data-path       " +
                               DataFolder +
                               "\n"
                               "language        English.lng\n"
                               "service         Starting...\n");
    EXPECT_EQ(Console.Out.find(std::to_string(TQelOptionsProbe::AccessKeyHash("secret"))),
              std::string::npos);

    // Each state replaces the one before it. A stop-pending service shows as pending, and no entry
    // at all as not installed.
    const struct {
        std::function<void()> Arrange;
        const char* Expected;
    } states[] = {
        {[this] { Platform.ServiceControl.Services.clear(); }, "\"service\": \"not installed\""},
        {[this] { Installed(svc::ServiceStopped); }, "\"service\": \"stopped\""},
        {[this] { Installed(svc::ServiceRunning); }, "\"service\": \"running\""},
        {[this] { Installed(svc::ServiceStopPending); }, "\"service\": \"pending\""},
    };
    for (const auto& s : states) {
        s.Arrange();
        ASSERT_EQ(Config({"show", "--json"}), 0);
        EXPECT_NE(Console.Out.find(s.Expected), std::string::npos) << Console.Out;
        EXPECT_NE(Console.Out.find("\"access-key\": \"set\""), std::string::npos);
    }
}

TEST_F(ProbeConfig, AnOpenWindowRefusesSetUntilItIsClosedOnRequest) {
    // A held window mutex plus one window count as an open administration window.
    Peers.Mutexes.insert("Global\\VELK7-ProbeAdmin");
    Peers.Windows = 1;
    // Without --close-window the command refuses at once with exit 1 and posts nothing.
    EXPECT_EQ(Config({"set", "name=West"}), 1);
    EXPECT_EQ(Console.Err.rfind("The administration window is open on this computer", 0), 0u);
    EXPECT_TRUE(Peers.Posted.empty());
    EXPECT_TRUE(Platform.Registry.Written.empty());

    // A window that ignores the message: the wait is bounded.
    EXPECT_EQ(Config({"set", "name=West", "--close-window"}), 1);
    EXPECT_NE(Console.Err.find("did not close within 15 seconds"), std::string::npos);
    // This window never closes, so the command gives up after 15 posts of the registered message
    // and saves nothing.
    EXPECT_EQ(Peers.Posted.size(), 15u);
    EXPECT_EQ(Peers.Posted[0], Platform.System.RegisterMessage("VELK7PROBEADMIN"));
    EXPECT_TRUE(Platform.Registry.Written.empty());

    Peers.Posted.clear();
    // This window closes on the first post by dropping its mutex, so one post is enough and the
    // save goes through.
    Peers.OnPost = [this](std::uint32_t) { Peers.Mutexes.clear(); };
    ASSERT_EQ(Config({"set", "name=West", "--close-window"}), 0) << Console.Err;
    EXPECT_EQ(Peers.Posted.size(), 1u);
    EXPECT_EQ(Stored("Name"), "West");
}

TEST_F(ProbeConfig, TheChangeHoldsTheWindowsMutexWhileItSaves) {
    // A window that starts while the change is saved waits for it, then reads it.
    std::set<std::uintptr_t> heldWhileWriting;
    // Records the mutexes that are open at the moment of a registry write.
    Platform.Registry.OnWrite = [this, &heldWhileWriting] {
        heldWhileWriting = Platform.System.OpenMutexes;
    };
    ASSERT_EQ(Config({"set", "name=West"}), 0) << Console.Err;
    // Exactly one mutex, the window's, is opened; it is held during the write and released by the
    // end of the run.
    EXPECT_EQ(Platform.System.MutexNames, std::vector<std::string>{"Global\\VELK7-ProbeAdmin"});
    EXPECT_EQ(heldWhileWriting.size(), 1u);
    EXPECT_TRUE(Platform.System.OpenMutexes.empty());

    // A window that took it between the look and the take: refused, nothing saved.
    Platform.Registry.Written.clear();
    // The fake's result for taking the mutex makes the command refuse with exit 1, write nothing
    // and leave no mutex open.
    Platform.System.MutexResults = {{7, 183}};
    EXPECT_EQ(Config({"set", "name=East"}), 1);
    EXPECT_EQ(Console.Err.rfind("The administration window is open on this computer", 0), 0u);
    EXPECT_TRUE(Platform.Registry.Written.empty());
    EXPECT_TRUE(Platform.System.OpenMutexes.empty());
}

TEST_F(ProbeConfig, ExportAndImportCopyTheSettingsButNotTheIdentity) {
    StoreProbe(Platform.Registry);
    ASSERT_EQ(Config({"export", "C:\\probe.json"}), 0) << Console.Err;
    const std::string exported = Platform.Files.Content("C:\\probe.json");
    // The export is written to the fake file system and tagged with its format.
    EXPECT_NE(exported.find("\"format\": \"VELK probe settings\""), std::string::npos) << exported;

    TProbeConfigFixture target;
    target.Platform.Files.PutFile("C:\\probe.json", exported);
    // The target has an identity of its own, which a plain import must keep.
    target.Platform.Registry.PutString(ProbeKey, "GId", "{TARGET}");
    target.Platform.Registry.PutDword(ProbeKey, "Id", 9);
    ASSERT_EQ(target.Config({"import", "C:\\probe.json"}), 0) << target.Console.Err;
    // The note about keeping Id and GID must start exactly on the second line of output.
    EXPECT_EQ(target.Console.Out.find("This probe keeps its Id and GID"),
              target.Console.Out.find('\n') + 1)
        << target.Console.Out;
    EXPECT_EQ(target.Stored("GId"), "{TARGET}");
    EXPECT_EQ(target.Stored("Id"), "9");
    // Every other value matches the source store exactly.
    for (const char* value : {"Name", "IsLocalProbe", "Server", "ServerPort", "Password",
                              "ReconnectTime", "Temppath", "LanguageFile", "LocalIP"})
        EXPECT_EQ(target.Stored(value), Stored(value)) << value;

    target.Platform.Registry.Written.clear();
    ASSERT_EQ(target.Config({"import", "C:\\probe.json"}), 0);
    EXPECT_TRUE(target.Platform.Registry.Written.empty()) << "the same import changes nothing";

    // --with-identity copies the source's GId and Id as well.
    ASSERT_EQ(target.Config({"import", "C:\\probe.json", "--with-identity"}), 0);
    EXPECT_EQ(target.Stored("GId"), Gid);
    EXPECT_EQ(target.Stored("Id"), "7");
}

TEST_F(ProbeConfig, ABadSettingsFileIsRefusedWithItsPositionAndNothingIsSaved) {
    const struct {
        const char* Content;
        int Code;
        // A position in the file names the value's first character: column 59 is where "red" opens
        // after the name colour, and column 57 is where 70000 starts.
        const char* Message;
    } cases[] = {
        {"{\"format\": \"VELK probe settings\", \"version\": 1,\n \"port\" 80}", 2,
         "C:\\in.json, line 2, column 9: Expected a colon after the name."},
        {"[]", 2, "C:\\in.json, line 1, column 1: Expected an object in braces."},
        {"{\"name\": \"x\"}", 2, "C:\\in.json holds no settings written by VELKProbeConfig"},
        {"{\"format\": \"VELK probe settings\", \"version\": 1, \"colour\": \"red\"}", 2,
         "colour: C:\\in.json, line 1, column 59: Unknown setting."},
        {"{\"format\": \"VELK probe settings\", \"version\": 1, \"port\": 70000}", 2,
         "port: C:\\in.json, line 1, column 57: Expected a port number from 1 to 65535."},
        {"{\"format\": \"VELK probe settings\", \"version\": 1, \"mode\": true}", 2,
         "mode: C:\\in.json, line 1, column 57: Expected a number or a text"},
        {"{\"format\": \"VELK probe settings\", \"version\": 1, \"mode\": \"remote\", "
         "\"server\": \"127.0.0.1\", \"name\": \"n\"}",
         1, "server: You have entered 127.0.0.1"},
    };
    // The same file is overwritten for each case. A value the window's checks refuse still gives
    // exit 1; all the others give exit 2.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Content);
        Platform.Files.PutFile("C:\\in.json", c.Content);
        EXPECT_EQ(Config({"import", "C:\\in.json"}), c.Code);
        EXPECT_EQ(Console.Err.rfind(c.Message, 0), 0u) << Console.Err;
        EXPECT_TRUE(Platform.Registry.Written.empty());
    }
}

TEST_F(ProbeConfig, JsonOutputCarriesTheErrorTheArgumentAndTheExitCode) {
    // With --json, an error goes to Out as an object with the exit code and the argument, and Err
    // stays empty.
    EXPECT_EQ(Config({"set", "port=abc", "--json"}), 2);
    EXPECT_EQ(Console.Err, "");
    EXPECT_EQ(Console.Out, "{\n"
                           "  \"ok\": false,\n"
                           "  \"exit-code\": 2,\n"
                           "  \"error\": \"Expected a port number from 1 to 65535.\",\n"
                           "  \"argument\": \"port\"\n"
                           "}\n");
    EXPECT_EQ(Config({"--version", "--json"}), 0);
    EXPECT_EQ(Console.Out,
              "{\n  \"ok\": true,\n  \"exit-code\": 0,\n  \"version\": \"7.0.0\"\n}\n");
    // Without --json the version is plain text after the program's name.
    EXPECT_EQ(Config({"--version"}), 0);
    EXPECT_EQ(Console.Out, "VELKProbeConfig 7.0.0\n");
}

TEST_F(ProbeConfig, TheUsageListsEveryCommandSettingOptionAndExitCode) {
    ASSERT_EQ(Config({"--help"}), 0);
    const std::string usage = Console.Out;
    for (const char* word : {"show",
                             "set NAME=VALUE ...",
                             "service status|install|uninstall|start|stop|restart",
                             "export FILE",
                             "import FILE",
                             "name=TEXT",
                             "reconnect-time=SECONDS",
                             "mode=local|remote",
                             "server=HOST[:PORT]",
                             "port=PORT",
                             "access-key=TEXT",
                             "gid=GID",
                             "outgoing-ip=auto|ADDRESS",
                             "data-path=FOLDER",
                             "language=NAME|FILE",
                             "--json",
                             "--create-data-path",
                             "--close-window",
                             "--with-identity",
                             "--restart-computer",
                             "--version",
                             "  0  done",
                             "  1  refused",
                             "  2  usage error",
                             "  3  registry error",
                             "  4  a service operation failed",
                             "  5  not reachable",
                             "test-connection [NAME=VALUE ...]"})
        EXPECT_NE(usage.find(word), std::string::npos) << word;
    // Help for one command lists only its own options: import's --with-identity but not the
    // service's --restart-computer.
    ASSERT_EQ(Config({"help", "import"}), 0);
    EXPECT_NE(Console.Out.find("--with-identity"), std::string::npos);
    EXPECT_EQ(Console.Out.find("--restart-computer"), std::string::npos);
    ASSERT_EQ(Config({"service", "--help"}), 0);
    EXPECT_NE(Console.Out.find("--restart-computer"), std::string::npos);
    // The help for test-connection lists only the settings it takes, so name=TEXT must be absent.
    ASSERT_EQ(Config({"help", "test-connection"}), 0);
    for (const char* word :
         {"tested instead of the stored ones", "mode=local|remote", "server=HOST[:PORT]",
          "port=PORT", "outgoing-ip=auto|ADDRESS", "  5  not reachable"})
        EXPECT_NE(Console.Out.find(word), std::string::npos) << word;
    EXPECT_EQ(Console.Out.find("name=TEXT"), std::string::npos);
}
