/*
 * Builds the support bundle and writes it to a single file. The text report uses CR LF line ends
 * and is put together section by section from the registry, the service manager, a live connection
 * test and the file system. The exported settings, the log folder and the language file are added
 * as separate parts, and BuildSupportBundle zips everything. One callback receives the progress:
 * the first ReportPercent of the bar covers the report and the connection test, and the rest
 * covers the zip. Most read failures are written into the report as text and do not stop the
 * bundle.
 */
#include "SupportReport.h"

#include "Commands.h"
#include "SettingsFile.h"
#include "environment/InstalledVersions.h"
#include "environment/QelGlobals.h"
#include "platform/Platform.h"
#include "platform/QelError.h"
#include "platform/RegistryAccess.h"
#include "platform/SystemErrorText.h"
#include "service/ProbeService.h"
#include "service/ServiceConfig.h"
#include "service/ServiceState.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {
// Of the bar, the part before the logs: the report and its connection test.
constexpr int ReportPercent = 10;

// Every line ended by CR LF, whichever break it had.
std::string Lines(const std::string& text) {
    std::string lines;
    // A lone CR, a lone LF and a CR LF pair each become one CR LF. For a pair, the LF is skipped
    // so the pair counts once. Example: "a\rb\n" gives "a\r\nb\r\n".
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines += "\r\n";
        } else {
            lines += text[i];
        }
    }
    // A last line without a break gets one. Empty text stays empty, so an empty piece adds nothing
    // to the report.
    return lines.empty() || lines.back() == '\n' ? lines : lines + "\r\n";
}

std::string Section(const std::string& heading) {
    return "\r\n[" + heading + "]\r\n";
}

std::string RegistryText(IRegistry& registry, const TRegKey& key, const std::string& name) {
    std::uint32_t type = 0;
    std::string data;
    // If the key did not open or the value cannot be queried, the result is an empty string, and
    // callers treat that as absent.
    if (!key || registry.QueryValue(key.Get(), name, type, data) != 0) return {};
    return StringFromRegistryData(data);
}

std::string WindowsVersion() {
    IRegistry& registry = *Platform().Registry;
    const TRegKey key = OpenKeyReadOnly(registry, reg::HKeyLocalMachine,
                                        "Software\\Microsoft\\Windows NT\\CurrentVersion");
    std::string text = RegistryText(registry, key, "ProductName");
    // Missing details are skipped, so a system that only has ProductName reports just that name.
    for (const char* detail : {"DisplayVersion", "CSDVersion"})
        if (const std::string value = RegistryText(registry, key, detail); !value.empty())
            text += " " + value;
    const std::string version = RegistryText(registry, key, "CurrentVersion");
    const std::string build = RegistryText(registry, key, "CurrentBuildNumber");
    // The parenthesis is added when either part is known, so a missing part shows as an empty
    // slot, as in " (, build N)".
    if (!version.empty() || !build.empty()) text += " (" + version + ", build " + build + ")";
    return text.empty() ? "unknown" : text;
}

TZipTime Now() {
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    // If localtime fails, the time is left at its default value and the report and zip use that
    // value.
    if (!local) return {};
    return {local->tm_year + 1900, local->tm_mon + 1, local->tm_mday,
            local->tm_hour,        local->tm_min,     local->tm_sec};
}

std::string TimeText(const TZipTime& time) {
    // 32 bytes hold the 19 characters of "YYYY-MM-DD hh:mm:ss" plus the terminator.
    char text[32] = {};
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", time.Year, time.Month,
                  time.Day, time.Hour, time.Minute, time.Second);
    return text;
}

std::string ServiceSection() {
    std::string text = Section("Service") + "Name: " + ProbeServiceName + "\r\n";
    // Configuration and state are read in separate try blocks, so a failure in one still lets the
    // other be reported.
    try {
        const auto config = QueryServiceConfiguration(ProbeServiceName);
        // An empty result means the service is not installed, and the state is then not queried.
        if (!config) return text + "Not installed\r\n";
        text += "Binary path: " + config->BinaryPath +
                "\r\nStart type: " + StartTypeWord(config->StartType) +
                "\r\nAccount: " + config->Account + "\r\n";
    } catch (const std::exception& error) {
        text += "Configuration could not be read: " + std::string(error.what()) + "\r\n";
    }
    try {
        text += "State: " + ServiceStateText(QueryServiceState(ProbeServiceName)) + "\r\n";
    } catch (const std::exception& error) {
        text += "State could not be read: " + std::string(error.what()) + "\r\n";
    }
    return text;
}

