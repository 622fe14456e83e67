/*
 * Builds a support zip in memory from the caller's report and settings text, the ends of the
 * probe's log files and the language file, calling the progress callback along the way.
 * BuildSupportBundle lists the logs newest first through BundleLogs and reads each from an offset,
 * so only its end is loaded. It appends one status line per log to the report. It then orders the
 * entries as report, settings, logs and language, and feeds them to a TZipWriter, turning bytes
 * added into a percentage. All file access goes through the given IFiles.
 */
#include "SupportBundle.h"

#include "platform/Platform.h"
#include "platform/SystemErrorText.h"
#include "translation/DorTranslation.h"

#include <algorithm>

namespace {
// The probe writes its logs while we read them.
constexpr std::uint32_t ProbeShareMode = files::ShareRead | files::ShareWrite | files::ShareDelete;
// A language file is a few hundred kilobytes; a larger file is not one of ours.
constexpr std::uint64_t LanguageFileLimit = 16ull << 20;

// Appends a backslash unless the folder is empty or already ends with one, so "C:\Logs" becomes
// "C:\Logs\" and a name can be joined straight on.
std::string FolderOf(const std::string& folder) {
    return folder.empty() || folder.back() == '\\' ? folder : folder + "\\";
}

// Keeps what follows the last backslash or slash; a path with neither comes back whole.
std::string NameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

struct TEntry {
    std::string Name;
    std::string Bytes;
};

// The end of the log within `budget` bytes, from the start of a line when it is cut.
std::string Tail(std::string bytes, bool cut, std::uint64_t budget) {
    if (bytes.size() > budget) bytes.erase(0, bytes.size() - budget);
    // A cut log also loses everything through its first newline, so the tail "ab\ncd\nef" becomes
    // "cd\nef" and never starts mid-line.
    if (cut) {
        const std::size_t lineEnd = bytes.find('\n');
        if (lineEnd != std::string::npos) bytes.erase(0, lineEnd + 1);
    }
    return bytes;
}

std::string Step(const char* key, const char* english, const std::string& name) {
    return SafeFormat(Translate(key, english), {name});
}
} // namespace

std::vector<TBundleLog> BundleLogs(IFiles& files, const std::string& folder) {
    std::vector<TBundleLog> logs;
    for (const std::string& name : files.ListDirectory(folder, "*.log")) {
        TBundleLog log{name};
        // A log whose size and time cannot be read is skipped, not listed.
        if (files.FileSizeAndTime(FolderOf(folder) + name, log.Size, log.Modified))
            logs.push_back(std::move(log));
    }
    // Stable, so logs with equal modification times keep the listing's order.
    std::stable_sort(logs.begin(), logs.end(), [](const TBundleLog& a, const TBundleLog& b) {
        return a.Modified > b.Modified;
    });
    return logs;
}

std::string BuildSupportBundle(IFiles& files, const TSupportBundleParts& parts,
                               const TZipTime& time, const TBundleProgress& progress,
                               const TBundleLimits& limits) {
    std::string report = parts.Report + "\r\n[Log files]\r\n";
    std::vector<TEntry> logs;
    if (parts.LogFolder.empty()) {
        report += "No data folder, no logs.\r\n";
    } else {
        const std::string folder = FolderOf(parts.LogFolder);
        report += "Folder: " + folder + "\r\n";
        const std::vector<TBundleLog> found = BundleLogs(files, folder);
        if (found.empty()) report += "No logs in this folder.\r\n";
        std::uint64_t left = limits.Logs;
        for (const TBundleLog& log : found) {
            const std::string line = log.Name + ", " + std::to_string(log.Size) + " bytes: ";
            // Once the shared budget is spent, every later (older) log is only named in the
            // report.
            if (left == 0) {
                report += line + "left out, the newer logs fill the bundle\r\n";
                continue;
            }
            if (progress)
                progress(Step("pas.probeadmin.bundle.reading", "Reading %s ...", log.Name), 0);
            // With the default limits of 50 MiB in all and 20 MiB per log, a 30 MiB log is read
            // from offset 10 MiB and leaves 30 MiB; a 5 MiB log after it is read whole and leaves
            // 25 MiB.
            const std::uint64_t budget = std::min(left, limits.LogTail);
            const std::uint64_t from = log.Size > budget ? log.Size - budget : 0;
            std::string bytes;
            std::uint64_t size = 0;
            if (const std::uint32_t error =
                    files.ReadFileFrom(folder + log.Name, ProbeShareMode, from, bytes, size)) {
                report += line +
                          "could not be read: " + SystemErrorText(*Platform().System, error) +
                          "\r\n";
                continue;
            }
            // A log can grow between taking its size and reading it, so even a read from offset
            // zero may bring more than the budget and be cut.
            const bool cut = from > 0 || bytes.size() > budget;
            bytes = Tail(std::move(bytes), cut, budget);
            // A cut log spends its whole share, what its first line lost included.
            left -= cut ? budget : bytes.size();
            // "whole" only when the bytes kept equal the size the read reported.
            report +=
                line +
                (bytes.size() == size ? std::string("whole")
                                      : "the last " + std::to_string(bytes.size()) + " bytes") +
                "\r\n";
            logs.push_back({"logs/" + log.Name, std::move(bytes)});
        }
    }
    std::vector<TEntry> entries{{"report.txt", std::move(report)}};
    if (!parts.SettingsJson.empty()) entries.push_back({"settings.json", parts.SettingsJson});
    for (TEntry& log : logs)
        entries.push_back(std::move(log));
    // A language file that cannot be read is left out without a line in the report.
    if (!parts.LanguageFile.empty()) {
        std::string bytes;
        if (files.ReadFileHead(parts.LanguageFile, files::ShareRead | files::ShareWrite,
                               LanguageFileLimit, bytes) == 0)
            entries.push_back({"language/" + NameOf(parts.LanguageFile), std::move(bytes)});
    }

    // Starts at one so percent never divides by zero, even when every entry is empty, and stays
    // below 100 until the final call; 999 bytes of entries give a total of 1000, so 500 bytes done
    // is 50.
    std::uint64_t total = 1;
    for (const TEntry& entry : entries)
        total += entry.Bytes.size();
    std::uint64_t done = 0;
    const auto percent = [&](std::uint64_t bytes) { return static_cast<int>(bytes * 100 / total); };
    TZipWriter zip(time);
    for (const TEntry& entry : entries) {
        if (progress)
            progress(Step("pas.probeadmin.bundle.adding", "Adding %s ...", entry.Name),
                     percent(done));
        // The slice is added to the bytes of the finished entries, so progress moves within a
        // large entry too.
        zip.Add(entry.Name, entry.Bytes, TZipWriter::TMethod::Deflated, [&](std::size_t slice) {
            if (progress) progress({}, percent(done + slice));
        });
        done += entry.Bytes.size();
    }
    if (progress) progress({}, 100);
    return zip.Finish();
}
