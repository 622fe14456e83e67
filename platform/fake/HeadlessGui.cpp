/*
 * Keeps the in-memory toolkit's boxes, progress windows, timers and message pumping. Every box
 * goes through Answer, which records it in Shown and checks it against the front of the scripted
 * queue in order; a mismatch or an empty script goes to Unexpected and answers false. Progress
 * windows write into the shared Events list directly, and timers write into it through the
 * scheduler's Observer. ProcessMessages counts each call, runs the test's hook, and ticks due
 * timers only while a Clock is set.
 */
#include "HeadlessGui.h"

namespace {
// Holds the gui's Events by reference, so the gui must outlive it; a close before show, or
// destruction while open, leaves a line naming that order.
class THeadlessProgress : public IProgressWindow {
public:
    THeadlessProgress(std::vector<std::string>& events, std::string title, int position)
        : Events(events), Title(std::move(title)), Current(position) {}
    ~THeadlessProgress() override {
        if (Open) Events.push_back("progress destroyed while open");
    }
    void Show() override {
        Open = true;
        Events.push_back("progress show " + Title);
    }
    void SetPosition(int position) override {
        Current = position;
        Events.push_back("progress position " + std::to_string(position));
    }
    int Position() const override { return Current; }
    void Close() override {
        Events.push_back(Open ? "progress close" : "progress close while not shown");
        Open = false;
    }

private:
    std::vector<std::string>& Events;
    std::string Title;
    int Current;
    bool Open = false;
};
} // namespace

// The scheduler reads time through Clock and sees zero while no clock is set.
THeadlessGui::THeadlessGui() : Timers([this] { return Clock ? Clock() : 0; }) {
    Timers.Observer = [this](const std::string& event) { Events.push_back(event); };
}

bool THeadlessGui::Answer(TBoxKind kind, const std::string& caption, const std::string& text) {
    // After CloseBoxes a box is neither recorded nor checked, and a question reads as no.
    if (Closing) return false;
    Shown.push_back({kind, caption, text});
    const char* name = kind == TBoxKind::Message ? "message"
                       : kind == TBoxKind::Error ? "error"
                                                 : "question";
    if (Script.empty()) {
        Unexpected.push_back(std::string(name) + ": " + text);
        return false;
    }
    // Copied out before pop_front, which destroys the front element.
    const TExpected expected = Script.front();
    Script.pop_front();
    // The caption is not compared; only kind and text must match the script.
    if (expected.Kind != kind || expected.Text != text) {
        Unexpected.push_back(std::string(name) + ": " + text + " (expected: " + expected.Text +
                             ")");
        return false;
    }
    return expected.Answer;
}

void THeadlessGui::ShowMessage(const std::string& text) {
    Answer(TBoxKind::Message, Title, text);
}

void THeadlessGui::ShowError(const std::string& text) {
    Answer(TBoxKind::Error, Title, text);
}

bool THeadlessGui::AskQuestion(const std::string& caption, const std::string& text) {
    return Answer(TBoxKind::Question, caption, text);
}

std::unique_ptr<IProgressWindow> THeadlessGui::CreateProgressWindow(TWindowHandle,
                                                                    const std::string& title, int,
                                                                    int, int position) {
    return std::make_unique<THeadlessProgress>(Events, title, position);
}

std::unique_ptr<ITimer> THeadlessGui::CreateTimer(TWindowHandle, unsigned intervalMs,
                                                  std::function<void()> onTick) {
    return Timers.CreateTimer(intervalMs, std::move(onTick));
}

void THeadlessGui::ProcessMessages() {
    ++EventsProcessed;
    if (OnProcessMessages) OnProcessMessages();
    if (Clock) Timers.TickDue();
}
