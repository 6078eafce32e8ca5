// The program from start to exit on the headless screen: the title, taps, frames only while
// the main window has the focus, and closing with every graphics object released.
#include <gtest/gtest.h>

#include "core/board.h"
#include "platform/windows/platform.h"
#include "program_probe.h"
#include "shell/context.h"
#include "render/renderer.h"
#include "resources/ids.h"
#include "shell/main_window.h"
#include "shell/entry/headless_run.h"

namespace {

using headless_run::MenuItem;
using headless_run::Script;
using namespace shell_testing;

TEST(Program, StartsOnTheTitleScreenAndClosesCleanly) {
    Script script;
    headless_run::wait(script, 120);
    bool checked = false;
    check(script, [&] {
        EXPECT_EQ(core::theGame().state, core::GameState::Idle);
        EXPECT_TRUE(screenShowsBackBuffer());
        EXPECT_TRUE(screenShowsImage(IDB_TITLE, 0, 0));
        EXPECT_EQ(platform::timerCount(mainWindow()), 1);
        platform::Rect client;
        platform::getClientRect(mainWindow(), &client);
        EXPECT_EQ(client, (platform::Rect{0, 0, 240, 268}));  // the menu bar takes 26 pixels
        checked = true;
    });
    const auto result = runScript(script);
    EXPECT_TRUE(checked);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.liveAtEnd, result.liveAtStart);
}

// Exit from the menu and Ctrl+Q both close the program before the script runs out.
TEST(Program, ExitAndControlQCloseWithExitCodeZeroAndReleaseEverything) {
    for (const bool useMenu : {true, false}) {
        Script script;
        headless_run::startNewGame(script, u"", u"");
        if (useMenu)
            headless_run::chooseMenuItem(script, MenuItem::Exit);
        else
            headless_run::pressWithControl(script, 'Q');
        bool stillRunning = false;
        check(script, [&] { stillRunning = true; });
        const auto result = runScriptThatQuits(script);
        EXPECT_FALSE(stillRunning) << (useMenu ? "Exit" : "Ctrl+Q");
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.liveAtEnd, result.liveAtStart);
    }
}

// A run that ends in the middle of a game, with a hint framed, leaves nothing to the next run.
TEST(Program, ANewRunStartsAfreshAfterOneEndedInAGame) {
    Script first;
    headless_run::startNewGame(first, u"3", u"2");
    check(first, [] {
        if (core::isSolved(core::theGame().board)) core::rotateTile(0, 0);
    });
    headless_run::chooseMenuItem(first, MenuItem::Hint);
    check(first, [] { ASSERT_TRUE(shell::frameView().hintTile.has_value()); });
    headless_run::pressWithControl(first, 'Q');
    ASSERT_EQ(runScriptThatQuits(first).exitCode, 0);

    Script second;
    bool checked = false;
    check(second, [&] {
        EXPECT_EQ(core::theGame().state, core::GameState::Idle);
        EXPECT_EQ(core::theGame().board, core::Board{});
        EXPECT_FALSE(shell::frameView().hintTile.has_value());
        checked = true;
    });
    headless_run::wait(second, 120);
    check(second, [] { EXPECT_TRUE(screenShowsImage(IDB_TITLE, 0, 0)); });
    const auto result = runScript(second);
    EXPECT_TRUE(checked);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.liveAtEnd, result.liveAtStart);
}

TEST(Program, TapsTurnTilesAndASolvedBoardReturnsToTheTitle) {
    Script script;
    headless_run::startNewGame(script, u"3", u"4");
    core::Tile before;
    check(script, [&] {
        ASSERT_EQ(core::theGame().board.gridSide, 3);
        // Make sure the game is still in play whatever the turns were.
        core::Board& b = core::theGame().board;
        b.at(0, 0).right = (b.at(1, 0).left + 1) % 4;
        core::theGame().state = core::GameState::Playing;
        before = b.at(1, 1);
    });
    headless_run::tap(script, headless_run::tileCentre(3, 1, 1));
    headless_run::tap(script, headless_run::tileCentre(3, 1, 1));
    check(script, [&] {
        core::Board turned;
        turned.gridSide = 1;
        turned.rows = {{before}};
        core::rotateTile(turned, 0, 0);
        core::rotateTile(turned, 0, 0);
        EXPECT_EQ(core::theGame().board.at(1, 1), turned.at(0, 0));
        EXPECT_EQ(core::theGame().state, core::GameState::Playing);
        EXPECT_TRUE(screenShowsBackBuffer());
        // Match everything: the next frame finds the board solved.
        core::theGame().board = boardOf(3, std::vector<core::Tile>(9, core::Tile{2, 2, 2, 2}));
    });
    headless_run::wait(script, 60);
    check(script, [&] { EXPECT_EQ(core::theGame().state, core::GameState::Solved); });
    headless_run::tap(script, headless_run::clientToScreen(5, 5));  // anywhere
    check(script, [&] { EXPECT_EQ(core::theGame().state, core::GameState::Idle); });
    EXPECT_EQ(runScript(script).exitCode, 0);
}

