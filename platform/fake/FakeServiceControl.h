#pragma once

#include "FakeSystem.h"
#include "platform/ServiceControl.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// A service control manager in memory on the fake system's virtual clock: each service moves
// through its scripted states as the clock passes. Handles are checked against the rights they
// were opened with, as the platform does. Every call is recorded in order, the system's sleeps
// among them.
class TFakeServiceControl : public IServiceControl {
public:
    explicit TFakeServiceControl(TFakeSystem& system);
    TFakeServiceControl(const TFakeServiceControl&) = delete;
    TFakeServiceControl& operator=(const TFakeServiceControl&) = delete;

    // A state that a service reports from `After` milliseconds after the start or stop request.
    struct TChange {
        std::uint64_t After = 0;
        std::uint32_t State = 0;
    };
    struct TService {
        std::uint32_t State = svc::ServiceStopped;
        std::vector<TChange> OnStart{{0, svc::ServiceStartPending}, {1500, svc::ServiceRunning}};
        std::vector<TChange> OnStop{{0, svc::ServiceStopPending}, {1500, svc::ServiceStopped}};
        bool MarkedForDelete = false;
        // As registered.
        std::string DisplayName;
        std::string BinaryPath;
        std::uint32_t ServiceType = svc::ServiceWin32OwnProcess;
        std::uint32_t StartType = svc::ServiceAutoStart;
        std::uint32_t ErrorControl = svc::ServiceErrorNormal;
        std::string Account = "LocalSystem";
    };

    std::map<std::string, TService> Services; // by key name

    // Faults: the named call ("OpenService", "QueryServiceStatus", ...) fails with this code.
    std::map<std::string, std::uint32_t> Faults;
    // ... or only from its n-th call on (counted from 1).
    std::map<std::string, int> FaultsFromCall;
    // "OpenSCManager 0x80000000", "OpenService Name 0x20000004", "Sleep 100", ...
    std::vector<std::string> Calls;
    int BadCloses = 0; // closes of a handle that was not open
    int OpenHandles() const { return static_cast<int>(Handles.size()); }
    // Forgets every service, fault, call and handle.
    void Reset();
    // Moves the service through these states from now on, as a start or stop request does.
    void Script(const std::string& name, const std::vector<TChange>& changes);

    TServiceHandle OpenSCManagerA(std::uint32_t access) override;
    TServiceHandle OpenServiceA(TServiceHandle manager, const std::string& name,
                                std::uint32_t access) override;
    bool StartServiceA(TServiceHandle service) override;
    bool ControlService(TServiceHandle service, std::uint32_t control,
                        std::uint32_t& state) override;
    bool QueryServiceStatus(TServiceHandle service, std::uint32_t& state) override;
    bool QueryServiceConfigA(TServiceHandle service, TServiceConfig& config) override;
    TServiceHandle CreateServiceA(TServiceHandle manager, const std::string& name,
                                  const std::string& displayName, std::uint32_t access,
                                  std::uint32_t serviceType, std::uint32_t startType,
                                  std::uint32_t errorControl,
                                  const std::string& binaryPath) override;
    bool DeleteService(TServiceHandle service) override;
    void CloseServiceHandle(TServiceHandle handle) override;

private:
    enum class TKind { Manager, Service };
    struct THandle {
        TKind Kind = TKind::Manager;
        std::string Service;
        std::uint32_t Rights = 0; // generic rights mapped to specific ones
    };
    struct TPending {
        std::uint64_t At = 0;
        std::uint32_t State = 0;
    };
    std::map<std::uintptr_t, THandle> Handles;
    std::map<std::string, std::vector<TPending>> Pending;
    std::map<std::string, int> CallCounts;
    std::uintptr_t NextHandle = 0x100;
    TFakeSystem& System;

    void Record(const std::string& call);
    bool Fail(std::uint32_t code); // false, with the error set
    bool Faulted(const std::string& call);
    const THandle* Find(TServiceHandle handle, TKind kind, std::uint32_t right);
    TServiceHandle Issue(THandle handle);
    void Advance();
    void RemoveIfDeleted(const std::string& name);
};
