// The UI driver as a command: attaches to the running tool's window and carries out one
// command, printing what it read. Usage:
//   VELKUiDriver state | text NAME | set NAME TEXT | click NAME | select NAME INDEX
//                | page NAME | checked NAME | enabled NAME | visible NAME | readonly NAME
//                | selected NAME | answer ok|yes|no | save PATH | keys CHORD... | focused | close
#include "UiDriver.h"
#include "platform/win32/Win32Api.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

namespace {
// Exit code 2 marks a wrong command line, set apart from a failed command, which returns 1.
int Usage() {
    std::fputs("usage: VELKUiDriver state | text NAME | set NAME TEXT | click NAME | select NAME "
               "INDEX | page NAME | checked|enabled|visible|readonly|selected NAME | answer "
               "ok|yes|no | save PATH | keys CHORD... | focused | close\n",
               stderr);
    return 2;
}

void PrintFlag(bool flag) {
    std::puts(flag ? "true" : "false");
}
} // namespace

// Attaches before the command is checked, so even an unknown command first waits for the window.
// The argc tests fix the form of each command, and any other count falls through to Usage.
int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string command = argv[1];
    // Commands without a name see an empty string here.
    const std::string name = argc > 2 ? argv[2] : "";
    TUiDriver driver;
    if (!driver.Attach()) {
        std::fputs("the tool's window was not found\n", stderr);
        return 1;
    }
    // Any error the driver raises is printed to stderr and ends the command with exit code 1.
    try {
        if (command == "state") {
            std::fputs(driver.StateJson().c_str(), stdout);
        } else if (command == "text" && argc == 3) {
            std::puts(driver.Text(name).c_str());
        } else if (command == "set" && argc == 4) {
            driver.SetText(name, argv[3]);
        } else if (command == "click" && argc == 3) {
            // Click only posts the click, so Settle lets the tool handle it before the process
            // exits.
            driver.Click(name);
            driver.Settle();
        } else if (command == "select" && argc == 4) {
            // atoi reads text that is not a number as 0.
            driver.Select(name, std::atoi(argv[3]));
        } else if (command == "page" && argc == 3) {
            driver.ShowPage(name);
        } else if (command == "checked" && argc == 3) {
            PrintFlag(driver.Checked(name));
        } else if (command == "enabled" && argc == 3) {
            PrintFlag(driver.Enabled(name));
        } else if (command == "visible" && argc == 3) {
            PrintFlag(driver.Visible(name));
        } else if (command == "readonly" && argc == 3) {
            PrintFlag(driver.ReadOnly(name));
        } else if (command == "selected" && argc == 3) {
            std::printf("%d\n", driver.Selected(name));
        } else if (command == "answer" && argc == 3) {
            // Any word other than yes or no presses OK, so "answer cancel" answers with IDOK.
            const int button = name == "yes" ? IDYES : name == "no" ? IDNO : IDOK;
            const TUiDriver::TBox box = driver.Answer(button);
            if (box.Caption.empty()) {
                std::fputs("no box came\n", stderr);
                return 1;
            }
            // Prints the caption on one line and the box's text on the next.
            std::printf("%s\n%s\n", box.Caption.c_str(), box.Text.c_str());
        } else if (command == "save" && argc == 3) {
            const std::string title = driver.AnswerSaveDialog(name);
            if (title.empty()) {
                std::fputs("no save dialog came\n", stderr);
                return 1;
            }
            std::printf("%s\n", title.c_str());
        } else if (command == "windows") {
            // Every child window with its number, class and text, for finding one's way.
            EnumChildWindows(
                reinterpret_cast<HWND>(driver.WindowHandle()),
                [](HWND child, LPARAM) -> BOOL {
                    // The fixed buffers cut class names past 63 characters and texts past 127.
                    char name[64] = {};
                    char text[128] = {};
                    GetClassNameA(child, name, sizeof name);
                    GetWindowTextA(child, text, sizeof text);
                    std::printf("%d %s \"%s\"\n", GetDlgCtrlID(child), name, text);
                    return TRUE;
                },
                0);
        } else if (command == "keys" && argc >= 3) {
            // Each further argument is one chord, pressed in order: "keys alt+n tab" presses
            // Alt+N, then Tab.
            for (int i = 2; i < argc; ++i)
                driver.PressKeys(argv[i]);
        } else if (command == "focused") {
            // Prints an empty line when no known control has the focus.
            std::puts(driver.Focused().c_str());
        } else if (command == "close") {
            // WaitClosed is not called, so the command returns without waiting for the window to
            // go.
            driver.SendCloseMessage();
        } else {
            return Usage();
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
