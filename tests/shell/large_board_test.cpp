// Boards of 8 to 14 tiles a side and up to eight colors, through the New Game dialog: what
// Start Game builds and taps over every pixel of a grid; and the key that asks for the marks.
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "core/board.h"
#include "platform/windows/platform.h"
#include "program_probe.h"
#include "shell/context.h"
#include "shell/entry/headless_run.h"

namespace {

using headless_run::MenuItem;
using headless_run::Script;
using namespace shell_testing;

TEST(LargeBoards, FourteenAndEightGiveAFourteenByFourteenGameWithEightColors) {
    Script script;
    headless_run::startNewGame(script, u"14", u"8");
    check(script, [&] {
        const core::Board& board = core::theGame().board;
        EXPECT_EQ(activeDialog(), mainWindow());
        EXPECT_EQ(board.gridSide, 14);
        EXPECT_EQ(std::set<core::EdgeColor>(board.palette.begin(), board.palette.end()),
                  (std::set<core::EdgeColor>{0, 1, 2, 3, 4, 5, 6, 7}));
        EXPECT_EQ(board.origin, (core::GridOrigin{1, 14, 17}));
        EXPECT_NE(core::theGame().state, core::GameState::Idle);
        EXPECT_TRUE(screenShowsBackBuffer());
    });
    EXPECT_EQ(runScript(script).exitCode, 0);
}

// Taps every pixel of the grid and a margin around it, one tap at a time. After each, exactly
// the tile whose square holds the point strictly has turned (worked out here from the grid's
// own numbers, not by the hit test), or nothing for a point on a line or outside.
void sweepEveryPixel(const std::u16string& boxes, std::int32_t n, core::GridOrigin expected) {
    Script script;
    headless_run::startNewGame(script, boxes, u"4");
    core::Board board;
    check(script, [&] {
        core::Board& b = core::theGame().board;
        ASSERT_EQ(b.gridSide, n);
        ASSERT_EQ(b.origin, expected);
        for (auto& row : b.rows)
            for (core::Tile& t : row) t = {0, 1, 2, 3};  // every turn shows
        b.at(0, 0).top = 3;                              // never solved, whatever is turned
        core::theGame().state = core::GameState::Playing;
        board = b;
    });
    const std::int32_t cell = expected.cell;
    for (std::int32_t y = expected.y0 - 2; y < expected.y0 + n * cell + 2; ++y) {
        for (std::int32_t x = expected.x0 - 2; x < expected.x0 + n * cell + 2; ++x) {
            const platform::Point screen = headless_run::clientToScreen(x, y);
            headless_run::append(script, platform::HeadlessBackend::tap(screen.x, screen.y));
            script.push_back(platform::HeadlessBackend::call([&board, x, y, n, cell, expected] {
                const std::int32_t dx = x - expected.x0, dy = y - expected.y0;
                const bool inside =
                    dx > 0 && dy > 0 && dx < n * cell && dy < n * cell && dx % cell != 0 && dy % cell != 0;
                if (inside) core::rotateTile(board, dx / cell, dy / cell);
                ASSERT_EQ(core::theGame().board, board) << "tap at (" << x << ", " << y << ")";
            }));
        }
    }
    EXPECT_EQ(runScript(script).exitCode, 0);
}

TEST(LargeBoards, ATapOnEveryPixelOfANineByNineGridTurnsExactlyItsTile) { sweepEveryPixel(u"9", 9, {3, 16, 26}); }

TEST(LargeBoards, ATapOnEveryPixelOfAFourteenByFourteenGridTurnsExactlyItsTile) {
    sweepEveryPixel(u"14", 14, {1, 14, 17});
}

// M asks for the marks on a board of four colors and hides them again; the frames in between
// differ from the plain ones only where the spheres are.
TEST(Marks, TheMKeyShowsAndHidesTheMarksOnABoardOfFourColors) {
    Script script;
    headless_run::startNewGame(script, u"5", u"4");
    std::uint64_t plain = 0;
    check(script, [&] {
        if (core::isSolved(core::theGame().board)) core::rotateTile(2, 2);
        core::theGame().state = core::GameState::Playing;
    });
    headless_run::wait(script, 60);
    check(script, [&] { plain = backBufferDigest(); });
    headless_run::press(script, 'M');
    check(script, [&] {
        EXPECT_TRUE(shell::frameView().marksRequested);
        EXPECT_NE(backBufferDigest(), plain);
    });
    headless_run::press(script, 'M');
    check(script, [&] {
        EXPECT_FALSE(shell::frameView().marksRequested);
        EXPECT_EQ(backBufferDigest(), plain);
    });
    EXPECT_EQ(runScript(script).exitCode, 0);
}

}  // namespace
