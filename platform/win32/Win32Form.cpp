// Platform code only: the form's window and its controls, made from the control table.
#include "Win32Form.h"

#include "Win32DeviceContext.h"
#include "Win32LogView.h"
#include "Win32WindowClass.h"
#include "platform/FormRules.h"
#include "platform/QelError.h"

#include <commctrl.h>
#include <uxtheme.h>

#include <algorithm>
#include <climits>
#include <utility>

namespace {
const char* const FormClass = "VELKForm";
constexpr int FirstControlId = 1000;

// The size of a text in a font, as a label of that font needs it.
SIZE TextSize(HFONT font, const std::string& text) {
    const TWindowDc screen(nullptr);
    const TSelected selected(screen.Get(), font);
    TEXTMETRICA metrics{};
    GetTextMetricsA(screen.Get(), &metrics);
    SIZE size{};
    GetTextExtentPoint32A(screen.Get(), text.c_str(), static_cast<int>(text.size()), &size);
    return {size.cx, metrics.tmHeight};
}
} // namespace

TWin32Form::TWin32Form(const TFormLayout& layout) : Paint(layout.Paint) {
    if (!RegisterWindowClass(FormClass, WindowProc, IDC_ARROW,
                             reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)))
        throw EQelError("The form window class could not be registered.");
    Dpi = GetDeviceCaps(TWindowDc(nullptr).Get(), LOGPIXELSY);
    const int height = -MulDiv(layout.FontPoints, Dpi, 72);
    const auto makeFont = [&](int weight) {
        return TOwnedFont(CreateFontA(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                      OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                      DEFAULT_PITCH | FF_DONTCARE, layout.FontName.c_str()));
    };
    Font = makeFont(FW_NORMAL);
    BoldFont = makeFont(FW_BOLD);
    if (!Font || !BoldFont) throw EQelError("The font " + layout.FontName + " could not be made.");
    LabelHeight = TextSize(Font.get(), "").cy;

    // Like a dialog, the window paints its background under its children: a group box paints only
    // its frame.
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
    RECT frame{0, 0, Scale(layout.ClientWidth), Scale(layout.ClientHeight)};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    const int width = frame.right - frame.left;
    const int windowHeight = frame.bottom - frame.top;
    Window.reset(CreateWindowExA(exStyle, FormClass, layout.Caption.c_str(), style,
                                 (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                                 (GetSystemMetrics(SM_CYSCREEN) - windowHeight) / 2, width,
                                 windowHeight, nullptr, nullptr, GetModuleHandleA(nullptr), this));
    if (!Window) throw EQelError("The window " + layout.Name + " could not be created.");

    for (const TControlLayout& control : layout.Controls)
        CreateControl(control);
    for (const TControl& control : Controls)
        if (control.Layout.Kind == TControlKind::RadioButton)
            UpdateRadioTabStops(control.Layout.Parent);

    // Containers lie beneath their contents, so that they never paint over them.
    for (const TControl& control : Controls)
        if (control.Layout.Kind == TControlKind::GroupBox)
            SetWindowPos(control.Window, HWND_BOTTOM, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (Tabs) SetWindowPos(Tabs, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ApplyVisibility();
}

TWin32Form::~TWin32Form() {
    Window.reset();
}

int TWin32Form::Scale(int pixels) const {
    return MulDiv(pixels, Dpi, 96);
}

HWND TWin32Form::CreateChild(DWORD exStyle, const char* windowClass, const std::string& text,
                             DWORD style, const TPlace& place) {
    HWND child = CreateWindowExA(exStyle, windowClass, text.c_str(), WS_CHILD | style, place.Left,
                                 place.Top, place.Width, place.Height, Window.get(),
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(place.Id)),
                                 GetModuleHandleA(nullptr), nullptr);
    if (!child)
        throw EQelError(std::string("A control of class ") + windowClass +
                        " could not be created.");
    SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(place.Font), FALSE);
    return child;
}

