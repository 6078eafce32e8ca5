// Hit testing on the grid and what a tap does in each game state.
#include <gtest/gtest.h>

#include <optional>

#include "core/tap.h"

namespace {

using core::GameState;
using core::GridCell;

std::uint32_t packed(std::int32_t x, std::int32_t y) {
    return (static_cast<std::uint32_t>(y) << 16) | (static_cast<std::uint32_t>(x) & 0xFFFFu);
}

// An n x n board at its usual origin where any turn of any tile shows.
core::Board distinctBoard(std::int32_t n) {
    core::Board board;
    board.gridSide = n;
    board.rows.assign(static_cast<std::size_t>(n), std::vector<core::Tile>(static_cast<std::size_t>(n), {0, 1, 2, 3}));
    board.origin = core::gridOriginFor(n);
    return board;
}

core::Game playing(std::int32_t n) { return core::Game{distinctBoard(n), GameState::Playing}; }

// N = 2: x0 = 90, y0 = 103, the grid 60 wide.
TEST(HitTestTap, TwoByTwoPoints) {
    struct Case {
        std::int32_t x;
        std::int32_t y;
        std::optional<GridCell> cell;
    };
    const Case cases[] = {
        {91, 104, GridCell{0, 0}},
        {149, 162, GridCell{1, 1}},
        {119, 104, GridCell{0, 0}},
        {121, 104, GridCell{1, 0}},
        {121, 134, GridCell{1, 1}},
        {91, 162, GridCell{0, 1}},
        // outer lines, whatever the other coordinate
        {90, 104, {}},
        {90, 130, {}},
        {90, 103, {}},
        {150, 104, {}},
        {150, 162, {}},
        {91, 103, {}},
        {130, 103, {}},
        {91, 163, {}},
        {149, 163, {}},
        // outside the grid
        {89, 130, {}},
        {151, 130, {}},
        {125, 102, {}},
        {125, 164, {}},
        {10, 10, {}},
        {200, 300, {}},
        {65535, 65535, {}},
        {-1, -1, {}},
        {INT32_MAX, 104, {}},
        {91, INT32_MIN, {}},
        // inner lines: in no tile, so nothing is hit
        {120, 104, {}},
        {91, 133, {}},
        {120, 133, {}},
        {120, 162, {}},
    };
    const core::Board board = distinctBoard(2);
    for (const Case& c : cases) {
        EXPECT_EQ(core::hitTestTap(board, c.x, c.y), c.cell) << "(" << c.x << ", " << c.y << ")";
    }
}

TEST(HitTestTap, EveryPointOfAThreeByThreeGridLandsInItsOwnCell) {
    const core::Board board = distinctBoard(3);  // x0 = 75, y0 = 88
    for (std::int32_t y = 80; y < 190; ++y) {
        for (std::int32_t x = 70; x < 170; ++x) {
            const std::int32_t dx = x - 75;
            const std::int32_t dy = y - 88;
            const bool inside = dx > 0 && dx < 90 && dy > 0 && dy < 90 && dx % 30 != 0 && dy % 30 != 0;
            const auto expected = inside ? std::optional(GridCell{dx / 30, dy / 30}) : std::nullopt;
            ASSERT_EQ(core::hitTestTap(board, x, y), expected) << "(" << x << ", " << y << ")";
        }
    }
}

TEST(HitTestTap, BoardWithoutTilesIsNeverHit) {
    const core::Board board;  // side 0 at (0, 0), as at program start
    for (std::int32_t p : {-1, 0, 1, 120, 133}) EXPECT_EQ(core::hitTestTap(board, p, p), std::nullopt);
    EXPECT_EQ(core::hitTestTap(distinctBoard(0), 120, 133), std::nullopt);
}

TEST(HandleTap, EachGameState) {
    struct Case {
        GameState before;
        std::int32_t x;
        std::int32_t y;
        GameState after;
        std::optional<GridCell> turned;
    };
    const Case cases[] = {
        {GameState::Playing, 91, 104, GameState::Playing, GridCell{0, 0}},
        {GameState::Playing, 121, 134, GameState::Playing, GridCell{1, 1}},
        {GameState::Playing, 10, 10, GameState::Playing, {}},
        {GameState::Playing, 120, 104, GameState::Playing, {}},  // inner line
        {GameState::Solved, 91, 104, GameState::Idle, {}},
        {GameState::Solved, 10, 10, GameState::Idle, {}},
        {GameState::Idle, 91, 104, GameState::Idle, {}},
        {GameState::Idle, 10, 10, GameState::Idle, {}},
    };
    for (const Case& c : cases) {
        core::Game game = playing(2);
        game.state = c.before;
        core::Board expected = game.board;
        if (c.turned) core::rotateTile(expected, c.turned->column, c.turned->row);
        core::handleTap(game, packed(c.x, c.y));
        EXPECT_EQ(game.state, c.after) << "(" << c.x << ", " << c.y << ") from " << static_cast<int>(c.before);
        EXPECT_EQ(game.board, expected) << "(" << c.x << ", " << c.y << ") from " << static_cast<int>(c.before);
    }
}

TEST(HandleTap, EveryTapIsOneQuarterTurn) {
    core::Game game = playing(2);
    core::handleTap(game, packed(149, 162));
    core::handleTap(game, packed(149, 162));
    EXPECT_EQ(game.board.at(1, 1), (core::Tile{1, 0, 3, 2}));
}

TEST(HandleTap, CompletingTheMatchOnlyTurnsTheTile) {
    core::Game game = playing(2);
    for (auto& row : game.board.rows) {
        for (auto& t : row) t = {0, 0, 1, 1};
    }
    game.board.at(0, 0) = {1, 1, 0, 0};  // one turn away from matching
    core::handleTap(game, packed(91, 104));
    EXPECT_TRUE(core::isSolved(game.board));
    EXPECT_EQ(game.state, GameState::Playing) << "only a frame declares the game solved";
}

TEST(HandleTap, CoordinatesAreUnsignedSixteenBit) {
    // A 200 x 200 board of 30-pixel cells placed from x0 = y0 - 13 = -2880 reaches far past
    // the screen, so a point read as signed -1 would be inside it; read unsigned it is 65535,
    // outside.
    core::Game game = playing(200);
    game.board.origin = {-2880, -2867, 30};
    const core::Board before = game.board;
    ASSERT_TRUE(core::hitTestTap(game.board, -1, -1).has_value());
    core::handleTap(game, packed(-1, -1));
    EXPECT_EQ(game.board, before);

    core::handleTap(game, packed(10, 20));  // low half is x, high half is y
    core::Board expected = before;
    const auto cell = core::hitTestTap(before, 10, 20);
    ASSERT_EQ(cell, (GridCell{(10 + 2880) / 30, (20 + 2867) / 30}));
    core::rotateTile(expected, cell->column, cell->row);
    EXPECT_EQ(game.board, expected);
}

TEST(HandleTap, EightByEightTurnsTheCornerTile) {
    core::Game game = playing(8);  // x0 = 0, y0 = 13, 30-pixel cells
    core::handleTap(game, packed(1, 14));
    EXPECT_EQ(game.board.at(0, 0), (core::Tile{2, 3, 1, 0}));
}

// Larger boards keep the strict test on their own pitch: every point of the grid and a margin
// around it lands in exactly the cell whose square holds it strictly, lines in none.
TEST(HitTestTap, EveryPointOfTheLargerGridsLandsInItsOwnCell) {
    for (std::int32_t n = 8; n <= 14; ++n) {
        SCOPED_TRACE(n);
        const core::Board board = distinctBoard(n);
        const core::GridOrigin o = board.origin;
        for (std::int32_t y = o.y0 - 3; y < o.y0 + n * o.cell + 3; ++y) {
            for (std::int32_t x = o.x0 - 3; x < o.x0 + n * o.cell + 3; ++x) {
                const std::int32_t dx = x - o.x0;
                const std::int32_t dy = y - o.y0;
                const bool inside =
                    dx > 0 && dx < n * o.cell && dy > 0 && dy < n * o.cell && dx % o.cell != 0 && dy % o.cell != 0;
                const auto expected = inside ? std::optional(GridCell{dx / o.cell, dy / o.cell}) : std::nullopt;
                ASSERT_EQ(core::hitTestTap(board, x, y), expected) << "(" << x << ", " << y << ")";
            }
        }
    }
}

TEST(HitTestTap, BoardsTooWideForOnePixelACellHitNothing) {
    const core::Board board = distinctBoard(241);  // a pitch of 0 pixels
    EXPECT_EQ(board.origin.cell, 0);
    EXPECT_EQ(core::hitTestTap(board, 120, 133), std::nullopt);
}

TEST(HandleTap, ProcessWideGame) {
    core::Game& game = core::theGame();
    game = playing(2);
    core::handleTap(packed(121, 104));
    EXPECT_EQ(game.board.at(1, 0), (core::Tile{2, 3, 1, 0}));
    game.state = GameState::Solved;
    core::handleTap(packed(121, 104));
    EXPECT_EQ(game.state, GameState::Idle);
    game = core::Game{};
}

}  // namespace
