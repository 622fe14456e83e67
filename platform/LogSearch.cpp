/*
 * Finds a query's bytes in log text with Horspool's method over case-folded bytes, and lists the
 * lines that hold a match. The constructor builds the fold table, the folded needle and two shift
 * tables. Forward first skips by the guard table until a window's last byte could end a match, and
 * only then compares. Backward and Collect are built on repeated Forward calls, and
 * CollectMatchingLines relies on TLogLines only to find the line of a distant match.
 */
#include "LogSearch.h"

#include "LogLines.h"

#include <algorithm>

namespace {
bool IsLineEnd(char c) {
    return c == '\n' || c == '\r';
}
} // namespace

TLogSearch::TLogSearch(const TLogQuery& query) {
    for (std::size_t c = 0; c < Fold.size(); ++c)
        Fold[c] = static_cast<unsigned char>(
            !query.MatchCase && c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    // Needle stays empty, so Forward returns None and the query finds nothing.
    if (query.Text.find_first_of("\r\n") != std::string::npos) return;
    for (const char c : query.Text)
        Needle += static_cast<char>(Fold[static_cast<unsigned char>(c)]);
    // Horspool's shifts, by the folded byte under the window's last place.
    Skip.fill(std::max<std::size_t>(1, Needle.size()));
    for (std::size_t i = 0; i + 1 < Needle.size(); ++i)
        for (std::size_t c = 0; c < Fold.size(); ++c)
            if (Fold[c] == static_cast<unsigned char>(Needle[i])) Skip[c] = Needle.size() - 1 - i;
    Guard = Skip;
    // A guard of 0 means the window's last byte folds to the needle's last byte, so the window is
    // worth a full comparison.
    if (!Needle.empty())
        for (std::size_t c = 0; c < Fold.size(); ++c)
            if (Fold[c] == static_cast<unsigned char>(Needle.back())) Guard[c] = 0;
}

bool TLogSearch::MatchesAt(const unsigned char* at) const {
    for (std::size_t i = 0; i < Needle.size(); ++i)
        if (Fold[at[i]] != static_cast<unsigned char>(Needle[i])) return false;
    return true;
}

std::size_t TLogSearch::Forward(std::string_view text, std::size_t from, std::size_t end) const {
    const std::size_t length = Needle.size();
    end = std::min(end, text.size());
    // An empty needle never matches, and a range shorter than the needle holds no match.
    if (length == 0 || from > end || end - from < length) return None;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t at = from; at + length <= end;) {
        // Skips until the window ends in the needle's last byte: one look-up a step.
        for (std::size_t shift; (shift = Guard[bytes[at + length - 1]]) != 0;) {
            at += shift;
            if (at + length > end) return None;
        }
        if (MatchesAt(bytes + at)) return at;
        at += Skip[bytes[at + length - 1]];
    }
    return None;
}

std::size_t TLogSearch::Backward(std::string_view text, std::size_t before) const {
    // Forward over windows that step back from the end: each window's last match is the answer.
    constexpr std::size_t Window = 1 << 16;
    const std::size_t length = Needle.size();
    before = std::min(before, text.size());
    for (std::size_t windowEnd = before; windowEnd > 0;) {
        const std::size_t windowStart = windowEnd > Window ? windowEnd - Window : 0;
        std::size_t found = None;
        // The end reaches length - 1 past the window so that a match starting just before
        // windowEnd can complete. Matches starting at windowEnd or later belong to the window
        // searched before this one, so they stop the loop. Restarting at at + 1 also finds
        // overlapping matches. With before = 100000, the first window is [34464, 100000).
        for (std::size_t at = Forward(text, windowStart, windowEnd + length - 1); at != None;
             at = Forward(text, at + 1, windowEnd + length - 1)) {
            if (at >= windowEnd) break;
            found = at;
        }
        if (found != None) return found;
        windowEnd = windowStart;
    }
    return None;
}

void TLogSearch::Collect(std::string_view text, std::size_t from, std::size_t to,
                         std::vector<std::size_t>& starts) const {
    // Extends the end so a match starting just before `to` can finish, and clips it to the text.
    const std::size_t end = std::min(text.size(), to + Needle.size() - 1);
    for (std::size_t at = Forward(text, from, end); at != None; at = Forward(text, at + 1, end))
        starts.push_back(at);
}

void CollectMatchingLines(const TLogLines& log, const TLogSearch& search, std::size_t firstLine,
                          std::vector<std::size_t>& lines) {
    // Beyond this distance the line index finds a match's line faster than a walk.
    constexpr std::size_t Far = 4096;
    // TextBytes ends at the first NUL, so nothing after it is searched or listed.
    const std::string_view text = log.TextBytes();
    std::size_t line = firstLine;
    std::size_t lineStart = log.LineStart(firstLine);
    for (std::size_t match = search.Forward(text, lineStart, text.size());
         match != TLogSearch::None;) {
        if (match - lineStart > Far) {
            line = log.LineOf(match, lineStart);
        } else {
            // Line ends between here and the match, a CR LF as one.
            for (std::size_t at = lineStart; at < match; ++at) {
                if (static_cast<unsigned char>(text[at]) > '\r' || !IsLineEnd(text[at])) continue;
                if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
                ++line;
                lineStart = at + 1;
            }
        }
        lines.push_back(line);
        // On from the next line: one entry per line, however many matches it holds.
        std::size_t end = match + search.Length();
        while (end < text.size() && !IsLineEnd(text[end]))
            ++end;
        if (end >= text.size()) return;
        lineStart =
            end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
        ++line;
        match = search.Forward(text, lineStart, text.size());
    }
}
