// The quarter turn and the edge-match rule.
#include <gtest/gtest.h>

#include <vector>

#include "core/board.h"

namespace {

using core::Board;
using core::EdgePair;
using core::Tile;

// Checks tile turning, edge comparison and the placement of the grid on the screen, using small
// boards built by hand. boardOf takes the side from the number of rows alone, so callers must pass
// square input; the palette and origin are left at their defaults. The edge tests mostly start
// from matchedBoard and spoil one edge, so the expected mismatch count follows from which edge was
// changed. No state is shared, so the tests can run in any order.
Board boardOf(std::vector<std::vector<Tile>> rows) {
    Board board;
    board.gridSide = static_cast<std::int32_t>(rows.size());
    board.rows = std::move(rows);
    return board;
}

// Every tile 0 on top and bottom, 1 on left and right: every pair matches.
Board matchedBoard(std::int32_t n) {
    return boardOf(std::vector<std::vector<Tile>>(static_cast<std::size_t>(n),
                                                  std::vector<Tile>(static_cast<std::size_t>(n), Tile{0, 0, 1, 1})));
}

TEST(Rotation, TurnsMoveEachColorOneEdgeClockwise) {
    struct Case {
        int turns;
        Tile after;
    };
    // Colors are listed top, bottom, left, right. From {0, 1, 2, 3}, one clockwise turn brings
    // left 2 to the top, right 3 to the bottom, bottom 1 to the left and top 0 to the right,
    // giving {2, 3, 1, 0}; four turns must restore the start.
    const Case cases[] = {
        {1, {2, 3, 1, 0}},
        {2, {1, 0, 3, 2}},
        {3, {3, 2, 0, 1}},
        {4, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        Board board = boardOf({{Tile{9, 9, 9, 9}, Tile{9, 9, 9, 9}}, {Tile{9, 9, 9, 9}, Tile{0, 1, 2, 3}}});
        for (int i = 0; i < c.turns; ++i) core::rotateTile(board, 1, 1);
        EXPECT_EQ(board.at(1, 1), c.after) << c.turns << " turns";
        EXPECT_EQ(board.at(0, 1), (Tile{9, 9, 9, 9})) << "only the named tile turns";
        EXPECT_EQ(board.at(1, 0), (Tile{9, 9, 9, 9})) << "column and row are not swapped";
    }
}

TEST(EdgeMatch, TwoByTwoWithOneInnerMismatch) {
    Board board = matchedBoard(2);
    board.at(1, 1).top = 3;  // differs from the bottom of tile (1, 0)
    EXPECT_FALSE(core::isSolved(board));
    EXPECT_EQ(core::countMismatches(board), 1);

    std::vector<EdgePair> mismatches;
    core::forEachEdgePair(board, [&](const EdgePair& p) {
        if (!p.matches) mismatches.push_back(p);
    });
    // Stops the test here on a wrong count, since the lines below index the first element.
    ASSERT_EQ(mismatches.size(), 1u);
    // A pair is named by its lower or right tile, so the edge between (1, 0) and (1, 1) is
    // reported at column 1, row 1.
    EXPECT_EQ(mismatches[0].kind, EdgePair::Kind::Vertical);
    EXPECT_EQ(mismatches[0].column, 1);
    EXPECT_EQ(mismatches[0].row, 1);

    board.at(1, 0).top = 2;  // an outer edge: never compared
    EXPECT_EQ(core::countMismatches(board), 1);
}

// Changing any single edge of a matched 3 x 3 board: an inner edge gives exactly its one
// mismatch, an outer edge none.
TEST(EdgeMatch, EverySingleEdgeChangeOnThreeByThree) {
    constexpr std::int32_t n = 3;
    enum Side { Top, Bottom, Left, Right };
    for (std::int32_t r = 0; r < n; ++r) {
        for (std::int32_t c = 0; c < n; ++c) {
            for (Side side : {Top, Bottom, Left, Right}) {
                // A fresh board each time keeps earlier changes from adding to the count.
                Board board = matchedBoard(n);
                // This must be a reference: the conditional below selects one of its members to
                // assign, and the change has to reach the board. Color 3 occurs nowhere else on
                // it, so a changed inner edge cannot match by chance.
                Tile& t = board.at(c, r);
                (side == Top ? t.top : side == Bottom ? t.bottom : side == Left ? t.left : t.right) = 3;
                const bool outer = (side == Top && r == 0) || (side == Bottom && r == n - 1) ||
                                   (side == Left && c == 0) || (side == Right && c == n - 1);
                EXPECT_EQ(core::countMismatches(board), outer ? 0 : 1)
                    << "tile (" << c << ", " << r << ") side " << side;
            }
        }
    }
}

TEST(EdgeMatch, VisitsEveryInnerPairOnceInRowMajorOrder) {
    const Board board = matchedBoard(3);
    std::vector<EdgePair> visited;
    core::forEachEdgePair(board, [&](const EdgePair& p) { visited.push_back(p); });
    using K = EdgePair::Kind;
    // Each tile is compared with the one above, then with the one to its left, where these exist.
    // Row 0 therefore gives only horizontal pairs, column 0 only vertical ones, and (1, 1) gives
    // both, vertical first: 12 in all for side 3.
    const std::vector<std::tuple<K, int, int>> expected = {
        {K::Horizontal, 1, 0}, {K::Horizontal, 2, 0}, {K::Vertical, 0, 1},   {K::Vertical, 1, 1},
        {K::Horizontal, 1, 1}, {K::Vertical, 2, 1},   {K::Horizontal, 2, 1}, {K::Vertical, 0, 2},
        {K::Vertical, 1, 2},   {K::Horizontal, 1, 2}, {K::Vertical, 2, 2},   {K::Horizontal, 2, 2},
    };
    ASSERT_EQ(visited.size(), expected.size()) << "2 N (N - 1) comparisons";
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(std::tuple(visited[i].kind, visited[i].column, visited[i].row), expected[i]) << "pair " << i;
        EXPECT_TRUE(visited[i].matches);
    }
}

TEST(EdgeMatch, BoardsWithoutPairsAreSolved) {
    EXPECT_TRUE(core::isSolved(Board{}));
    // Four different colors on a lone tile still count as solved, because all its edges are outer.
    EXPECT_TRUE(core::isSolved(boardOf({{Tile{0, 1, 2, 3}}})));
}

TEST(GridOrigin, CentresTheGridOnTheScreen) {
    struct Case {
        std::int32_t n;
        core::GridOrigin origin;
    };
    // The grid is centred on (120, 133), with half its width rounded down before subtracting. Side
    // 11 at pitch 21 is 231 wide, half is 115, so the corner is (5, 18). Where the third value is
    // omitted, the pitch is the type's default.
    const Case cases[] = {{0, {120, 133}},   {1, {105, 118}},   {2, {90, 103}},    {3, {75, 88}},
                          {4, {60, 73}},     {5, {45, 58}},     {6, {30, 43}},     {7, {15, 28}},
                          {8, {0, 13}},      {9, {3, 16, 26}},  {10, {0, 13, 24}}, {11, {5, 18, 21}},
                          {12, {0, 13, 20}}, {13, {3, 16, 18}}, {14, {1, 14, 17}}, {200, {20, 33, 1}}};
    for (const Case& c : cases) EXPECT_EQ(core::gridOriginFor(c.n), c.origin) << "n " << c.n;
}

// The largest whole pitch within the screen's width, at most 30; the grid always fits.
TEST(GridOrigin, CellSizeFillsAtMostTheScreensWidth) {
    // 240 / n rounded down, capped at 30: side 7 would give 34 and is capped, side 9 gives 26.
    const std::int32_t expected[] = {30, 30, 26, 24, 21, 20, 18, 17};  // n = 7 to 14
    for (std::int32_t n = 7; n <= 14; ++n) {
        const core::GridOrigin o = core::gridOriginFor(n);
        EXPECT_EQ(o.cell, expected[n - 7]) << "n " << n;
        EXPECT_GE(o.x0, 0);
        EXPECT_LE(o.x0 + n * o.cell, 240);
        EXPECT_LE(o.y0 + n * o.cell, 294) << "inside the client area";
        EXPECT_EQ(core::tileCorner(o, n - 1, n - 1).x, o.x0 + (n - 1) * o.cell);
    }
    // Above 240 tiles a side not even one whole pixel is left per tile, so the pitch becomes 0.
    EXPECT_EQ(core::cellSizeFor(INT32_MAX), 0);
}

}  // namespace
