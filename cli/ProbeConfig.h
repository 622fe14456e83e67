#pragma once

#include "platform/Console.h"
#include "platform/Peers.h"

#include <string>
#include <vector>

// What the program needs besides the process-wide platform.
struct TProbeConfigEnvironment {
    IConsole& Console;
    IPeers& Peers;
    std::string Version;
    // The arguments that held a character the ANSI code page lacks, by their index.
    std::vector<std::size_t> Unconvertible;
};

// The command line of VELKProbeConfig, after the program's name; returns the exit code. Sets its
// own toolkit as the platform's for as long as it runs; InitGlobals must have run.
int RunProbeConfig(const std::vector<std::string>& arguments,
                   const TProbeConfigEnvironment& environment);
