#pragma once

#include "platform/Console.h"
#include "platform/Gui.h"
#include "platform/TimerScheduler.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A message's lines as a console shows them: broken by LF alone.
std::string ConsoleLines(const std::string& text);

// The toolkit of the command line: the workflows' messages become lines of text, their questions
// are answered by the command's options, and a progress window is a line of progress on the
// error stream. With `Quiet` the messages are only kept, for machine-readable output.
class TConsoleGui : public IGui {
public:
    // `clock`: milliseconds since some fixed moment, for the timers.
    TConsoleGui(IConsole& console, std::function<std::uint64_t()> clock);

    bool Quiet = false;
    // Answers a question; unset answers No.
    std::function<bool(const std::string& text)> Answer;
    // Every message and question shown, in order.
    std::vector<std::string> Messages;

    void SetApplicationTitle(const std::string& title) override { Title = title; }
    std::string ApplicationTitle() const override { return Title; }
    void ShowMessage(const std::string& text) override;
    // A line like any message: the console has no icons.
    void ShowError(const std::string& text) override { ShowMessage(text); }
    bool AskQuestion(const std::string& caption, const std::string& text) override;
    void CloseBoxes() override {} // no window asks a console to close
    std::unique_ptr<IProgressWindow> CreateProgressWindow(TWindowHandle owner,
                                                          const std::string& title, int minimum,
                                                          int maximum, int position) override;
    std::unique_ptr<ITimer> CreateTimer(TWindowHandle owner, unsigned intervalMs,
                                        std::function<void()> onTick) override;
    void ProcessMessages() override;

private:
    IConsole& Console;
    std::string Title;
    TTimerScheduler Timers;
};
