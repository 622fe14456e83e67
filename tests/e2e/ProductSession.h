#pragma once

// What the end-to-end sessions share: the product as installed in the prefix (ctest lays it out
// first, with scripts/lay-out-product), the tool started from there, and a clean registry and
// service control manager before and after each test.
#include "platform/win32/Win32Api.h"
#include "platform/win32/Win32Platform.h"
#include "service/DorServices.h"
#include "tests/win32/WineCommand.h"

#include <gtest/gtest.h>

#include <string>

inline const std::string InstallDir = "C:\\Program Files\\VELK Network Monitor\\";
inline const std::string Service = "VELK7ProbeService";
inline const std::string ProbeKey = "HKLM\\software\\Dorvasen\\VELK Network Monitor\\V7\\Probe";

// The installed tool, ended at the latest when the test ends.
class TTool {
public:
    TTool() {
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info{};
        std::string command = "\"" + InstallDir + "VELKProbeAdmin.exe\"";
        if (CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                           InstallDir.c_str(), &startup, &info)) {
            Process.reset(info.hProcess);
            Thread.reset(info.hThread);
        }
    }
    ~TTool() {
        if (Process && WaitForSingleObject(Process.get(), 0) == WAIT_TIMEOUT) {
            TerminateProcess(Process.get(), 1);
            WaitForSingleObject(Process.get(), 5000);
        }
    }
    TTool(const TTool&) = delete;
    TTool& operator=(const TTool&) = delete;

    std::uint32_t ProcessId() const { return GetProcessId(Process.get()); }
    bool Ended(unsigned timeoutMs = 20000) const {
        return WaitForSingleObject(Process.get(), timeoutMs) == WAIT_OBJECT_0;
    }

private:
    TFileHandle Process;
    TFileHandle Thread;
};

class TProductSession : public ::testing::Test {
protected:
    TWin32Platform Real;
    TPlatform Previous = Platform();

    void SetUp() override {
        SetPlatform(Real.Get());
        Clean();
    }
    void TearDown() override {
        Clean();
        SetPlatform(Previous);
    }
    // No probe service and no product keys.
    void Clean() {
        if (ServiceExists(Service)) {
            try {
                StopServiceAndWait(Service, &Real.Gui);
            } catch (const std::exception&) {
            }
            UninstallService(Service);
            for (int i = 0; i < 100 && ServiceExists(Service); ++i)
                Sleep(100);
        }
        RunCommand("reg delete \"HKLM\\software\\Dorvasen\" /f");
    }
    static std::string Query(const std::string& value) {
        return RunCommand("reg query \"" + ProbeKey + "\" /v " + value);
    }
};
