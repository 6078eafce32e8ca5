// A puzzle's par: the fewest quarter turns that solve it, a half turn counting two.
#pragma once

#include <cstdint>
#include <optional>

#include "solver/solver.h"

namespace solver {

// The fewest quarter turns either way that take the board to an arrangement without
// mismatches. None when it has no such arrangement, or when the bounds stopped the search
// before the fewest was proven.
std::optional<std::int32_t> parOf(const Board& board, SolveLimits limits = {});

}  // namespace solver
