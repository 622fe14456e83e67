// The real tool used by keyboard alone: real key presses go through the system's input queue to
// its window, as a keyboard's do.
#include "ProductSession.h"
#include "UiDriver.h"
#include "app/MainFormControls.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

using namespace mainform;

namespace {
using Keyboard = TProductSession;

// Pages in the order the tab strip shows them; the walks below count presses against this order
// and expect the tool to open on Pages[0].
const std::vector<std::string> Pages = {ProbeControlTabSheet, ServiceTabSheet, FilesTabSheet,
                                        AboutTabSheet};

// Input arrives when the tool's thread gets to it: the state is awaited, not assumed.
bool Eventually(const std::function<bool()>& condition) {
    // Up to 50 checks 100 ms apart, plus one last check, so a condition gets about five seconds
    // before it counts as false.
    for (int i = 0; i < 50; ++i) {
        if (condition()) return true;
        Sleep(100);
    }
    return condition();
}

// Returns the focus actually reached, not whether it matched, so a failing EXPECT_EQ prints where
// the focus went; the wait only gives the focus time to get there.
std::string FocusAfter(TUiDriver& driver, const std::string& chord, const std::string& expected) {
    driver.PressKeys(chord);
    Eventually([&] { return driver.Focused() == expected; });
    return driver.Focused();
}

// The letter after the first '&' is the caption's key: "&Name:" gives 'N'. With no '&', or with
// '&' as the last character, the result is '\0', which the test asserts against.
char AccessKey(const std::string& caption) {
    const std::size_t at = caption.find('&');
    return at == std::string::npos || at + 1 == caption.size() ? '\0' : caption[at + 1];
}

// Screen coordinates of a window given as a number; if the call fails, the zeroed rectangle is
// returned and its height is 0.
RECT WindowRect(std::uintptr_t window) {
    RECT rect{};
    GetWindowRect(reinterpret_cast<HWND>(window), &rect);
    return rect;
}

int Height(const RECT& rect) {
    return rect.bottom - rect.top;
}
} // namespace

TEST_F(Keyboard, CtrlTabAndCtrlPageDownWalkThroughEveryPageAndBack) {
    TTool tool;
    TUiDriver driver;
    ASSERT_TRUE(driver.Attach());
    driver.Settle();
    for (const auto& [forward, backward] :
         {std::pair{"ctrl+tab", "ctrl+shift+tab"}, std::pair{"ctrl+pagedown", "ctrl+pageup"}}) {
        SCOPED_TRACE(forward);
        for (std::size_t step = 1; step <= Pages.size(); ++step) {
            driver.PressKeys(forward);
            // Forward press k lands k pages after the first, wrapping: with four pages, presses 1
            // to 3 reach Service, Files and About, and press 4 returns to ProbeControl, so each
            // pair starts and ends on the first page.
            const std::string& page = Pages[step % Pages.size()];
            EXPECT_TRUE(Eventually([&] { return driver.ActivePage() == page; }))
                << "after " << step << " presses: " << driver.ActivePage();
            // Every page switch must leave the focus on some control, not nowhere.
            EXPECT_NE(driver.Focused(), "") << "on " << page;
        }
        for (std::size_t step = 1; step <= Pages.size(); ++step) {
            driver.PressKeys(backward);
            // Backward press k counts down from the end: press 1 gives Pages[3], About, and press
            // 4 gives Pages[0] again.
            const std::string& page = Pages[(Pages.size() - step) % Pages.size()];
            EXPECT_TRUE(Eventually([&] { return driver.ActivePage() == page; }))
                << "after " << step << " presses back: " << driver.ActivePage();
        }
    }
    // The tab strip is a stop of Tab, before the page's first control; there Left and Right
    // switch pages.
    EXPECT_EQ(driver.Focused(), NameEdit);
    EXPECT_EQ(FocusAfter(driver, "shift+tab", TUiDriver::TabStrip), TUiDriver::TabStrip);
    driver.PressKeys("right");
    EXPECT_TRUE(Eventually([&] { return driver.ActivePage() == ServiceTabSheet; }));
    driver.PressKeys("left");
    EXPECT_TRUE(Eventually([&] { return driver.ActivePage() == ProbeControlTabSheet; }));
    // Tab from the strip enters the current page at its first control.
    EXPECT_EQ(FocusAfter(driver, "tab", NameEdit), NameEdit);
}

