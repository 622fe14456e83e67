/*
 * Queries, checks and deletes the probe service, each through RunInServiceFrame, which opens and
 * closes the handles and raises any error text a step returns.
 */
#include "DorServices.h"
#include "ServiceFrame.h"

namespace {
std::string Delete(IServiceControl& scm, TServiceHandle service) {
    if (!scm.DeleteService(service)) return LastServiceErrorText();
    return {};
}

// For ServiceExists, opening the service is the whole test, so this step has nothing left to do.
std::string Nothing(IServiceControl&, TServiceHandle) {
    return {};
}
} // namespace

bool IsServiceRunning(const std::string& serviceName) {
    bool running = false;
    RunInServiceFrame(serviceName, svc::GenericRead, svc::ServiceQueryStatus,
                      [&](IServiceControl& scm, TServiceHandle service) -> std::string {
                          std::uint32_t state = 0;
                          if (!scm.QueryServiceStatus(service, state))
                              return LastServiceErrorText();
                          running = state == svc::ServiceRunning;
                          return {};
                      });
    return running;
}

bool ServiceExists(const std::string& serviceName) {
    // Only the does-not-exist failure becomes false; any other failure to open raises.
    return RunInServiceFrame(serviceName, svc::GenericRead, svc::GenericRead, Nothing,
                             svc::ErrorServiceDoesNotExist);
}

bool UninstallService(const std::string& serviceName) {
    RunInServiceFrame(serviceName, svc::GenericAll,
                      svc::GenericExecute | svc::StandardRightsRequired, Delete);
    // Every failure has raised before this line, so the result is always true.
    return true;
}
