#include "ProbeService.h"

#include "ServiceFrame.h"
#include "translation/DorTranslation.h"

std::string ProbeServiceDescription() {
    return Translate("pas.probeadmin.servicerequired",
                     "This service is required for collecting data for VELK 7");
}

std::optional<std::uint32_t> QueryServiceState(const std::string& serviceName) {
    std::uint32_t state = 0;
    const bool exists = RunInServiceFrame(
        serviceName, svc::GenericRead, svc::ServiceQueryStatus,
        [&](IServiceControl& scm, TServiceHandle service) -> std::string {
            if (!scm.QueryServiceStatus(service, state)) return LastServiceErrorText();
            return {};
        },
        svc::ErrorServiceDoesNotExist);
    if (!exists) return std::nullopt;
    return state;
}