void TWin32Form::CreateControl(const TControlLayout& layout) {
    if (ByName.count(layout.Name))
        throw EQelError("The control " + layout.Name + " is made twice.");
    TControl control;
    control.Layout = layout;
    control.Shown = !(layout.Flags & ctl::Hidden);
    control.WasChecked = (layout.Flags & ctl::Checked) != 0;
    if (!layout.Parent.empty()) {
        control.Parent = IndexOf(layout.Parent);
        const TControlKind parentKind = Controls[control.Parent].Layout.Kind;
        if (parentKind != TControlKind::Page && parentKind != TControlKind::GroupBox)
            throw EQelError("The control " + layout.Name + " lies in " + layout.Parent +
                            ", which is neither a page nor a group box.");
    }
    // Numbered by table row, so that automation from outside finds a control by its row; an
    // edit's label takes the row's number plus 1000, a spin field's arrows plus 2000.
    int id = FirstControlId + NextSpecRow++;
    if (layout.Kind == TControlKind::Button && (layout.Flags & ctl::Default) && !ById.count(IDOK))
        id = IDOK;
    if (layout.Kind == TControlKind::Button && (layout.Flags & ctl::Cancel) &&
        !ById.count(IDCANCEL))
        id = IDCANCEL;

    // Radio buttons of one parent that follow each other form one group of the dialog manager.
    const bool continuesRadioGroup = layout.Kind == TControlKind::RadioButton &&
                                     !Controls.empty() &&
                                     Controls.back().Layout.Kind == TControlKind::RadioButton &&
                                     Controls.back().Layout.Parent == layout.Parent;
    DWORD common = continuesRadioGroup ? 0 : WS_GROUP;
    if (layout.Flags & ctl::Disabled) common |= WS_DISABLED;
    if ((layout.Flags & ctl::TabStop) && IsKind(layout.Kind, kinds::Focusable))
        common |= WS_TABSTOP;
    const TPlace place{Scale(layout.Left),
                       Scale(layout.Top),
                       Scale(layout.Width),
                       Scale(layout.Height),
                       id,
                       common,
                       (layout.Flags & ctl::Bold) ? BoldFont.get() : Font.get()};

    switch (layout.Kind) {
    case TControlKind::Page:
        CreatePage(control, place);
        break;
    case TControlKind::GroupBox:
        CreateGroupBox(control, place);
        break;
    case TControlKind::Label:
        CreateLabel(control, place);
        break;
    case TControlKind::Button:
        CreateButton(control, place);
        break;
    case TControlKind::Edit:
        CreateEdit(std::move(control), place);
        return;
    case TControlKind::SpinEdit:
        CreateSpinEdit(control, place);
        break;
    case TControlKind::RadioButton:
        CreateRadioButton(control, place);
        break;
    case TControlKind::ComboBox:
        CreateComboBox(control, place);
        break;
    case TControlKind::CheckBox:
        CreateCheckBox(control, place);
        break;
    case TControlKind::Memo:
        CreateMemo(control, place);
        break;
    }
    const std::size_t index = Controls.size();
    if (control.Window) ById[id] = index;
    Controls.push_back(std::move(control));
    ByName[layout.Name] = index;
}

void TWin32Form::CreatePage(TControl& control, const TPlace& place) {
    if (!Tabs) {
        // A stop of the keyboard order, where Left and Right switch pages.
        Tabs = CreateChild(0, WC_TABCONTROLA, "",
                           place.Style | WS_TABSTOP | WS_VISIBLE | WS_CLIPSIBLINGS, place);
        // The pages' controls stand on the window, not on the tab: a themed tab's white
        // body would leave them in grey boxes.
        SetWindowTheme(Tabs, L" ", L" "); // no such theme class: classic drawing
        // The titles' room around their text is given in pixels, not scaled by the system.
        SendMessageA(Tabs, TCM_SETPADDING, 0, MAKELPARAM(Scale(6), Scale(3)));
    }
    control.Tab = static_cast<int>(Pages.size());
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    std::string caption = control.Layout.Caption;
    item.pszText = caption.data();
    SendMessageA(Tabs, TCM_INSERTITEMA, static_cast<WPARAM>(control.Tab),
                 reinterpret_cast<LPARAM>(&item));
    Pages.push_back(Controls.size());
}

void TWin32Form::CreateGroupBox(TControl& control, const TPlace& place) {
    control.Window =
        CreateChild(0, "BUTTON", control.Layout.Caption, place.Style | BS_GROUPBOX, place);
}

