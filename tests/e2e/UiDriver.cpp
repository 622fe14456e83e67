/*
 * Drives the tool's main window from a separate process, by Win32 messages and by real input, and
 * reads its state back from the controls. Attach loads the layout table and finds the visible form
 * window, and it must come first, because every other method works on that window and that table.
 * A control name becomes a dialog item id through its position in the table, so the table's order
 * must match the form's. Reads send messages to a control. Writes either set a control and then
 * send the form the notification a user's action would, or send real key input; Settle then waits
 * until the tool's thread has caught up. The box and dialog helpers poll top-level dialog windows
 * of other processes, and StateJson gathers everything into one snapshot.
 */
#include "UiDriver.h"

#include "app/MainFormLayout.h"
#include "environment/ProductIdentity.h"
#include "platform/QelError.h"
#include "platform/win32/Win32Api.h"

#include <commctrl.h>

#include <cstdio>
#include <cstring>

namespace {
// The form numbers its controls in table order; an edit's label follows at +1000.
constexpr int FirstControlId = 1000;

HWND AsWindow(std::uintptr_t handle) {
    return reinterpret_cast<HWND>(handle);
}

// Asks for the length and allocates one more character for the terminator; the reported length can
// exceed what is copied, so the string is cut at the first '\0'. An empty text gives "".
std::string WindowText(HWND window) {
    const int length = static_cast<int>(SendMessageA(window, WM_GETTEXTLENGTH, 0, 0));
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    SendMessageA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(std::strlen(text.c_str()));
    return text;
}

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (const unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}
} // namespace

// Reloads the layout table that every lookup uses, then every 100 ms looks at all top-level
// VELKForm windows and takes the first visible one. If none is found within timeoutMs, the result
// is false and Window stays as it was.
bool TUiDriver::Attach(unsigned timeoutMs) {
    Layout = MainFormLayout();
    for (unsigned waited = 0; waited <= timeoutMs; waited += 100) {
        // A refused second instance keeps a hidden window while its box is open.
        for (HWND window = nullptr; (window = FindWindowExA(nullptr, window, "VELKForm", nullptr));)
            if (IsWindowVisible(window)) {
                Window = reinterpret_cast<std::uintptr_t>(window);
                return true;
            }
        Sleep(100);
    }
    return false;
}

// The process that owns the attached window; process starts at 0 for when no owner is reported.
std::uint32_t TUiDriver::ProcessId() const {
    DWORD process = 0;
    GetWindowThreadProcessId(AsWindow(Window), &process);
    return process;
}

// Exact match on the table's names; ".EditLabel" names are not in the table, so they throw here.
const TControlLayout& TUiDriver::SpecOf(const std::string& name) const {
    for (const TControlLayout& control : Layout.Controls)
        if (control.Name == name) return control;
    throw EQelError("No control named '" + name + "'");
}

// The id is 1000 plus the control's position in the table, plus 1000 more for its label: index 2
// gives 1002, and its label gives 2002. Only a name missing from the table throws; a control the
// window lacks comes back as 0 from GetDlgItem.
std::uintptr_t TUiDriver::Control(const std::string& name) const {
    // ".EditLabel" is 10 characters long, and the name must be longer so that a base name remains.
    const bool label = name.size() > 10 && name.compare(name.size() - 10, 10, ".EditLabel") == 0;
    const std::string base = label ? name.substr(0, name.size() - 10) : name;
    for (std::size_t i = 0; i < Layout.Controls.size(); ++i)
        if (Layout.Controls[i].Name == base) {
            // The default and cancel buttons carry the dialog manager's numbers.
            int id = FirstControlId + static_cast<int>(i) + (label ? 1000 : 0);
            // Cancel is checked last, so a control carrying both flags gets IDCANCEL.
            if (Layout.Controls[i].Flags & ctl::Default) id = IDOK;
            if (Layout.Controls[i].Flags & ctl::Cancel) id = IDCANCEL;
            return reinterpret_cast<std::uintptr_t>(GetDlgItem(AsWindow(Window), id));
        }
    throw EQelError("No control named '" + name + "'");
}

std::string TUiDriver::Caption() const {
    return WindowText(AsWindow(Window));
}

// A combo box answers with its selected item, read through Items; with no selection it gives "".
// Label names skip the kind check, because SpecOf knows no ".EditLabel" names and would throw.
std::string TUiDriver::Text(const std::string& control) const {
    HWND window = AsWindow(Control(control));
    if (!control.ends_with(".EditLabel") && SpecOf(control).Kind == TControlKind::ComboBox) {
        const auto index = SendMessageA(window, CB_GETCURSEL, 0, 0);
        if (index == CB_ERR) return {};
        return Items(control).at(static_cast<std::size_t>(index));
    }
    return WindowText(window);
}

