/*
 * Exercises the service functions against the real service control manager of a Wine prefix, with
 * the executable at StandInPath() installed under Name. Each RealServiceControl test switches the
 * global platform to TWin32Platform, insists that neither the service nor the tests' key under
 * HKLM\software exists yet, and removes whatever it created in TearDown. The free helpers read the
 * registry, file sizes and the service's registration directly through Win32, so the results of
 * the tested functions can be checked against what the system itself reports.
 */
#include "WineCommand.h"
#include "platform/QelError.h"
#include "platform/SystemErrorText.h"
#include "platform/win32/Win32Api.h"
#include "platform/win32/Win32Platform.h"
#include "service/DorServices.h"
#include "service/ServiceConfig.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {
const std::string Name = "VelkTestProbeService";
const std::string DisplayName = "VELK Test Probe Service";
const std::string Description = "Stand-in probe for the service tests";
// StartEndsWithTheStandInsOwnOutcome writes TestBehaviour here before each Install and expects the
// value to decide whether the service is still running after its start.
const char* const StandInKey = "software\\Dorvasen\\VELK Test\\Probe Stand-in";
// SetUp stores the per-run data directory here as Temppath; LogFile is then expected beneath that
// directory.
const char* const ProbeKey = "software\\Dorvasen\\VELK Network Monitor\\V7\\Probe";

// The stand-in in the build tree, as the prefix's drive Z: sees it.
std::string StandInPath() {
    return WindowsPath(VELK_PROBE_STANDIN);
}

// Returns the message of an EQelError that action throws, or an empty string when it returns
// normally; other exception types pass through, so an empty result only means that no EQelError
// was thrown.
std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const EQelError& error) {
        return error.Message();
    }
    return {};
}

// Polls for up to ten seconds: Wine's services settle at their own pace.
bool Eventually(const std::function<bool()>& condition) {
    // 100 polls 100 ms apart, then one last check after the final sleep: 101 checks in all.
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (condition()) return true;
        Sleep(100);
    }
    return condition();
}

