// A lower bound on the fewest mismatches from the board itself: the board split into its rows
// and its columns, each a chain solved exactly, tied together by Lagrangian multipliers.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <vector>

#include "solver/frontier.h"
#include "solver/model.h"

namespace solver::detail {

// Every tile appears twice, once in its row and once in its column; the horizontal pairs count
// in the rows and the vertical ones in the columns. A multiplier per tile and option is added
// in the row and taken off in the column, so that for any one arrangement the rows and columns
// add up to its mismatches, and the sum of each chain's own minimum is a lower bound for any
// multipliers. Subgradient steps raise it towards the bound of the linear relaxation.
//
// The same chains bound what a partial arrangement placed row by row can still come to: the
// rest of the current row from the color its last tile shows to the right, the rest of every
// column from the color its last placed tile shows below, and every later row whole. That is
// what `future` holds, so that the frontier program can drop a partial arrangement that cannot
// end within a limit.
struct RowColumnBound {
    double value = 0;  // the bound on the whole board's mismatches
    // How the bound on the rest changes as tiles are placed row by row; starts at `value`.
    FutureBound future;
    // excess[t][o]: how much the bound rises when tile t is held to option o; an option whose
    // bound exceeds a limit cannot be part of an arrangement within it.
    std::vector<std::array<double, 4>> excess;
};

// upperBound: the mismatches of a known arrangement; the steps stop once the bound reaches it.
// Past the deadline the steps stop and the best value reached stands (within the first pass,
// the chains solved by then). `future` and `excess` are filled only with `withTables`, whatever
// the deadline, from the best multipliers; they stay empty otherwise.
// At most `mostSteps` subgradient steps, the step length halved after mostSteps / 100 (at least
// 8) steps without a rise. With `allowed` (a bit set of options per tile, none empty) the bound
// holds for the arrangements that keep to it, and its tables are as tight as those allow.
RowColumnBound rowColumnBound(
    const Model& model, std::int32_t upperBound,
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max(),
    bool withTables = true, int mostSteps = 400, const std::vector<std::uint8_t>* allowed = nullptr);

// The most bytes rowColumnBound takes on a board of `tiles` tiles.
std::int64_t rowColumnBoundBytes(std::int64_t tiles, bool withTables);

}  // namespace solver::detail
