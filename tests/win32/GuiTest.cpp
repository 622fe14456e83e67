/*
 * Drives TWin32Gui on the real window system. Before each modal box is shown, a TBoxAnswerer is
 * set up with the caption to expect and the buttons to press in order, and the texts and icon
 * flags it gathered are checked afterwards. The progress window and timer test uses no box: it
 * finds the window by its title and pumps messages itself.
 */
#include "BoxAnswerer.h"
#include "platform/win32/Win32Api.h"
#include "platform/win32/Win32Gui.h"

#include <gtest/gtest.h>

#include <string>

TEST(Win32Gui, QuestionBoxCountsOnlyYes) {
    TWin32Gui gui;
    const struct {
        int Button;
        bool Yes;
    } cases[] = {{IDYES, true}, {IDNO, false}};
    for (const auto& c : cases) {
        // Starts opposite to the expected result, so the check after the block passes only through
        // what AskQuestion returned.
        bool answer = !c.Yes;
        {
            // Scoped to this block, so each case gets a fresh answerer that presses its own
            // button.
            TBoxAnswerer answerer("Attention!", c.Button);
            answer = gui.AskQuestion("Attention!", "Restart the probe service?");
            EXPECT_EQ(answerer.Texts(), std::vector<std::string>{"Restart the probe service?"});
        }
        EXPECT_EQ(answer, c.Yes);
    }
}

TEST(Win32Gui, MessageBoxesAreCaptionedWithTheApplicationTitleAndOnlyErrorsCarryAnIcon) {
    TWin32Gui gui;
    gui.SetApplicationTitle("VELK Probe Test Title");
    // One IDOK per box, used in the order the two boxes appear.
    TBoxAnswerer answerer("VELK Probe Test Title", {IDOK, IDOK});
    gui.ShowMessage("Plain message");
    gui.ShowError("Failed to set data for 'Name'");
    EXPECT_EQ(answerer.Texts(),
              (std::vector<std::string>{"Plain message", "Failed to set data for 'Name'"}));
    EXPECT_EQ(answerer.Icons(), (std::vector<bool>{false, true}));
}

TEST(Win32Gui, ProgressWindowShowsItsTitleAndClosesAndTheTimerTicksOnlyWhilePumping) {
    TWin32Gui gui;
    auto progress = gui.CreateProgressWindow(0, "Trying to start service Test", 0, 300, 10);
    EXPECT_EQ(FindWindowA(nullptr, "Trying to start service Test") != nullptr, true);
    progress->Show();
    HWND window = FindWindowA(nullptr, "Trying to start service Test");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(progress->Position(), 10);
    progress->SetPosition(301); // past the bar's maximum, the position still counts
    EXPECT_EQ(progress->Position(), 301);

    int ticks = 0;
    auto timer = gui.CreateTimer(0, 20, [&] { ++ticks; });
    timer->SetEnabled(true);
    Sleep(100);
    EXPECT_EQ(ticks, 0) << "no tick without processing events";
    // Pumps up to 50 times, 20 ms apart, and stops at the first tick.
    for (int i = 0; i < 50 && ticks == 0; ++i) {
        gui.ProcessMessages();
        Sleep(20);
    }
    EXPECT_GT(ticks, 0);
    timer->SetEnabled(false);
    const int stopped = ticks;
    Sleep(60);
    gui.ProcessMessages();
    EXPECT_EQ(ticks, stopped);

    progress->Close();
    EXPECT_FALSE(IsWindow(window));
}
