#pragma once

#include "ConfigTexts.h"

#include <array>

// What the program's exit code tells a script. A new code gets a row here, and the usage text
// and the README list it.
enum class TExitCode : int {
    Done = 0,
    Refused = 1,
    Usage = 2,
    Registry = 3,
    Service = 4,
    // The connection test did not reach the core server.
    Unreachable = 5,
};

struct TExitCodeRow {
    TExitCode Code;
    TConfigText Meaning;
};

inline constexpr std::array<TExitCodeRow, 6> ExitCodeRows{{
    {TExitCode::Done, text::ExitDone},
    {TExitCode::Refused, text::ExitRefused},
    {TExitCode::Usage, text::ExitUsage},
    {TExitCode::Registry, text::ExitRegistry},
    {TExitCode::Service, text::ExitService},
    {TExitCode::Unreachable, text::ExitUnreachable},
}};
