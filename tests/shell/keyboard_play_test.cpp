// Keyboard play, undo, redo and starting over, through the key events of the headless screen.
#include <gtest/gtest.h>

#include "core/board.h"
#include "core/history.h"
#include "core/random_source.h"
#include "solver/solver.h"
#include "platform/windows/platform.h"
#include "program_probe.h"
#include "render/highlight.h"
#include "shell/context.h"
#include "resources/ids.h"
#include "shell/entry/headless_run.h"

namespace {

using core::Board;
using core::GameState;
using core::GridCell;
using core::Tile;
using headless_run::MenuItem;
using headless_run::Script;
using namespace shell_testing;
namespace key = platform::key;

constexpr std::uint32_t kShift = key::Shift;
constexpr std::uint32_t kControl = key::Control;

// Every tile alike with four different colors: any turn of any tile shows, and nothing matches.
Board distinctBoard(std::int32_t n) {
    return boardOf(n, std::vector<Tile>(static_cast<std::size_t>(n * n), Tile{0, 1, 2, 3}));
}

// Starts a game of side n and puts `board` in its place, in play.
void startWith(Script& script, const Board& board) {
    // The side is typed as a single digit made from u'0', so this helper serves boards up to 9 x
    // 9.
    headless_run::startNewGame(script, std::u16string(1, static_cast<char16_t>(u'0' + board.gridSide)), u"4");
    // The board is captured by copy because the step runs later, during the script. It replaces
    // the dealt tiles after the new game has begun, when the history is still empty.
    check(script, [board] {
        core::theGame().board = board;
        // Set outright, since the board that was dealt may have been one already won.
        core::theGame().state = GameState::Playing;
    });
}

// Works on its own copy and leaves the caller's board alone. 3 quarter turns stand for one turn
// the other way.
Board turned(Board board, GridCell tile, int quarterTurns) {
    for (int i = 0; i < quarterTurns; ++i) core::rotateTile(board, tile.column, tile.row);
    return board;
}

// Whether the screen shows a two-pixel frame of `color` just around tile (c, r).
bool framedOnScreen(const Board& board, GridCell tile, platform::Color color) {
    // Tests five points instead of the whole frame: the middle of each side in the outer ring of
    // pixels, and one corner pixel of the inner ring, which shows that the frame is two pixels
    // thick.
    const platform::PixelView screen = platform::screenPixels();
    const core::TileCorner corner = core::tileCorner(board.origin, tile.column, tile.row);
    // The tile's corner is given below the navigation bar and the pixels are those of the whole
    // screen, so the bar's height is added to y alone.
    const std::int32_t left = corner.x - 1, top = corner.y - 1 + platform::kNavigationBarHeight;
    // Measured from one pixel before the tile: for a tile at x, left is x - 1 and left + far is x
    // + CELL_SIZE, the first pixel past it.
    const std::int32_t far = core::CELL_SIZE + 1, middle = core::CELL_SIZE / 2;
    for (const auto& [x, y] : {std::pair{left + middle, top},
                               {left + middle, top + far},
                               {left, top + middle},
                               {left + far, top + middle},
                               {left + 1, top + 1}}) {
        if (screen.at(x, y) != color) return false;
    }
    return true;
}

TEST(KeyboardPlay, ArrowsShowTheCursorOnTheCentreAndMoveItUpToTheEdges) {
    struct Move {
        std::uint32_t key;
        GridCell expected;
    };
    // Each row is a key and the tile, column first, the cursor must then be on. Keys repeated at
    // an edge expect the same tile again: from (2, 1) Right stays at (2, 1) and does not wrap to
    // (0, 1).
    const Move moves[] = {
        {key::Right, {1, 1}},  // the first press shows it on the centre tile
        {key::Right, {2, 1}}, {key::Right, {2, 1}}, {key::Down, {2, 2}}, {key::Down, {2, 2}}, {key::Left, {1, 2}},
        {key::Left, {0, 2}},  {key::Left, {0, 2}},  {key::Up, {0, 1}},   {key::Up, {0, 0}},   {key::Up, {0, 0}},
    };
    Script script;
    const Board board = distinctBoard(3);
    startWith(script, board);
    check(script, [] { EXPECT_FALSE(shell::frameView().cursorTile.has_value()); });
    for (const Move& m : moves) {
        headless_run::press(script, m.key);
        // Runs after the loop has ended; m refers to an element of the array and not to a loop
        // copy, so it is still valid then.
        check(script, [&] {
            ASSERT_EQ(shell::frameView().cursorTile, m.expected) << "after key " << m.key;
            EXPECT_TRUE(framedOnScreen(board, m.expected, render::kCursorColor));
            EXPECT_FALSE(framedOnScreen(board, m.expected, render::kHighlightColor));
            EXPECT_EQ(core::theGame().board, board) << "moving the cursor turns nothing";
        });
    }
    EXPECT_EQ(runScript(script).exitCode, 0);
}

TEST(KeyboardPlay, EnterAndSpaceTurnTheSelectedTileOneWayAndWithShiftOrBackspaceTheOther) {
    struct Case {
        std::vector<std::uint32_t> held;
        std::uint32_t key;
        int quarterTurns;
    };
    // Turns are counted clockwise, so the keys that turn the other way expect 3 quarter turns.
    const Case cases[] = {
        {{}, key::Return, 1},      {{}, key::Space, 1}, {{kShift}, key::Return, 3},
        {{kShift}, key::Space, 3}, {{}, key::Back, 3},
    };
    for (const Case& c : cases) {
        Script script;
        const Board board = distinctBoard(4);
        startWith(script, board);
        // A side of 4 has no middle tile, and the cursor appears on (1, 1). Moving to (2, 1) makes
        // the column differ from the row, so a mix-up of the two would show.
        headless_run::press(script, key::Down);  // shows the cursor on (1, 1)
        headless_run::press(script, key::Right);
        headless_run::pressHolding(script, c.held, c.key);
        check(script, [&] {
            EXPECT_EQ(core::theGame().board, turned(board, {2, 1}, c.quarterTurns)) << "key " << c.key;
            // Turning the other way is also a single move, although the expected board is worked
            // out with three quarter turns.
            EXPECT_EQ(core::theHistory().done, 1u) << "one move";
        });
        headless_run::pressWithControl(script, 'Z');
        check(script, [&] { EXPECT_EQ(core::theGame().board, board) << "undone in one step, key " << c.key; });
        EXPECT_EQ(runScript(script).exitCode, 0);
    }
}

// A tap, a key turn, a hint and a whole solve, each taken back exactly by Ctrl+Z and made again
// by Ctrl+Y or Ctrl+Shift+Z; the solve's win is taken back too.
TEST(UndoRedo, EachKindOfMoveIsTakenBackAndMadeAgainExactly) {
    Script script;
    // One known board, not the clock's: on some boards the tapped tile looks the same turned.
    check(script, [] { core::theRandomSource().seed(7); });
    // Dealt after the seed was set by the step before, so the same board comes up each time.
    headless_run::startNewGame(script, u"5", u"4");
    std::vector<Board> boards;
    // Adds a step that stores the board as it is at that point of the script. The vector fills
    // only while the script runs, in the order of the calls.
    const auto keep = [&] { check(script, [&] { boards.push_back(core::theGame().board); }); };
    check(script, [] {
        // Should the deal be a won board, one tile is turned to spoil it; the state is then set to
        // match, so that the moves below are accepted.
        if (core::isSolved(core::theGame().board)) core::rotateTile(2, 2);
        core::theGame().state = GameState::Playing;
    });
    keep();
    headless_run::tap(script, headless_run::tileCentre(5, 0, 0));
    keep();
    // The first arrow only brings up the cursor. Space is what makes the move.
    headless_run::press(script, key::Right);
    headless_run::press(script, key::Space);
    keep();
    headless_run::chooseMenuItem(script, MenuItem::Hint);
    keep();
    headless_run::chooseMenuItem(script, MenuItem::SolvePuzzle);
    keep();
    check(script, [&] {
        // The dealt board and the boards after four moves: 0 the deal, 1 the tap, 2 the key, 3 the
        // hint, 4 the solve.
        ASSERT_EQ(boards.size(), 5u);
        for (std::size_t i = 1; i < boards.size(); ++i)
            EXPECT_NE(boards[i], boards[i - 1]) << "move " << i << " turned";
        EXPECT_EQ(core::theGame().state, GameState::Solved);
    });
    // Begins at 3, since the board on the screen is number 4 and the first undo leads back to the
    // one before the solve.
    for (int i = 3; i >= 0; --i) {
        headless_run::pressWithControl(script, 'Z');
        // The counter is captured by value: by the time the step runs the loop is over and i is
        // gone.
        check(script, [&, i] {
            EXPECT_EQ(core::theGame().board, boards[static_cast<std::size_t>(i)]) << "undo to " << i;
            EXPECT_EQ(core::theGame().state, GameState::Playing) << "the win taken back, undo to " << i;
            // The undo must also have been drawn, not just made in memory.
            EXPECT_TRUE(screenShowsBackBuffer());
        });
    }
    headless_run::pressWithControl(script, 'Z');
    check(script, [&] { EXPECT_EQ(core::theGame().board, boards[0]) << "nothing more to undo"; });
    for (std::size_t i = 1; i <= 4; ++i) {
        // Odd steps use Ctrl+Y and even ones Ctrl+Shift+Z, so both ways are tried within one
        // history.
        if (i % 2 == 0)
            headless_run::pressHolding(script, {kControl, kShift}, 'Z');
        else
            headless_run::pressWithControl(script, 'Y');
        check(script, [&, i] { EXPECT_EQ(core::theGame().board, boards[i]) << "redo to " << i; });
    }
    check(script, [&] { EXPECT_EQ(core::theGame().state, GameState::Solved) << "the solve made again wins again"; });
    EXPECT_EQ(runScript(script).exitCode, 0);
}

TEST(UndoRedo, TakingBackAHintTakesItsFrameAwayAtOnce) {
    Script script;
    check(script, [] { core::theRandomSource().seed(7); });
    headless_run::startNewGame(script, u"4", u"4");
    Board before;
    // Makes sure the game is unsolved and in play, and only then notes the board that the undo has
    // to bring back.
    check(script, [&] {
        if (core::isSolved(core::theGame().board)) core::rotateTile(1, 1);
        core::theGame().state = GameState::Playing;
        before = core::theGame().board;
    });
    headless_run::chooseMenuItem(script, MenuItem::Hint);
    check(script, [] { ASSERT_TRUE(shell::frameView().hintTile.has_value()); });
    headless_run::pressWithControl(script, 'Z');  // well within the frame's second
    check(script, [&] {
        EXPECT_EQ(core::theGame().board, before);
        EXPECT_FALSE(shell::frameView().hintTile.has_value());
    });
    EXPECT_EQ(runScript(script).exitCode, 0);
}

// A 2 x 2 board matched everywhere but tile (1, 1), turned once away from its place.
Board oneTurnFromSolved() {
    // A tile's colors are top, bottom, left, right, and the tiles go row by row. The first has 2
    // on its right and 1 below; the second has 2 on its left and the third 1 on top. The last
    // meets 3 above and 3 on its left, so the board matches until that tile is turned.
    Board board = boardOf(2, {Tile{0, 1, 0, 2}, Tile{0, 3, 2, 0}, Tile{1, 0, 0, 3}, Tile{3, 0, 3, 0}});
    core::rotateTile(board, 1, 1);
    return board;
}

// How many pixels of the screen have a color.
int pixelsOf(platform::Color color) {
    const platform::PixelView screen = platform::screenPixels();
    int count = 0;
    for (std::int32_t y = 0; y < screen.height; ++y)
        for (std::int32_t x = 0; x < screen.width; ++x) count += screen.at(x, y) == color ? 1 : 0;
    return count;
}

// One frame at a time: Hint's frame hides the cursor's, and the cursor moves to the hinted tile,
// where it shows once Hint's frame has gone; an arrow meanwhile brings the cursor's frame back.
TEST(KeyboardPlay, HintWhileTheCursorShowsLeavesOneFrame) {
    // Matched but for two tiles of the bottom row, each turned away: one hint leaves a game.
    Board board = boardOf(3, std::vector<Tile>(9, Tile{0, 0, 0, 0}));
    // Color 1 is on top, against the 0 of the tile above. In a corner tile it can be turned to an
    // outer side, where nothing has to match.
    board.at(0, 2) = Tile{1, 0, 0, 0};
    board.at(2, 2) = Tile{1, 0, 0, 0};
    for (const bool arrowDuringHint : {false, true}) {
        SCOPED_TRACE(arrowDuringHint ? "an arrow during the hint" : "the hint left to fade");
        Script script;
        startWith(script, board);
        headless_run::press(script, key::Up);  // shows the cursor on the centre tile
        check(script, [&] { ASSERT_EQ(shell::frameView().cursorTile, (GridCell{1, 1})); });
        headless_run::chooseMenuItem(script, MenuItem::Hint);
        // Filled in by one step and read by a later one; it lives until the end of this pass,
        // after the script has run.
        GridCell hinted{};
        check(script, [&] {
            ASSERT_TRUE(shell::frameView().hintTile.has_value());
            hinted = *shell::frameView().hintTile;
            // The two tiles that are wrong are both in the bottom row, so the hint has to be one
            // of them.
            EXPECT_EQ(hinted.row, 2);
            EXPECT_EQ(shell::frameView().cursorTile, hinted);
            EXPECT_TRUE(framedOnScreen(core::theGame().board, hinted, render::kHighlightColor));
            EXPECT_EQ(pixelsOf(render::kCursorColor), 0) << "no cursor frame beside Hint's";
        });
        if (arrowDuringHint) {
            headless_run::press(script, key::Up);
        } else {
            // A little longer than the second for which Hint's frame stays.
            headless_run::wait(script, 1100);
        }
        check(script, [&] {
            // The hint moved the cursor to row 2, so Up takes it to row 1 of the same column; left
            // alone, it stays on the hinted tile.
            const GridCell cursorThen = arrowDuringHint ? GridCell{hinted.column, 1} : hinted;
            EXPECT_FALSE(shell::frameView().hintTile.has_value());
            EXPECT_TRUE(framedOnScreen(core::theGame().board, cursorThen, render::kCursorColor));
            EXPECT_EQ(pixelsOf(render::kHighlightColor), 0);
        });
        EXPECT_EQ(runScript(script).exitCode, 0);
    }
}

TEST(UndoRedo, UndoOnTheWinScreenPlaysOnAndATapThereStillReturnsToTheTitle) {
    Script script;
    const Board board = oneTurnFromSolved();
    startWith(script, board);
    // The helper's board has this tile one clockwise turn from its place, so a single
    // anticlockwise turn wins.
    headless_run::alternateTap(script, headless_run::tileCentre(2, 1, 1));  // a right click turns it back
    check(script, [] { EXPECT_EQ(core::theGame().state, GameState::Solved); });
    headless_run::pressWithControl(script, 'Z');
    check(script, [&] {
        EXPECT_EQ(core::theGame().state, GameState::Playing);
        EXPECT_EQ(core::theGame().board, board);
    });
    // A tap with Shift held turns anticlockwise too.
    script.push_back(platform::HeadlessBackend::keyDown(kShift));
    // Shift goes down before the tap and comes up after it, as separate events, so that it is held
    // at the moment of the turn.
    headless_run::tap(script, headless_run::tileCentre(2, 1, 1));
    script.push_back(platform::HeadlessBackend::keyUp(kShift));
    check(script, [] { EXPECT_EQ(core::theGame().state, GameState::Solved); });
    // On a won game a tap turns no tile; it leaves for the title.
    headless_run::tap(script, headless_run::tileCentre(2, 0, 0));
    check(script, [] { EXPECT_EQ(core::theGame().state, GameState::Idle); });
    EXPECT_EQ(runScript(script).exitCode, 0);
}

TEST(StartOver, CtrlRTurnsEveryTileBackAndCtrlZTakesThatBack) {
    Script script;
    const Board board = distinctBoard(3);
    startWith(script, board);
    headless_run::tap(script, headless_run::tileCentre(3, 0, 0));
    headless_run::tap(script, headless_run::tileCentre(3, 2, 1));
    // The arrow shows the cursor and Backspace turns that tile anticlockwise, so the moves to be
    // reverted include turns both ways.
    headless_run::press(script, key::Left);
    headless_run::press(script, key::Back);
    Board played;
    check(script, [&] {
        played = core::theGame().board;
        EXPECT_NE(played, board);
    });
    // Starting over is itself one move in the history: a single Ctrl+Z brings back all the turns
    // made before it, and Ctrl+Y starts over again.
    headless_run::pressWithControl(script, 'R');
    check(script, [&] { EXPECT_EQ(core::theGame().board, board); });
    headless_run::pressWithControl(script, 'Z');
    check(script, [&] { EXPECT_EQ(core::theGame().board, played); });
    headless_run::pressWithControl(script, 'Y');
    check(script, [&] { EXPECT_EQ(core::theGame().board, board); });
    EXPECT_EQ(runScript(script).exitCode, 0);
}

TEST(NewGame, CtrlNAndTheMenuFillInTheLastGamesSizes) {
    Script script;
    // With no earlier game in this run to take sizes from, the dialog has its defaults, 2 and 3.
    headless_run::pressWithControl(script, 'N');  // on the title screen, before any game
    check(script, [] {
        EXPECT_EQ(controlText(IDC_BOXES), u"2");
        EXPECT_EQ(controlText(IDC_COLORS), u"3");
    });
    headless_run::tap(script, headless_run::cancelButton());
    headless_run::startNewGame(script, u"6", u"2");
    headless_run::pressWithControl(script, 'N');
    check(script, [] {
        EXPECT_EQ(controlText(IDC_BOXES), u"6");
        EXPECT_EQ(controlText(IDC_COLORS), u"2");
    });
    // Return accepts the dialog as it is filled in, so the new game must have the side 6 and the 2
    // colors of the one before.
    headless_run::press(script, key::Return);  // the same again
    check(script, [] {
        EXPECT_EQ(activeDialog(), mainWindow());
        EXPECT_EQ(core::theGame().board.gridSide, 6);
        EXPECT_EQ(core::theGame().board.palette.size(), 2u);
    });
    headless_run::chooseMenuItem(script, MenuItem::NewGame);
    check(script, [] {
        EXPECT_EQ(controlText(IDC_BOXES), u"6");
        EXPECT_EQ(controlText(IDC_COLORS), u"2");
    });
    headless_run::tap(script, headless_run::cancelButton());
    EXPECT_EQ(runScript(script).exitCode, 0);
}

// Every key added here, with the modifiers it takes.
struct HeldKey {
    std::vector<std::uint32_t> held;
    std::uint32_t key;
};
const HeldKey kGameKeys[] = {
    {{}, key::Left},           {{}, key::Right},        {{}, key::Up},   {{}, key::Down},   {{}, key::Return},
    {{}, key::Space},          {{kShift}, key::Return}, {{}, key::Back}, {{kControl}, 'Z'}, {{kControl}, 'Y'},
    {{kControl, kShift}, 'Z'}, {{kControl}, 'R'},
};

TEST(KeyboardPlay, NoNewKeyChangesAnythingOnTheTitleScreenOrWhileADialogIsOpen) {
    Script script;
    const Board board = oneTurnFromSolved();
    startWith(script, board);
    // Clockwise from one turn away makes two turns away, so the game stays unsolved and has a move
    // that a stray Ctrl+Z or Ctrl+R would visibly take back.
    headless_run::tap(script, headless_run::tileCentre(2, 1, 1));  // a move to undo; not solved yet
    Board played;
    std::uint64_t digest = 0;
    // Called again for each situation, since the board and the picture to compare with are
    // different in each.
    const auto remember = [&] {
        check(script, [&] {
            played = core::theGame().board;
            digest = backBufferDigest();
        });
    };
    // Over a dialog, Enter and Space are the dialog's own: they press its default or focused button.
    const auto dialogsOwn = [](const HeldKey& k) { return k.key == key::Return || k.key == key::Space; };
    // Adds a key press and a check for every row of the table. The dialog comes as a pointer
    // because its handle is known only once the script has opened it; a null pointer means the
    // title screen, where the picture is compared instead.
    const auto unchanged = [&](GameState state, platform::WindowHandle* dialog) {
        for (const HeldKey& k : kGameKeys) {
            if (dialog != nullptr && dialogsOwn(k)) continue;
            headless_run::pressHolding(script, k.held, k.key);
            // The parameters are captured by value, as they no longer exist when the steps run.
            check(script, [&, state, dialog] {
                EXPECT_EQ(core::theGame().board, played) << "key " << k.key;
                EXPECT_EQ(core::theGame().state, state) << "key " << k.key;
                EXPECT_FALSE(shell::frameView().cursorTile.has_value()) << "key " << k.key;
                if (dialog != nullptr)
                    EXPECT_EQ(activeDialog(), *dialog) << "key " << k.key;
                else
                    EXPECT_EQ(backBufferDigest(), digest) << "key " << k.key;
            });
        }
    };
    // While the About box is open over a game in play.
    platform::WindowHandle about = 0;
    headless_run::chooseMenuItem(script, MenuItem::About);
    remember();
    check(script, [&] {
        about = activeDialog();
        EXPECT_NE(about, mainWindow());
    });
    unchanged(GameState::Playing, &about);
    headless_run::pressWithControl(script, 'N');
    check(script, [&] { EXPECT_EQ(activeDialog(), about) << "no New Game over a dialog"; });
    headless_run::tap(script, headless_run::navigationOk());
    // On the title screen, after a win.
    headless_run::tap(script, headless_run::tileCentre(2, 1, 1));
    headless_run::tap(script, headless_run::tileCentre(2, 1, 1));
    check(script, [] { ASSERT_EQ(core::theGame().state, GameState::Solved); });
    headless_run::tap(script, headless_run::tileCentre(2, 0, 0));
    // Must come after the tap that returns to the title, or the keys would be judged against the
    // picture of the won game.
    remember();
    unchanged(GameState::Idle, nullptr);
    EXPECT_EQ(runScript(script).exitCode, 0);
}

TEST(KeyboardPlay, ATapOrANewGameHidesTheCursorWhichThenShowsOnTheLastTileTurned) {
    Script script;
    const Board board = distinctBoard(5);
    startWith(script, board);
    headless_run::press(script, key::Up);
    check(script, [] { EXPECT_EQ(shell::frameView().cursorTile, (GridCell{2, 2})); });
    // A tap that hits no tile turns nothing and still puts the cursor away.
    headless_run::tap(script, headless_run::clientToScreen(5, 250));  // outside the grid
    check(script, [&] {
        EXPECT_FALSE(shell::frameView().cursorTile.has_value());
        EXPECT_FALSE(framedOnScreen(board, {2, 2}, render::kCursorColor));
    });
    headless_run::tap(script, headless_run::tileCentre(5, 4, 0));
    // Shows the cursor on the tapped tile without moving it: one step down from there would have
    // been (4, 1).
    headless_run::press(script, key::Down);
    check(script, [] { EXPECT_EQ(shell::frameView().cursorTile, (GridCell{4, 0})) << "on the tile last turned"; });
    headless_run::startNewGame(script, u"3", u"3");
    check(script, [] {
        EXPECT_FALSE(shell::frameView().cursorTile.has_value());
        EXPECT_EQ(core::theHistory().turns.size(), 0u) << "a new game has nothing to undo";
    });
    // The last tile turned belongs to the old game, and its column 4 does not exist on a 3 x 3
    // board, so the new game must begin from its own centre.
    headless_run::press(script, key::Down);
    check(script, [] { EXPECT_EQ(shell::frameView().cursorTile, (GridCell{1, 1})) << "the new game's centre"; });
    EXPECT_EQ(runScript(script).exitCode, 0);
}

}  // namespace
