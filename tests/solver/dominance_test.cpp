// Dropping dominated options: whatever the sets it starts from, the best arrangement within
// them (mismatches, then turns, either ranking) is still within what it leaves.
#include <gtest/gtest.h>

#include <random>

#include "best_within.h"
#include "board_of.h"
#include "solver/dominance.h"
#include "solver/model.h"

namespace {

using solver::detail::Cost;
using solver::detail::Model;

TEST(SolverDominance, KeepsTheBestArrangementWithinAnySets) {
    std::mt19937 rng(20261219);
    for (const bool eitherWay : {false, true}) {
        for (const std::int32_t colors : {2, 3, 4}) {
            std::int64_t dropped = 0;
            for (std::int32_t board = 0; board < 12; ++board) {
                std::uniform_int_distribution<core::EdgeColor> color(0, colors - 1);
                std::vector<core::Tile> tiles;
                for (std::int32_t i = 0; i < 9; ++i)
                    tiles.push_back(core::Tile{color(rng), color(rng), color(rng), color(rng)});
                const Model model = solver::detail::buildModel(boardOf(3, tiles), eitherWay);
                // Half the boards with every option, half within sets narrowed at random, as a
                // bound narrows them.
                std::vector<std::uint8_t> allowed(tiles.size());
                for (std::size_t t = 0; t < tiles.size(); ++t) {
                    const std::uint8_t all = solver::detail::allOptions(model.tiles[t]);
                    const auto some = static_cast<std::uint8_t>(all & rng());
                    allowed[t] = board % 2 == 0 || some == 0 ? all : some;
                }
                const Cost before = bestWithin(model, allowed);
                std::vector<std::uint8_t> kept = allowed;
                dropped += solver::detail::dropDominated(model, kept);
                for (std::size_t t = 0; t < kept.size(); ++t) {
                    ASSERT_NE(kept[t], 0) << "tile " << t << " left without options";
                    ASSERT_EQ(kept[t] & ~allowed[t], 0) << "tile " << t << " given an option back";
                }
                ASSERT_EQ(bestWithin(model, kept), before)
                    << colors << " colors, board " << board << (eitherWay ? ", turns either way" : "");
            }
            EXPECT_GT(dropped, 0) << colors << " colors: nothing was dropped, so nothing was shown";
        }
    }
}

// A corner tile with two ways to match both its neighbours, which differ only towards the
// border: the one with fewer turns stays, and every way that mismatches goes.
TEST(SolverDominance, OfTwoEqualWaysKeepsTheOneWithFewerTurns) {
    const core::Tile plain{0, 0, 0, 0};
    const Model model = solver::detail::buildModel(boardOf(2, {core::Tile{0, 0, 1, 0}, plain, plain, plain}));
    std::vector<std::uint8_t> allowed{solver::detail::allOptions(model.tiles[0]), 1, 1, 1};
    solver::detail::dropDominated(model, allowed);
    ASSERT_EQ(std::popcount(allowed[0]), 1);
    EXPECT_EQ(model.tiles[0].option[std::countr_zero(allowed[0])].turns, 0);
}

}  // namespace
