// The log page's view of the probe's log: loaded whole, then followed while it grows.
#include "VELKProbeAdminMain.h"

#include "MainFormControls.h"
#include "platform/Platform.h"

#include <exception>

using namespace mainform;

namespace {
// Often enough that an appended line shows at most a second late.
constexpr unsigned FollowIntervalMs = 500;
} // namespace

void TMainForm::ShowProbeLog(const std::string& fileName) {
    TLogPosition position;
    std::string bytes = ReadProbeLog(fileName, position);
    Form.TakeText(LogMemo, std::move(bytes));
    LogPosition = std::move(position);
    LogShown = true;
}

void TMainForm::FollowCheckBoxClick() {
    if (!Form.Checked(FollowCheckBox)) {
        FollowTimer.reset();
        return;
    }
    // First the timer: a log that cannot be read now is tried again on its ticks.
    FollowTimer =
        Platform().Gui->CreateTimer(Form.Handle(), FollowIntervalMs, [this] { FollowLog(); });
    FollowTimer->SetEnabled(true);
    if (LogShown)
        FollowLog();
    else
        OpenLogFileButtonClick();
    Form.ScrollToEnd(LogMemo);
}

void TMainForm::FollowLog() {
    try {
        if (!LogShown) {
            // The log may not exist yet: it is shown once the service has made it.
            const std::string fileName = ProbeLogFileName(Form.Text(DataPathEdit));
            if (!Platform().Files->FileExists(fileName)) return;
            ShowProbeLog(fileName);
            Form.ScrollToEnd(LogMemo);
            return;
        }
        TLogUpdate update = FollowProbeLog(LogPosition);
        if (update.Change == TLogChange::Appended) {
            Form.AppendText(LogMemo, update.Bytes);
        } else if (update.Change == TLogChange::Reloaded) {
            Form.TakeText(LogMemo, std::move(update.Bytes));
            Form.ScrollToEnd(LogMemo);
        }
    } catch (const std::exception&) {
        // A timer's tick has no one to tell: the next tick tries again.
    }
}
