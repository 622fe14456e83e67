// The log page's find bar, driven by the keys and clicks an administrator uses.
#include "app/MainFormControls.h"
#include "app/MainFormLayout.h"
#include "app/VELKProbeAdminMain.h"
#include "environment/QelGlobals.h"
#include "platform/fake/FakePlatform.h"
#include "platform/fake/HeadlessForm.h"

#include <gtest/gtest.h>

using namespace mainform;

namespace {
// OpenLogFileButton opens this file because SetUp types C:\Data as the data path.
const std::string Log = "C:\\Data\\Logs (System)\\VELK Probe Log (1).log";

class FindBar : public ::testing::Test {
protected:
    TFakePlatform Platform;
    THeadlessGui& Gui = Platform.Gui;
    std::unique_ptr<THeadlessForm> Form;
    std::unique_ptr<TMainForm> Main;

    void SetUp() override {
        Platform.System.ModulePath = "C:\\Program Files\\VELK Network Monitor\\VELKProbeAdmin.exe";
        InitGlobals();
        Form = std::make_unique<THeadlessForm>(MainFormLayout());
        Main = std::make_unique<TMainForm>(*Form);
        Main->Run();
        Form->ShowPage(FilesTabSheet);
        Form->Type(DataPathEdit, "C:\\Data");
    }
    void TearDown() override {
        Main.reset();
        EXPECT_TRUE(Gui.Unexpected.empty()) << ::testing::PrintToString(Gui.Unexpected);
    }
    // The files page is shown again because a test may have switched pages before opening.
    void Open(const std::string& text) {
        Platform.Files.PutFile(Log, text);
        Form->ShowPage(FilesTabSheet);
        Form->Click(OpenLogFileButton);
    }
    void Press(unsigned key, bool shift = false, bool control = false) {
        Form->PressKey({key, shift, control});
    }
    void Wait(std::uint64_t milliseconds) {
        Platform.System.Clock += milliseconds;
        Gui.ProcessMessages();
    }
    TLogViewModel& View() { return Form->LogView(LogMemo); }
    std::string Count() const { return Form->Caption(FindCountLabel); }
};
} // namespace

// Matches are byte offsets: "start\r\n" is 7 bytes, so the first "warn" is at 7, "WARN" at 23 and
// the last "warn" at 34. Matching ignores case by default, so there are three matches. F3 and
// Enter step forward and wrap from 34 to 7, and with Shift they step back.
TEST_F(FindBar, CtrlFAndATypedWordSelectTheFirstMatchAndF3StepsOn) {
    Open("start\r\nwarn: disk\r\nok\r\nWARN: fan\r\nwarn: end\r\n");
    Form->ShowPage(ProbeControlTabSheet);
    EXPECT_FALSE(Form->Visible(FindEdit));
    Press(keys::F, false, true);
    EXPECT_EQ(Form->ActivePage(), FilesTabSheet) << "Ctrl+F works from any page";
    EXPECT_EQ(Form->Focused(), FindEdit);
    Form->Type(FindEdit, "warn");
    EXPECT_EQ(View().SelectedText(), "warn");
    EXPECT_EQ(View().Anchor(), 7u);
    EXPECT_EQ(Count(), "1 of 3");

    const struct {
        TKeyPress Key;
        std::size_t Anchor;
        const char* Count;
    } steps[] = {
        {{keys::F3}, 23, "2 of 3"},          {{keys::Enter}, 34, "3 of 3"},
        {{keys::F3}, 7, "1 of 3"},           {{keys::F3, true}, 34, "3 of 3"},
        {{keys::Enter, true}, 23, "2 of 3"},
    };
    for (const auto& step : steps) {
        Form->PressKey(step.Key);
        EXPECT_EQ(View().Anchor(), step.Anchor);
        EXPECT_EQ(Count(), step.Count);
    }
    // With case matching on, the selection moves from WARN to the next exact match at 34, and only
    // two matches remain.
    Form->Click(MatchCaseCheckBox);
    EXPECT_EQ(View().Anchor(), 34u) << "on from WARN to the next match of the case";
    EXPECT_EQ(Count(), "2 of 2");
    Form->Click(FindNextButton);
    EXPECT_EQ(View().Anchor(), 7u);
    EXPECT_EQ(Count(), "1 of 2");
    Form->Click(FindPreviousButton);
    EXPECT_EQ(Count(), "2 of 2");
    Form->Type(FindEdit, "nowhere");
    EXPECT_EQ(Count(), "No matches");

    // Escape inside the bar closes it, clears the highlight and returns focus to the log without
    // closing the window.
    Press(keys::Escape);
    EXPECT_FALSE(Form->Visible(FindEdit));
    EXPECT_EQ(View().Query().Text, "") << "no highlight once the bar is closed";
    EXPECT_EQ(Form->Focused(), LogMemo);
    EXPECT_TRUE(Form->Visible(CancelButton)) << "the window stays open";
}

