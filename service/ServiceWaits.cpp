#include "DorServices.h"
#include "ServiceFrame.h"

namespace {
constexpr std::uint64_t WaitLimitMs = 300000;
constexpr std::uint32_t WaitAccess = svc::GenericExecute | svc::ServiceQueryStatus;

std::string StartAndWait(IServiceControl& scm, TServiceHandle service, IGui* gui) {
    if (!scm.StartServiceA(service)) return LastServiceErrorText();
    ISystem& system = *Platform().System;
    const std::uint64_t start = system.Milliseconds();
    for (;;) {
        // Even a service that runs at once costs one pause.
        PauseBetweenPolls(gui);
        std::uint32_t state = 0;
        if (!scm.QueryServiceStatus(service, state)) return LastServiceErrorText();
        if (system.Milliseconds() - start > WaitLimitMs) return "Timeout while starting.";
        // A service that stopped again is the caller's to find out.
        if (state == svc::ServiceRunning || state == svc::ServiceStopped) return {};
    }
}

std::string StopAndWait(IServiceControl& scm, TServiceHandle service, IGui* gui) {
    ISystem& system = *Platform().System;
    const std::uint64_t start = system.Milliseconds();
    for (;;) {
        std::uint32_t state = 0;
        if (!scm.QueryServiceStatus(service, state)) return LastServiceErrorText();
        // Sent again on every poll that still finds it running; a refused control leaves the
        // queried state in place.
        if (state == svc::ServiceRunning)
            scm.ControlService(service, svc::ServiceControlStop, state);
        PauseBetweenPolls(gui);
        if (system.Milliseconds() - start > WaitLimitMs) return "Timeout while stopping.";
        if (state == svc::ServiceStopped) return {};
    }
}
} // namespace

void StartServiceAndWait(const std::string& serviceName, IGui* gui) {
    RunInServiceFrame(serviceName, svc::GenericRead, WaitAccess,
                      [gui](IServiceControl& scm, TServiceHandle service) {
                          return StartAndWait(scm, service, gui);
                      });
}

void StopServiceAndWait(const std::string& serviceName, IGui* gui) {
    RunInServiceFrame(serviceName, svc::GenericRead, WaitAccess,
                      [gui](IServiceControl& scm, TServiceHandle service) {
                          return StopAndWait(scm, service, gui);
                      });
}
