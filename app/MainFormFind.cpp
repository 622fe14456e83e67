// The log page's find bar: find as you type, step through the matches, count them, and show
// only the lines that hold one.
#include "VELKProbeAdminMain.h"

#include "MainFormControls.h"
#include "MainFormLayout.h"
#include "platform/Platform.h"
#include "translation/DorTranslation.h"

#include <algorithm>

using namespace mainform;

namespace {
// A slice of the count: about 10 ms of searching, so that the window answers meanwhile.
constexpr std::size_t CountSlice = 8u << 20;
// Each tick of the count timer runs one more slice of CountSlice (8 << 20 = 8,388,608), until the
// view reports that the count is done.
constexpr unsigned CountIntervalMs = 1;

// The find bar's controls, shown and hidden together; focus in any of them, or in the log view,
// lets Escape close the bar.
const char* const BarControls[] = {FindEdit,       FindPreviousButton, FindNextButton,
                                   FindCountLabel, MatchCaseCheckBox,  FilterCheckBox};
} // namespace

bool TMainForm::FindBarShown() const {
    return Form.Visible(FindEdit);
}

void TMainForm::FindButtonClick() {
    Form.SetActivePage(FilesTabSheet);
    if (!FindBarShown()) {
        // The log view moves down by FindBarHeight to make room: its top of 198 becomes 246 and
        // its height of 240 becomes 192.
        Form.SetBounds(LogMemo, LogViewLeft, LogViewTop + FindBarHeight, LogViewWidth,
                       LogViewHeight - FindBarHeight);
        for (const char* control : BarControls)
            Form.SetVisible(control, true);
    }
    Form.SetFocus(FindEdit);
    Form.SelectAll(FindEdit);
    // The query is taken again from the edit's text, since closing the bar cleared it.
    UpdateFind();
}

void TMainForm::CloseFindBar() {
    // Clearing the filter and the query brings every log line back before the bar goes.
    Form.SetChecked(FilterCheckBox, false);
    Form.LogView(LogMemo).SetQuery({});
    if (CountTimer) CountTimer->SetEnabled(false);
    for (const char* control : BarControls)
        Form.SetVisible(control, false);
    Form.SetBounds(LogMemo, LogViewLeft, LogViewTop, LogViewWidth, LogViewHeight);
    Form.SetFocus(LogMemo);
}

void TMainForm::FindNextButtonClick() {
    FindAgain(true);
}

void TMainForm::FindPreviousButtonClick() {
    FindAgain(false);
}

void TMainForm::FilterCheckBoxClick() {
    // The query is taken from the edit first, so the filter uses what is typed now.
    UpdateFind();
    Form.LogView(LogMemo).SetFilter(Form.Checked(FilterCheckBox));
}

bool TMainForm::KeyPressed(const TKeyPress& key) {
    if (key.Control && !key.Shift && key.Key == keys::F) {
        FindButtonClick();
        return true;
    }
    // F3 steps forward and Shift+F3 back; with no bar or no text, it opens the bar instead.
    if (key.Key == keys::F3 && !key.Control) {
        if (FindBarShown() && !Form.Text(FindEdit).empty())
            FindAgain(!key.Shift);
        else
            FindButtonClick();
        return true;
    }
    // Keys that return false go on to the focused control.
    if (!FindBarShown()) return false;
    const std::string focused = Form.Focused();
    if (key.Key == keys::Enter && focused == FindEdit) {
        FindAgain(!key.Shift);
        return true;
    }
    const bool inBar =
        focused == LogMemo || std::any_of(std::begin(BarControls), std::end(BarControls),
                                          [&](const char* c) { return focused == c; });
    if (key.Key == keys::Escape && inBar) {
        CloseFindBar();
        return true;
    }
    return false;
}

void TMainForm::FindAgain(bool forward) {
    // Brings the query up to date first, as no idle update may have run since the last keystroke.
    UpdateFind();
    TLogViewModel& view = Form.LogView(LogMemo);
    if (!view.Query().Text.empty()) view.FindNext(forward);
    ShowMatchCount();
}

void TMainForm::UpdateFind() {
    // Tool is null when creation stopped early.
    if (!Tool || !FindBarShown()) return;
    TLogViewModel& view = Form.LogView(LogMemo);
    const TLogQuery query{Form.Text(FindEdit), Form.Checked(MatchCaseCheckBox)};
    if (!(query == view.Query())) {
        // Typing on keeps the match found so far while it still matches.
        const std::size_t from = std::min(view.Anchor(), view.Caret());
        // The search starts at the selection's start: a match for "err" at 40 is kept when "erro"
        // also starts at 40.
        view.SetQuery(query);
        if (!query.Text.empty()) view.FindFrom(from);
    }
    // The first slice at once: a small log is counted before the window shows the count.
    if (!view.Counted()) view.CountStep(CountSlice);
    if (!view.Counted()) {
        // The timer is made once and is then only enabled and disabled.
        if (!CountTimer)
            CountTimer = Platform().Gui->CreateTimer(Form.Handle(), CountIntervalMs,
                                                     [this] { CountMatches(); });
        CountTimer->SetEnabled(true);
    }
    ShowMatchCount();
}

void TMainForm::CountMatches() {
    // Stops the timer when the bar has been closed or the count is complete.
    if (!FindBarShown() || Form.LogView(LogMemo).CountStep(CountSlice))
        CountTimer->SetEnabled(false);
    ShowMatchCount();
}

void TMainForm::ShowMatchCount() {
    const TLogViewModel& view = Form.LogView(LogMemo);
    std::string text;
    if (view.Query().Text.empty()) {
        text.clear();
    } else if (view.Counted() && view.MatchCount() == 0) {
        text = Translate("pas.probeadmin.findnomatch", "No matches");
    } else {
        // A count still under way shows with a "+".
        const std::string count = std::to_string(view.MatchCount()) + (view.Counted() ? "" : "+");
        // Example: the third of the 12 matches counted so far shows "3 of 12+"; with no current
        // match it shows "12+ matches".
        const std::size_t index = view.MatchIndex();
        text = index == TLogViewModel::None
                   ? SafeFormat(Translate("pas.probeadmin.findmatches", "%s matches"), {count})
                   : SafeFormat(Translate("pas.probeadmin.findcount", "%s of %s"),
                                {std::to_string(index + 1), count});
    }
    // Set only on change, as this runs on every idle update.
    if (Form.Caption(FindCountLabel) != text) Form.SetCaption(FindCountLabel, text);
}
