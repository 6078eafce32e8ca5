// The exact cell-by-cell frontier program over a set of tiles, the others standing fixed.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <limits>
#include <vector>

#include "solver/model.h"

namespace solver::detail {

// The tiles solved together, in row-major order, each limited to a bit set of its options.
// Tiles outside the region stand as `fixedChoice` has them; label[t] == id marks the region.
struct Region {
    std::vector<std::int32_t> cells;
    std::vector<std::uint8_t> allowed;
    const std::vector<std::int32_t>* label = nullptr;
    std::int32_t id = 0;
};

// A lower bound on the mismatches still to come, known from the frontier alone: placing tile t
// with option o after a tile showing `slot` above it and `chain` to its left changes it by
// gain[t][o] - above[t][slot] - left[t][chain]. Used on a whole board swept row by row (see
// solver_bound.h).
struct FutureBound {
    double start = 0;
    std::vector<std::array<double, 4>> gain;
    std::vector<std::array<double, kColors>> above, left;
};

struct FrontierBounds {
    std::int64_t maxLayerStates = 1 << 17;
    std::int64_t maxTotalStates = 1 << 22;
    bool allowMismatches = true;
    // Partial costs above it are dropped, with the future bound's mismatches added when given.
    Cost upperBound = std::numeric_limits<Cost>::max();
    const FutureBound* future = nullptr;
    // Past it the run stops, with timedOut set.
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
    // Most bytes the run may take, its plans, layers and log of parents together; the state
    // limits above shrink to fit. 0: only the state limits.
    std::int64_t maxBytes = 0;
};

struct FrontierResult {
    bool feasible = false;  // an arrangement within the bounds was found
    bool exact = false;     // and no partial arrangement was dropped for room, so it is optimal
    bool timedOut = false;  // the deadline stopped the run
    Cost cost = 0;          // turn costs of the region plus its mismatches, fixed neighbours included
    // Option index per region cell. When timedOut: the cheapest partial arrangement reached,
    // with fixedChoice's option for the cells not placed (not feasible, not exact).
    std::vector<std::uint8_t> choice;
};

FrontierResult solveRegion(const Model& model, const Region& region, const std::vector<std::uint8_t>& fixedChoice,
                           const FrontierBounds& bounds);

}  // namespace solver::detail
