/*
 * ApplyProbeEdit copies edited fields into the probe's record step by step and returns the first
 * check that fails, or nothing when all pass. Any step before a failed check has already changed
 * the record.
 */
#include "ProbeSettingsEdit.h"

#include "ProbeDefaults.h"
#include "ProbeSettingsText.h"
#include "environment/QelGlobals.h"

std::optional<TProbeCheck> ApplyProbeEdit(const TProbeEdit& edit, TQelOptionsProbe& settings,
                                          const TDataPathDecision& adoptDataPath) {
    // A new key wins over a hash; with neither, the stored hash stays.
    if (edit.AccessKey) {
        if (*edit.AccessKey != edit.AccessKeyConfirmation) return probecheck::PasswordMismatch;
        settings.SetPassword(*edit.AccessKey);
    } else if (edit.AccessKeyHash) {
        settings.PasswordHash = *edit.AccessKeyHash;
    }
    if (edit.GIdEditable && edit.GId.empty()) return probecheck::EmptyGId;
    settings.SetGId(edit.GId);
    if (!edit.IsLocalProbe) {
        if (edit.Server.empty()) return probecheck::EmptyServer;
        if (edit.Server.find(LocalServerAddress) != std::string::npos)
            return probecheck::LoopbackServer;
    }
    settings.SetServer(edit.Server);
    settings.SetServerPort(edit.ServerPort);
    settings.SetLocalIP(edit.LocalIP);
    settings.SetIsLocalProbe(edit.IsLocalProbe);
    if (edit.Name.empty()) return probecheck::EmptyName;
    settings.SetName(edit.Name);
    if (edit.DataPath.empty()) return probecheck::EmptyDataPath;
    // A refused directory keeps the old one; the decision has told the administrator why.
    if (adoptDataPath(settings.DataPath, edit.DataPath))
        settings.SetDataPath(IncludeTrailingBackslash(edit.DataPath));
    settings.SetReconnectTime(IntegerOr(edit.ReconnectTime, DefaultReconnectTime));
    if (edit.LanguageFile) settings.SetLanguageFile(*edit.LanguageFile);
    // Set only when present, so an edit without an Id keeps the stored number.
    if (edit.Id) settings.Id = *edit.Id;
    return std::nullopt;
}
