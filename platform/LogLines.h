#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The text of a log as lines: CR, LF and the pair CR LF each end a line. It keeps the bytes as
// they came and only every 64th line's start, so that a log of any size costs little more than
// its own bytes; read back, it is the text a memo holds, every line followed by CR LF.
class TLogLines {
public:
    // Takes the bytes over without copying them.
    void Assign(std::string&& bytes);
    // A CR at the end and an LF at the start of the new bytes make one line end.
    void Append(std::string_view bytes);

    std::size_t LineCount() const { return Lines; }
    // Where line `index` starts in the bytes; the byte count for one past the last line.
    std::size_t LineStart(std::size_t index) const;
    // The line without its line end.
    std::string_view Line(std::size_t index) const;
    // The line that holds the byte at `offset`; a line end belongs to the line it ends.
    std::size_t LineOf(std::size_t offset) const;
    // The same, and where that line starts.
    std::size_t LineOf(std::size_t offset, std::size_t& lineStart) const;
    // The most bytes in one line, and the first line that long.
    std::size_t LongestLine() const { return Longest; }
    std::size_t LongestLineIndex() const { return LongestIndex; }
    const std::string& Bytes() const { return Text; }
    // The bytes up to the first NUL, where the text ends for whoever searches it.
    std::string_view TextBytes() const {
        return std::string_view(Text).substr(0, std::min(FirstNul, Text.size()));
    }

    // The text as a memo holds it: every line followed by CR LF.
    std::size_t MemoLength() const;
    // Its first `size` bytes, at most, into `buffer`; returns how many.
    std::size_t CopyMemoText(char* buffer, std::size_t size) const;
    std::string MemoText() const;
    // The bytes from `begin` to `end` with every line end as CR LF.
    std::string MemoTextBetween(std::size_t begin, std::size_t end) const;
    // Where a byte offset lies in the memo text, and back (a place inside a line end gives the
    // line end's start).
    std::size_t MemoOffsetOf(std::size_t offset) const;
    std::size_t OffsetOfMemo(std::size_t memoOffset) const;

private:
    static constexpr std::size_t Step = 64;

    std::string Text;
    std::vector<std::size_t> Marks; // the start of lines 0, 64, 128, ...
    std::size_t Lines = 0;          // lines, the last one also when no line end closes it
    std::size_t Starts = 0;         // line starts found, one past every line end and the first
    std::size_t LastStart = 0;      // the start of the last line found
    std::size_t EndBytes = 0;       // bytes that belong to line ends
    std::size_t Longest = 0;
    std::size_t LongestIndex = 0;
    std::size_t FirstNul = static_cast<std::size_t>(-1);

    void Clear();
    void Scan(std::size_t from);
    void AddStart(std::size_t start);
    void CountLast();
    // The end of the line that starts at `start`, before its line end.
    std::size_t LineEnd(std::size_t start) const;
    // One past the line end that begins at `end`.
    std::size_t NextStart(std::size_t end) const;
};