// Settle makes the form handle the notification before the call returns.
void TUiDriver::SetText(const std::string& control, const std::string& text) {
    HWND window = AsWindow(Control(control));
    SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    // The form learns of typed text as it would from the keyboard.
    SendMessageA(AsWindow(Window), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window), EN_CHANGE),
                 reinterpret_cast<LPARAM>(window));
    Settle();
}

bool TUiDriver::Checked(const std::string& control) const {
    // Only BST_CHECKED counts, so an indeterminate box reads as unchecked.
    return SendMessageA(AsWindow(Control(control)), BM_GETCHECK, 0, 0) == BST_CHECKED;
}
bool TUiDriver::Enabled(const std::string& control) const {
    return IsWindowEnabled(AsWindow(Control(control)));
}
bool TUiDriver::Visible(const std::string& control) const {
    return IsWindowVisible(AsWindow(Control(control)));
}
bool TUiDriver::ReadOnly(const std::string& control) const {
    return GetWindowLongA(AsWindow(Control(control)), GWL_STYLE) & ES_READONLY;
}
int TUiDriver::Selected(const std::string& control) const {
    // CB_ERR, which is -1, when nothing is selected.
    return static_cast<int>(SendMessageA(AsWindow(Control(control)), CB_GETCURSEL, 0, 0));
}

std::size_t TUiDriver::LineCount(const std::string& control) const {
    return static_cast<std::size_t>(
        SendMessageA(AsWindow(Control(control)), EM_GETLINECOUNT, 0, 0));
}

std::size_t TUiDriver::FirstVisibleLine(const std::string& control) const {
    return static_cast<std::size_t>(
        SendMessageA(AsWindow(Control(control)), EM_GETFIRSTVISIBLELINE, 0, 0));
}

std::vector<std::string> TUiDriver::Items(const std::string& control) const {
    HWND window = AsWindow(Control(control));
    std::vector<std::string> items;
    // On an error CB_GETCOUNT gives CB_ERR, -1, so the loop does not run and the list comes back
    // empty.
    const auto count = SendMessageA(window, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        // Across processes Wine hands list texts over in the wide form only; the driver turns
        // them back into the tool's code page.
        std::wstring wide(4096, L'\0');
        SendMessageW(window, CB_GETLBTEXT, static_cast<WPARAM>(i),
                     reinterpret_cast<LPARAM>(wide.data()));
        char item[4096] = {};
        WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, item, sizeof item, nullptr, nullptr);
        items.push_back(item);
    }
    return items;
}

std::string TUiDriver::SelectedText(const std::string& control) const {
    // The packed answer: no pointer has to cross into the tool's process.
    const auto packed =
        static_cast<DWORD>(SendMessageA(AsWindow(Control(control)), EM_GETSEL, 0, 0));
    // The start is in the low word and the end in the high one: packed 0x00050002 gives
    // text.substr(2, 3). No selection, or an end beyond Text, gives an empty string.
    const std::size_t begin = LOWORD(packed), end = HIWORD(packed);
    const std::string text = Text(control);
    return end > begin && end <= text.size() ? text.substr(begin, end - begin) : std::string();
}

// The clipboard is read as CF_TEXT; the result is empty when the clipboard cannot be opened or
// holds no text, and it is closed whenever it was opened.
std::string TUiDriver::Clipboard() const {
    std::string text;
    if (!OpenClipboard(nullptr)) return text;
    if (HANDLE data = GetClipboardData(CF_TEXT))
        if (const char* bytes = static_cast<const char*>(GlobalLock(data))) {
            text = bytes;
            GlobalUnlock(data);
        }
    CloseClipboard();
    return text;
}

namespace {
INPUT KeyInput(WORD key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    // A virtual-key event with flags 0 is a key press; KEYEVENTF_KEYUP makes it the release.
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}
} // namespace

// SendInput goes to the foreground window, so the form is brought forward first. Modifiers go down
// before the key and come up after it, in reverse order: Ctrl, Shift, key down, key up, Shift,
// Ctrl. One SendInput call keeps other input from coming in between.
void TUiDriver::PressKey(unsigned key, bool shift, bool control) {
    SetForegroundWindow(AsWindow(Window));
    std::vector<INPUT> inputs;
    if (control) inputs.push_back(KeyInput(VK_CONTROL, false));
    if (shift) inputs.push_back(KeyInput(VK_SHIFT, false));
    inputs.push_back(KeyInput(static_cast<WORD>(key), false));
    inputs.push_back(KeyInput(static_cast<WORD>(key), true));
    if (shift) inputs.push_back(KeyInput(VK_SHIFT, true));
    if (control) inputs.push_back(KeyInput(VK_CONTROL, true));
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    Settle();
}