TEST_F(Keyboard, StartPressedByKeyboardLeavesTheFocusWhereTabStillMoves) {
    // Start acts on the probe service, so one is installed first from the laid-out product; the
    // session's Clean removes it after the test.
    ASSERT_TRUE(InstallService(InstallDir + "VELK Probe.exe", Service, "VELK 7 Probe Service",
                               "Probe service for the keyboard test"));
    TTool tool;
    TUiDriver driver;
    ASSERT_TRUE(driver.Attach());
    driver.Settle();
    driver.PressKeys("ctrl+tab");
    ASSERT_TRUE(Eventually([&] { return driver.ActivePage() == ServiceTabSheet; }));
    ASSERT_TRUE(driver.Enabled(StartButton));
    // At most eight Tabs to reach Start; the ASSERT below fails if the Service page's tab order
    // never gets there.
    for (int i = 0; i < 8 && driver.Focused() != StartButton; ++i)
        driver.PressKeys("tab");
    ASSERT_EQ(driver.Focused(), StartButton);

    driver.PressKeys("space");
    // Start disables itself once pressed, which takes the focus off the button; what follows
    // checks where the focus went.
    ASSERT_TRUE(Eventually([&] { return !driver.Enabled(StartButton); }));
    EXPECT_TRUE(IsServiceRunning(Service));
    const std::string landed = driver.Focused();
    ASSERT_NE(landed, "") << "the focus went nowhere";
    // The tab strip is not a named control, and Enabled and Visible look names up in the layout,
    // so for the strip they would throw.
    if (landed != TUiDriver::TabStrip) {
        EXPECT_TRUE(driver.Enabled(landed)) << landed;
        EXPECT_TRUE(driver.Visible(landed)) << landed;
    }
    driver.PressKeys("tab");
    EXPECT_TRUE(Eventually([&] { return driver.Focused() != landed; }))
        << "Tab moves on from " << landed;
    EXPECT_NE(driver.Focused(), "");
}

TEST_F(Keyboard, TabAndShiftTabLeaveTheAboutTextWithoutSelectingIt) {
    TTool tool;
    TUiDriver driver;
    ASSERT_TRUE(driver.Attach());
    driver.Settle();
    // ShowPage switches pages by message, not by keys; Shift+Tab then puts the focus on the strip,
    // where the walk starts.
    driver.ShowPage(AboutTabSheet);
    EXPECT_EQ(FocusAfter(driver, "shift+tab", TUiDriver::TabStrip), TUiDriver::TabStrip);
    EXPECT_EQ(FocusAfter(driver, "tab", VersionMemo), VersionMemo);
    // EM_GETSEL answers across processes in its result: start and end alike, nothing selected.
    const auto selection =
        SendMessageA(reinterpret_cast<HWND>(driver.ControlWindow(VersionMemo)), EM_GETSEL, 0, 0);
    // A caret with no selection gives equal ends, such as 0 and 0; a Tab that selected all would
    // give 0 and the text's length.
    EXPECT_EQ(LOWORD(selection), HIWORD(selection)) << "Tab selected the whole text";
    EXPECT_EQ(FocusAfter(driver, "tab", SupportBundleButton), SupportBundleButton);
    EXPECT_EQ(FocusAfter(driver, "shift+tab", VersionMemo), VersionMemo);
    EXPECT_EQ(FocusAfter(driver, "shift+tab", TUiDriver::TabStrip), TUiDriver::TabStrip);
}