TEST_F(FindBar, EscapeOnAControlOutsideTheBarIsStillCancel) {
    Open("a\n");
    Form->Click(FindButton);
    Form->SetFocus(DataPathEdit);
    Press(keys::Escape);
    EXPECT_TRUE(Form->Closed) << "Escape on another control is Cancel";
}

TEST_F(FindBar, OnlyMatchingLinesFollowsTheLogAndClearingReturnsToTheSameLine) {
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += "line " + std::to_string(i) + (i % 10 == 3 ? " error\n" : "\n");
    Open(text);
    Form->Click(FindButton);
    Form->Type(FindEdit, "error");
    Form->Click(FilterCheckBox);
    ASSERT_EQ(View().RowCount(), 30u);
    for (std::size_t row = 0; row < View().RowCount(); ++row)
        EXPECT_EQ(View().LineOfRow(row), 10 * row + 3);

    Form->Click(FollowCheckBox);
    Platform.Files.PutFile(Log, text + "new error\nnew ok\n");
    Wait(500);
    EXPECT_EQ(View().RowCount(), 31u) << "the appended matching line shows, the other not";
    EXPECT_EQ(View().LineOfRow(View().Top() + View().View().Visible - 1), 300u)
        << "the view follows the log's end";
    Form->Click(FollowCheckBox);

    View().ScrollTo(5);
    Form->Click(FilterCheckBox);
    EXPECT_EQ(View().RowCount(), 302u);
    EXPECT_EQ(View().Top(), 53u) << "the whole log again, at the same line";
}

// The text is built from whole lines, so dividing by the line size gives the exact count. "sensor"
// starts after the 20-character stamp. A trailing '+' marks a count still running, and up to ten 1
// ms ticks must finish it.
TEST_F(FindBar, CountsALargeLogInSlicesWhileTheWindowAnswers) {
    std::string text;
    const std::string line = "2024-05-01 12:00:00 sensor answered in 12 ms\r\n";
    while (text.size() < (17u << 20))
        text += line;
    const std::size_t lines = text.size() / line.size();
    Open(text);
    Form->Click(FindButton);
    Form->Type(FindEdit, "sensor");
    EXPECT_EQ(View().Anchor(), 20u);
    EXPECT_EQ(Count().back(), '+') << "counting goes on after the first slice";
    for (int tick = 0; tick < 10 && Count().back() == '+'; ++tick)
        Wait(1);
    EXPECT_EQ(Count(), "1 of " + std::to_string(lines));
}

// Shift+Down selects the first line with its line break, and Ctrl+C copies it. Ctrl+Shift+End
// extends the selection to the end, and Ctrl+Insert copies it. The bare "\n" after the second line
// comes out as "\r\n" in the clipboard.
TEST_F(FindBar, ShiftDownSelectsALineAndCtrlCCopiesIt) {
    Open("first line\r\nsecond line\nthird");
    Form->SetFocus(LogMemo);
    Press(keys::Down, true);
    Press(keys::C, false, true);
    EXPECT_EQ(Form->Clipboard, "first line\r\n");
    Press(keys::End, true, true);
    Press(keys::Insert, false, true);
    EXPECT_EQ(Form->Clipboard, "first line\r\nsecond line\r\nthird");
}