void TWin32Form::CreateLabel(TControl& control, const TPlace& place) {
    const bool wrap = (control.Layout.Flags & ctl::WordWrap) != 0;
    control.Window = CreateChild(0, "STATIC", control.Layout.Caption,
                                 place.Style | (wrap ? SS_LEFT : SS_LEFTNOWORDWRAP), place);
}

void TWin32Form::CreateButton(TControl& control, const TPlace& place) {
    const bool isDefault = (control.Layout.Flags & ctl::Default) != 0;
    control.Window = CreateChild(
        0, "BUTTON", control.Layout.Caption,
        place.Style | WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), place);
}

// An edit comes with its label, a control of its own right after it in the table.
void TWin32Form::CreateEdit(TControl&& control, const TPlace& place) {
    const TControlLayout& layout = control.Layout;
    // The label comes first, as in a dialog template, so that its mnemonic reaches the edit.
    TControl labelControl;
    labelControl.Layout = layout;
    labelControl.Layout.Name = EditLabel(layout.Name);
    labelControl.Layout.Kind = TControlKind::Label;
    labelControl.Layout.Caption = layout.EditLabel;
    labelControl.Layout.Flags = layout.Flags & (ctl::Hidden | ctl::Disabled);
    labelControl.Parent = control.Parent;
    labelControl.Shown = control.Shown;
    TPlace labelPlace = place;
    labelPlace.Top = place.Top - LabelHeight - Scale(3);
    labelPlace.Height = LabelHeight;
    labelPlace.Id = place.Id + 1000;
    labelPlace.Font = Font.get();
    labelControl.Window =
        CreateChild(0, "STATIC", layout.EditLabel,
                    WS_GROUP | SS_LEFTNOWORDWRAP | (layout.Flags & ctl::Disabled ? WS_DISABLED : 0),
                    labelPlace);
    control.Window = CreateChild(WS_EX_CLIENTEDGE, "EDIT", layout.Caption,
                                 place.Style | WS_TABSTOP | ES_AUTOHSCROLL |
                                     ((layout.Flags & ctl::Password) ? ES_PASSWORD : 0) |
                                     ((layout.Flags & ctl::ReadOnly) ? ES_READONLY : 0),
                                 place);
    if (layout.Flags & ctl::Password) SendMessageA(control.Window, EM_SETPASSWORDCHAR, '*', 0);
    const std::size_t index = Controls.size();
    const std::size_t label = index + 1;
    control.Label = label;
    ByName[layout.Name] = index;
    ById[place.Id] = index;
    ByName[labelControl.Layout.Name] = label;
    Controls.push_back(std::move(control));
    Controls.push_back(std::move(labelControl));
    FitLabel(Controls[label], Controls[label].Layout.Caption);
}

void TWin32Form::CreateSpinEdit(TControl& control, const TPlace& place) {
    const TControlLayout& layout = control.Layout;
    control.Window = CreateChild(WS_EX_CLIENTEDGE, "EDIT", "",
                                 place.Style | WS_TABSTOP | ES_AUTOHSCROLL |
                                     ((layout.Flags & ctl::ReadOnly) ? ES_READONLY : 0),
                                 place);
    TPlace arrowsPlace = place;
    arrowsPlace.Left = arrowsPlace.Top = arrowsPlace.Width = arrowsPlace.Height = 0;
    arrowsPlace.Id = place.Id + 2000;
    control.Arrows = CreateChild(0, UPDOWN_CLASSA, "",
                                 (layout.Flags & ctl::Disabled ? WS_DISABLED : 0) | UDS_ALIGNRIGHT |
                                     UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS,
                                 arrowsPlace);
    SendMessageA(control.Arrows, UDM_SETBUDDY, reinterpret_cast<WPARAM>(control.Window), 0);
    FitArrows(control);
    if (layout.Minimum < layout.Maximum)
        SendMessageA(control.Arrows, UDM_SETRANGE32, static_cast<WPARAM>(layout.Minimum),
                     layout.Maximum);
    else
        SendMessageA(control.Arrows, UDM_SETRANGE32, static_cast<WPARAM>(INT_MIN), INT_MAX);
    SetWindowTextA(control.Window, layout.Caption.c_str());
}

