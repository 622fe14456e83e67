/*
 * Puts the GUI interface on a console. Messages and questions are kept in `Messages` and, unless
 * `Quiet` is set, written to the error stream. Questions are answered by the `Answer` callback. A
 * progress window prints its title, then dots. Timers go to a scheduler that fires only when
 * `ProcessMessages` is called.
 */
#include "ConsoleGui.h"

#include "ConfigTexts.h"

// The workflows break lines as LF CR; a console wants LF alone.
std::string ConsoleLines(const std::string& text) {
    std::string lines;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A CR is dropped when an LF stands right before or after it, so "a\n\rb" and "a\r\nb"
        // both become "a\nb"; a CR with no LF beside it, as in "a\rb", is kept.
        if (text[i] == '\r' && i > 0 && text[i - 1] == '\n') continue;
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        lines += text[i];
    }
    return lines;
}

namespace {

// The title, then one dot for each step the bar makes, then the end of the line.
class TConsoleProgress : public IProgressWindow {
public:
    // `Current` starts at the given position, so the first dot needs a call with that position
    // plus one.
    TConsoleProgress(IConsole& console, std::string title, int position)
        : Console(console), Title(std::move(title)), Current(position) {}
    ~TConsoleProgress() override { Close(); }

    void Show() override {
        // The title is written once; later calls do nothing.
        if (Shown) return;
        Shown = true;
        Console.Write(IConsole::TStream::Err, Title + " ");
    }
    void SetPosition(int position) override {
        // One dot a tick; the jumps of the bar settling before it closes are not shown.
        if (Shown && !Closed && position == Current + 1) Console.Write(IConsole::TStream::Err, ".");
        // `Current` follows every position, jumps included, so the next dot counts from where the
        // bar now is: from 3, SetPosition(10) prints nothing and SetPosition(11) prints one dot.
        Current = position;
    }
    int Position() const override { return Current; }
    void Close() override {
        // The destructor calls Close too, so closing by hand and then destroying the window writes
        // a single line end, and a window never shown writes none.
        if (Shown && !Closed) Console.Write(IConsole::TStream::Err, "\n");
        Closed = true;
    }

private:
    IConsole& Console;
    std::string Title;
    int Current;
    bool Shown = false;
    bool Closed = false;
};
} // namespace

TConsoleGui::TConsoleGui(IConsole& console, std::function<std::uint64_t()> clock)
    : Console(console), Timers(std::move(clock)) {}

void TConsoleGui::ShowMessage(const std::string& text) {
    // The text is kept even when `Quiet` is set, so JSON output can still list it.
    Messages.push_back(text);
    if (!Quiet) Console.Write(IConsole::TStream::Err, ConsoleLines(text) + "\n");
}

bool TConsoleGui::AskQuestion(const std::string& caption, const std::string& text) {
    // An unset `Answer` gives No. The answer is chosen before anything is written, and the chosen
    // word follows "-> ".
    const bool yes = Answer && Answer(text);
    Messages.push_back(text);
    if (!Quiet)
        Console.Write(IConsole::TStream::Err, caption + " " + ConsoleLines(text) + "\n-> " +
                                                  Tr(yes ? text::Yes : text::No) + "\n");
    return yes;
}

std::unique_ptr<IProgressWindow>
TConsoleGui::CreateProgressWindow(TWindowHandle, const std::string& title, int, int, int position) {
    // The owner, minimum and maximum play no part; only the starting position is kept, to count
    // dots from.
    return std::make_unique<TConsoleProgress>(Console, title, position);
}

std::unique_ptr<ITimer> TConsoleGui::CreateTimer(TWindowHandle, unsigned intervalMs,
                                                 std::function<void()> onTick) {
    return Timers.CreateTimer(intervalMs, std::move(onTick));
}

void TConsoleGui::ProcessMessages() {
    // Timers fire only here, so a workflow that never calls ProcessMessages never sees a tick.
    Timers.TickDue();
}