TEST(Program, NoFrameIsDrawnWhileADialogIsOpenAndDrawingResumesAfter) {
    Script script;
    headless_run::wait(script, 120);
    std::uint64_t digest = 0;
    headless_run::chooseMenuItem(script, MenuItem::About);
    check(script, [&] {
        EXPECT_NE(activeDialog(), mainWindow());
        EXPECT_EQ(platform::timerCount(mainWindow()), 0);
        digest = backBufferDigest();
        core::theGame().board = boardOf(1, {core::Tile{}});
        core::theGame().state = core::GameState::Playing;
    });
    headless_run::wait(script, 500);
    check(script, [&] { EXPECT_EQ(backBufferDigest(), digest); });
    headless_run::tap(script, headless_run::navigationOk());
    check(script, [&] {
        EXPECT_EQ(activeDialog(), mainWindow());
        EXPECT_EQ(platform::timerCount(mainWindow()), 1);
        EXPECT_NE(backBufferDigest(), digest);  // the 1 x 1 game is drawn, and found solved
        EXPECT_EQ(core::theGame().state, core::GameState::Solved);
    });
    EXPECT_EQ(runScript(script).exitCode, 0);
}

TEST(Program, OnlyTheRenderTimerDrawsAndAFocusGainNeverDoublesIt) {
    Script script;
    headless_run::wait(script, 120);
    check(script, [&] {
        const std::uint64_t digest = backBufferDigest();
        core::theGame().board = boardOf(1, {core::Tile{}});
        core::theGame().state = core::GameState::Playing;
        EXPECT_EQ(platform::sendEvent(mainWindow(), platform::event::Timer, 7, 0), 0);
        EXPECT_EQ(backBufferDigest(), digest);
        platform::sendEvent(mainWindow(), platform::event::FocusGained, 0, 0);
        EXPECT_EQ(platform::timerCount(mainWindow()), 1);
        EXPECT_EQ(platform::sendEvent(mainWindow(), platform::event::Timer, shell::RENDER_TIMER, 0), 0);
        EXPECT_NE(backBufferDigest(), digest);
    });
    EXPECT_EQ(runScript(script).exitCode, 0);
}

// What a second start does to the running copy: brings the main window, with its open menu or
// dialog, forward. The main window (or the dialog) stays active, so frames keep coming.
TEST(Program, BroughtForwardWithItsOwnedWindowsItKeepsTheFocusAndTheFrames) {
    Script script;
    headless_run::wait(script, 120);
    headless_run::tap(script, platform::Point{20, 307});  // the Main menu, left open
    check(script, [&] {
        platform::bringToFront(mainWindow() | 1u);
        EXPECT_EQ(platform::activeWindow(), mainWindow());
        EXPECT_EQ(platform::focusedWindow(), mainWindow());
        EXPECT_EQ(platform::timerCount(mainWindow()), 1);
    });
    headless_run::tap(script, platform::Point{200, 150});  // closes the menu
    headless_run::chooseMenuItem(script, MenuItem::NewGame);
    check(script, [&] {
        const platform::WindowHandle dialog = activeDialog();
        const platform::WindowHandle field = platform::focusedWindow();
        platform::bringToFront(mainWindow() | 1u);
        EXPECT_EQ(platform::activeWindow(), dialog);
        EXPECT_EQ(platform::focusedWindow(), field);
    });
    EXPECT_EQ(runScript(script).exitCode, 0);
}

TEST(Program, CommandsOutsideTheTableGoToDefaultHandling) {
    Script script;
    headless_run::wait(script, 60);
    check(script, [&] {
        for (const std::uint32_t id : {40001u, 40004u, 40003u})
            EXPECT_EQ(platform::sendEvent(mainWindow(), platform::event::Command, id, 0),
                      platform::defaultEventProc(mainWindow(), platform::event::Command, id, 0));
        // Exit is recognised by its low 16 bits alone.
        platform::sendEvent(mainWindow(), platform::event::Command, platform::makeLong(IDM_MAIN_EXIT, 0x55), 0);
    });
    bool stillRunning = false;
    check(script, [&] { stillRunning = true; });
    EXPECT_EQ(runScriptThatQuits(script).exitCode, 0);
    EXPECT_FALSE(stillRunning);
}

}  // namespace
