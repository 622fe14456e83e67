// Platform code only: the service control manager over the Win32 API.
#pragma once

#include "platform/ServiceControl.h"

// Implements IServiceControl by forwarding each method to the Win32 call of the same name. Names
// ending in A go to the ANSI calls.
class TWin32ServiceControl : public IServiceControl {
public:
    // Returns the null handle on failure, with the reason in the system's last error.
    TServiceHandle OpenSCManagerA(std::uint32_t access) override;
    TServiceHandle OpenServiceA(TServiceHandle manager, const std::string& name,
                                std::uint32_t access) override;
    bool StartServiceA(TServiceHandle service) override;
    // state is read and written: when the system reports no status, the value passed in comes back
    // unchanged.
    bool ControlService(TServiceHandle service, std::uint32_t control,
                        std::uint32_t& state) override;
    bool QueryServiceStatus(TServiceHandle service, std::uint32_t& state) override;
    // Fills only BinaryPath, StartType and Account, and only on success.
    bool QueryServiceConfigA(TServiceHandle service, TServiceConfig& config) override;
    TServiceHandle CreateServiceA(TServiceHandle manager, const std::string& name,
                                  const std::string& displayName, std::uint32_t access,
                                  std::uint32_t serviceType, std::uint32_t startType,
                                  std::uint32_t errorControl,
                                  const std::string& binaryPath) override;
    bool DeleteService(TServiceHandle service) override;
    void CloseServiceHandle(TServiceHandle handle) override;
};
