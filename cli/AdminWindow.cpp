#include "AdminWindow.h"

#include "platform/Platform.h"

std::optional<TUpdateOutcome> EnsureNoAdminWindow(IPeers& peers, IConsole& console,
                                                  bool closeWindow) {
    if (!peers.MutexExists(AdminWindowMutex)) return std::nullopt;
    if (!closeWindow)
        return TUpdateOutcome{TExitCode::Refused, "", Tr(text::WindowOpen), {}, false};
    ISystem& system = *Platform().System;
    const std::uint32_t message = system.RegisterMessage(AdminWindowCloseMessage);
    console.Write(IConsole::TStream::Err, Tr(text::WindowClosing) + "\n");
    constexpr unsigned PollMs = 100;
    for (unsigned waited = 0; waited < AdminWindowCloseSeconds * 1000; waited += PollMs) {
        // Again every second: a window still starting may not have its handler yet.
        if (waited % 1000 == 0) peers.PostToProductWindows(message);
        system.Sleep(PollMs);
        // The window lets its mutex go as it closes.
        if (!peers.MutexExists(AdminWindowMutex)) return std::nullopt;
    }
    return TUpdateOutcome{TExitCode::Refused,
                          "",
                          Tr(text::WindowNotClosed, {std::to_string(AdminWindowCloseSeconds)}),
                          {},
                          false};
}