TEST_F(Keyboard, AltWithALabelsKeyReachesItsFieldOnEveryPageInEnglishAndGerman) {
    // The About page has no field to reach: its text and button are reached by Tab above.
    const struct {
        const char* Page;
        std::string Caption; // the control whose caption carries the key
        // The control the key must focus: for a group box's caption, a control inside it, such as
        // LocalRadioButton for ServerConnectionGroupBox.
        const char* Focused;
    } cases[] = {
        {ProbeControlTabSheet, EditLabel(NameEdit), NameEdit},
        {ProbeControlTabSheet, PortLabel, PortEdit},
        {ProbeControlTabSheet, ServerConnectionGroupBox, LocalRadioButton},
        {ServiceTabSheet, ProbeServiceGroupBox, InstallButton},
        {FilesTabSheet, EditLabel(DataPathEdit), DataPathEdit},
        {FilesTabSheet, LogGroupBox, OpenLogFileButton},
    };
    for (const char* language : {"English.lng", "Deutsch.lng"}) {
        SCOPED_TRACE(language);
        // The language is written before the tool starts, and each language gets its own tool,
        // closed at the end of the loop; the session's Clean removes the key after the test.
        RunCommand("reg add \"" + ProbeKey + "\" /v LanguageFile /t REG_SZ /d " + language + " /f");
        TTool tool;
        TUiDriver driver;
        ASSERT_TRUE(driver.Attach());
        driver.Settle();
        for (const auto& c : cases) {
            // The key is read from the running caption, so each language is tested with its own
            // letters.
            const std::string caption = driver.Text(c.Caption);
            SCOPED_TRACE(caption);
            const char key = AccessKey(caption);
            ASSERT_NE(key, '\0');
            driver.ShowPage(c.Page);
            // A caption such as "&Port:" sends "alt+P".
            driver.PressKeys(std::string("alt+") + key);
            EXPECT_TRUE(Eventually([&] { return driver.Focused() == c.Focused; }))
                << "focused: " << driver.Focused();
        }
        // Where the focus is on a button, which takes no typing, the letter alone does it.
        ASSERT_EQ(driver.Focused(), OpenLogFileButton);
        // The last case left the focus on OpenLogFileButton, so here the bare letter is sent, with
        // no Alt.
        driver.PressKeys(std::string(1, AccessKey(driver.Text(EditLabel(DataPathEdit)))));
        EXPECT_TRUE(Eventually([&] { return driver.Focused() == DataPathEdit; }))
            << "focused: " << driver.Focused();
        // The tool must end before the next language starts another.
        driver.SendCloseMessage();
        EXPECT_TRUE(tool.Ended());
    }
}

TEST_F(Keyboard, At144DpiDropDownsAreAsTallAsTextFieldsAndTheSpinArrowsGrow) {
    const std::string desktop = "\"HKCU\\Control Panel\\Desktop\"";
    // Starts a tool at the given DPI, checks the heights there and hands back the spin arrows'
    // screen rectangle for the comparison made after both runs.
    const auto measure = [&](int dpi, RECT& arrows) {
        RunCommand("reg add " + desktop + " /v LogPixels /t REG_DWORD /d " + std::to_string(dpi) +
                   " /f");
        TTool tool;
        TUiDriver driver;
        ASSERT_TRUE(driver.Attach());
        driver.Settle();
        const int field = Height(WindowRect(driver.ControlWindow(NameEdit)));
        // At 96 DPI the field must be taller than 18 pixels, and at 144 taller than MulDiv(18,
        // 144, 96) = 27; a field that is no taller shows the setting was not applied.
        EXPECT_GT(field, MulDiv(18, dpi, 96)) << "the window is not at " << dpi << " DPI";
        for (const char* list : {LocalIPComboBox, LanguageComboBox})
            EXPECT_EQ(Height(WindowRect(driver.ControlWindow(list))), field) << list;
        // Only direct children of the main window are searched, and the first up-down control
        // found is taken.
        HWND spin = FindWindowExA(reinterpret_cast<HWND>(driver.WindowHandle()), nullptr,
                                  UPDOWN_CLASSA, nullptr);
        ASSERT_NE(spin, nullptr);
        GetWindowRect(spin, &arrows);
        EXPECT_EQ(Height(arrows), Height(WindowRect(driver.ControlWindow(PortEdit))));
        driver.SendCloseMessage();
        EXPECT_TRUE(tool.Ended());
    };
    RECT at96{}, at144{};
    measure(96, at96);
    measure(144, at144);
    // LogPixels is removed so that later tests do not run at 144 DPI.
    RunCommand("reg delete " + desktop + " /v LogPixels /f");
    EXPECT_GT(Height(at144), Height(at96));
    // The width must scale by exactly 144/96: arrows 16 pixels wide at 96 DPI must be 24 at 144.
    EXPECT_EQ(at144.right - at144.left, MulDiv(at96.right - at96.left, 144, 96))
        << "the arrows keep their proportions";
}
