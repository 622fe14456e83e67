#include "LogLines.h"

#include <algorithm>
#include <cstring>

namespace {
bool IsLineEnd(char c) {
    return c == '\n' || c == '\r';
}
} // namespace

void TLogLines::Clear() {
    Text.clear();
    Marks.clear();
    Lines = Starts = LastStart = EndBytes = Longest = LongestIndex = 0;
    FirstNul = static_cast<std::size_t>(-1);
}

void TLogLines::Assign(std::string&& bytes) {
    Clear();
    Text = std::move(bytes);
    AddStart(0);
    Scan(0);
}

void TLogLines::Append(std::string_view bytes) {
    if (bytes.empty()) return;
    if (Starts == 0) AddStart(0);
    const std::size_t from = Text.size();
    Text.append(bytes);
    // Scan already closed the old text's last CR as a line end and recorded a start at `from`. The
    // LF therefore moves that start one byte on, and also moves its entry in Marks when that start
    // is a multiple of Step.
    if (from > 0 && Text[from - 1] == '\r' && Text[from] == '\n') {
        // The CR that ended the text and this LF are one line end: the next line starts after
        // the LF.
        ++EndBytes;
        ++LastStart;
        if ((Starts - 1) % Step == 0) ++Marks.back();
        Scan(from + 1);
        return;
    }
    Scan(from);
}

void TLogLines::AddStart(std::size_t start) {
    if (Starts % Step == 0) Marks.push_back(start);
    ++Starts;
    LastStart = start;
}

void TLogLines::Scan(std::size_t from) {
    const char* const data = Text.data();
    const std::size_t size = Text.size();
    std::size_t lineStart = LastStart;
    for (std::size_t at = from; at < size;) {
        // Most bytes are printable: one comparison passes them.
        if (static_cast<unsigned char>(data[at]) > '\r') {
            ++at;
            continue;
        }
        if (!IsLineEnd(data[at])) {
            if (data[at] == '\0') FirstNul = std::min(FirstNul, at);
            ++at;
            continue;
        }
        // A line's length excludes its line end; Starts - 1 is the index of the line being closed.
        if (at - lineStart > Longest) {
            Longest = at - lineStart;
            LongestIndex = Starts - 1;
        }
        const std::size_t next = NextStart(at);
        EndBytes += next - at;
        AddStart(next);
        lineStart = next;
        at = next;
    }
    CountLast();
}

void TLogLines::CountLast() {
    const std::size_t size = Text.size();
    const std::size_t ends = Starts - 1;
    // The last start counts as a line only when bytes follow it: "a\nb" has 2 lines, "a\n" has 1,
    // and empty text has 0.
    Lines = ends + (LastStart < size ? 1 : 0);
    if (LastStart < size && size - LastStart > Longest) {
        Longest = size - LastStart;
        LongestIndex = Starts - 1;
    }
}

std::size_t TLogLines::LineEnd(std::size_t start) const {
    const char* const data = Text.data();
    const std::size_t size = Text.size();
    std::size_t at = start;
    while (at < size && (static_cast<unsigned char>(data[at]) > '\r' || !IsLineEnd(data[at])))
        ++at;
    return at;
}

std::size_t TLogLines::NextStart(std::size_t end) const {
    if (end >= Text.size()) return Text.size();
    if (Text[end] == '\r' && end + 1 < Text.size() && Text[end + 1] == '\n') return end + 2;
    return end + 1;
}

std::size_t TLogLines::LineStart(std::size_t index) const {
    if (index >= Starts) return Text.size();
    std::size_t start = Marks[index / Step];
    for (std::size_t skip = index % Step; skip > 0; --skip)
        start = NextStart(LineEnd(start));
    return start;
}

std::string_view TLogLines::Line(std::size_t index) const {
    const std::size_t start = LineStart(index);
    return std::string_view(Text).substr(start, LineEnd(start) - start);
}

