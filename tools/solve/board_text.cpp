// Parses the solver tool's board text line by line, naming the line of the first fault.
#include "tools/solve/board_text.h"

#include <charconv>
#include <sstream>
#include <vector>

namespace solve_tool {

namespace {

// The whitespace-separated integers of a line, or false when a word is not an integer.
bool readIntegers(const std::string& line, std::vector<long long>& values) {
    values.clear();
    std::istringstream words(line);
    std::string word;
    while (words >> word) {
        long long v = 0;
        const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
        if (ec != std::errc{} || end != word.data() + word.size()) return false;
        values.push_back(v);
    }
    return true;
}

bool blank(const std::string& line) { return line.find_first_not_of(" \t\r") == std::string::npos; }

ParsedBoard failure(std::size_t lineNumber, const std::string& what) {
    ParsedBoard p;
    p.error = "line " + std::to_string(lineNumber) + ": " + what;
    return p;
}

}  // namespace

ParsedBoard parseBoardText(std::istream& in) {
    std::string line;
    std::vector<long long> values;
    std::size_t lineNumber = 1;
    if (!std::getline(in, line)) return failure(lineNumber, "empty input, expected \"N C\"");
    if (!readIntegers(line, values) || values.size() != 2)
        return failure(lineNumber, "expected two integers \"N C\" (grid side and colour count)");
    const long long n = values[0], colours = values[1];
    if (n < 0 || n > kLargestGridSide)
        return failure(lineNumber, "grid side must be 0 to " + std::to_string(kLargestGridSide));
    if (colours < 1 || colours > 4) return failure(lineNumber, "colour count must be 1 to 4");

    ParsedBoard parsed;
    core::Board& board = parsed.board;
    board.gridSide = static_cast<std::int32_t>(n);
    board.rows.assign(static_cast<std::size_t>(n), std::vector<core::Tile>(static_cast<std::size_t>(n)));
    unsigned used = 0;  // bit set of the colours met
    for (long long i = 0; i < n * n; ++i) {
        ++lineNumber;
        if (!std::getline(in, line))
            return failure(lineNumber, "input ends after " + std::to_string(i) + " of " + std::to_string(n * n) + " tiles");
        if (!readIntegers(line, values) || values.size() != 4)
            return failure(lineNumber, "expected four colours \"top bottom left right\"");
        for (const long long v : values) {
            if (v < 0 || v > 3) return failure(lineNumber, "colour " + std::to_string(v) + " is not 0 to 3");
            used |= 1u << v;
        }
        const auto c = static_cast<std::int32_t>(i % n), r = static_cast<std::int32_t>(i / n);
        board.at(c, r) = core::Tile{static_cast<core::EdgeColor>(values[0]), static_cast<core::EdgeColor>(values[1]),
                                    static_cast<core::EdgeColor>(values[2]), static_cast<core::EdgeColor>(values[3])};
    }
    while (std::getline(in, line)) {
        ++lineNumber;
        if (!blank(line)) return failure(lineNumber, "unexpected text after the last tile");
    }
    int distinct = 0;
    for (unsigned c = 0; c < 4; ++c) distinct += (used >> c) & 1u;
    if (distinct > colours)
        return failure(1, "the tiles use " + std::to_string(distinct) + " colours, more than the " +
                              std::to_string(colours) + " announced");
    board.origin = core::gridOriginFor(board.gridSide);
    parsed.ok = true;
    return parsed;
}

}  // namespace solve_tool
