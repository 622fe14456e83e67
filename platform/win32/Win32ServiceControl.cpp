// Platform code only: the service control manager over the Win32 API.
#include "Win32ServiceControl.h"

#include "Win32Api.h"

#include <vector>

namespace {
// TServiceHandle and SC_HANDLE convert by reinterpret_cast in both directions. A failed open,
// which yields a null SC_HANDLE, therefore arrives as the null value of TServiceHandle.
SC_HANDLE AsSc(TServiceHandle handle) {
    return reinterpret_cast<SC_HANDLE>(handle);
}
TServiceHandle FromSc(SC_HANDLE handle) {
    return reinterpret_cast<TServiceHandle>(handle);
}
} // namespace

TServiceHandle TWin32ServiceControl::OpenSCManagerA(std::uint32_t access) {
    // The two null arguments select the local machine and its default service database.
    return FromSc(::OpenSCManagerA(nullptr, nullptr, access));
}

TServiceHandle TWin32ServiceControl::OpenServiceA(TServiceHandle manager, const std::string& name,
                                                  std::uint32_t access) {
    return FromSc(::OpenServiceA(AsSc(manager), name.c_str(), access));
}

bool TWin32ServiceControl::StartServiceA(TServiceHandle service) {
    // Starts the service with no arguments: a count of 0 and a null argument vector.
    return ::StartServiceA(AsSc(service), 0, nullptr) != FALSE;
}

bool TWin32ServiceControl::ControlService(TServiceHandle service, std::uint32_t control,
                                          std::uint32_t& state) {
    SERVICE_STATUS status{};
    // The caller's state is put into the status first. If the system writes no status, the same
    // value is copied back unchanged.
    status.dwCurrentState = state;
    const BOOL sent = ::ControlService(AsSc(service), control, &status);
    // The error is saved and set again after the copy-back, so the caller reads the error left by
    // ControlService itself.
    const DWORD error = GetLastError();
    state = status.dwCurrentState;
    SetLastError(error);
    return sent != FALSE;
}

bool TWin32ServiceControl::QueryServiceStatus(TServiceHandle service, std::uint32_t& state) {
    SERVICE_STATUS status{};
    // On failure, state is left as it was.
    if (!::QueryServiceStatus(AsSc(service), &status)) return false;
    state = status.dwCurrentState;
    return true;
}

bool TWin32ServiceControl::QueryServiceConfigA(TServiceHandle service, TServiceConfig& config) {
    DWORD needed = 0;
    ::QueryServiceConfigA(AsSc(service), nullptr, 0, &needed);
    // The first call passes no buffer only to learn the needed size. Any other outcome, including
    // an unexpected success, ends with false.
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return false;
    // The strings that the structure points to lie inside this same buffer, so they are copied out
    // before it is freed.
    std::vector<char> buffer(needed);
    auto* raw = reinterpret_cast<QUERY_SERVICE_CONFIGA*>(buffer.data());
    if (!::QueryServiceConfigA(AsSc(service), raw, needed, &needed)) return false;
    // A null string from the system becomes an empty string.
    config.BinaryPath = raw->lpBinaryPathName ? raw->lpBinaryPathName : "";
    config.StartType = raw->dwStartType;
    config.Account = raw->lpServiceStartName ? raw->lpServiceStartName : "";
    return true;
}

TServiceHandle TWin32ServiceControl::CreateServiceA(TServiceHandle manager, const std::string& name,
                                                    const std::string& displayName,
                                                    std::uint32_t access, std::uint32_t serviceType,
                                                    std::uint32_t startType,
                                                    std::uint32_t errorControl,
                                                    const std::string& binaryPath) {
    // The five trailing nulls give no load order group, no tag, no dependencies, no account name
    // (which the system takes as LocalSystem) and no password.
    return FromSc(::CreateServiceA(AsSc(manager), name.c_str(), displayName.c_str(), access,
                                   serviceType, startType, errorControl, binaryPath.c_str(),
                                   nullptr, nullptr, nullptr, nullptr, nullptr));
}

bool TWin32ServiceControl::DeleteService(TServiceHandle service) {
    return ::DeleteService(AsSc(service)) != FALSE;
}

void TWin32ServiceControl::CloseServiceHandle(TServiceHandle handle) {
    ::CloseServiceHandle(AsSc(handle));
}
