// Puzzle generation: palette rule, draw order and counts, solvability, no game won before it
// starts, refusals, seeding.
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "core/generator.h"
#include "tests/core/scripted_source.h"

namespace {

using core::Tile;
using coretest::RecordingSource;
using coretest::ScriptedSource;

std::int64_t tileDraws(std::int64_t n) { return 3 * n * n + 2 * n; }

// Turns back every tile by the turn count its last draw gave, reading the recorded draws in
// the generator's order: the Palette's first, then per tile top (row 0 only), bottom, right,
// left (column 0 only), turns.
void undoTurns(core::Board& board, const std::vector<std::int32_t>& draws) {
    const std::int32_t n = board.gridSide;
    std::size_t next = draws.size() - static_cast<std::size_t>(tileDraws(n));
    for (std::int32_t r = 0; r < n; ++r) {
        for (std::int32_t c = 0; c < n; ++c) {
            next += 2u + (r == 0 ? 1u : 0u) + (c == 0 ? 1u : 0u);
            const std::int32_t turns = draws[next++] % 3;
            for (std::int32_t back = (4 - turns) % 4; back > 0; --back) core::rotateTile(board, c, r);
        }
    }
}

TEST(Palette, TakesDrawsModFourOrEightAndDiscardsRepeats) {
    struct Case {
        std::int32_t colors;
        std::vector<std::int32_t> script;
        core::Palette palette;
    };
    const Case cases[] = {
        {1, {6}, {2}},
        {2, {3, 3, 1}, {3, 1}},       // the second candidate repeats the first
        {2, {7, 11, 15, 4}, {3, 0}},  // 7, 11 and 15 all give 3
        {3, {1, 5, 9, 2, 6, 0}, {1, 2, 0}},
        {4, {2, 6, 0, 4, 3, 7, 1}, {2, 0, 3, 1}},  // 0 to 3 in the order first drawn
        {4, {3, 2, 1, 0}, {3, 2, 1, 0}},
        // More than four colors: candidates d mod 8
        {5, {4, 12, 3, 11, 0, 9, 2}, {4, 3, 0, 1, 2}},
        {8, {15, 6, 13, 4, 11, 2, 9, 0}, {7, 6, 5, 4, 3, 2, 1, 0}},
    };
    for (const Case& c : cases) {
        ScriptedSource source(c.script);
        core::Board board;
        ASSERT_TRUE(core::newGame(board, source, 0, c.colors));
        EXPECT_EQ(board.palette, c.palette) << "colors " << c.colors;
        EXPECT_EQ(source.used, c.script.size()) << "colors " << c.colors << ": one draw per candidate";
    }
}

TEST(Palette, TileDrawsBeginRightAfterThePalette) {
    // Candidates 3, 3, 1 fill the Palette with 3 then 1; the fourth draw is the first tile's top.
    ScriptedSource source({3, 3, 1, /*top*/ 1, /*bottom*/ 0, /*right*/ 0, /*left*/ 1, /*turns*/ 0});
    core::Board board;
    ASSERT_TRUE(core::newGame(board, source, 1, 2));
    EXPECT_EQ(board.palette, (core::Palette{3, 1}));
    EXPECT_EQ(board.at(0, 0), (Tile{1, 3, 1, 3}));
    EXPECT_EQ(source.used, 8u);
}

// Every tile draw of a 2 x 2 board in order, with turns that show each copy reads the
// neighbour's edges as they were before that neighbour turned.
TEST(NewGame, TwoByTwoDrawsInTheirOrderAndCopiesUnturnedEdges) {
    ScriptedSource source({
        0, 1, 2, 3,     // Palette 0, 1, 2, 3: a draw d then picks color d mod 4
        4, 5, 6, 7, 2,  // (0, 0): top 0, bottom 1, right 2, left 3, two turns
        3, 0, 1, 1,     // (1, 0): top 3, bottom 0, right 1, one turn; left is (0, 0)'s right 2
        2, 3, 0, 0,     // (0, 1): bottom 2, right 3, left 0, no turn; top is (0, 0)'s bottom 1
        1, 2, 5,        // (1, 1): bottom 1, right 2, two turns; top 0 from (1, 0), left 3 from (0, 1)
    });
    core::Board board;
    ASSERT_TRUE(core::dealBoard(board, source, 2, 4));
    EXPECT_EQ(source.used, 20u);
    EXPECT_EQ(board.gridSide, 2);
    EXPECT_EQ(board.at(0, 0), (Tile{1, 0, 2, 3}));
    EXPECT_EQ(board.at(1, 0), (Tile{2, 1, 0, 3}));
    EXPECT_EQ(board.at(0, 1), (Tile{1, 2, 0, 3}));
    EXPECT_EQ(board.at(1, 1), (Tile{1, 0, 2, 3}));
    EXPECT_EQ(board.origin, (core::GridOrigin{90, 103}));
}

TEST(NewGame, TilesTakeThreeNSquaredPlusTwoNDrawsAfterThePalette) {
    for (std::int32_t colors = 1; colors <= 8; ++colors) {
        for (std::int32_t n : {0, 1, 2, 3, 7, 14, 20}) {
            const std::uint32_t seed = static_cast<std::uint32_t>(100 * colors + n);
            RecordingSource paletteOnly(seed);
            core::Board board;
            ASSERT_TRUE(core::dealBoard(board, paletteOnly, 0, colors));
            RecordingSource whole(seed);
            ASSERT_TRUE(core::dealBoard(board, whole, n, colors));
            EXPECT_EQ(static_cast<std::int64_t>(whole.draws.size()),
                      static_cast<std::int64_t>(paletteOnly.draws.size()) + tileDraws(n))
                << "n " << n << " colors " << colors;
        }
    }
}

TEST(NewGame, EmptyAndSingleTileBoards) {
    RecordingSource source(5);
    core::Board board;
    ASSERT_TRUE(core::newGame(board, source, 0, 3));
    EXPECT_EQ(board.gridSide, 0);
    EXPECT_TRUE(board.rows.empty());
    EXPECT_EQ(board.origin, (core::GridOrigin{120, 133}));
    EXPECT_TRUE(core::isSolved(board));

    ASSERT_TRUE(core::newGame(board, source, 1, 4));
    ASSERT_EQ(board.rows.size(), 1u);
    ASSERT_EQ(board.rows[0].size(), 1u);
    EXPECT_TRUE(core::isSolved(board));
}

TEST(NewGame, StoresGridOriginForEverySide) {
    core::SeededRandomSource source(9);
    for (std::int32_t n = 2; n <= 14; ++n) {
        core::Board board;
        ASSERT_TRUE(core::newGame(board, source, n, 3));
        EXPECT_EQ(board.origin, core::gridOriginFor(n)) << "n " << n;
        if (n <= 8) {
            EXPECT_EQ(board.origin, (core::GridOrigin{120 - 15 * n, 133 - 15 * n})) << "n " << n;
        }
    }
}

// Undoing the recorded turns must leave a fully matched board, for every size and color count.
TEST(NewGame, EveryBoardIsAMatchedBoardTurned) {
    for (std::uint32_t seed = 0; seed < 40; ++seed) {
        for (std::int32_t colors = 1; colors <= 8; ++colors) {
            for (std::int32_t n : {2, 3, 4, 5, 7, 9, 12, 14}) {
                RecordingSource source(seed * 31 + static_cast<std::uint32_t>(n));
                core::Board board;
                ASSERT_TRUE(core::newGame(board, source, n, colors));
                const std::set<core::EdgeColor> palette(board.palette.begin(), board.palette.end());
                ASSERT_EQ(palette.size(), static_cast<std::size_t>(colors));
                for (const auto& row : board.rows) {
                    for (const Tile& t : row) {
                        for (core::EdgeColor e : {t.top, t.bottom, t.left, t.right}) {
                            ASSERT_TRUE(palette.contains(e));
                        }
                    }
                }
                if (colors == 1) {
                    EXPECT_TRUE(core::isSolved(board)) << "one color is solved from the start";
                }
                undoTurns(board, source.draws);
                ASSERT_TRUE(core::isSolved(board)) << "seed " << seed << " n " << n << " colors " << colors;
            }
        }
    }
}

// A 2 x 2 deal with nothing mismatched is dealt again from the draws that follow it.
TEST(NewGame, DealsAgainABoardWonBeforeItsFirstTap) {
    std::vector<std::int32_t> won = {0, 1};  // Palette 0, 1
    won.resize(2 + 16, 0);                   // every edge color 0, no turns: matched
    const std::vector<std::int32_t> second = {
        0, 1,                             // Palette 0, 1
        1, 0, 0, 0, 2,                    // (0, 0): top 1, the rest 0, two turns: bottom 1
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // (1, 0), (0, 1), (1, 1): all 0, unturned
    };
    std::vector<std::int32_t> script = won;
    script.insert(script.end(), second.begin(), second.end());

    ScriptedSource source(script);
    core::Board board;
    ASSERT_TRUE(core::newGame(board, source, 2, 2));
    EXPECT_EQ(source.used, script.size());
    ScriptedSource secondOnly(second);
    core::Board expected;
    ASSERT_TRUE(core::dealBoard(expected, secondOnly, 2, 2));
    EXPECT_EQ(board, expected);
    EXPECT_FALSE(core::isSolved(board));
}

// Over many seeds, every side 2 to 14 and every color count 2 to 8: no game starts won, and a
// deal that was not won is kept exactly, draws and all.
TEST(NewGame, NoDealtBoardIsWonAndUnwonDealsStayAsTheyWere) {
    int dealtAgain = 0;
    for (std::uint32_t seed = 0; seed < 200; ++seed) {
        for (std::int32_t n = 2; n <= 14; ++n) {
            for (std::int32_t colors = 2; colors <= 8; ++colors) {
                const std::uint32_t seedValue = seed * 977 + static_cast<std::uint32_t>(n * 8 + colors);
                core::SeededRandomSource once(seedValue);
                core::SeededRandomSource game(seedValue);
                core::Board first, dealt;
                ASSERT_TRUE(core::dealBoard(first, once, n, colors));
                ASSERT_TRUE(core::newGame(dealt, game, n, colors));
                ASSERT_FALSE(core::isSolved(dealt)) << "seed " << seedValue << " n " << n << " colors " << colors;
                if (core::isSolved(first)) {
                    ++dealtAgain;
                } else {
                    ASSERT_EQ(dealt, first) << "seed " << seedValue << " n " << n << " colors " << colors;
                    ASSERT_EQ(game.draw(), once.draw()) << "the same draws were taken";
                }
            }
        }
    }
    EXPECT_GT(dealtAgain, 0) << "the seeds must include won deals";
}

// Sides 0 and 1 and a single color cannot be unsolved by any turn: dealt once, as before.
TEST(NewGame, BoardsNoTurnCouldUnsolveAreDealtOnce) {
    struct Case {
        std::int32_t n;
        std::int32_t colors;
    };
    for (const Case c : {Case{0, 3}, Case{1, 4}, Case{2, 1}, Case{9, 1}}) {
        core::SeededRandomSource once(21), game(21);
        core::Board first, dealt;
        ASSERT_TRUE(core::dealBoard(first, once, c.n, c.colors));
        ASSERT_TRUE(core::newGame(dealt, game, c.n, c.colors));
        EXPECT_EQ(dealt, first) << "n " << c.n << " colors " << c.colors;
        EXPECT_TRUE(core::isSolved(dealt));
        EXPECT_EQ(game.draw(), once.draw()) << "n " << c.n << " colors " << c.colors;
    }
}

TEST(NewGame, BuildsLargeBoards) {
    RecordingSource source(1);
    core::Board board;
    ASSERT_TRUE(core::newGame(board, source, 200, 4));
    ASSERT_EQ(board.rows.size(), 200u);
    EXPECT_EQ(board.rows[199].size(), 200u);
    EXPECT_EQ(board.origin, (core::GridOrigin{120 - 100, 133 - 100, 1}));
    undoTurns(board, source.draws);
    EXPECT_TRUE(core::isSolved(board));
}

TEST(NewGame, RefusesSidesAndColorCountsOutsideTheirRange) {
    struct Case {
        std::int32_t n;
        std::int32_t colors;
    };
    const Case cases[] = {{2, 0}, {2, 9}, {2, -1}, {3, INT_MAX}, {3, INT_MIN}, {-1, 3}, {INT_MIN, 2}, {-1, 0}};
    core::SeededRandomSource seeded(4);
    core::Board earlier;
    ASSERT_TRUE(core::newGame(earlier, seeded, 3, 3));
    for (const Case& c : cases) {
        core::Board board = earlier;
        ScriptedSource noDraws({});
        EXPECT_FALSE(core::newGame(board, noDraws, c.n, c.colors)) << "n " << c.n << " colors " << c.colors;
        EXPECT_EQ(board, earlier) << "n " << c.n << " colors " << c.colors;
        EXPECT_EQ(noDraws.used, 0u);
    }
}

TEST(NewGame, SameSeedSameSequenceOfPuzzles) {
    struct Game {
        std::int32_t n;
        std::int32_t colors;
    };
    const Game games[] = {{2, 3}, {5, 4}, {3, 2}, {7, 4}, {1, 1}, {4, 3}};
    core::SeededRandomSource a(13);
    core::SeededRandomSource b(13);
    core::Board boardA;
    for (const Game& g : games) {
        core::Board boardB;  // a fresh board: nothing of the earlier game may carry over
        ASSERT_TRUE(core::newGame(boardA, a, g.n, g.colors));
        ASSERT_TRUE(core::newGame(boardB, b, g.n, g.colors));
        EXPECT_EQ(boardA, boardB) << "n " << g.n << " colors " << g.colors;
    }
}

TEST(NewGame, ProcessWideGameUsesTheProcessWideSource) {
    core::theRandomSource().seed(17);
    core::Game& game = core::theGame();
    const core::GameState stateBefore = game.state;
    ASSERT_TRUE(core::newGame(4, 3));
    core::SeededRandomSource twin(17);
    core::Board expected;
    ASSERT_TRUE(core::newGame(expected, twin, 4, 3));
    EXPECT_EQ(game.board, expected);
    EXPECT_EQ(game.state, stateBefore) << "newGame leaves GameState alone";
    EXPECT_FALSE(core::newGame(4, 0));
    EXPECT_EQ(game.board, expected);
}

core::LocalClock fixedClock(core::LocalDateTime at) {
    return [at] { return at; };
}

TEST(Seeding, ClockSeedSumsDayToMillisecondsOnly) {
    struct Case {
        core::LocalDateTime at;
        std::uint32_t seed;
    };
    const Case cases[] = {
        {{2026, 12, 5, 18, 13, 25, 40, 999}, 18 + 13 + 25 + 40 + 999},
        {{1999, 1, 0, 18, 13, 25, 40, 999}, 18 + 13 + 25 + 40 + 999},  // year, month, weekday ignored
        {{2000, 1, 6, 1, 0, 0, 0, 0}, 1},
        {{2000, 12, 6, 31, 23, 59, 59, 999}, 1171},
        {{0, 0, 0, 65535, 65535, 65535, 65535, 65535}, 5u * 65535u},  // added in 32 bits
    };
    for (const Case& c : cases) {
        EXPECT_EQ(core::clockSeed(c.at), c.seed);
    }
}

TEST(Seeding, SeedsWithTheClockThenWithTheFirstDrawModTwentyTwo) {
    ScriptedSource source({47});
    core::seedRandomSource(source, fixedClock({2026, 12, 5, 3, 4, 5, 6, 7}));
    EXPECT_EQ(source.seeds, (std::vector<std::uint32_t>{25, 47 % 22}));
    EXPECT_EQ(source.used, 1u);
}

// Whatever the clock says, the draws that follow are those of one of 22 seeds, all 22 occur,
// and the same clock reading always gives the same draws.
TEST(Seeding, EveryClockLeadsToOneOfTwentyTwoSequences) {
    std::vector<std::vector<std::int32_t>> sequences;
    for (std::uint32_t k = 0; k < 22; ++k) {
        core::SeededRandomSource s(k);
        auto& seq = sequences.emplace_back();
        for (int i = 0; i < 8; ++i) seq.push_back(s.draw());
    }
    std::set<std::size_t> reached;
    for (std::uint16_t ms = 0; ms < 1000; ++ms) {
        for (std::uint16_t day : {std::uint16_t{1}, std::uint16_t{31}}) {
            core::SeededRandomSource source(12345);
            core::seedRandomSource(source, fixedClock({2026, 12, 5, day, 23, 59, 59, ms}));
            std::vector<std::int32_t> seq;
            for (int i = 0; i < 8; ++i) seq.push_back(source.draw());
            const auto found = std::find(sequences.begin(), sequences.end(), seq);
            ASSERT_NE(found, sequences.end()) << "ms " << ms;
            reached.insert(static_cast<std::size_t>(found - sequences.begin()));
        }
    }
    EXPECT_EQ(reached.size(), 22u);

    core::SeededRandomSource a(1), b(2);
    const core::LocalDateTime at{2026, 12, 5, 18, 13, 25, 40, 321};
    core::seedRandomSource(a, fixedClock(at));
    core::seedRandomSource(b, fixedClock(at));
    EXPECT_EQ(a.draw(), b.draw());
}

TEST(Seeding, RealClockGivesAPlausibleReading) {
    const core::LocalDateTime now = core::readLocalClock();
    EXPECT_GE(now.year, 2000);
    EXPECT_TRUE(now.month >= 1 && now.month <= 12);
    EXPECT_LE(now.dayOfWeek, 6);
    EXPECT_TRUE(now.day >= 1 && now.day <= 31);
    EXPECT_LE(now.hour, 23);
    EXPECT_LE(now.minute, 59);
    EXPECT_LE(now.second, 60);
    EXPECT_LE(now.milliseconds, 999);
    const std::uint32_t seed = core::clockSeed(now);
    EXPECT_TRUE(seed >= 1 && seed <= 1171);
}

}  // namespace
