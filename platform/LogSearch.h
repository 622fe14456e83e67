#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class TLogLines;

// What the find bar asks for.
struct TLogQuery {
    std::string Text;
    bool MatchCase = false;
    bool operator==(const TLogQuery&) const = default;
};

// A query made ready to search a log's bytes: a match never takes a line end along, so a text
// that holds a CR or LF finds nothing. Without "match case", ASCII letters match either case:
// the only letters whose case every code page agrees on.
class TLogSearch {
public:
    static constexpr std::size_t None = static_cast<std::size_t>(-1);

    TLogSearch() = default;
    explicit TLogSearch(const TLogQuery& query);

    bool Empty() const { return Needle.empty(); }
    std::size_t Length() const { return Needle.size(); }
    // The first match that starts at `from` or later and ends by `end`; None when there is none.
    std::size_t Forward(std::string_view text, std::size_t from, std::size_t end) const;
    // The last match that starts before `before`; None when there is none.
    std::size_t Backward(std::string_view text, std::size_t before) const;
    // Every match that starts in [from, to) and ends within the text, added to `starts`.
    void Collect(std::string_view text, std::size_t from, std::size_t to,
                 std::vector<std::size_t>& starts) const;

private:
    std::string Needle; // folded unless the case must match
    std::array<unsigned char, 256> Fold{};
    std::array<std::size_t, 256> Skip{};
    std::array<std::size_t, 256> Guard{}; // Skip, but 0 for the needle's last byte

    bool MatchesAt(const unsigned char* at) const;
};

// The lines from `firstLine` on that hold a match in the log's text: their indices, each once,
// are added to `lines`.
void CollectMatchingLines(const TLogLines& log, const TLogSearch& search, std::size_t firstLine,
                          std::vector<std::size_t>& lines);
