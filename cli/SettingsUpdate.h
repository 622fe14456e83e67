#pragma once

#include "ExitCodes.h"
#include "SettingsChange.h"
#include "service/LanguageFileList.h"
#include "settings/QelOptionsProbe.h"

#include <string>
#include <vector>

struct TUpdateOutcome {
    TExitCode Code = TExitCode::Done;
    // The setting that was refused, when one was.
    std::string Argument;
    std::string Message;
    // The names of the settings whose values changed, in the usage's order.
    std::vector<std::string> Changed;
    // False when the probe key already held every value, or when nothing could be saved.
    bool Saved = false;
};

// The settings as stored, or the registry error.
TUpdateOutcome LoadSettings(TQelOptionsProbe& settings);

// Loads the settings, applies the change through the window's checks and the rules of the data
// directory (a missing folder is created only with `createDataPath`), and saves them unless the
// probe key already holds exactly these values.
TUpdateOutcome UpdateSettings(const TSettingsChange& change, const TQelLanguageFileList& languages,
                              bool createDataPath);
