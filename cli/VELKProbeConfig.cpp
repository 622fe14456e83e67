// Program entry of VELKProbeConfig: wires the real platform to the command line and runs it.
#include "ExitCodes.h"
#include "ProbeConfig.h"
#include "ProductVersion.h"
#include "environment/QelGlobals.h"
#include "platform/win32/Win32Api.h"
#include "platform/win32/Win32Console.h"
#include "platform/win32/Win32Peers.h"
#include "platform/win32/Win32Platform.h"

#include <shellapi.h>

#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace {
// The arguments as the caller typed them, in Unicode, each converted to the ANSI code page
// without best-fit mapping; `unconvertible` gets those that do not fit, converted with '?'.
std::vector<std::string> Arguments(std::vector<std::size_t>& unconvertible) {
    int count = 0;
    const std::unique_ptr<LPWSTR, TWin32Closer<LPWSTR*, ::LocalFree>> wide(
        CommandLineToArgvW(GetCommandLineW(), &count));
    std::vector<std::string> arguments;
    for (int i = 1; wide && i < count; ++i) {
        std::string ansi;
        if (!WideToAnsi(wide.get()[i], ansi)) {
            unconvertible.push_back(arguments.size());
            for (const wchar_t c : std::wstring(wide.get()[i]))
                ansi.push_back(c < 0x80 ? static_cast<char>(c) : '?');
        }
        arguments.push_back(ansi);
    }
    return arguments;
}
} // namespace

int main() {
    TWin32Platform platform;
    SetPlatform(platform.Get());
    TWin32Console console;
    TWin32Peers peers;
    try {
        InitGlobals();
        TProbeConfigEnvironment environment{console, peers, VELK_PRODUCT_VERSION, {}};
        const std::vector<std::string> arguments = Arguments(environment.Unconvertible);
        return RunProbeConfig(arguments, environment);
    } catch (const std::exception& error) {
        // The one error boundary of the program: only its start-up can fail here, and without
        // it the settings cannot be reached either.
        console.Write(IConsole::TStream::Err, std::string(error.what()) + "\n");
        return static_cast<int>(TExitCode::Registry);
    }
}
