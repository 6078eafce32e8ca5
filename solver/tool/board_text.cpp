// Reads the solver tool's board text in one buffer and parses it line by line with
// std::from_chars, naming the line of the first fault.
#include "solver/tool/board_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstring>

namespace solve_tool {

namespace {

bool space(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Up to four whitespace-separated integers of a line; a fifth counts but is not kept. Returns
// the number of words, or -1 when a word is not an integer.
int readIntegers(std::string_view line, std::array<long long, 4>& values) {
    int count = 0;
    const char* p = line.data();
    const char* const end = p + line.size();
    while (true) {
        while (p != end && space(*p)) ++p;
        if (p == end) return count;
        long long v = 0;
        const auto [after, ec] = std::from_chars(p, end, v);
        if (ec != std::errc{} || (after != end && !space(*after))) return -1;
        if (count < 4) values[static_cast<std::size_t>(count)] = v;
        ++count;
        p = after;
    }
}

// A tile's line as readIntegers reads it, the usual "d d d d" of single digits at once.
int readTileLine(std::string_view line, std::array<long long, 4>& values) {
    const auto digit = [&](std::size_t i) { return line[i] >= '0' && line[i] <= '9'; };
    if (line.size() != 7 || !digit(0) || !digit(2) || !digit(4) || !digit(6) || line[1] != ' ' || line[3] != ' ' ||
        line[5] != ' ')
        return readIntegers(line, values);
    for (std::size_t i = 0; i < 4; ++i) values[i] = line[2 * i] - '0';
    return 4;
}

bool blank(std::string_view line) {
    for (const char c : line)
        if (!space(c)) return false;
    return true;
}

ParsedBoard failure(std::size_t lineNumber, const std::string& what) {
    ParsedBoard p;
    p.error = "line " + std::to_string(lineNumber) + ": " + what;
    return p;
}

// The lines of a text, the last one with or without its newline.
class Lines {
public:
    explicit Lines(std::string_view text) : rest_(text) {}
    bool next(std::string_view& line) {
        if (rest_.empty()) return false;
        const std::size_t end = rest_.find('\n');
        line = rest_.substr(0, end);
        rest_ = end == std::string_view::npos ? std::string_view{} : rest_.substr(end + 1);
        return true;
    }

private:
    std::string_view rest_;
};

// The most text a board of side n (or of any side, when the first line names none) can take.
std::size_t mostTextFor(std::string_view firstLine) {
    long long n = kLargestGridSide;
    std::array<long long, 4> values{};
    if (readIntegers(firstLine, values) >= 1 && values[0] >= 1 && values[0] < kLargestGridSide) n = values[0];
    const auto lines = static_cast<std::size_t>(n * n + 2);  // tile lines, the first, a blank last
    return lines * (kLongestLine + 1);
}

}  // namespace

InputText readBoardInput(std::FILE* in) {
    InputText result;
    std::string& text = result.text;
    constexpr std::size_t kChunk = std::size_t{1} << 20;
    std::size_t scanned = 0;     // bytes searched for line ends so far
    std::size_t lineStart = 0;   // where the line being read starts
    std::size_t lineNumber = 1;  // its number
    std::size_t most = 0;        // the cap on the whole text, known once the first line ends
    while (true) {
        const std::size_t had = text.size();
        text.resize(had + kChunk);
        const std::size_t got = std::fread(text.data() + had, 1, kChunk, in);
        text.resize(had + got);
        bool tooLong = false;
        while (!tooLong) {
            const auto* p = static_cast<const char*>(std::memchr(text.data() + scanned, '\n', text.size() - scanned));
            const std::size_t end = p == nullptr ? text.size() : static_cast<std::size_t>(p - text.data());
            tooLong = end - lineStart > kLongestLine;
            if (p == nullptr || tooLong) {
                scanned = end;
                break;
            }
            if (lineNumber == 1) most = mostTextFor(std::string_view(text).substr(0, end));
            scanned = lineStart = end + 1;
            ++lineNumber;
        }
        if (tooLong) {
            result.error = "line " + std::to_string(lineNumber) + ": longer than " + std::to_string(kLongestLine) +
                           " bytes, not a line of a board";
            return result;
        }
        if (most != 0 && text.size() > most) {
            result.error = "line " + std::to_string(lineNumber) + ": more text than a board of that side takes";
            return result;
        }
        if (got < kChunk) break;
    }
    if (std::ferror(in)) {
        result.error = std::string("cannot read: ") + std::strerror(errno);
        return result;
    }
    result.ok = true;
    return result;
}

ParsedBoard parseBoardText(std::string_view text) {
    Lines lines(text);
    std::string_view line;
    std::array<long long, 4> values{};
    std::size_t lineNumber = 1;
    if (!lines.next(line)) return failure(lineNumber, "empty input, expected \"N C\"");
    if (readIntegers(line, values) != 2)
        return failure(lineNumber, "expected two integers \"N C\" (grid side and color count)");
    const long long n = values[0], colors = values[1];
    if (n < 1 || n > kLargestGridSide)
        return failure(lineNumber, "grid side must be 1 to " + std::to_string(kLargestGridSide));
    if (colors < 1 || colors > core::kEdgeColors)
        return failure(lineNumber, "color count must be 1 to " + std::to_string(core::kEdgeColors));

    ParsedBoard parsed;
    core::Board& board = parsed.board;
    board.gridSide = static_cast<std::int32_t>(n);
    board.rows.assign(static_cast<std::size_t>(n), std::vector<core::Tile>(static_cast<std::size_t>(n)));
    unsigned used = 0;  // bit set of the colors met
    for (long long i = 0; i < n * n; ++i) {
        ++lineNumber;
        if (!lines.next(line))
            return failure(lineNumber,
                           "input ends after " + std::to_string(i) + " of " + std::to_string(n * n) + " tiles");
        if (readTileLine(line, values) != 4)
            return failure(lineNumber, "expected four colors \"top bottom left right\"");
        for (const long long v : values) {
            if (v < 0 || v >= core::kEdgeColors)
                return failure(lineNumber,
                               "color " + std::to_string(v) + " is not 0 to " + std::to_string(core::kEdgeColors - 1));
            used |= 1u << v;
        }
        if (std::popcount(used) > colors)
            return failure(lineNumber, "the tiles use " + std::to_string(std::popcount(used)) +
                                           " colors, more than the " + std::to_string(colors) + " announced on line 1");
        board.rows[static_cast<std::size_t>(i / n)][static_cast<std::size_t>(i % n)] =
            core::Tile{static_cast<core::EdgeColor>(values[0]), static_cast<core::EdgeColor>(values[1]),
                       static_cast<core::EdgeColor>(values[2]), static_cast<core::EdgeColor>(values[3])};
    }
    while (lines.next(line)) {
        ++lineNumber;
        if (!blank(line)) return failure(lineNumber, "unexpected text after the last tile");
    }
    board.origin = core::gridOriginFor(board.gridSide);
    parsed.ok = true;
    return parsed;
}

std::string formatBoardText(const core::Board& board) {
    core::EdgeColor highest = 0;
    for (const auto& row : board.rows)
        for (const core::Tile& t : row) highest = std::max({highest, t.top, t.bottom, t.left, t.right});
    std::string text = std::to_string(board.gridSide) + " " + std::to_string(highest + 1) + "\n";
    text.reserve(text.size() + board.rows.size() * board.rows.size() * 8);
    for (const auto& row : board.rows) {
        for (const core::Tile& t : row) {
            for (const core::EdgeColor c : {t.top, t.bottom, t.left, t.right}) {
                text.push_back(static_cast<char>('0' + c));
                text.push_back(' ');
            }
            text.back() = '\n';
        }
    }
    return text;
}

}  // namespace solve_tool
