#pragma once

#include "ExitCodes.h"
#include "SettingsChange.h"
#include "service/LanguageFileList.h"
#include "settings/QelOptionsProbe.h"
#include "settings/SettingsLock.h"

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

// The fields as the window's show step fills them from the stored record.
TProbeEdit StoredFields(const TQelOptionsProbe& settings);

// Refuses an outgoing address that is not one of this computer's, as the window offers none.
std::optional<TUpdateOutcome> CheckOutgoingIp(const std::string& address);

// Under the settings lock, which the caller holds: loads the settings, puts the change into the
// fields as the window shows them, runs the window's checks and the rules of the data directory (a
// missing folder is created only with `createDataPath`), and writes, in the form Ok stores them,
// only the values of the settings whose meaning changed. A stored value of the wrong type is
// replaced when the change names its setting.
TUpdateOutcome UpdateSettings(const TSettingsLock& held, const TSettingsChange& change,
                              const TQelLanguageFileList& languages, bool createDataPath);
