// Reading a board from the solver tool's plain text format, with a clear message on bad input.
#pragma once

#include <istream>
#include <string>

#include "core/board.h"

namespace solve_tool {

// The format: a first line "N C" (grid side, colour count 1 to 4), then N * N lines
// "top bottom left right", row by row, left to right, each colour 0 to 3. Blank lines at
// the end are allowed; anything else after the last tile is not.
struct ParsedBoard {
    bool ok = false;
    std::string error;  // what is wrong and on which line, when not ok
    core::Board board;
};

inline constexpr int kLargestGridSide = 2000;

ParsedBoard parseBoardText(std::istream& in);

}  // namespace solve_tool