// Each byte becomes a press and a release of the Unicode character with the byte's value, with no
// virtual key; all the pairs go in one SendInput call, followed by Settle.
void TUiDriver::TypeText(const std::string& text) {
    SetForegroundWindow(AsWindow(Window));
    std::vector<INPUT> inputs;
    for (const char c : text)
        for (const bool up : {false, true}) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wScan = static_cast<unsigned char>(c);
            input.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
            inputs.push_back(input);
        }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    Settle();
}

void TUiDriver::Click(const std::string& control) {
    // Posted rather than sent, so the driver does not wait for the click's handler, and a box the
    // click opens can then be handled with Answer; there is no Settle here.
    PostMessageA(AsWindow(Control(control)), BM_CLICK, 0, 0);
}

void TUiDriver::Select(const std::string& control, int index) {
    HWND window = AsWindow(Control(control));
    // Setting the selection this way does not notify the form, so CBN_SELCHANGE is sent to it as a
    // user's choice would be.
    SendMessageA(window, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageA(AsWindow(Window), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(window));
    Settle();
}

// The index counts only the table's Page entries, in order: the second Page entry is sent as 1
// with the form's registered "VELKForm.ShowPage" message. An unknown page throws.
void TUiDriver::ShowPage(const std::string& page) {
    int index = 0;
    for (const TControlLayout& control : Layout.Controls) {
        if (control.Kind != TControlKind::Page) continue;
        if (control.Name == page) {
            SendMessageA(AsWindow(Window), RegisterWindowMessageA("VELKForm.ShowPage"),
                         static_cast<WPARAM>(index), 0);
            Settle();
            return;
        }
        ++index;
    }
    throw EQelError("No page named '" + page + "'");
}

std::string TUiDriver::ActivePage() const {
    // The first tab control among the form's children; with none, or with no selection, the index
    // is -1, no page matches and the result is "". The index maps back to a name by counting Page
    // entries, as ShowPage does.
    HWND tabs = FindWindowExA(AsWindow(Window), nullptr, WC_TABCONTROLA, nullptr);
    const auto index = tabs ? SendMessageA(tabs, TCM_GETCURSEL, 0, 0) : -1;
    int page = 0;
    for (const TControlLayout& control : Layout.Controls)
        if (control.Kind == TControlKind::Page && page++ == index) return control.Name;
    return {};
}

void TUiDriver::SendCloseMessage() {
    // Posted, so the driver does not wait while the tool closes; callers check the ending with
    // WaitClosed or TTool::Ended.
    PostMessageA(AsWindow(Window), RegisterClipboardFormatA(AdminWindowCloseMessage.c_str()), 0, 0);
}

// Every 50 ms looks for a visible dialog-class window of another process, reads its title and
// text, and posts a click on `button`. It then waits up to 2 s (100 × 20 ms) for the box to go and
// calls Settle. If no box appears within timeoutMs, the result is an empty TBox.
TUiDriver::TBox TUiDriver::Answer(int button, unsigned timeoutMs) {
    // Any process but the driver's own: a second instance of the tool answers with a box too.
    const DWORD self = GetCurrentProcessId();
    for (unsigned waited = 0; waited <= timeoutMs; waited += 50) {
        HWND box = nullptr;
        while ((box = FindWindowExA(nullptr, box, "#32770", nullptr))) {
            DWORD owner = 0;
            GetWindowThreadProcessId(box, &owner);
            if (owner == self || !IsWindowVisible(box)) continue;
            TBox found{WindowText(box), WindowText(GetDlgItem(box, 0xFFFF))};
            PostMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
            for (int i = 0; i < 100 && IsWindow(box); ++i)
                Sleep(20);
            Settle();
            return found;
        }
        Sleep(50);
    }
    return {};
}

// Unlike Answer, this takes only the tool's dialogs. It writes the path into the name field, posts
// IDOK, waits up to 2 s for the dialog to close and returns its title, or "" if no dialog appeared
// in time.
std::string TUiDriver::AnswerSaveDialog(const std::string& path, unsigned timeoutMs) {
    // The file dialog's name field: edt1 in the old template, inside the combo box cmb13 in the
    // explorer one.
    constexpr int NameEdit = 0x480;
    constexpr int NameCombo = 0x47C;
    const DWORD tool = ProcessId();
    for (unsigned waited = 0; waited <= timeoutMs; waited += 50) {
        HWND dialog = nullptr;
        while ((dialog = FindWindowExA(nullptr, dialog, "#32770", nullptr))) {
            DWORD owner = 0;
            GetWindowThreadProcessId(dialog, &owner);
            if (owner != tool || !IsWindowVisible(dialog)) continue;
            HWND name = GetDlgItem(dialog, NameCombo);
            // The explorer template's combo is tried first, and the old template's edit is the
            // fallback.
            if (!name) name = GetDlgItem(dialog, NameEdit);
            if (!name) continue; // a message box
            const std::string title = WindowText(dialog);
            SendMessageA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
            PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
            for (int i = 0; i < 100 && IsWindow(dialog); ++i)
                Sleep(20);
            return title;
        }
        Sleep(50);
    }
    return {};
}

// A processId of 0 takes visible boxes of every process except the driver's; any other value takes
// only that process's boxes.
std::vector<TUiDriver::TBox> TUiDriver::Boxes(std::uint32_t processId) {
    std::vector<TBox> boxes;
    for (HWND box = nullptr; (box = FindWindowExA(nullptr, box, "#32770", nullptr));) {
        DWORD owner = 0;
        GetWindowThreadProcessId(box, &owner);
        if (!IsWindowVisible(box) || owner == GetCurrentProcessId()) continue;
        if (processId == 0 || owner == processId)
            boxes.push_back({WindowText(box), WindowText(GetDlgItem(box, 0xFFFF))});
    }
    return boxes;
}

// Polls Boxes every 50 ms and returns true as soon as one exists.
bool TUiDriver::WaitForBox(std::uint32_t processId, unsigned timeoutMs) {
    for (unsigned waited = 0; waited <= timeoutMs; waited += 50) {
        if (!Boxes(processId).empty()) return true;
        Sleep(50);
    }
    return false;
}

// True once the form window no longer exists, polled every 100 ms.
bool TUiDriver::WaitClosed(unsigned timeoutMs) {
    for (unsigned waited = 0; waited <= timeoutMs; waited += 100) {
        if (!IsWindow(AsWindow(Window))) return true;
        Sleep(100);
    }
    return false;
}

void TUiDriver::Settle() const {
    // A sent message returns once the tool's thread has handled what was queued before it.
    DWORD_PTR result = 0;
    SendMessageTimeoutA(AsWindow(Window), WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result);
    // The second round catches work that the handling of the first round queued in turn. Each
    // round waits at most 5 s, so a hung tool delays the driver but does not stop it.
    Sleep(50);
    SendMessageTimeoutA(AsWindow(Window), WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result);
}

// One object with caption, activePage and a controls array in table order, with pages left out.
// Each entry has name, text, enabled and visible; radio and check boxes add checked, edits and
// memos add readOnly, combo boxes add selected and items, and controls with an edit label add
// label.
std::string TUiDriver::StateJson() const {
    std::string json = "{\n  \"caption\": " + JsonString(Caption()) +
                       ",\n  \"activePage\": " + JsonString(ActivePage()) + ",\n  \"controls\": [";
    bool first = true;
    for (const TControlLayout& control : Layout.Controls) {
        if (control.Kind == TControlKind::Page) continue;
        HWND window = AsWindow(Control(control.Name));
        // A comma goes before every entry but the first.
        json += first ? "\n" : ",\n";
        first = false;
        json += "    {\"name\": " + JsonString(control.Name) +
                ", \"text\": " + JsonString(Text(control.Name)) +
                ", \"enabled\": " + (IsWindowEnabled(window) ? "true" : "false") +
                ", \"visible\": " + (IsWindowVisible(window) ? "true" : "false");
        if (control.Kind == TControlKind::RadioButton || control.Kind == TControlKind::CheckBox)
            json += std::string(", \"checked\": ") + (Checked(control.Name) ? "true" : "false");
        if (control.Kind == TControlKind::Edit || control.Kind == TControlKind::Memo)
            json += std::string(", \"readOnly\": ") + (ReadOnly(control.Name) ? "true" : "false");
        if (control.Kind == TControlKind::ComboBox) {
            json += ", \"selected\": " + std::to_string(Selected(control.Name)) + ", \"items\": [";
            const auto items = Items(control.Name);
            for (std::size_t i = 0; i < items.size(); ++i)
                json += (i ? ", " : "") + JsonString(items[i]);
            json += "]";
        }
        if (!control.EditLabel.empty())
            json += ", \"label\": " +
                    JsonString(WindowText(AsWindow(Control(control.Name + ".EditLabel"))));
        json += "}";
    }
    return json + "\n  ]\n}\n";
}
