// Platform code only: the package's custom actions, a DLL that the installer runs from the
// package itself. Whatever they report goes into the installer's log.
#include "PackagePlan.h"
#include "cli/AdminWindow.h"
#include "platform/QelError.h"
#include "platform/win32/Win32Api.h"
#include "platform/win32/Win32Peers.h"
#include "platform/win32/Win32Platform.h"

#include <msi.h>
#include <msiquery.h>

#include <string>
#include <vector>

namespace {
// The package's name of the configuring step, whose property carries its data.
const wchar_t* const ConfigureDataProperty = L"VelkConfigureProbe";

std::wstring Wide(const std::string& text, UINT codePage = CP_UTF8) {
    std::wstring wide(MultiByteToWideChar(codePage, 0, text.data(), int(text.size()), nullptr, 0),
                      L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), int(text.size()), wide.data(), int(wide.size()));
    return wide;
}

std::string Utf8(const std::wstring& text) {
    std::string narrow(WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0,
                                           nullptr, nullptr),
                       '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), narrow.data(),
                        int(narrow.size()), nullptr, nullptr);
    return narrow;
}

// An installer record: an integer handle, closed with MsiCloseHandle.
class TMsiRecord {
public:
    explicit TMsiRecord(unsigned fields) : Handle(MsiCreateRecord(fields)) {}
    ~TMsiRecord() { MsiCloseHandle(Handle); }
    TMsiRecord(const TMsiRecord&) = delete;
    TMsiRecord& operator=(const TMsiRecord&) = delete;
    MSIHANDLE Get() const { return Handle; }

private:
    MSIHANDLE Handle;
};

void Log(MSIHANDLE install, const std::wstring& text) {
    TMsiRecord record(1);
    // The text goes in a field of its own: brackets in it are not the installer's to expand.
    MsiRecordSetStringW(record.Get(), 0, L"[1]");
    MsiRecordSetStringW(record.Get(), 1, text.c_str());
    MsiProcessMessage(install, INSTALLMESSAGE_INFO, record.Get());
}

void LogLines(MSIHANDLE install, const std::wstring& prefix, const std::wstring& text) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos) end = text.size();
        std::wstring line = text.substr(start, end - start);
        if (!line.empty() && line.back() == L'\r') line.pop_back();
        if (!line.empty()) Log(install, prefix + line);
        start = end + 1;
    }
}

std::wstring Property(MSIHANDLE install, const wchar_t* name) {
    DWORD size = 0;
    wchar_t none[1] = L"";
    if (MsiGetPropertyW(install, name, none, &size) != ERROR_MORE_DATA) return L"";
    std::wstring value(size + 1, L'\0');
    ++size;
    if (MsiGetPropertyW(install, name, value.data(), &size) != ERROR_SUCCESS) return L"";
    value.resize(size);
    return value;
}

class TMsiConsole : public IConsole {
public:
    explicit TMsiConsole(MSIHANDLE install) : Install(install) {}
    void Write(TStream, const std::string& text) override {
        LogLines(Install, L"", Wide(text, CP_ACP));
    }

private:
    MSIHANDLE Install;
};

// Runs the program with its output in the log; its exit code, or the failure to start it.
DWORD Run(MSIHANDLE install, const std::string& program, const std::vector<std::string>& args) {
    std::string commandLine = QuoteArgument(program);
    for (const auto& arg : args)
        commandLine += " " + QuoteArgument(arg);
    Log(install, L"VELKProbeConfig " + Wide(LoggedCommand(args)));

    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readRaw = nullptr;
    HANDLE writeRaw = nullptr;
    if (!CreatePipe(&readRaw, &writeRaw, &inherit, 0))
        throw EQelError("Cannot make a pipe for the program's output.");
    TFileHandle outRead(readRaw);
    TFileHandle outWrite(writeRaw);
    SetHandleInformation(outRead.get(), HANDLE_FLAG_INHERIT, 0);
    const TFileHandle nul =
        OwnFile(CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                            OPEN_EXISTING, 0, nullptr));

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nul.get();
    startup.hStdOutput = outWrite.get();
    startup.hStdError = outWrite.get();
    PROCESS_INFORMATION started{};
    std::wstring line = Wide(commandLine);
    if (!CreateProcessW(Wide(program).c_str(), line.data(), nullptr, nullptr, TRUE,
                        CREATE_NO_WINDOW, nullptr, nullptr, &startup, &started))
        throw EQelError("Cannot start " + program + " (error " + std::to_string(GetLastError()) +
                        ").");
    TFileHandle process(started.hProcess);
    TFileHandle thread(started.hThread);
    // Only the child may hold the pipe's writing end now, so the reads end when it exits.
    outWrite.reset();

    std::string output;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(outRead.get(), buffer, sizeof buffer, &read, nullptr) && read > 0)
        output.append(buffer, read);
    WaitForSingleObject(process.get(), INFINITE);
    DWORD exitCode = 1;
    GetExitCodeProcess(process.get(), &exitCode);
    LogLines(install, L"VELKProbeConfig: ", Wide(output, CP_OEMCP));
    return exitCode;
}
} // namespace

// Before files are replaced or removed: an open administration window is asked to close, as
// VELKProbeConfig's --close-window does, so that nothing is left in use.
extern "C" __declspec(dllexport) UINT __stdcall CloseAdminWindow(MSIHANDLE install) {
    try {
        // The DLL's own process-wide platform, as a program's entry sets it.
        static TWin32Platform platform;
        SetPlatform(platform.Get());
        TWin32Peers peers;
        TMsiConsole console(install);
        if (const auto refusal = EnsureNoAdminWindow(peers, console, true))
            Log(install, Wide(refusal->Message, CP_ACP));
    } catch (const std::exception& error) {
        Log(install, Wide(error.what(), CP_ACP));
    }
    // A window that stays open costs a restart, not the installation.
    return ERROR_SUCCESS;
}

// Deferred: the settings and service steps that the public properties asked for, run with the
// installed VELKProbeConfig. Any refusal fails the installation, which rolls the files back.
extern "C" __declspec(dllexport) UINT __stdcall ConfigureProbe(MSIHANDLE install) {
    const std::wstring data = Property(install, L"CustomActionData");
    // An installer that logs every property at the end would show the access key from these;
    // where a deferred action may not set properties, they are hidden properties already.
    MsiSetPropertyW(install, L"CustomActionData", L"");
    MsiSetPropertyW(install, ConfigureDataProperty, L"");
    try {
        const TPackagePlan plan = ParsePackagePlan(Utf8(data));
        for (const auto& args : plan.Runs) {
            const DWORD exitCode = Run(install, plan.Program, args);
            if (exitCode != 0) {
                Log(install, L"VELKProbeConfig " + Wide(args.front()) + L" failed with exit code " +
                                 std::to_wstring(exitCode) + L".");
                return ERROR_INSTALL_FAILURE;
            }
        }
        return ERROR_SUCCESS;
    } catch (const EQelError& error) {
        Log(install, Wide(error.Message()));
        return ERROR_INSTALL_FAILURE;
    }
}
