// Program entry of VELKProbeConfig: wires the real platform to the command line and runs it.
#include "ExitCodes.h"
#include "ProbeConfig.h"
#include "ProductVersion.h"
#include "environment/QelGlobals.h"
#include "platform/win32/Win32Api.h"
#include "platform/win32/Win32Console.h"
#include "platform/win32/Win32Peers.h"
#include "platform/win32/Win32Platform.h"

#include <exception>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    TWin32Platform platform;
    SetPlatform(platform.Get());
    TWin32Console console;
    TWin32Peers peers;
    try {
        InitGlobals();
        const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
        return RunProbeConfig(arguments, {console, peers, VELK_PRODUCT_VERSION});
    } catch (const std::exception& error) {
        // The one error boundary of the program: only its start-up can fail here, and without
        // it the settings cannot be reached either.
        console.Write(IConsole::TStream::Err, std::string(error.what()) + "\n");
        return static_cast<int>(TExitCode::Registry);
    }
}
