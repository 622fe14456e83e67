/*
 * Holds the shared frame for service operations and its helpers: error text from system codes and
 * the pause between polls. RunInServiceFrame opens the manager, then the service, hands the open
 * service to a step, and turns any error text into an EQelError once the handles are gone.
 */
#include "ServiceFrame.h"

#include "DorServices.h"
#include "platform/SystemErrorText.h"

std::string ServiceErrorText(std::uint32_t code) {
    std::string text = SystemErrorText(*Platform().System, code);
    // Falls back to a numbered text such as "System error 42" when the system has no text for the
    // code.
    if (text.empty()) text = "System error " + std::to_string(code);
    return text;
}

std::string LastServiceErrorText() {
    return ServiceErrorText(Platform().System->LastError());
}

void PauseBetweenPolls(IGui* gui) {
    ISystem& system = *Platform().System;
    if (gui) {
        gui->ProcessMessages();
        system.Sleep(100);
    } else {
        system.Sleep(1000);
    }
}

bool RunInServiceFrame(const std::string& serviceName, std::uint32_t managerAccess,
                       std::uint32_t serviceAccess, const TServiceStep& step,
                       std::optional<std::uint32_t> tolerated) {
    IServiceControl& scm = *Platform().ServiceControl;
    std::string error;
    bool opened = false;
    {
        const TServiceObject manager = OwnServiceHandle(scm, scm.OpenSCManagerA(managerAccess));
        if (!manager) {
            error = LastServiceErrorText();
        } else {
            const TServiceObject service =
                OwnServiceHandle(scm, scm.OpenServiceA(manager.Get(), serviceName, serviceAccess));
            // opened records the outcome before the service object goes out of scope.
            opened = static_cast<bool>(service);
            if (opened) {
                error = step(scm, service.Get());
            } else {
                // Read right after the failed open, before any other call can replace the last
                // error.
                const std::uint32_t code = Platform().System->LastError();
                // With no tolerated code the optional is empty and never equals a code, so every
                // failure becomes an error.
                if (code != tolerated) error = ServiceErrorText(code);
            }
        }
    }
    if (!error.empty()) throw EQelError(error);
    // False only for the tolerated failure; a manager that cannot be opened always raises.
    return opened;
}
