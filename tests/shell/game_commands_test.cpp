// Hint and Solve Puzzle through the menu on the headless screen.
#include <gtest/gtest.h>

#include "core/board.h"
#include "solver/solver.h"
#include "platform/windows/platform.h"
#include "program_probe.h"
#include "shell/context.h"
#include "shell/entry/headless_run.h"

namespace {

using core::Tile;
using headless_run::MenuItem;
using headless_run::Script;
using namespace shell_testing;

// A 2 x 2 board that no turns can match everywhere: tile (0, 0) shows color 0 on every
// edge and tile (1, 0) color 1 on every edge, so their shared pair always differs.
core::Board unsolvableBoard() {
    // Values stand in the order top, bottom, left, right. As laid out, the other three shared
    // pairs match: 0 on the left, 1 on the right and 0 between the lower tiles. The fewest
    // mismatches possible is therefore 1.
    return boardOf(2, {Tile{0, 0, 0, 0}, Tile{1, 1, 1, 1}, Tile{0, 2, 3, 0}, Tile{1, 2, 0, 1}});
}

// On a 6 x 6 board of four colors and on the largest, 14 x 14 with eight.
TEST(SolvePuzzle, SolvesAGeneratedBoardAndTheNextFrameShowsTheBanner) {
    for (const auto& [boxes, colors] : {std::pair{u"6", u"4"}, std::pair{u"14", u"8"}}) {
        Script script;
        headless_run::startNewGame(script, boxes, colors);
        check(script, [&] {
            // Keep the game in play: turn one tile off the solved arrangement if needed.
            if (core::isSolved(core::theGame().board)) core::rotateTile(2, 3);
            // Set by hand in case the generated board was already solved, so that Solve Puzzle has
            // a game in play to work on.
            core::theGame().state = core::GameState::Playing;
        });
        headless_run::chooseMenuItem(script, MenuItem::SolvePuzzle);
        check(script, [&] {
            EXPECT_TRUE(core::isSolved(core::theGame().board));
            EXPECT_EQ(core::theGame().state, core::GameState::Solved);
            // The main window counts as the active dialog while no box is up; the other tests rely
            // on this too.
            EXPECT_EQ(activeDialog(), mainWindow()) << "no message for a perfect arrangement";
        });
        // The command changes the board and the state; the banner needs a further frame to reach
        // the screen.
        headless_run::wait(script, 60);
        check(script, [&] {
            EXPECT_TRUE(screenShowsBanner());
            EXPECT_TRUE(screenShowsBackBuffer());
        });
        EXPECT_EQ(runScript(script).exitCode, 0);
    }
}

TEST(SolvePuzzle, TellsWhenThereIsNoPerfectArrangementAndShowsTheBestOne) {
    Script script;
    headless_run::startNewGame(script, u"", u"");
    check(script, [&] {
        // Replaces the generated board whole, so what New Game dealt does not matter here.
        core::theGame().board = unsolvableBoard();
        core::theGame().state = core::GameState::Playing;
    });
    headless_run::chooseMenuItem(script, MenuItem::SolvePuzzle);
    check(script, [&] {
        EXPECT_NE(activeDialog(), mainWindow()) << "a message box is up";
        // The first comparison ties the board on show to the solver's best; the second pins that
        // best to 1, so a solver that settled for more would fail too.
        EXPECT_EQ(core::countMismatches(core::theGame().board), solver::solveBoard(unsolvableBoard()).mismatches);
        EXPECT_EQ(core::countMismatches(core::theGame().board), 1);
    });
    headless_run::dismissMessageBox(script);
    check(script, [&] {
        EXPECT_EQ(activeDialog(), mainWindow());
        // One mismatch is left, so the game goes on instead of being counted as solved.
        EXPECT_EQ(core::theGame().state, core::GameState::Playing);
    });
    EXPECT_EQ(runScript(script).exitCode, 0);
}

TEST(Hint, TurnsOneTileToTheArrangementAndItsHighlightFades) {
    Script script;
    headless_run::startNewGame(script, u"", u"");
    core::Board before;
    check(script, [&] {
        // Matched everywhere except tile (1, 1), turned once away from its place.
        core::theGame().board = boardOf(2, {Tile{0, 1, 0, 2}, Tile{0, 3, 2, 0}, Tile{1, 0, 0, 3}, Tile{3, 0, 3, 0}});
        // One clockwise turn off its place leaves (1, 1) as the one tile a hint can usefully turn.
        core::rotateTile(1, 1);
        core::theGame().state = core::GameState::Playing;
        // Copied after the turn, so the comparison below shows what the hint alone changed.
        before = core::theGame().board;
    });
    headless_run::chooseMenuItem(script, MenuItem::Hint);
    check(script, [&] {
        const core::Board& now = core::theGame().board;
        // Each tile must equal its earlier self exactly when it is not (1, 1): the hinted tile has
        // to change and the other three must not.
        for (std::int32_t r = 0; r < 2; ++r)
            for (std::int32_t c = 0; c < 2; ++c)
                EXPECT_EQ(now.at(c, r) == before.at(c, r), c != 1 || r != 1) << c << ", " << r;
        // Ends this step before the next line reads an empty optional.
        ASSERT_TRUE(shell::frameView().hintTile.has_value());
        EXPECT_EQ(*shell::frameView().hintTile, (core::GridCell{1, 1}));
    });
    // Long enough for the highlight to run out; it is still there in the step right after the
    // command.
    headless_run::wait(script, 1100);
    check(script, [&] { EXPECT_FALSE(shell::frameView().hintTile.has_value()); });
    EXPECT_EQ(runScript(script).exitCode, 0);
}

TEST(Hint, DrawsAFrameAroundTheTileOnlyWhileItLasts) {
    Script script;
    headless_run::startNewGame(script, u"3", u"2");
    std::uint64_t withHighlight = 0;
    check(script, [&] {
        core::Board& b = core::theGame().board;
        // All edges alike, so the two tiles set below are the only sources of mismatches.
        b = boardOf(3, std::vector<Tile>(9, Tile{0, 0, 0, 0}));
        // Two odd colors, each put outside by turning its own tile: one hint leaves one.
        b.at(0, 2) = Tile{1, 0, 0, 0};
        // Its odd top edge faces the tile above. One clockwise turn moves it to the right, on the
        // grid's outer side, where it has no neighbour to differ from. With two such tiles, one
        // hint leaves 1 mismatch and the game stays in play, without a banner in the picture.
        b.at(2, 2) = Tile{1, 0, 0, 0};
        core::theGame().state = core::GameState::Playing;
    });
    headless_run::chooseMenuItem(script, MenuItem::Hint);
    check(script, [&] { withHighlight = backBufferDigest(); });
    headless_run::wait(script, 60);
    // The frame has to stay unchanged over the next ticks, not just show in the first.
    check(script, [&] { EXPECT_EQ(backBufferDigest(), withHighlight); });
    headless_run::wait(script, 1100);
    check(script, [&] { EXPECT_NE(backBufferDigest(), withHighlight); });
    EXPECT_EQ(runScript(script).exitCode, 0);
}

TEST(Hint, SaysSoWhenEveryTileStandsRightAndDoesNothingOutsideAGame) {
    Script script;
    headless_run::chooseMenuItem(script, MenuItem::Hint);  // Idle: nothing at all
    headless_run::chooseMenuItem(script, MenuItem::SolvePuzzle);
    check(script, [&] {
        EXPECT_EQ(activeDialog(), mainWindow());
        // Neither command may open a box or start a game from the title.
        EXPECT_EQ(core::theGame().state, core::GameState::Idle);
        core::theGame().board = unsolvableBoard();
        // Standing right means standing as in the solver's best arrangement, not matching
        // everywhere: 1 mismatch remains on this board, and Hint must still find no tile to turn.
        solver::applyArrangement(core::theGame().board, solver::solveBoard(core::theGame().board));
        core::theGame().state = core::GameState::Playing;
    });
    headless_run::chooseMenuItem(script, MenuItem::Hint);
    check(script, [&] {
        EXPECT_NE(activeDialog(), mainWindow()) << "a message box is up";
        // With no tile turned there is nothing to highlight, so the message comes alone.
        EXPECT_FALSE(shell::frameView().hintTile.has_value());
    });
    headless_run::dismissMessageBox(script);
    EXPECT_EQ(runScript(script).exitCode, 0);
}

}  // namespace
