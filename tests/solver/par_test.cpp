// The par: the fewest quarter turns either way to an arrangement without mismatches.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <random>

#include "core/generator.h"
#include "core/random_source.h"
#include "solver/par.h"
#include "board_of.h"

namespace {

using core::Board;
using core::Tile;

// The par over all 4^(n*n) ways to turn the tiles, none when no way matches everywhere.
std::optional<std::int32_t> bruteForcePar(const Board& board) {
    const std::int32_t n = board.gridSide;
    const auto tiles = static_cast<std::size_t>(n * n);
    std::vector<std::array<Tile, 4>> turned(tiles);
    for (std::size_t i = 0; i < tiles; ++i) {
        turned[i][0] = board.at(static_cast<std::int32_t>(i) % n, static_cast<std::int32_t>(i) / n);
        for (std::size_t t = 1; t < 4; ++t) turned[i][t] = core::turnedClockwise(turned[i][t - 1]);
    }
    std::optional<std::int32_t> best;
    for (std::uint64_t code = 0; code < (std::uint64_t{1} << (2 * tiles)); ++code) {
        auto at = [&](std::int32_t c, std::int32_t r) -> const Tile& {
            const auto i = static_cast<std::size_t>(r * n + c);
            return turned[i][(code >> (2 * i)) & 3u];
        };
        bool matches = true;
        std::int32_t cost = 0;
        for (std::int32_t r = 0; r < n && matches; ++r) {
            for (std::int32_t c = 0; c < n && matches; ++c) {
                const auto t = static_cast<std::int32_t>((code >> (2 * (r * n + c))) & 3u);
                cost += t <= 2 ? t : 4 - t;
                if (r > 0 && at(c, r).top != at(c, r - 1).bottom) matches = false;
                if (c > 0 && at(c, r).left != at(c - 1, r).right) matches = false;
            }
        }
        if (matches && (!best || cost < *best)) best = cost;
    }
    return best;
}

TEST(Par, CountsAHalfTurnAsTwoAndThreeClockwiseAsOne) {
    // Tile (0, 0) shows 1 on every edge. Tile (1, 0) must show its one 1 on its left: three
    // clockwise turns from its top, one anticlockwise. Tile (0, 1) must show its 1 on its top:
    // a half turn from its bottom. Tile (1, 1) is all 0 and stands as it may.
    const Board board = boardOf(2, {Tile{1, 1, 1, 1}, Tile{1, 0, 0, 0}, Tile{0, 1, 0, 0}, Tile{0, 0, 0, 0}});
    EXPECT_EQ(solver::parOf(board), std::optional<std::int32_t>(3));
    EXPECT_EQ(bruteForcePar(board), std::optional<std::int32_t>(3));
    const Board won = boardOf(2, {Tile{0, 0, 0, 1}, Tile{0, 0, 1, 0}, Tile{0, 0, 0, 0}, Tile{0, 0, 0, 0}});
    EXPECT_EQ(solver::parOf(won), std::optional<std::int32_t>(0));
}

TEST(Par, NoneWithoutAnArrangementThatMatchesEverywhere) {
    // Tile (0, 0) shows 1 on every edge; its neighbours show none.
    const Board board = boardOf(2, {Tile{1, 1, 1, 1}, Tile{0, 0, 0, 0}, Tile{0, 0, 0, 0}, Tile{0, 0, 0, 0}});
    EXPECT_FALSE(solver::parOf(board).has_value());
}

// Random edges with two or three colors: many such small boards match everywhere in some
// arrangement, often in several with different turn counts.
TEST(Par, EqualsBruteForceOnSmallBoards) {
    std::mt19937 rng(25);
    std::int32_t withPar = 0;
    for (std::int32_t trial = 0; trial < 300; ++trial) {
        const std::int32_t n = trial % 3 == 0 ? 3 : 2;
        std::uniform_int_distribution<core::EdgeColor> color(0, 1 + trial % 2);
        std::vector<Tile> tiles;
        for (std::int32_t i = 0; i < n * n; ++i) tiles.push_back(Tile{color(rng), color(rng), color(rng), color(rng)});
        const Board board = boardOf(n, tiles);
        const std::optional<std::int32_t> expected = bruteForcePar(board);
        ASSERT_EQ(solver::parOf(board), expected) << "trial " << trial;
        withPar += expected.has_value() ? 1 : 0;
    }
    EXPECT_GT(withPar, 30);  // the table holds boards with a par, not only boards without
}

// A dealt board always has a par, at most two quarter turns per tile.
TEST(Par, EveryDealtBoardHasOne) {
    for (const auto [n, colors] : {std::array{5, 4}, std::array{7, 4}, std::array{14, 8}}) {
        core::SeededRandomSource source(static_cast<std::uint32_t>(n * 10 + colors));
        Board board;
        ASSERT_TRUE(core::newGame(board, source, n, colors));
        const std::optional<std::int32_t> par = solver::parOf(board);
        ASSERT_TRUE(par.has_value()) << n;
        EXPECT_LE(*par, 2 * n * n);
    }
}

}  // namespace