std::string ConnectionSection(const TQelOptionsProbe& settings, const TBundleProgress& progress) {
    const TConnectionTarget target = StoredConnectionTarget(settings);
    std::string text = Section("Connection test") + "Server: " + target.Host + ":" +
                       std::to_string(target.Port) + "\r\n";
    // A target that cannot be tested is reported with the reason, and the test is not run.
    if (const std::string problem = ConnectionTargetProblem(target); !problem.empty())
        return text + Lines(problem);
    std::string shown;
    const TConnectionResult result = TestConnection(
        *Platform().Sockets, *Platform().System, target,
        [&](TConnectionStage stage, const std::string& address, std::uint64_t elapsedMs) {
            std::string line = ConnectionProgressText(stage, address, elapsedMs);
            // The elapsed time is capped at the test limit and scaled to 0..ReportPercent. With
            // ReportPercent 10, half the limit gives 5.
            const int percent =
                static_cast<int>(std::min<std::uint64_t>(elapsedMs, ConnectionTestLimitMs) *
                                 ReportPercent / ConnectionTestLimitMs);
            // A repeated progress line is sent as an empty step, so the percentage still advances
            // without repeating text. The assignment stores the new line and sends it in one step.
            progress(line == shown ? std::string() : (shown = line), percent);
        });
    return text + Lines(ConnectionResultText(result, target));
}

std::string DataFolderSection(const TQelOptionsProbe& settings) {
    IFiles& files = *Platform().Files;
    std::string text = Section("Data folder") + "Path: " + settings.DataPath + "\r\n";
    if (!files.DirectoryExists(settings.DataPath)) return text + "The folder does not exist.\r\n";
    std::uint64_t free = 0;
    if (!files.FreeSpace(settings.DataPath, free)) return text + "Free space: unknown\r\n";
    // The free space is shown in whole mebibytes (the bytes shifted right by 20) and in bytes.
    // 3221225472 bytes shows as 3072 MB.
    return text + "Free space: " + std::to_string(free >> 20) + " MB (" + std::to_string(free) +
           " bytes)\r\n";
}

// The settings as export writes them, the access key's hash left out.
std::string SettingsWithoutKey(const TQelOptionsProbe& settings) {
    const TJsonValue exported = ExportedSettings(settings);
    TJsonValue json = TJsonValue::Object();
    for (const auto& [name, value] : exported.Members())
        if (name != "access-key-hash") json.Set(name, value);
    return WriteJson(json);
}
} // namespace

std::uint64_t WriteSupportBundle(const std::string& fileName, const TBundleProgress& progress) {
    // Wraps the caller's callback so the rest of the function can report progress without checking
    // for an empty one.
    const TBundleProgress report = [&](const std::string& step, int percent) {
        if (progress) progress(step, percent);
    };
    report(Tr(text::BundleReport), 0);
    const TZipTime time = Now();
    TSupportBundleParts parts;
    parts.Report = "VELK probe support information\r\nWritten: " + TimeText(time) + "\r\n" +
                   Section("Versions") + "Probe Configuration (command line): V" +
                   FileVersionText(ProgramDir + "VELKProbeConfig.exe") + "\r\n" +
                   Lines(InstalledVersionsText()) + "Windows: " + WindowsVersion() + "\r\n" +
                   Section("Settings");
    // Uses the same rows that show prints, so the report matches the command. A service error from
    // show is appended after the rows.
    const TCommandResult shown = ShowStoredSettings();
    for (const std::string& line : shown.Lines)
        parts.Report += Lines(line);
    if (!shown.Error.empty()) parts.Report += Lines(shown.Error);
    parts.Report += ServiceSection();

    TQelOptionsProbe settings;
    // The sections that need the settings are only written when the settings load. If they do not
    // load, the bundle has no settings JSON, no logs and no language file.
    if (LoadSettings(settings).Code == TExitCode::Done) {
        parts.Report += ConnectionSection(settings, report) + DataFolderSection(settings);
        parts.SettingsJson = SettingsWithoutKey(settings);
        // Without a data path there is no log folder to include.
        if (!settings.DataPath.empty())
            parts.LogFolder = IncludeTrailingBackslash(settings.DataPath) + SystemLogsDirName;
        const std::string language = ProgramDir + "Language\\" + settings.LanguageFile;
        parts.Report += Section("Language") +
                        "File: " + (settings.LanguageFile.empty() ? "none, English" : language);
        // The language file goes into the bundle only if it exists. A missing file is named in the
        // report instead.
        if (!settings.LanguageFile.empty() && Platform().Files->FileExists(language))
            parts.LanguageFile = language;
        else if (!settings.LanguageFile.empty())
            parts.Report += " (missing: the texts are English)";
        parts.Report += "\r\n";
    }

    const std::string zip =
        BuildSupportBundle(*Platform().Files, parts, time, [&](const std::string& step, int at) {
            // Maps the zip's own 0..100 progress onto the rest of the bar. At 50, the bar shows 10
            // + 50 * 90 / 100 = 55.
            report(step, ReportPercent + at * (100 - ReportPercent) / 100);
        });
    report(Tr(text::BundleWriting, {fileName}), 100);
    // A nonzero return is a system error code, which is turned into text for the thrown message.
    if (const std::uint32_t error = Platform().Files->WriteWholeFile(fileName, zip))
        throw EQelError(
            Tr(text::FileUnwritable, {fileName, SystemErrorText(*Platform().System, error)}));
    return zip.size();
}
