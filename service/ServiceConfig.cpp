/*
 * Reads a service's configuration through RunInServiceFrame and names its start type. A service
 * the manager does not know gives an empty optional; every other failure raises from the frame.
 */
#include "ServiceConfig.h"

#include "ServiceFrame.h"

std::optional<TServiceConfig> QueryServiceConfiguration(const std::string& serviceName) {
    TServiceConfig config;
    const bool known = RunInServiceFrame(
        serviceName, svc::GenericRead, svc::ServiceQueryConfig,
        [&](IServiceControl& scm, TServiceHandle service) -> std::string {
            if (!scm.QueryServiceConfigA(service, config)) return LastServiceErrorText();
            return {};
        },
        svc::ErrorServiceDoesNotExist);
    // config is filled only when the service opened, so it is returned only then.
    if (!known) return std::nullopt;
    return config;
}

std::string StartTypeWord(std::uint32_t startType) {
    switch (startType) {
    case svc::ServiceBootStart:
        return "boot";
    case svc::ServiceSystemStart:
        return "system";
    case svc::ServiceAutoStart:
        return "auto";
    case svc::ServiceDemandStart:
        return "demand";
    case svc::ServiceDisabled:
        return "disabled";
    default:
        // A value outside the five known types comes back as its decimal number, e.g. 7 gives "7".
        return std::to_string(startType);
    }
}
