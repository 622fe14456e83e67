/*
 * Sorts a newly entered data directory against the stored one into one of four states, asking
 * nothing and changing nothing.
 */
#include "DataPathRule.h"

#include "environment/QelGlobals.h"
#include "platform/Platform.h"
#include "settings/ProbeSettingsText.h"

TDataPathCheck ClassifyDataPath(const std::string& oldPath, const std::string& newPath) {
    // Missing is the default and stands whenever no test below matches; only the new text is
    // trimmed, the old path is compared as given.
    TDataPathCheck check{TDataPathStatus::Missing, TrimText(newPath)};
    // Case and trailing separators count: only the very same text is unchanged.
    if (check.Path == oldPath)
        check.Status = TDataPathStatus::Unchanged;
    else if (check.Path.empty())
        check.Status = TDataPathStatus::Empty;
    else if (Platform().Files->DirectoryExists(IncludeTrailingBackslash(check.Path)))
        check.Status = TDataPathStatus::Exists;
    return check;
}
