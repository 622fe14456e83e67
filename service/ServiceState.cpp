#include "ServiceState.h"

#include "ServiceFrame.h"
#include "translation/DorTranslation.h"

namespace {
constexpr std::uint32_t ServiceContinuePending = 5;
constexpr std::uint32_t ServicePausePending = 6;
} // namespace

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

std::string ServiceStateText(const std::optional<std::uint32_t>& state) {
    if (!state) return Translate("pas.probeadmin.servicestate.notinstalled", "Not installed");
    switch (*state) {
    case svc::ServiceStopped:
        return Translate("pas.probeadmin.servicestate.stopped", "Stopped");
    case svc::ServiceStartPending:
        return Translate("pas.probeadmin.servicestate.starting", "Starting...");
    case svc::ServiceStopPending:
        return Translate("pas.probeadmin.servicestate.stopping", "Stopping...");
    case svc::ServiceRunning:
        return Translate("pas.probeadmin.servicestate.running", "Running");
    case ServiceContinuePending:
    case ServicePausePending:
    case svc::ServicePaused:
        return Translate("pas.probeadmin.servicestate.paused", "Paused");
    default:
        return UnknownServiceStateText();
    }
}

std::string UnknownServiceStateText() {
    return Translate("pas.probeadmin.servicestate.unknown", "unknown");
}
