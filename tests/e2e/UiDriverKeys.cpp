// Real key presses for the UI driver, through the system's input queue as a keyboard gives them,
// and where the focus went.
#include "UiDriver.h"

#include "platform/QelError.h"
#include "platform/win32/Win32Api.h"

#include <commctrl.h>

#include <cctype>
#include <map>
#include <vector>

namespace {
// Maps one part of a chord to a virtual-key code: either a name from the table, or a single letter
// or digit as its capital, since those codes equal the capital's character code ("n" gives 'N').
// Names must match exactly, so "Ctrl" raises, and so does an empty part.
WORD VirtualKey(const std::string& name) {
    static const std::map<std::string, WORD> named = {
        {"ctrl", VK_CONTROL},  {"shift", VK_SHIFT},  {"alt", VK_MENU},    {"tab", VK_TAB},
        {"pagedown", VK_NEXT}, {"pageup", VK_PRIOR}, {"space", VK_SPACE}, {"enter", VK_RETURN},
        {"escape", VK_ESCAPE}, {"left", VK_LEFT},    {"right", VK_RIGHT}, {"up", VK_UP},
        {"down", VK_DOWN},     {"home", VK_HOME},    {"end", VK_END}};
    if (const auto found = named.find(name); found != named.end()) return found->second;
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
        return static_cast<WORD>(std::toupper(static_cast<unsigned char>(name[0])));
    throw EQelError("No key named '" + name + "'");
}

INPUT KeyInput(WORD key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    // The scan code is filled in as well, so the tool gets the same message that a keyboard would
    // give.
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}
} // namespace

// Splits the chord on '+' and sends every press, then every release in reverse, in one SendInput
// call. For example, "ctrl+shift+tab" becomes ctrl, shift, tab down and then tab, shift, ctrl up.
// The loop runs while start is at most the size, so a trailing '+' yields an empty part, which
// raises.
void TUiDriver::PressKeys(const std::string& chord) {
    std::vector<WORD> keys;
    for (std::size_t start = 0; start <= chord.size();) {
        const std::size_t plus = chord.find('+', start);
        const std::size_t end = plus == std::string::npos ? chord.size() : plus;
        keys.push_back(VirtualKey(chord.substr(start, end - start)));
        start = end + 1;
    }
    std::vector<INPUT> inputs;
    for (const WORD key : keys)
        inputs.push_back(KeyInput(key, false));
    for (auto key = keys.rbegin(); key != keys.rend(); ++key)
        inputs.push_back(KeyInput(*key, true));
    HWND window = reinterpret_cast<HWND>(WindowHandle());
    // SendInput delivers to whichever window is in front.
    if (GetForegroundWindow() != window) SetForegroundWindow(window);
    if (SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) != inputs.size())
        throw EQelError("The keys '" + chord + "' could not be sent.");
    Sleep(100);
    Settle();
}

// Reads the focus of the window's GUI thread, then names it by matching the tab control first and
// then each non-page control's window. A focused window that matches none of them gives "".
std::string TUiDriver::Focused() const {
    HWND window = reinterpret_cast<HWND>(WindowHandle());
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) || !info.hwndFocus)
        return {};
    if (info.hwndFocus == FindWindowExA(window, nullptr, WC_TABCONTROLA, nullptr)) return TabStrip;
    for (const TControlLayout& control : Layout.Controls)
        if (control.Kind != TControlKind::Page &&
            reinterpret_cast<HWND>(Control(control.Name)) == info.hwndFocus)
            return control.Name;
    return {};
}
