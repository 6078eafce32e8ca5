// Reading a board from the solver tool's plain text format, with a clear message on bad input,
// and writing one in it.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "core/board.h"

namespace solve_tool {

// The format: a first line "N C" (grid side 1 to kLargestGridSide, color count 1 to 8), then
// N * N lines "top bottom left right", row by row, left to right, each color 0 to 7 and at most
// C different ones in all. Blank lines at the end are allowed; anything else after the last
// tile is not.
struct ParsedBoard {
    bool ok = false;
    std::string error;  // what is wrong and on which line, when not ok
    core::Board board;
};

inline constexpr int kLargestGridSide = 2000;
// A line of a board is a few bytes; anything much longer is not a board.
inline constexpr std::size_t kLongestLine = 64;

struct InputText {
    bool ok = false;
    std::string text;
    std::string error;
};

// Reads all of `in` into one buffer, refusing, as soon as it is seen, a line longer than
// kLongestLine or more text than a board of the side named on the first line can take, so
// that an endless or binary input ends at once and never fills the memory.
InputText readBoardInput(std::FILE* in);

ParsedBoard parseBoardText(std::string_view text);

// The board in the same format, with the fewest colors that cover its tiles announced.
std::string formatBoardText(const core::Board& board);

}  // namespace solve_tool
