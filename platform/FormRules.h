#pragma once

// The parts of IForm's rules that the real and the headless form share as code.

#include "Form.h"

#include <initializer_list>
#include <string>

// The kinds of control that a method of IForm takes, and what a refusal says.
struct TKindRule {
    unsigned Kinds;
    const char* Refusal; // completes "The control "<name>" ..."
};

constexpr unsigned KindBits(std::initializer_list<TControlKind> kinds) {
    unsigned bits = 0;
    for (const TControlKind kind : kinds)
        bits |= 1u << static_cast<unsigned>(kind);
    return bits;
}

namespace kinds {
using K = TControlKind;
inline constexpr TKindRule Captioned{
    KindBits({K::Page, K::GroupBox, K::Label, K::Button, K::RadioButton, K::CheckBox}),
    "has no caption"};
inline constexpr TKindRule Texted{KindBits({K::Edit, K::SpinEdit, K::Memo, K::ComboBox}),
                                  "has no text"};
inline constexpr TKindRule Stated{~KindBits({K::Page}), "is a page: show it with SetActivePage"};
inline constexpr TKindRule Checkable{KindBits({K::RadioButton, K::CheckBox}),
                                     "is neither a radio button nor a check box"};
inline constexpr TKindRule Editable{KindBits({K::Edit, K::SpinEdit, K::Memo}), "is not an edit"};
inline constexpr TKindRule Spin{KindBits({K::SpinEdit}), "is not a spin field"};
inline constexpr TKindRule List{KindBits({K::ComboBox}), "is not a drop-down"};
inline constexpr TKindRule Focusable{
    KindBits({K::Edit, K::SpinEdit, K::Memo, K::ComboBox, K::Button, K::RadioButton, K::CheckBox}),
    "cannot take the focus"};
inline constexpr TKindRule Clickable{KindBits({K::Button, K::RadioButton, K::CheckBox}),
                                     "cannot be clicked"};
inline constexpr TKindRule MemoOnly{KindBits({K::Memo}), "is not a memo"};
inline constexpr TKindRule PageOnly{KindBits({K::Page}), "is not a page"};
} // namespace kinds

bool IsKind(TControlKind kind, const TKindRule& rule);
// Raises the refusal of `rule` unless the control is of one of its kinds.
void RequireKind(const std::string& control, TControlKind kind, const TKindRule& rule);
[[noreturn]] void RaiseNoSuchControl(const std::string& control);
[[noreturn]] void RaiseNoLogView(const std::string& control);
[[noreturn]] void RaiseWindowClosed(const std::string& control);

// Spin fields: the limits apply when minimum < maximum; otherwise those of int.
int ClampToLimits(long long value, int minimum, int maximum);
// The value of a spin field's text: the whole decimal number that fills it (a minus sign allowed),
// or 0, brought within the limits.
int SpinValue(const std::string& text, int minimum, int maximum);

// A memo's text: every line break, CR LF, a lone CR or a lone LF, as CR LF.
std::string MemoText(const std::string& text);
