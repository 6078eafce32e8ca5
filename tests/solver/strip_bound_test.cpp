// The strips bound: never above the fewest mismatches within the options it is given, its
// excess never above what holding one tile to one option costs, and tighter than the rows and
// columns on boards where that one falls short.
#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <random>

#include "solver/bound.h"
#include "solver/frontier.h"
#include "solver/greedy.h"
#include "solver/model.h"
#include "solver/solver.h"
#include "solver/strip_bound.h"
#include "board_of.h"

namespace {

namespace detail = solver::detail;
using Allowed = std::vector<std::uint8_t>;

core::Board randomBoard(std::int32_t n, std::int32_t colors, std::mt19937& rng) {
    std::uniform_int_distribution<core::EdgeColor> color(0, colors - 1);
    std::vector<core::Tile> tiles;
    for (std::int32_t i = 0; i < n * n; ++i) tiles.push_back({color(rng), color(rng), color(rng), color(rng)});
    return boardOf(n, tiles);
}

Allowed allOf(const detail::Model& model) {
    Allowed all;
    for (std::size_t t = 0; t < model.tiles.size(); ++t) all.push_back(detail::allOptions(model.tiles[t]));
    return all;
}

// The fewest mismatches of the arrangements within `allowed`, by the exact frontier program.
std::int32_t leastWithin(const detail::Model& model, const Allowed& allowed) {
    std::vector<std::int32_t> label(model.tiles.size(), 0);
    detail::Region all;
    all.label = &label;
    for (std::size_t t = 0; t < model.tiles.size(); ++t) all.cells.push_back(static_cast<std::int32_t>(t));
    all.allowed = allowed;
    std::vector<std::uint8_t> fixed(model.tiles.size());
    for (std::size_t t = 0; t < fixed.size(); ++t) fixed[t] = static_cast<std::uint8_t>(std::countr_zero(allowed[t]));
    detail::FrontierBounds bounds;
    bounds.maxLayerStates = bounds.maxTotalStates = 1 << 22;
    const detail::FrontierResult found = detail::solveRegion(model, all, fixed, bounds);
    EXPECT_TRUE(found.exact && found.feasible);
    return static_cast<std::int32_t>(found.cost / model.mismatchWeight);
}

// Every tile's options, some tiles held to one of them at random.
Allowed someHeld(const detail::Model& model, std::mt19937& rng) {
    Allowed allowed = allOf(model);
    for (std::size_t t = 0; t < allowed.size(); ++t) {
        if (rng() % 3 != 0) continue;
        const auto o = static_cast<std::uint8_t>(rng() % model.tiles[t].count);
        allowed[t] = static_cast<std::uint8_t>(1u << o);
    }
    return allowed;
}

// Boards of side 2 to 7 with 2 to 8 colors, the whole board and then (from the multipliers the
// first bound left) the same board with a third of its tiles held: the bound never exceeds the
// minimum within the options given, nor does bound plus excess with any one tile held too.
TEST(StripBound, NeverAboveTheLeastMismatchesWithinItsOptions) {
    std::mt19937 rng(29);
    for (std::int32_t n = 2; n <= 7; ++n) {
        for (const std::int32_t colors : {2, 3, 4, 8}) {
            const core::Board board = randomBoard(n, colors, rng);
            const detail::Model model = detail::buildModel(board);
            detail::StripBound strips(model);
            for (const Allowed& allowed : {allOf(model), someHeld(model, rng)}) {
                const std::int32_t least = leastWithin(model, allowed);
                const double value = strips.raise(allowed, least, 300);
                ASSERT_LE(value, least + 1e-6) << "n " << n << " colors " << colors;
                const std::vector<std::array<double, 4>> excess = strips.excess();
                for (std::int32_t trial = 0; trial < 3; ++trial) {
                    const auto t = static_cast<std::size_t>(rng() % model.tiles.size());
                    for (std::uint8_t o = 0; o < model.tiles[t].count; ++o) {
                        Allowed held = allowed;
                        held[t] &= static_cast<std::uint8_t>(1u << o);
                        if (held[t] == 0) {
                            EXPECT_TRUE(std::isinf(excess[t][o])) << "an option not allowed must be ruled out";
                            continue;
                        }
                        EXPECT_LE(value + excess[t][o], leastWithin(model, held) + 1e-6)
                            << "n " << n << " colors " << colors << " tile " << t << " option " << int(o);
                    }
                }
            }
        }
    }
}

TEST(StripBound, NoOptionLeftForATileIsNoArrangement) {
    std::mt19937 rng(3);
    const detail::Model model = detail::buildModel(randomBoard(4, 4, rng));
    Allowed allowed = allOf(model);
    allowed[5] = 0;
    detail::StripBound strips(model);
    EXPECT_TRUE(std::isinf(strips.raise(allowed, 100, 50)));
}

// The arrangements looked at on the way only ever replace the one held by a better one, and
// keep to the options allowed.
TEST(StripBound, ArrangementHeldOnlyImproves) {
    std::mt19937 rng(41);
    for (std::int32_t n = 4; n <= 10; n += 3) {
        const detail::Model model = detail::buildModel(randomBoard(n, 4, rng));
        const Allowed allowed = someHeld(model, rng);
        std::vector<std::uint8_t> arrangement(model.tiles.size());
        for (std::size_t t = 0; t < arrangement.size(); ++t)
            arrangement[t] = static_cast<std::uint8_t>(std::countr_zero(allowed[t]));
        const detail::Cost before = detail::costOf(model, arrangement);
        detail::StripBound strips(model);
        const double value = strips.raise(allowed, detail::mismatchesOf(model, arrangement), 200,
                                          std::chrono::steady_clock::time_point::max(), &arrangement);
        EXPECT_LE(detail::costOf(model, arrangement), before);
        EXPECT_LE(value, detail::mismatchesOf(model, arrangement) + 1e-6);
        for (std::size_t t = 0; t < arrangement.size(); ++t) ASSERT_TRUE((allowed[t] >> arrangement[t]) & 1u);
    }
}

// Random 12 x 12 boards with four colors, where the rows and columns stay a mismatch or more
// below the minimum: the strips, which hold every 2 x 2 block, come within one.
TEST(StripBound, TighterThanRowsAndColumns) {
    std::mt19937 rng(7);
    for (std::int32_t board = 0; board < 4; ++board) {
        const core::Board b = randomBoard(12, 4, rng);
        const detail::Model model = detail::buildModel(b);
        const solver::SolveResult best = solver::solveBoard(b);
        ASSERT_TRUE(best.proven);
        const std::int32_t least = best.mismatches;
        detail::StripBound strips(model);
        const double value = strips.raise(allOf(model), least + 10, 2000);
        const double rowsAndColumns =
            detail::rowColumnBound(model, least, std::chrono::steady_clock::time_point::max(), false, 5000).value;
        EXPECT_GT(value, rowsAndColumns) << "board " << board;
        EXPECT_GT(value, least - 1.0) << "board " << board;
    }
}

}  // namespace