void TWin32Form::CreateRadioButton(TControl& control, const TPlace& place) {
    control.Window =
        CreateChild(0, "BUTTON", control.Layout.Caption, place.Style | BS_AUTORADIOBUTTON, place);
    SendMessageA(control.Window, BM_SETCHECK, control.WasChecked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TWin32Form::CreateComboBox(TControl& control, const TPlace& place) {
    // The height of a drop-down includes its open list.
    TPlace withList = place;
    withList.Height = place.Height + Scale(160);
    control.Window = CreateChild(
        0, "COMBOBOX", "", place.Style | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, withList);
    FitDropDown(control.Window, place.Height);
}

void TWin32Form::CreateCheckBox(TControl& control, const TPlace& place) {
    // The form toggles it on a click, so that every click, of the mouse, the keyboard or
    // another program, counts once.
    control.Window = CreateChild(0, "BUTTON", control.Layout.Caption,
                                 place.Style | WS_TABSTOP | BS_CHECKBOX, place);
    if (control.Layout.Flags & ctl::Checked)
        SendMessageA(control.Window, BM_SETCHECK, BST_CHECKED, 0);
}

void TWin32Form::CreateMemo(TControl& control, const TPlace& place) {
    if (control.Layout.Flags & ctl::LogView) {
        // Read-only always; the style says so to whoever asks.
        control.Window =
            CreateChild(WS_EX_CLIENTEDGE, LogViewClass(), "",
                        place.Style | WS_TABSTOP | ES_READONLY | WS_VSCROLL | WS_HSCROLL, place);
        LogViewTakeText(control.Window, std::string(control.Layout.Caption));
        return;
    }
    control.Window = CreateChild(WS_EX_CLIENTEDGE, "EDIT", "",
                                 place.Style | WS_TABSTOP | ES_MULTILINE | ES_READONLY |
                                     ES_AUTOVSCROLL | ES_AUTOHSCROLL | WS_VSCROLL | WS_HSCROLL,
                                 place);
    // A multi-line edit takes only 32,767 characters through its own editing messages
    // (a log appended piece by piece) unless told otherwise.
    SendMessageA(control.Window, EM_SETLIMITTEXT, 0, 0);
    PassTabThrough(control.Window);
    SetWindowTextA(control.Window, MemoText(control.Layout.Caption).c_str());
}

// The arrows place themselves beside their field, as tall as it, but at a width that the system
// does not scale: they are widened to the scaled width, taken from the field.
void TWin32Form::FitArrows(const TControl& control) {
    RECT arrows{};
    RECT field{};
    GetWindowRect(control.Arrows, &arrows);
    GetWindowRect(control.Window, &field);
    MapWindowPoints(nullptr, Window.get(), reinterpret_cast<POINT*>(&arrows), 2);
    MapWindowPoints(nullptr, Window.get(), reinterpret_cast<POINT*>(&field), 2);
    const int extra = Scale(16) - (arrows.right - arrows.left);
    if (extra <= 0) return;
    SetWindowPos(control.Window, nullptr, 0, 0, field.right - field.left - extra,
                 field.bottom - field.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(control.Arrows, nullptr, arrows.left - extra, arrows.top, Scale(16),
                 arrows.bottom - arrows.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

// A drop-down list's closed height follows its selection field's item height, which the system
// takes from the font without the scaled margins of a text field: set so that the two match.
// The height set and the height read back differ by a margin of the system's own, so the first
// step measures the closed list and a second one corrects it.
void TWin32Form::FitDropDown(HWND combo, int height) {
    LRESULT item = SendMessageA(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
    for (int step = 0; item != CB_ERR && step < 2; ++step) {
        RECT closed{};
        GetWindowRect(combo, &closed);
        const int difference = height - (closed.bottom - closed.top);
        if (difference == 0) return;
        item += difference;
        SendMessageA(combo, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), item);
    }
}

// An edit's label is as wide as its text, like a label that sizes itself.
void TWin32Form::FitLabel(const TControl& label, const std::string& text) {
    const SIZE size = TextSize(Font.get(), text);
    SetWindowPos(label.Window, nullptr, 0, 0, std::max<int>(size.cx, 1), LabelHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

std::unique_ptr<IForm> CreateWin32Form(const TFormLayout& layout) {
    return std::make_unique<TWin32Form>(layout);
}