std::size_t TLogLines::LineOf(std::size_t offset) const {
    std::size_t lineStart = 0;
    return LineOf(offset, lineStart);
}

std::size_t TLogLines::LineOf(std::size_t offset, std::size_t& lineStart) const {
    lineStart = 0;
    if (Lines == 0) return 0;
    // The last recorded start at or before the offset gives the block. The walk then stops at the
    // first line whose next start lies beyond the offset, so a line end's bytes count for the line
    // they end; it also stops at the last line, so any later offset maps there.
    const auto mark = std::upper_bound(Marks.begin(), Marks.end(), offset);
    const std::size_t block =
        mark == Marks.begin() ? 0 : static_cast<std::size_t>(mark - Marks.begin()) - 1;
    std::size_t line = block * Step;
    std::size_t start = Marks[block];
    for (;;) {
        const std::size_t next = NextStart(LineEnd(start));
        if (offset < next || next >= Text.size() || line + 1 >= Lines) {
            lineStart = start;
            return line;
        }
        start = next;
        ++line;
    }
}

std::size_t TLogLines::MemoLength() const {
    // Each line's end bytes are replaced by two: "a\rb\r\n" is 5 bytes with 3 end bytes and 2
    // lines, so 5 - 3 + 4 = 6, which is "a\r\nb\r\n". An unclosed last line also gets its CR LF.
    return Text.size() - EndBytes + 2 * Lines;
}

std::size_t TLogLines::CopyMemoText(char* buffer, std::size_t size) const {
    std::size_t out = 0;
    for (std::size_t start = 0; start < Text.size() && out < size;) {
        const std::size_t end = LineEnd(start);
        // A buffer that is too short cuts the text anywhere, even between the CR and the LF.
        const std::size_t run = std::min(end - start, size - out);
        std::memcpy(buffer + out, Text.data() + start, run);
        out += run;
        if (out < size) buffer[out++] = '\r';
        if (out < size) buffer[out++] = '\n';
        start = NextStart(end);
    }
    return out;
}

std::string TLogLines::MemoText() const {
    std::string memo(MemoLength(), '\0');
    memo.resize(CopyMemoText(memo.data(), memo.size()));
    return memo;
}

std::string TLogLines::MemoTextBetween(std::size_t begin, std::size_t end) const {
    end = std::min(end, Text.size());
    std::string memo;
    for (std::size_t at = begin; at < end;) {
        const std::size_t lineEnd = std::min(LineEnd(at), end);
        memo.append(Text, at, lineEnd - at);
        // No CR LF follows the last piece, so a range that ends inside a line ends with that
        // line's bytes.
        if (lineEnd >= end) break;
        memo += "\r\n";
        at = NextStart(lineEnd);
    }
    return memo;
}

std::size_t TLogLines::MemoOffsetOf(std::size_t offset) const {
    std::size_t memo = 0;
    for (std::size_t start = 0; start < Text.size();) {
        const std::size_t end = LineEnd(start);
        // An offset at the line's end maps to the CR of its CR LF in the memo. An offset on the LF
        // of a raw CR LF falls in the gap before the next start and maps to that same CR, two
        // bytes back.
        if (offset <= end) return memo + (offset - start);
        memo += end - start + 2;
        start = NextStart(end);
        if (offset < start) return memo - 2;
    }
    return memo;
}

std::size_t TLogLines::OffsetOfMemo(std::size_t memoOffset) const {
    std::size_t memo = 0;
    for (std::size_t start = 0; start < Text.size();) {
        const std::size_t end = LineEnd(start);
        // A memo offset on the inserted CR or LF maps back to the raw line end's first byte.
        if (memoOffset <= memo + (end - start)) return start + (memoOffset - memo);
        memo += end - start;
        if (memoOffset < memo + 2) return end;
        memo += 2;
        start = NextStart(end);
    }
    return Text.size();
}
