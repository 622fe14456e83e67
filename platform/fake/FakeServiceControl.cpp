/*
 * Imitates the service control manager against the fake system's virtual clock. Each call looks up
 * its handle and the right it needs, records itself in Calls, checks the scripted faults, then
 * runs Advance so that due state changes take effect and deleted, stopped services with no open
 * handles disappear. Start and stop requests schedule a service's OnStart or OnStop script from
 * the current clock, and the system's sleeps move that clock and advance the same way. Outcomes
 * reach the caller through the system's last-error value, as the platform reports them.
 */
#include "FakeServiceControl.h"

#include <cstdio>

namespace {
constexpr std::uint32_t ErrorInvalidHandle = 6;
constexpr std::uint32_t ErrorInvalidServiceControl = 1052;
constexpr std::uint32_t ErrorServiceCannotAcceptControl = 1061;

std::string Hex(std::uint32_t value) {
    char text[16];
    // The value is zero-padded to eight hex digits: 1 gives "0x00000001".
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
    return text;
}

// The platform's generic mappings for the two kinds of object.
std::uint32_t ManagerRights(std::uint32_t access) {
    // The low 28 bits are kept as given and the top four dropped; each generic flag instead adds
    // its mapped rights.
    std::uint32_t rights = (access & 0x0FFFFFFF) | 0x0001; // every open may connect
    if (access & svc::GenericRead) rights |= 0x00020014;
    if (access & svc::GenericWrite) rights |= 0x00020022;
    if (access & svc::GenericExecute) rights |= 0x00020009;
    if (access & svc::GenericAll) rights |= svc::ScManagerAllAccess;
    return rights;
}

std::uint32_t ServiceRights(std::uint32_t access) {
    std::uint32_t rights = access & 0x0FFFFFFF;
    if (access & svc::GenericRead) rights |= 0x0002008D;
    if (access & svc::GenericWrite) rights |= 0x00020002;
    if (access & svc::GenericExecute) rights |= 0x00020170;
    if (access & svc::GenericAll) rights |= svc::ServiceAllAccess;
    return rights;
}
} // namespace

TFakeServiceControl::TFakeServiceControl(TFakeSystem& system) : System(system) {
    // This replaces any earlier sleep hook, so each sleep is recorded among the calls and applies
    // whatever states fall due.
    System.OnSleep = [this](std::uint32_t milliseconds) {
        Record("Sleep " + std::to_string(milliseconds));
        Advance();
    };
}

// The system and its sleep hook stay as they are.
void TFakeServiceControl::Reset() {
    Services.clear();
    Faults.clear();
    FaultsFromCall.clear();
    Calls.clear();
    BadCloses = 0;
    Handles.clear();
    Pending.clear();
    CallCounts.clear();
    NextHandle = 0x100;
}

void TFakeServiceControl::Record(const std::string& call) {
    Calls.push_back(call);
}

bool TFakeServiceControl::Fail(std::uint32_t code) {
    System.SetLastError(code);
    return false;
}

bool TFakeServiceControl::Faulted(const std::string& call) {
    // Every call that reaches here is counted, fault or not, so with
    // FaultsFromCall["QueryServiceStatus"] = 3 the first two calls succeed and the third and later
    // fail. Calls turned away earlier by a bad handle are not counted.
    const int count = ++CallCounts[call];
    const auto fault = Faults.find(call);
    if (fault == Faults.end()) return false;
    const auto from = FaultsFromCall.find(call);
    if (from != FaultsFromCall.end() && count < from->second) return false;
    System.SetLastError(fault->second);
    return true;
}

const TFakeServiceControl::THandle* TFakeServiceControl::Find(TServiceHandle handle, TKind kind,
                                                              std::uint32_t right) {
    const auto found = Handles.find(handle);
    if (found == Handles.end() || found->second.Kind != kind) {
        System.SetLastError(ErrorInvalidHandle);
        return nullptr;
    }
    // Every bit of the needed right must have been granted; a right of 0 only checks that the
    // handle exists and is of the right kind.
    if ((found->second.Rights & right) != right) {
        System.SetLastError(svc::ErrorAccessDenied);
        return nullptr;
    }
    return &found->second;
}