bool KeyExists(const char* path) {
    HKEY key = nullptr;
    // Any failure to open for reading, not only absence, reads as false.
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

void SetString(const char* path, const char* name, const std::string& value) {
    HKEY key = nullptr;
    // A failed create fails the test and returns from this helper, as ASSERT_* does in a void
    // function.
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
    RegCloseKey(key);
}

std::string GetString(const std::string& path, const char* name) {
    char value[512] = {};
    DWORD size = sizeof value - 1;
    if (RegGetValueA(HKEY_LOCAL_MACHINE, path.c_str(), name, RRF_RT_REG_SZ, nullptr, value,
                     &size) != ERROR_SUCCESS)
        return "<none>";
    return value;
}

long long FileSize(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return -1;
    // Joins the two 32-bit halves: high 1 and low 16 give 4294967312; -1 marks a file whose
    // attributes cannot be read.
    return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// The service's registration, as the service control manager reports it.
struct TConfig {
    DWORD Type = 0;
    DWORD StartType = 0;
    std::string BinaryPath;
    std::string Account;
    std::string DisplayName;
};

TConfig QueryConfig(const std::string& name) {
    TConfig config;
    const TScHandle manager(OpenSCManagerA(nullptr, nullptr, GENERIC_READ));
    const TScHandle service(
        manager ? OpenServiceA(manager.get(), name.c_str(), SERVICE_QUERY_CONFIG) : nullptr);
    if (!service) return config;
    DWORD needed = 0;
    // The usual two calls: the first only reports the needed size, the second fills a buffer of
    // that size. Failing to open the manager or the service, or to query, returns a TConfig of
    // zeros and empty strings.
    QueryServiceConfigA(service.get(), nullptr, 0, &needed);
    std::vector<char> buffer(needed);
    auto* raw = reinterpret_cast<QUERY_SERVICE_CONFIGA*>(buffer.data());
    if (!QueryServiceConfigA(service.get(), raw, needed, &needed)) return config;
    config.Type = raw->dwServiceType;
    config.StartType = raw->dwStartType;
    // Null strings in the reply become empty strings.
    config.BinaryPath = raw->lpBinaryPathName ? raw->lpBinaryPathName : "";
    config.Account = raw->lpServiceStartName ? raw->lpServiceStartName : "";
    config.DisplayName = raw->lpDisplayName ? raw->lpDisplayName : "";
    return config;
}

// The stand-in under a service name of the tests' own, against the prefix's real service control
// manager. The tests own HKLM\software\Dorvasen in their prefix: absent before and after.
class RealServiceControl : public ::testing::Test {
protected:
    TWin32Platform Real;
    // Captured when the fixture is constructed, before SetUp installs Real, so TearDown can put
    // the earlier platform back.
    TPlatform Previous = Platform();
    std::string DataDir;
    std::string LogFile;

    void SetUp() override {
        SetPlatform(Real.Get());
        ASSERT_FALSE(KeyExists("software\\Dorvasen")) << "another test left the key behind";
        ASSERT_FALSE(ServiceExists(Name)) << "another test left the service behind";
        char temp[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temp);
        // GetTempPathA's result ends in a backslash, so the directory name is appended directly.
        DataDir = std::string(temp) + "VELK Service Test\\";
        LogFile = DataDir + "Logs (System)\\VELK Probe Log (1).log";
        SetString(ProbeKey, "Temppath", DataDir);
    }

    void TearDown() override {
        if (ServiceExists(Name)) {
            // Stop and uninstall errors are swallowed so cleanup proceeds even when the test
            // already stopped the service or left it marked for deletion.
            ErrorOf([this] { StopServiceAndWait(Name, &Real.Gui); });
            ErrorOf([] { UninstallService(Name); });
            EXPECT_TRUE(Eventually([] { return !ServiceExists(Name); }));
        }
        // The file goes first and the directories innermost first, since RemoveDirectoryA removes
        // only empty directories.
        DeleteFileA(LogFile.c_str());
        RemoveDirectoryA((DataDir + "Logs (System)").c_str());
        RemoveDirectoryA(DataDir.c_str());
        // Together with RegDeleteKeyA this removes the tests' whole key, which the next SetUp
        // requires to be absent.
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, "software\\Dorvasen");
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, "software\\Dorvasen");
        EXPECT_FALSE(KeyExists("software\\Dorvasen"));
        SetPlatform(Previous);
    }

    static void Install() {
        // A failure here returns only from Install; the calling test keeps running and its later
        // checks fail on their own.
        ASSERT_TRUE(InstallService(StandInPath(), Name, DisplayName, Description));
    }
};
} // namespace

TEST_F(RealServiceControl, InstallRegistersAQuotedAutoStartOwnProcessLocalSystemService) {
    Install();
    const TConfig config = QueryConfig(Name);
    // The registered command line is the path inside double quotes.
    EXPECT_EQ(config.BinaryPath, '"' + StandInPath() + '"');
    EXPECT_EQ(config.Type, static_cast<DWORD>(SERVICE_WIN32_OWN_PROCESS));
    EXPECT_EQ(config.StartType, static_cast<DWORD>(SERVICE_AUTO_START));
    EXPECT_EQ(config.Account, "LocalSystem");
    EXPECT_EQ(config.DisplayName, DisplayName);
    // The project's own query must agree with what QueryServiceConfigA reported above.
    const auto ours = QueryServiceConfiguration(Name);
    ASSERT_TRUE(ours);
    EXPECT_EQ(ours->BinaryPath, config.BinaryPath);
    EXPECT_EQ(StartTypeWord(ours->StartType), "auto");
    EXPECT_EQ(ours->Account, "LocalSystem");
    EXPECT_EQ(GetString("System\\CurrentControlSet\\Services\\" + Name, "Description"),
              Description);
    bool again = true;
    // A second install under an existing name must report false rather than throw.
    EXPECT_EQ(ErrorOf([&] { again = InstallService(StandInPath(), Name, DisplayName, ""); }), "");
    EXPECT_FALSE(again) << "a second service of the same name";
}

