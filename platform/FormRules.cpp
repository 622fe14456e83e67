/*
 * Checks a control's kind against the bit sets of FormRules.h and turns a refusal into an
 * EQelError; it also converts a spin field's text and a memo's text into the form those controls
 * hold. IsKind tests the bit that KindBits sets for the kind, and RequireKind throws with the
 * rule's own wording.
 */
#include "FormRules.h"

#include "QelError.h"

#include <algorithm>
#include <charconv>
#include <limits>

bool IsKind(TControlKind kind, const TKindRule& rule) {
    return (rule.Kinds & (1u << static_cast<unsigned>(kind))) != 0;
}

void RequireKind(const std::string& control, TControlKind kind, const TKindRule& rule) {
    if (!IsKind(kind, rule))
        throw EQelError("The control \"" + control + "\" " + rule.Refusal + ".");
}

void RaiseNoSuchControl(const std::string& control) {
    throw EQelError("The window has no control named \"" + control + "\".");
}

void RaiseNoLogView(const std::string& control) {
    throw EQelError("The control \"" + control + "\" is not a log view.");
}

void RaiseWindowClosed(const std::string& control) {
    throw EQelError("The window has been closed: no control \"" + control + "\" any more.");
}

int ClampToLimits(long long value, int minimum, int maximum) {
    long long low = std::numeric_limits<int>::min();
    long long high = std::numeric_limits<int>::max();
    // Equal or reversed limits fall back to int's range: limits 5 and 5 leave 300 at 300, while
    // limits 0 and 100 bring it to 100.
    if (minimum < maximum) {
        low = minimum;
        high = maximum;
    }
    return static_cast<int>(std::clamp(value, low, high));
}

int SpinValue(const std::string& text, int minimum, int maximum) {
    const char* const first = text.data();
    const char* const last = first + text.size();
    long long value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    // from_chars takes no plus sign or spaces, so "+5", " 5", "5x", "-" and "" all give 0; a
    // number too long for long long still consumes all its digits and becomes the extreme of its
    // sign, which the clamp brings to a limit.
    if (end != last || first == last)
        value = 0;
    else if (error == std::errc::result_out_of_range) // more digits than any limit
        value = text[0] == '-' ? std::numeric_limits<long long>::min()
                               : std::numeric_limits<long long>::max();
    return ClampToLimits(value, minimum, maximum);
}

std::string MemoText(const std::string& text) {
    std::string lines;
    lines.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines += "\r\n";
            // A CR directly followed by LF is one break, so "a\rb\nc\r\n" becomes
            // "a\r\nb\r\nc\r\n".
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            lines += text[i];
        }
    }
    return lines;
}