TServiceHandle TFakeServiceControl::Issue(THandle handle) {
    // Values start at 0x100 and step by 4, so they are never 0, which callers read as failure.
    const TServiceHandle value = NextHandle;
    NextHandle += 4;
    Handles[value] = std::move(handle);
    System.SetLastError(0);
    return value;
}

void TFakeServiceControl::Script(const std::string& name, const std::vector<TChange>& changes) {
    std::vector<TPending>& pending = Pending[name];
    pending.clear();
    // Times become absolute: started at clock 1000, the default start script gives start-pending
    // at once and running at 2500.
    for (const TChange& change : changes)
        pending.push_back({System.Clock + change.After, change.State});
    // Changes due immediately, such as those with After 0, apply before this returns.
    Advance();
}

void TFakeServiceControl::Advance() {
    for (auto& [name, pending] : Pending) {
        const auto service = Services.find(name);
        // Changes apply in list order and stop at the first one not yet due; changes for a service
        // that no longer exists are dropped.
        while (!pending.empty() && pending.front().At <= System.Clock) {
            if (service != Services.end()) service->second.State = pending.front().State;
            pending.erase(pending.begin());
        }
    }
    // Names are copied first because RemoveIfDeleted erases from Services while iterating it would
    // not be allowed.
    std::vector<std::string> names;
    for (const auto& [name, service] : Services)
        names.push_back(name);
    for (const std::string& name : names)
        RemoveIfDeleted(name);
}

// A service marked for deletion goes once it has stopped and its last handle is closed.
void TFakeServiceControl::RemoveIfDeleted(const std::string& name) {
    const auto service = Services.find(name);
    if (service == Services.end() || !service->second.MarkedForDelete ||
        service->second.State != svc::ServiceStopped)
        return;
    // Any open service handle for this name keeps it alive; manager handles carry an empty name
    // and never do.
    for (const auto& [value, handle] : Handles)
        if (handle.Kind == TKind::Service && handle.Service == name) return;
    Services.erase(service);
    Pending.erase(name);
}

TServiceHandle TFakeServiceControl::OpenSCManagerA(std::uint32_t access) {
    Record("OpenSCManager " + Hex(access));
    if (Faulted("OpenSCManager")) return 0;
    // A manager handle is issued for any access mask, always with the right to connect.
    return Issue({TKind::Manager, {}, ManagerRights(access)});
}

TServiceHandle TFakeServiceControl::OpenServiceA(TServiceHandle manager, const std::string& name,
                                                 std::uint32_t access) {
    Record("OpenService " + name + " " + Hex(access));
    // A right of 0 only requires that the manager handle is valid.
    if (Faulted("OpenService") || !Find(manager, TKind::Manager, 0)) return 0;
    if (!Services.count(name)) {
        System.SetLastError(svc::ErrorServiceDoesNotExist);
        return 0;
    }
    return Issue({TKind::Service, name, ServiceRights(access)});
}

bool TFakeServiceControl::StartServiceA(TServiceHandle service) {
    const THandle* handle = Find(service, TKind::Service, svc::ServiceStart);
    // The name is recorded only when the handle is valid; failed lookups are logged as the bare
    // call name.
    Record("StartService" + (handle ? " " + handle->Service : std::string()));
    if (!handle) return false;
    const std::string name = handle->Service;
    if (Faulted("StartService")) return false;
    // States are brought up to the clock before being judged.
    Advance();
    // An open handle for the name keeps the service from removal, so this lookup finds it.
    TService& entry = Services.at(name);
    // Pending deletion is reported ahead of the running check.
    if (entry.MarkedForDelete) return Fail(svc::ErrorServiceMarkedForDelete);
    if (entry.State != svc::ServiceStopped) return Fail(svc::ErrorServiceAlreadyRunning);
    Script(name, entry.OnStart);
    System.SetLastError(0);
    return true;
}

