#include "DorServices.h"
#include "platform/Platform.h"

namespace {
// Without the shutdown privilege the restart request is refused on the NT family.
bool EnableShutdownPrivilege(IComputerRestart& computer) {
    TTokenHandle raw = 0;
    if (!computer.OpenProcessToken(restart::TokenAdjustPrivileges, raw)) return false;
    const TTokenObject token(computer, raw);
    TLuid luid;
    if (!computer.LookupPrivilegeValueA(restart::SeShutdownName, luid)) return false;
    // Success with a privilege that was not assigned is reported only through the last error.
    const bool adjusted =
        computer.AdjustTokenPrivileges(token.Get(), luid, restart::SePrivilegeEnabled);
    return adjusted && Platform().System->LastError() == 0;
}
} // namespace

bool RestartComputer() {
    IComputerRestart& computer = *Platform().ComputerRestart;
    if (computer.IsNtFamily() && !EnableShutdownPrivilege(computer)) return false;
    return computer.ExitWindowsEx(restart::EwxReboot, restart::ShtdnReasonMajorApplication);
}
