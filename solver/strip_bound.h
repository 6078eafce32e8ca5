// A lower bound on the fewest mismatches that sees every 2 x 2 cycle: the board cut into strips
// of a few rows twice over, each strip solved exactly, tied together by Lagrangian multipliers.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <vector>

#include "solver/model.h"

namespace solver::detail {

// The board is cut into strips of two rows starting at row 0, and again into strips starting a
// row lower; every tile lies in one strip of each cut, every vertical pair in one strip of one
// cut. A strip is solved exactly by a dynamic program along its columns, whose state is the
// options of its two tiles in one column. A horizontal pair counts half in each cut. Multipliers per tile and
// option and per horizontal pair and pair of options, added in the first cut and taken off in
// the second, tie the two copies of each tile and pair together; the sum of the strips' minima is a lower bound for any multipliers, and
// subgradient steps raise it. Unlike rows and columns, whose bound cannot pass the local linear
// relaxation, the strips hold every 2 x 2 block whole, where random boards hide most of the gap.
//
// The multipliers are kept between calls, so that a subproblem (the same board with some
// tiles held to fewer options) starts from where its parent's bound ended.
class StripBound {
public:
    explicit StripBound(const Model& model);

    // A lower bound on the mismatches of every arrangement in which tile t takes an option of
    // the bit set allowed[t] (a tile with one option is fixed); +infinity when some tile has
    // none. The steps stop once the bound reaches upperBound, after mostSteps, or past the
    // deadline, and the best value reached stands.
    //
    // With `arrangement` (an option per tile, within `allowed`), the steps also look for a better
    // one: every few steps the first cut's choices, improved tile by tile within `allowed`,
    // replace it when they rank better, and the steps aim at the mismatches of the best held instead of upperBound.
    double raise(const std::vector<std::uint8_t>& allowed, std::int32_t upperBound, int mostSteps,
                 std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max(),
                 std::vector<std::uint8_t>* arrangement = nullptr);

    // excess()[t][o]: how much the last bound raised rises when tile t is held to option o
    // (infinity when o is not allowed); an option whose bound exceeds a limit is in no
    // arrangement within it.
    std::vector<std::array<double, 4>> excess();

    // The most bytes a StripBound takes on a board of `tiles` tiles and side `side`.
    static std::int64_t bytes(std::int64_t tiles, std::int64_t side);

private:
    struct Strip {
        std::int32_t firstRow = 0, rows = 0;
        int cut = 0;  // 0: the multipliers are added, 1: taken off
    };
    double solveStrip(const Strip& strip, const std::vector<std::uint8_t>& allowed, bool withBackward);
    double evaluate(const std::vector<std::uint8_t>& allowed, std::chrono::steady_clock::time_point deadline,
                    bool& complete);

    // Per tile and option, and per horizontal pair (by its left tile) and pair of options.
    struct Multipliers {
        std::vector<std::array<double, 4>> tile;
        std::vector<std::array<double, 16>> pair;
    };

    // Rows per strip. Three were tried: no higher on random 20 x 20 boards, at twice the work.
    static constexpr int kHeight = 2;

    const Model& model_;
    std::vector<Strip> strips_;
    Multipliers lambda_;
    std::vector<std::array<std::uint8_t, 2>> choice_;  // by tile, the option chosen in each cut
    std::vector<double> forward_, backward_, unary_;   // by column, then state
    std::vector<std::uint8_t> allowedLast_;
    std::int64_t sinceClock_ = 0;  // state updates since the clock was last read
};

}  // namespace solver::detail