bool TFakeServiceControl::ControlService(TServiceHandle service, std::uint32_t control,
                                         std::uint32_t& state) {
    const THandle* handle = Find(service, TKind::Service, svc::ServiceStop);
    Record("ControlService" + (handle ? " " + handle->Service : std::string()) + " " +
           std::to_string(control));
    if (!handle) return false;
    const std::string name = handle->Service;
    if (Faulted("ControlService")) return false;
    // Only the stop control is accepted, and only after the fault check.
    if (control != svc::ServiceControlStop) return Fail(ErrorInvalidServiceControl);
    Advance();
    TService& entry = Services.at(name);
    if (entry.State == svc::ServiceStopped) return Fail(svc::ErrorServiceNotActive);
    // Pending states refuse the stop but still report the current state.
    if (entry.State != svc::ServiceRunning && entry.State != svc::ServicePaused) {
        state = entry.State;
        return Fail(ErrorServiceCannotAcceptControl);
    }
    Script(name, entry.OnStop);
    // The state is read after Script's own Advance, so with the default stop script it is already
    // stop-pending.
    state = entry.State;
    System.SetLastError(0);
    return true;
}

bool TFakeServiceControl::QueryServiceStatus(TServiceHandle service, std::uint32_t& state) {
    const THandle* handle = Find(service, TKind::Service, svc::ServiceQueryStatus);
    Record("QueryServiceStatus" + (handle ? " " + handle->Service : std::string()));
    if (!handle) return false;
    const std::string name = handle->Service;
    if (Faulted("QueryServiceStatus")) return false;
    Advance();
    state = Services.at(name).State;
    System.SetLastError(0);
    return true;
}

bool TFakeServiceControl::QueryServiceConfigA(TServiceHandle service, TServiceConfig& config) {
    const THandle* handle = Find(service, TKind::Service, svc::ServiceQueryConfig);
    Record("QueryServiceConfig" + (handle ? " " + handle->Service : std::string()));
    // No Advance here; the config does not depend on the clock.
    if (!handle || Faulted("QueryServiceConfig")) return false;
    const TService& found = Services.at(handle->Service);
    // Account keeps its default, since CreateService never sets it.
    config = {found.BinaryPath, found.StartType, found.Account};
    System.SetLastError(0);
    return true;
}

TServiceHandle TFakeServiceControl::CreateServiceA(TServiceHandle manager, const std::string& name,
                                                   const std::string& displayName,
                                                   std::uint32_t access, std::uint32_t serviceType,
                                                   std::uint32_t startType,
                                                   std::uint32_t errorControl,
                                                   const std::string& binaryPath) {
    Record("CreateService " + name + " " + Hex(access));
    // Creating needs the create-service right on the manager handle.
    if (Faulted("CreateService") || !Find(manager, TKind::Manager, svc::ScManagerCreateService))
        return 0;
    if (const auto existing = Services.find(name); existing != Services.end()) {
        System.SetLastError(existing->second.MarkedForDelete ? svc::ErrorServiceMarkedForDelete
                                                             : svc::ErrorServiceExists);
        return 0;
    }
    // A new service starts stopped, with the default start and stop scripts.
    TService& entry = Services[name];
    entry.DisplayName = displayName;
    entry.BinaryPath = binaryPath;
    entry.ServiceType = serviceType;
    entry.StartType = startType;
    entry.ErrorControl = errorControl;
    return Issue({TKind::Service, name, ServiceRights(access)});
}

bool TFakeServiceControl::DeleteService(TServiceHandle service) {
    const THandle* handle = Find(service, TKind::Service, svc::Delete);
    Record("DeleteService" + (handle ? " " + handle->Service : std::string()));
    if (!handle) return false;
    const std::string name = handle->Service;
    if (Faulted("DeleteService")) return false;
    TService& entry = Services.at(name);
    if (entry.MarkedForDelete) return Fail(svc::ErrorServiceMarkedForDelete);
    // Only the mark is set here; the service goes once it is stopped and its last handle, this one
    // included, is closed.
    entry.MarkedForDelete = true;
    System.SetLastError(0);
    return true;
}

void TFakeServiceControl::CloseServiceHandle(TServiceHandle value) {
    const auto handle = Handles.find(value);
    if (handle == Handles.end()) {
        // Closing an unknown value is counted in BadCloses rather than failing.
        Record("CloseServiceHandle ?");
        ++BadCloses;
        System.SetLastError(ErrorInvalidHandle);
        return;
    }
    const std::string name = handle->second.Service;
    // Manager handles have no service name and are recorded as "SCM".
    Record("CloseServiceHandle " + (name.empty() ? std::string("SCM") : name));
    Handles.erase(handle);
    // Run after the erase, so closing the last handle of a stopped, marked service removes it; for
    // a manager handle the empty name finds nothing.
    RemoveIfDeleted(name);
    System.SetLastError(0);
}
