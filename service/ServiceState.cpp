/*
 * Maps service control manager state numbers to one enum and names each state twice, as a fixed
 * word for scripts and as translated text. A single table holds both names per state.
 * QueryServiceState reads the current number through RunInServiceFrame, and ServiceStateOf turns
 * it, or its absence, into the enum.
 */
#include "ServiceState.h"

#include "ServiceFrame.h"
#include "translation/DorTranslation.h"

namespace {
// Defined here beside the svc constants; ServiceStateOf compares against them like the others.
constexpr std::uint32_t ServiceContinuePending = 5;
constexpr std::uint32_t ServicePausePending = 6;

// One row per state: Word is the untranslated name for scripts, Key and English the catalogue
// entry and its fallback.
struct TStateRow {
    TServiceState State;
    const char* Word;
    const char* Key;
    const char* English;
};

constexpr TStateRow StateRows[] = {
    {TServiceState::NotInstalled, "not installed", "pas.probeadmin.servicestate.notinstalled",
     "Not installed"},
    {TServiceState::Stopped, "stopped", "pas.probeadmin.servicestate.stopped", "Stopped"},
    {TServiceState::StartPending, "starting", "pas.probeadmin.servicestate.starting",
     "Starting..."},
    {TServiceState::StopPending, "stopping", "pas.probeadmin.servicestate.stopping", "Stopping..."},
    {TServiceState::Running, "running", "pas.probeadmin.servicestate.running", "Running"},
    {TServiceState::ContinuePending, "continuing", "pas.probeadmin.servicestate.continuing",
     "Continuing..."},
    {TServiceState::PausePending, "pausing", "pas.probeadmin.servicestate.pausing", "Pausing..."},
    {TServiceState::Paused, "paused", "pas.probeadmin.servicestate.paused", "Paused"},
    {TServiceState::Unknown, "unknown", "pas.probeadmin.servicestate.unknown", "unknown"},
};

// Linear search over the rows; a state with no row falls back to the last row, so the Unknown row
// must stay last.
const TStateRow& RowOf(TServiceState state) {
    for (const TStateRow& row : StateRows)
        if (row.State == state) return row;
    return StateRows[std::size(StateRows) - 1];
}
} // namespace

// No number means not installed; any number outside the seven known ones, such as 9, becomes
// Unknown.
TServiceState ServiceStateOf(const std::optional<std::uint32_t>& state) {
    if (!state) return TServiceState::NotInstalled;
    switch (*state) {
    case svc::ServiceStopped:
        return TServiceState::Stopped;
    case svc::ServiceStartPending:
        return TServiceState::StartPending;
    case svc::ServiceStopPending:
        return TServiceState::StopPending;
    case svc::ServiceRunning:
        return TServiceState::Running;
    case ServiceContinuePending:
        return TServiceState::ContinuePending;
    case ServicePausePending:
        return TServiceState::PausePending;
    case svc::ServicePaused:
        return TServiceState::Paused;
    default:
        return TServiceState::Unknown;
    }
}

std::string ServiceStateWord(TServiceState state) {
    return RowOf(state).Word;
}

// The word and the text come from the same row, so the two always name the same state.
std::string ServiceStateText(TServiceState state) {
    const TStateRow& row = RowOf(state);
    return Translate(row.Key, row.English);
}

// Every pending state and Paused count as active along with Running; Unknown counts as inactive,
// like not installed and stopped.
bool IsServiceActive(TServiceState state) {
    return state != TServiceState::NotInstalled && state != TServiceState::Stopped &&
           state != TServiceState::Unknown;
}

// state stays 0 unless the step succeeded; it is returned only when the service opened, and a
// failed query raises before that.
std::optional<std::uint32_t> QueryServiceState(const std::string& serviceName) {
    std::uint32_t state = 0;
    const bool known = RunInServiceFrame(
        serviceName, svc::GenericRead, svc::ServiceQueryStatus,
        [&](IServiceControl& scm, TServiceHandle service) -> std::string {
            if (!scm.QueryServiceStatus(service, state)) return LastServiceErrorText();
            return {};
        },
        svc::ErrorServiceDoesNotExist);
    if (!known) return std::nullopt;
    return state;
}

// Takes the raw queried number directly: an empty optional gives the not-installed text.
std::string ServiceStateText(const std::optional<std::uint32_t>& state) {
    return ServiceStateText(ServiceStateOf(state));
}

std::string UnknownServiceStateText() {
    return ServiceStateText(TServiceState::Unknown);
}
