// The solver: exact minimum against brute force, perfect arrangements of generated boards,
// the tie-breaks, boards without a perfect arrangement, the bounds, and the hint helper.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <optional>
#include <random>
#include <tuple>

#include "core/generator.h"
#include "core/random_source.h"
#include "solver/solver.h"
#include "solver/bound.h"
#include "solver/frontier.h"
#include "solver/greedy.h"
#include "solver/model.h"
#include "board_of.h"

namespace {

using core::Board;
using core::Tile;
using solver::SolveResult;

// Every edge drawn at random: most such boards with three or four colors have no perfect arrangement.
Board randomBoard(std::int32_t n, std::int32_t colors, std::mt19937& rng) {
    std::uniform_int_distribution<core::EdgeColor> color(0, colors - 1);
    std::vector<Tile> tiles;
    for (std::int32_t i = 0; i < n * n; ++i) tiles.push_back(Tile{color(rng), color(rng), color(rng), color(rng)});
    return boardOf(n, tiles);
}

// The color counts of the random boards the bounded search is tried on.
constexpr std::array<std::int32_t, 5> kColorCounts{2, 3, 4, 6, 8};

Board generatedBoard(std::int32_t n, std::int32_t colors, std::uint32_t seed) {
    core::SeededRandomSource source(seed);
    Board b;
    EXPECT_TRUE(core::newGame(b, source, n, colors));
    return b;
}

Board arranged(Board board, const SolveResult& result) {
    solver::applyArrangement(board, result);
    return board;
}

using Rank = std::tuple<std::int32_t, std::int32_t, std::int32_t>;  // mismatches, turned tiles, quarter turns

// The best rank over all 4^(n*n) ways to turn the tiles.
Rank bruteForceBest(const Board& board) {
    const std::int32_t n = board.gridSide;
    const auto tiles = static_cast<std::size_t>(n * n);
    std::vector<std::array<Tile, 4>> turned(tiles);
    for (std::size_t i = 0; i < tiles; ++i) {
        Board one = boardOf(1, {board.at(static_cast<std::int32_t>(i) % n, static_cast<std::int32_t>(i) / n)});
        for (std::size_t k = 0; k < 4; ++k) {
            turned[i][k] = one.at(0, 0);
            core::rotateTile(one, 0, 0);
        }
    }
    std::vector<std::size_t> turns(tiles, 0);
    Rank best{1 << 30, 0, 0};
    while (true) {
        std::int32_t mismatches = 0, turnedTiles = 0, quarters = 0;
        for (std::size_t i = 0; i < tiles; ++i) {
            const Tile& t = turned[i][turns[i]];
            const std::size_t c = i % static_cast<std::size_t>(n);
            if (i >= static_cast<std::size_t>(n)) mismatches += t.top != turned[i - n][turns[i - n]].bottom;
            if (c > 0) mismatches += t.left != turned[i - 1][turns[i - 1]].right;
            turnedTiles += turns[i] > 0;
            quarters += static_cast<std::int32_t>(turns[i]);
        }
        best = std::min(best, Rank{mismatches, turnedTiles, quarters});
        std::size_t i = 0;
        while (i < tiles && ++turns[i] == 4) turns[i++] = 0;
        if (i == tiles) return best;
    }
}

// What a result claims must be what its turns do.
void expectConsistent(const Board& board, const SolveResult& r) {
    std::int32_t turnedTiles = 0, quarters = 0;
    for (const auto& row : r.turns)
        for (const std::int32_t k : row) {
            EXPECT_GE(k, 0);
            EXPECT_LE(k, 3);
            turnedTiles += k > 0;
            quarters += k;
        }
    EXPECT_EQ(r.turnedTiles, turnedTiles);
    EXPECT_EQ(r.quarterTurns, quarters);
    EXPECT_EQ(r.mismatches, core::countMismatches(arranged(board, r)));
}

TEST(SolverExactness, EqualsBruteForceOnSmallBoards) {
    std::mt19937 rng(20261218);
    struct Case {
        std::int32_t n;
        std::int32_t randomBoards;
        std::int32_t generatedBoards;
    };
    for (const Case& c : {Case{2, 300, 60}, Case{3, 25, 8}}) {
        for (std::int32_t colors = 1; colors <= 8; ++colors) {
            std::vector<Board> boards;
            for (std::int32_t i = 0; i < c.randomBoards; ++i) boards.push_back(randomBoard(c.n, colors, rng));
            for (std::int32_t i = 0; i < c.generatedBoards; ++i)
                boards.push_back(generatedBoard(c.n, colors, static_cast<std::uint32_t>(1000 * colors + i)));
            std::int32_t withoutPerfect = 0;
            for (const Board& b : boards) {
                const SolveResult r = solver::solveBoard(b);
                const Rank expected = bruteForceBest(b);
                ASSERT_EQ((Rank{r.mismatches, r.turnedTiles, r.quarterTurns}), expected)
                    << "n " << c.n << " colors " << colors;
                EXPECT_TRUE(r.proven);
                expectConsistent(b, r);
                withoutPerfect += std::get<0>(expected) > 0;
            }
            // The sample covers boards without a perfect arrangement wherever they can arise.
            if (colors >= 2) {
                EXPECT_GT(withoutPerfect, 0) << "n " << c.n << " colors " << colors;
            }
        }
    }
}

// The bounded search, which runs on boards wider than the plain frontier program can take,
// forced onto small and narrow boards by a first run with no room.
solver::SolveLimits boundedSearch() {
    solver::SolveLimits limits;
    limits.firstRunStates = 1;
    return limits;
}

TEST(SolverBoundedSearch, EqualsBruteForceOnSmallBoards) {
    std::mt19937 rng(5);
    for (const std::int32_t n : {2, 3}) {
        for (const std::int32_t colors : kColorCounts) {
            for (std::int32_t i = 0; i < (n == 2 ? 100 : 12); ++i) {
                const Board b = randomBoard(n, colors, rng);
                const SolveResult r = solver::solveBoard(b, boundedSearch());
                ASSERT_EQ((Rank{r.mismatches, r.turnedTiles, r.quarterTurns}), bruteForceBest(b))
                    << "n " << n << " colors " << colors;
                EXPECT_TRUE(r.proven);
                EXPECT_EQ(r.lowerBound, r.mismatches);
                expectConsistent(b, r);
            }
        }
    }
}

TEST(SolverBoundedSearch, EqualsTheFrontierProgramOnNarrowBoards) {
    std::mt19937 rng(11);
    solver::SolveLimits plain;
    plain.firstRunStates = plain.maxFrontierStates;
    for (std::int32_t n = 4; n <= 7; ++n) {
        for (const std::int32_t colors : kColorCounts) {
            for (std::int32_t i = 0; i < 6; ++i) {
                const Board b = randomBoard(n, colors, rng);
                const SolveResult expected = solver::solveBoard(b, plain);
                ASSERT_TRUE(expected.proven);
                const SolveResult r = solver::solveBoard(b, boundedSearch());
                EXPECT_EQ((Rank{r.mismatches, r.turnedTiles, r.quarterTurns}),
                          (Rank{expected.mismatches, expected.turnedTiles, expected.quarterTurns}))
                    << "n " << n << " colors " << colors << " board " << i;
                EXPECT_TRUE(r.proven);
                expectConsistent(b, r);
            }
        }
    }
}

TEST(SolverBoundedSearch, LowerBoundNeverExceedsTheMinimum) {
    std::mt19937 rng(13);
    std::int32_t cut = 0;  // answers whose bound is below their mismatches
    for (std::int32_t n = 3; n <= 7; ++n) {
        for (const std::int32_t colors : kColorCounts) {
            for (std::int32_t i = 0; i < 4; ++i) {
                const Board b = randomBoard(n, colors, rng);
                const std::int32_t least = solver::solveBoard(b).mismatches;
                solver::SolveLimits stopped = boundedSearch();
                stopped.deadline = std::chrono::steady_clock::now();  // stops before the first bounded run
                solver::SolveLimits cramped = boundedSearch();
                cramped.maxFrontierStates = 4;  // a bounded run too big for its room stops the search
                for (const solver::SolveLimits& limits : {stopped, cramped}) {
                    const SolveResult r = solver::solveBoard(b, limits);
                    EXPECT_LE(r.lowerBound, least) << "n " << n << " colors " << colors;
                    EXPECT_GE(r.mismatches, least);
                    EXPECT_LE(r.lowerBound, r.mismatches);
                    if (r.proven) {
                        EXPECT_EQ(r.mismatches, least);
                    }
                    cut += r.lowerBound < r.mismatches;
                    expectConsistent(b, r);
                }
            }
        }
    }
    EXPECT_GT(cut, 0);  // the limits did stop searches short
}

// Along any arrangement placed row by row, the mismatches among the tiles placed plus the
// bound on the rest never exceed the arrangement's mismatches, and the bound on the rest ends
// at zero.
TEST(SolverBoundedSearch, RowsAndColumnsBoundHoldsForEveryPartialArrangement) {
    namespace detail = solver::detail;
    std::mt19937 rng(17);
    for (std::int32_t n = 2; n <= 7; ++n) {
        for (const std::int32_t colors : kColorCounts) {
            const Board b = randomBoard(n, colors, rng);
            const detail::Model model = detail::buildModel(b);
            const SolveResult best = solver::solveBoard(b);
            const detail::RowColumnBound bound = detail::rowColumnBound(model, best.mismatches);
            EXPECT_LE(bound.value, best.mismatches + 1e-9);
            for (std::int32_t trial = 0; trial < 20; ++trial) {
                std::vector<std::uint8_t> choice(model.tiles.size());
                for (std::size_t t = 0; t < choice.size(); ++t)
                    choice[t] =
                        static_cast<std::uint8_t>(std::uniform_int_distribution<int>(0, model.tiles[t].count - 1)(rng));
                const auto edge = [&](std::int32_t t, detail::Side s) {
                    return model.tiles[static_cast<std::size_t>(t)].option[choice[static_cast<std::size_t>(t)]].edge[s];
                };
                std::int32_t total = 0;
                for (std::int32_t t = 0; t < n * n; ++t) {
                    if (t % n + 1 < n) total += edge(t, detail::Right) != edge(t + 1, detail::Left);
                    if (t + n < n * n) total += edge(t, detail::Bottom) != edge(t + n, detail::Top);
                }
                double rest = bound.value;
                std::int32_t placed = 0;
                for (std::int32_t t = 0; t < n * n; ++t) {
                    const unsigned slot = t >= n ? edge(t - n, detail::Bottom) : 0u;
                    const unsigned chain = t % n > 0 ? edge(t - 1, detail::Right) : 0u;
                    placed += (t >= n && slot != edge(t, detail::Top)) + (t % n > 0 && chain != edge(t, detail::Left));
                    const auto at = static_cast<std::size_t>(t);
                    rest +=
                        bound.future.gain[at][choice[at]] - bound.future.above[at][slot] - bound.future.left[at][chain];
                    ASSERT_LE(placed + rest, total + 1e-9) << "n " << n << " colors " << colors << " tile " << t;
                }
                EXPECT_NEAR(rest, 0.0, 1e-9);
            }
        }
    }
}

TEST(SolverPerfect, SolvesEveryGeneratedBoardOfThePlayableSizes) {
    for (std::int32_t n = 2; n <= 14; ++n) {
        for (std::int32_t colors = 1; colors <= 8; ++colors) {
            for (std::uint32_t seed = 0; seed < 40; ++seed) {
                const Board b = generatedBoard(n, colors, seed * 7919u + static_cast<std::uint32_t>(n * 10 + colors));
                const SolveResult r = solver::solveBoard(b);
                ASSERT_EQ(r.mismatches, 0) << "n " << n << " colors " << colors << " seed " << seed;
                EXPECT_TRUE(r.proven);
                EXPECT_TRUE(core::isSolved(arranged(b, r)));
                if (colors == 1) {
                    EXPECT_EQ(r.turnedTiles, 0);
                }
            }
        }
    }
}

TEST(SolverPerfect, SolvesLargeGeneratedBoards) {
    for (const std::int32_t n : {20, 50, 200}) {
        for (std::int32_t colors = 1; colors <= 8; ++colors) {
            const Board b = generatedBoard(n, colors, static_cast<std::uint32_t>(n + colors));
            const SolveResult r = solver::solveBoard(b);
            EXPECT_EQ(r.mismatches, 0) << "n " << n << " colors " << colors;
            EXPECT_TRUE(r.proven);
            EXPECT_TRUE(core::isSolved(arranged(b, r)));
            expectConsistent(b, r);
        }
    }
}

TEST(SolverTieBreak, TurnsAsLittleAsPossible) {
    struct Case {
        const char* what;
        std::vector<Tile> tiles;  // a 2 x 2 board, row by row
        std::vector<std::vector<std::int32_t>> turns;
    };
    const Case cases[] = {
        {"a matched board with symmetric tiles stays as it is",
         {{0, 0, 0, 0}, {1, 1, 0, 0}, {0, 0, 1, 1}, {1, 1, 1, 1}},
         {{0, 0}, {0, 0}}},
        // Tile (1, 0) shows 0 on its left where 1 is needed; its top-bottom/left-right symmetry
        // makes one quarter turn do what three would.
        {"one quarter turn rather than three",
         {{0, 0, 0, 1}, {1, 1, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
         {{0, 1}, {0, 0}}},
        // Either tile can move the odd color off the shared edge: two turns of the left one
        // beat three of the right one.
        {"the fewest quarter turns among one-tile fixes",
         {{0, 0, 0, 1}, {1, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
         {{2, 0}, {0, 0}}},
    };
    for (const Case& c : cases) {
        const Board b = boardOf(2, c.tiles);
        const SolveResult r = solver::solveBoard(b);
        EXPECT_EQ(r.mismatches, 0) << c.what;
        EXPECT_EQ(r.turns, c.turns) << c.what;
        EXPECT_TRUE(r.proven) << c.what;
    }
}

TEST(SolverWithoutPerfectArrangement, FindsTheExactMinimumOnHandMadeBoards) {
    struct Case {
        const char* what;
        std::int32_t n;
        std::vector<Tile> tiles;
        std::int32_t mismatches;
    };
    const Tile zero{0, 0, 0, 0}, one{1, 1, 1, 1};
    const Case cases[] = {
        {"one plain tile of another color in a corner", 2, {one, zero, zero, zero}, 2},
        {"one plain tile of another color in the centre", 3, {zero, zero, zero, zero, one, zero, zero, zero, zero}, 4},
        // Tile (0, 0) has color 1 on three sides, and two of its sides face a neighbour.
        {"three odd edges on a corner tile", 2, {{0, 1, 1, 1}, zero, zero, zero}, 1},
    };
    for (const Case& c : cases) {
        const Board b = boardOf(c.n, c.tiles);
        const SolveResult r = solver::solveBoard(b);
        EXPECT_EQ(r.mismatches, c.mismatches) << c.what;
        EXPECT_TRUE(r.proven) << c.what;
        expectConsistent(b, r);
    }
    // The best arrangement of the corner tile turns its one 0 edge inside, to the right (one
    // quarter turn) rather than to the bottom (two).
    const SolveResult corner = solver::solveBoard(boardOf(2, {{0, 1, 1, 1}, zero, zero, zero}));
    EXPECT_EQ(corner.turnedTiles, 1);
    EXPECT_EQ(corner.quarterTurns, 1);
}

TEST(SolverBounds, SaysWhenABoundStoppedTheSearch) {
    std::mt19937 rng(7);
    solver::SolveLimits quick;
    quick.maxTotalStates = 200'000;
    const Board large = randomBoard(40, 4, rng);
    const SolveResult r = solver::solveBoard(large, quick);
    EXPECT_FALSE(r.proven);
    expectConsistent(large, r);
    EXPECT_LT(r.mismatches, core::countMismatches(large));

    solver::SolveLimits tight;
    tight.maxFrontierStates = 2;
    const Board small = randomBoard(5, 4, rng);
    const SolveResult bounded = solver::solveBoard(small, tight);
    EXPECT_FALSE(bounded.proven);
    expectConsistent(small, bounded);
    EXPECT_GE(bounded.mismatches, solver::solveBoard(small).mismatches);
}

// A run stays exact whenever its layers fit in the states it may keep in all, however unevenly
// they are spread: here two free rows in the middle of a board whose other tiles are fixed take
// thousands of states and the other layers one each.
TEST(SolverBounds, ARunWhoseStatesFitStaysExactHoweverTheyAreSpread) {
    namespace detail = solver::detail;
    std::mt19937 rng(31);
    const std::int32_t n = 8;
    const detail::Model model = detail::buildModel(randomBoard(n, 4, rng));
    std::vector<std::int32_t> label(static_cast<std::size_t>(n * n), 0);
    detail::Region region;
    region.label = &label;
    for (std::int32_t t = 0; t < n * n; ++t) {
        region.cells.push_back(t);
        const bool free = t / n == 3 || t / n == 4;
        region.allowed.push_back(free ? detail::allOptions(model.tiles[static_cast<std::size_t>(t)]) : 1);
    }
    const std::vector<std::uint8_t> fixed(label.size(), 0);
    detail::FrontierBounds room;
    const detail::FrontierResult best = detail::solveRegion(model, region, fixed, room);
    ASSERT_TRUE(best.exact);
    // About 7,500 states in all are needed; shared out evenly over the layers to come, 35,000.
    room.maxTotalStates = 12'000;
    const detail::FrontierResult within = detail::solveRegion(model, region, fixed, room);
    EXPECT_TRUE(within.exact);
    EXPECT_EQ(within.cost, best.cost);
    room.maxTotalStates = 2'000;
    EXPECT_FALSE(detail::solveRegion(model, region, fixed, room).exact);
}

// Past its deadline the bound stops stepping also on boards whose whole pass over the chains is
// shorter than the interval between two readings of the clock, and still gives a bound.
TEST(SolverBounds, TheBoundStopsItsStepsAtTheDeadlineOnSmallBoards) {
    namespace detail = solver::detail;
    std::mt19937 rng(37);
    const Board b = randomBoard(40, 4, rng);
    const detail::Model model = detail::buildModel(b);
    const std::int32_t held = core::countMismatches(b);
    const double thorough =
        detail::rowColumnBound(model, held, std::chrono::steady_clock::time_point::max(), false, 5000).value;
    const double late = detail::rowColumnBound(model, held, std::chrono::steady_clock::now(), false, 5000).value;
    EXPECT_LT(late, thorough - 1);
    EXPECT_GT(late, 0);
}

// Past the deadline, or with no room for the exact program, every board still gets an
// arrangement: consistent, no worse than the board as it stands, and with a bound below it.
TEST(SolverBounds, AnswersPastTheDeadlineAndWithinLittleMemory) {
    std::mt19937 rng(23);
    struct Case {
        const char* what;
        std::int32_t n;
        bool late;
        std::int64_t maxBytes;
    };
    for (const Case& c : {Case{"deadline passed, 300 a side", 300, true, std::int64_t{512} << 20},
                          Case{"deadline passed, 20 a side", 20, true, std::int64_t{512} << 20},
                          Case{"no memory for the program, 24 a side", 24, false, 1},
                          Case{"a megabyte for the program, 24 a side", 24, false, std::int64_t{1} << 20}}) {
        const Board b = randomBoard(c.n, 4, rng);
        solver::SolveLimits limits;
        if (c.late) limits.deadline = std::chrono::steady_clock::now();
        limits.maxBytes = c.maxBytes;
        const SolveResult r = solver::solveBoard(b, limits);
        expectConsistent(b, r);
        EXPECT_FALSE(r.proven) << c.what;
        EXPECT_LT(r.mismatches, core::countMismatches(b)) << c.what;
        EXPECT_GE(r.lowerBound, 1) << c.what;  // four random colors leave no perfect arrangement
        EXPECT_LE(r.lowerBound, r.mismatches) << c.what;
    }
}

// The quick arrangement ends where no single tile's turn lowers its cost: the fewest
// mismatches with its neighbours, then the fewest turns.
TEST(SolverQuickArrangement, EndsWhereNoSingleTurnHelps) {
    namespace detail = solver::detail;
    std::mt19937 rng(29);
    for (const std::int32_t colors : kColorCounts) {
        const Board b = randomBoard(30, colors, rng);
        const detail::Model model = detail::buildModel(b);
        std::vector<std::uint8_t> choice =
            detail::greedyArrangement(model, std::chrono::steady_clock::time_point::max());
        const detail::Cost greedy = detail::costOf(model, choice);
        detail::improveLocally(model, choice, std::chrono::steady_clock::time_point::max());
        const detail::Cost improved = detail::costOf(model, choice);
        EXPECT_LE(improved, greedy) << "colors " << colors;
        for (std::size_t t = 0; t < choice.size(); ++t) {
            std::vector<std::uint8_t> other = choice;
            for (std::uint8_t o = 0; o < model.tiles[t].count; ++o) {
                other[t] = o;
                ASSERT_GE(detail::costOf(model, other), improved) << "colors " << colors << " tile " << t;
            }
        }
    }
}

TEST(SolverBounds, StillFindsAPerfectArrangementWhenTheTieBreakIsCut) {
    // Two colors leave groups of undecided tiles; with almost no room for the frontier
    // program they are searched instead, and the arrangement is perfect but not proven best.
    solver::SolveLimits tight;
    tight.maxFrontierStates = 1;
    tight.maxTotalStates = 1;
    for (std::uint32_t seed = 0; seed < 5; ++seed) {
        const Board b = generatedBoard(30, 2, seed);
        const SolveResult r = solver::solveBoard(b, tight);
        EXPECT_EQ(r.mismatches, 0) << "seed " << seed;
        EXPECT_FALSE(r.proven) << "seed " << seed;
        EXPECT_TRUE(core::isSolved(arranged(b, r)));
        EXPECT_GE(r.turnedTiles, solver::solveBoard(b).turnedTiles);
    }
}

TEST(SolverEdgeCases, BoardsWithoutComparisons) {
    const SolveResult empty = solver::solveBoard(Board{});
    EXPECT_TRUE(empty.turns.empty());
    EXPECT_TRUE(empty.proven);
    const SolveResult single = solver::solveBoard(boardOf(1, {{0, 1, 2, 3}}));
    EXPECT_EQ(single.turns, (std::vector<std::vector<std::int32_t>>{{0}}));
    EXPECT_EQ(single.mismatches, 0);
    EXPECT_FALSE(solver::chooseHintTile(boardOf(1, {{0, 1, 2, 3}}), single).has_value());
}

TEST(SolverHint, PicksTheTileWhoseTurnRemovesTheMostMarks) {
    for (std::uint32_t seed = 0; seed < 30; ++seed) {
        Board b = generatedBoard(5, 3, seed);
        const SolveResult r = solver::solveBoard(b);
        const std::vector<core::GridCell> candidates = solver::tilesToTurn(r);
        const std::optional<core::GridCell> hint = solver::chooseHintTile(b, r);
        ASSERT_EQ(hint.has_value(), !candidates.empty());
        if (!hint) continue;
        const auto gain = [&](core::GridCell p) {
            Board trial = b;
            solver::applyTurns(trial, r, p);
            return core::countMismatches(b) - core::countMismatches(trial);
        };
        for (const core::GridCell& p : candidates) EXPECT_GE(gain(*hint), gain(p)) << "seed " << seed;
        EXPECT_NE(r.turns[hint->row][hint->column], 0);
    }
    Board done = generatedBoard(4, 4, 99);
    solver::applyArrangement(done, solver::solveBoard(done));
    EXPECT_FALSE(solver::chooseHintTile(done, solver::solveBoard(done)).has_value());
}

}  // namespace
