#pragma once

#include "environment/ZipWriter.h"
#include "platform/Files.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One zip for support: a report, the settings, the probe's logs and the language file in use.
// Never the access key or its hash: the caller's report and settings leave them out, and
// nothing else read here holds them.

struct TSupportBundleParts {
    // report.txt, lines ended by CR LF; the list of the logs is added at its end.
    std::string Report;
    // settings.json; empty for none.
    std::string SettingsJson;
    // The folder of the probe's logs (*.log); empty for none.
    std::string LogFolder;
    // The language file in use, with its path; empty for none.
    std::string LanguageFile;
};

// Of each log its end, and of all logs together no more than this.
struct TBundleLimits {
    std::uint64_t LogTail = 20ull << 20;
    std::uint64_t Logs = 50ull << 20;
};

struct TBundleLog {
    std::string Name;
    std::uint64_t Size = 0;
    std::uint64_t Modified = 0;
};

// The logs of the folder, newest first.
std::vector<TBundleLog> BundleLogs(IFiles& files, const std::string& folder);

// Runs between slices of the work: a new step as a line for the administrator (empty while the
// step goes on), and how far the whole bundle is, from 0 to 100.
using TBundleProgress = std::function<void(const std::string& step, int percent)>;

// The zip's bytes: report.txt, settings.json, logs\NAME (newest first) and language\FILE.
std::string BuildSupportBundle(IFiles& files, const TSupportBundleParts& parts,
                               const TZipTime& time, const TBundleProgress& progress,
                               const TBundleLimits& limits = {});