TEST_F(RealServiceControl, StartLogStopAndRemove) {
    Install();
    // Installed but not yet started, despite the automatic start type.
    EXPECT_FALSE(IsServiceRunning(Name));
    StartServiceAndWait(Name, &Real.Gui);
    EXPECT_TRUE(IsServiceRunning(Name));

    // A positive size shows the log was created under DataDir; the wait then shows it keeps being
    // written.
    const long long first = FileSize(LogFile);
    EXPECT_GT(first, 0) << LogFile;
    EXPECT_TRUE(Eventually([&] { return FileSize(LogFile) > first; })) << "the log does not grow";
    // Held open for writing: a reader must share write access to get in.
    const TFileHandle exclusive = OwnFile(CreateFileA(
        LogFile.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_FALSE(exclusive);
    const TFileHandle shared =
        OwnFile(CreateFileA(LogFile.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_TRUE(shared);

    // A second start yields the system's text for ERROR_SERVICE_ALREADY_RUNNING and leaves the
    // service running.
    EXPECT_EQ(ErrorOf([this] { StartServiceAndWait(Name, &Real.Gui); }),
              SystemErrorText(Real.System, ERROR_SERVICE_ALREADY_RUNNING));
    EXPECT_TRUE(IsServiceRunning(Name));

    StopServiceAndWait(Name, &Real.Gui);
    EXPECT_FALSE(IsServiceRunning(Name));
    // Stopping a stopped service throws no EQelError.
    EXPECT_EQ(ErrorOf([this] { StopServiceAndWait(Name, &Real.Gui); }), "");

    EXPECT_TRUE(UninstallService(Name));
    EXPECT_TRUE(Eventually([] { return !ServiceExists(Name); }));
}

TEST_F(RealServiceControl, RemovingTwiceBeforeTheFirstRemovalCompletes) {
    Install();
    {
        // An open handle keeps the marked service in the database.
        const TScHandle manager(OpenSCManagerA(nullptr, nullptr, GENERIC_READ));
        const TScHandle held(OpenServiceA(manager.get(), Name.c_str(), SERVICE_QUERY_STATUS));
        ASSERT_TRUE(held);
        // With held open the first removal succeeds but only marks the service, so the second
        // meets the marked entry.
        EXPECT_TRUE(UninstallService(Name));
        EXPECT_EQ(ErrorOf([] { UninstallService(Name); }),
                  SystemErrorText(Real.System, ERROR_SERVICE_MARKED_FOR_DELETE));
    }
    // Polled after the block, once held no longer exists.
    EXPECT_TRUE(Eventually([] { return !ServiceExists(Name); }));
}

TEST_F(RealServiceControl, AnUnknownServiceDoesNotExist) {
    // Absence shows as false or an empty result from these two queries, but as an EQelError with
    // the system's text from IsServiceRunning and StartServiceAndWait.
    EXPECT_FALSE(ServiceExists("VelkNoSuchService"));
    EXPECT_FALSE(QueryServiceConfiguration("VelkNoSuchService"));
    const std::string unknown = SystemErrorText(Real.System, ERROR_SERVICE_DOES_NOT_EXIST);
    EXPECT_EQ(ErrorOf([] { IsServiceRunning("VelkNoSuchService"); }), unknown);
    EXPECT_EQ(ErrorOf([this] { StartServiceAndWait("VelkNoSuchService", &Real.Gui); }), unknown);
}

TEST_F(RealServiceControl, StartEndsWithTheStandInsOwnOutcome) {
    const struct {
        const char* Behaviour;
        bool Running;
    } cases[] = {{"ExitAtOnce", false}, {"StartSlowly", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Behaviour);
        SetString(StandInKey, "TestBehaviour", c.Behaviour);
        Install();
        // The start completes without error in both cases; only whether the service is still
        // running afterwards differs.
        EXPECT_EQ(ErrorOf([this] { StartServiceAndWait(Name, &Real.Gui); }), "");
        EXPECT_EQ(IsServiceRunning(Name), c.Running);
        // The stop's outcome is ignored: after ExitAtOnce the service is no longer running.
        ErrorOf([this] { StopServiceAndWait(Name, &Real.Gui); });
        // Each iteration removes the service and waits for it to vanish, so the next Install does
        // not meet an existing name.
        EXPECT_TRUE(UninstallService(Name));
        EXPECT_TRUE(Eventually([] { return !ServiceExists(Name); }));
    }
}
