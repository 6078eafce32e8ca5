// The words a screen reader hears: what one frame changed from the frame before, and the
// running program handing them to its host after its frames.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/board.h"
#include "core/history.h"
#include "platform/host/headless/headless_backend.h"
#include "platform/windows/platform.h"
#include "program_probe.h"
#include "shell/announcer.h"
#include "shell/entry/headless_run.h"
#include "shell/key_list.h"
#include "shell/number_text.h"

namespace {

using core::GameState;
using core::Tile;
using headless_run::MenuItem;
using headless_run::Script;
using shell::HeardGame;
using namespace shell_testing;

// Matched everywhere but the left edge of tile (1, 1), which stands a quarter turn clockwise of
// its place: 1 mismatch; colors 0 to 3 are white, red, green and blue.
HeardGame oneTurnFromSolved() {
    HeardGame game;
    game.any = true;
    game.gamesBegun = 1;
    game.state = GameState::Playing;
    // A tile's values stand in the order top, bottom, left, right, not clockwise: Tile{0, 1, 0, 2}
    // is white on top, red at the bottom, white on the left and green on the right.
    game.board = boardOf(2, {Tile{0, 1, 0, 2}, Tile{0, 3, 2, 0}, Tile{1, 0, 0, 3}, Tile{3, 0, 3, 0}});
    // Turned without the history, so the words "as the game began" refer to this position, with
    // its 1 mismatch, and not to the solved one.
    core::rotateTile(game.board, 1, 1);
    // Told as 1 minute and 5 seconds in the win below; the 400 milliseconds are not spoken.
    game.elapsedMs = 65'400;
    return game;
}

void turn(HeardGame& game, std::int32_t column, std::int32_t row, std::int32_t quarterTurns = core::kClockwise) {
    // Goes through the history, unlike the turn in `oneTurnFromSolved`, so that undo, redo and the
    // count of moves see it.
    core::turnTileAsMove(game.board, game.history, column, row, quarterTurns);
}

// Each case builds two states by hand and compares them directly, with no program running.
// Whatever a real frame would change has to be set by the case itself, the state Solved included.
TEST(Announcer, TellsWhatEachFrameChanged) {
    using Change = std::function<void(HeardGame&)>;
    struct Case {
        const char* name;
        Change earlier;  // made to both frames: what the frame before already showed
        Change change;   // made to the later frame only
        std::u16string words;
    };
    const Change nothing = [](HeardGame&) {};
    const Case cases[] = {
        {"nothing changed", nothing, nothing, u""},
        {"the first frame, on the title",
         [](HeardGame& g) {
             g = HeardGame{};
             // No frame has been shown yet; the change sets the flag, and that step alone brings
             // the title's words.
             g.any = false;
         },
         [](HeardGame& g) { g.any = true; }, u"The title screen. N opens New Game."},
        {"back on the title after a win", [](HeardGame& g) { g.state = GameState::Solved; },
         [](HeardGame& g) { g.state = GameState::Idle; }, u"The title screen. N opens New Game."},
        {"a game started from the title, its colors named in order",
         [](HeardGame& g) {
             g.state = GameState::Idle;
             // Out of order on purpose: the words name the colors from the lowest number up, white
             // before blue.
             g.board.palette = {3, 0};
         },
         [](HeardGame& g) {
             g.state = GameState::Playing;
             ++g.gamesBegun;
         },
         u"A game of 2 by 2 tiles in 2 colors: white and blue. 1 mismatch left."},
        {"a new game over one in play", nothing,
         [](HeardGame& g) {
             // The state is Playing before and after, so the count of games begun is what marks
             // this as a new game.
             ++g.gamesBegun;
             g.board.palette = {2, 0, 1};
         },
         u"A game of 2 by 2 tiles in 3 colors: white, red and green. 1 mismatch left."},
        {"a tap", nothing, [](HeardGame& g) { turn(g, 0, 0); },
         u"Turned row 1, column 1: top white, right white, bottom green, left red. 3 mismatches left."},
        {"a tap on a tile of one color all round, which leaves the board as it was",
         [](HeardGame& g) {
             // Red all round, it meets green on its right and red below: 1 mismatch, and with the
             // one at tile (1, 1) 2. Turning it changes no edge, so comparing the boards would
             // find nothing; the move shows in the history.
             g.board.at(0, 0) = Tile{1, 1, 1, 1};
         },
         [](HeardGame& g) { turn(g, 0, 0); },
         u"Turned row 1, column 1: top red, right red, bottom red, left red. Every tile as the game began. 2 "
         u"mismatches left."},
        {"undo", [](HeardGame& g) { turn(g, 0, 0); }, [](HeardGame& g) { core::undoMove(g.board, g.history); },
         u"Took back row 1, column 1: top white, right green, bottom red, left white. Every tile as the game "
         u"began. 1 mismatch left."},
        {"redo",
         [](HeardGame& g) {
             // Made and taken back before the earlier frame, so the later frame has a move to
             // redo.
             turn(g, 0, 0);
             core::undoMove(g.board, g.history);
         },
         [](HeardGame& g) { core::redoMove(g.board, g.history); },
         u"Redid row 1, column 1: top white, right white, bottom green, left red. 3 mismatches left."},
        {"a tap after an undo, in place of the move undone",
         [](HeardGame& g) {
             // The new turn takes the place of the undone one, and must be told as a turn of tile
             // (1, 1), not as a redo of (0, 0).
             turn(g, 0, 0);
             core::undoMove(g.board, g.history);
         },
         [](HeardGame& g) { turn(g, 1, 1); },
         u"Turned row 2, column 2: top white, right blue, bottom blue, left white. 2 mismatches left."},
        {"start over",
         [](HeardGame& g) {
             // Two different tiles are off their starting places, hence "Turned 2 tiles" with no
             // place named for a single tile.
             turn(g, 0, 0);
             turn(g, 1, 0);
         },
         [](HeardGame& g) { core::startOver(g.board, g.history); },
         u"Turned 2 tiles. Every tile as the game began. 1 mismatch left."},
        {"a long press, its tap replaced by a turn anticlockwise, that wins", [](HeardGame& g) { turn(g, 1, 1); },
         [](HeardGame& g) {
             // Both steps fall between the same two frames, so a listener hears one turn and no
             // undo. The tap had taken the tile two quarter turns from its place; undo leaves one,
             // and the anticlockwise turn removes it. The tap no longer counts, which leaves 1
             // move.
             core::undoMove(g.board, g.history);
             turn(g, 1, 1, core::kAnticlockwise);
             g.state = GameState::Solved;
         },
         u"Turned row 2, column 2: top blue, right white, bottom white, left blue. Solved in 1 minute and 5 seconds "
         u"with 1 move."},
        {"the cursor shown", nothing,
         [](HeardGame& g) {
             // Cells are column first, the words row first: (0, 1) is row 2, column 1. The board
             // did not change, so no count of mismatches follows.
             g.view.cursorTile = core::GridCell{0, 1};
         },
         u"Cursor on row 2, column 1: top red, right blue, bottom white, left white."},
        {"the cursor moved",
         [](HeardGame& g) {
             g.view.cursorTile = core::GridCell{0, 1};
         },
         [](HeardGame& g) {
             g.view.cursorTile = core::GridCell{1, 1};
         },
         u"Cursor on row 2, column 2: top blue, right blue, bottom white, left white."},
        {"the cursor's tile turned by a key: named once",
         [](HeardGame& g) {
             g.view.cursorTile = core::GridCell{1, 1};
         },
         [](HeardGame& g) { turn(g, 1, 1); },
         u"Turned row 2, column 2: top white, right blue, bottom blue, left white. 2 mismatches left."},
        {"the cursor's tile turned back by undo", [](HeardGame& g) { turn(g, 1, 1); },
         [](HeardGame& g) {
             // The cursor appears in the same frame as the undo. The tile is named once, by the
             // undo, with no cursor sentence after it.
             core::undoMove(g.board, g.history);
             g.view.cursorTile = core::GridCell{1, 1};
         },
         u"Took back row 2, column 2: top blue, right blue, bottom white, left white. Every tile as the game "
         u"began. 1 mismatch left."},
        {"Hint, the cursor moved under its frame",
         [](HeardGame& g) {
             g.view.cursorTile = core::GridCell{0, 1};
         },
         [](HeardGame& g) {
             turn(g, 1, 1, core::kAnticlockwise);
             // The hint and the cursor arrive on the turned tile together, and the words credit
             // the turn to Hint without telling of the cursor too.
             g.view.hintTile = g.view.cursorTile = core::GridCell{1, 1};
             g.state = GameState::Solved;
             // 3,605 seconds are 1 hour, 0 minutes and 5 seconds; the words leave out the zero
             // minutes.
             g.elapsedMs = 3'605'000;
         },
         u"Hint turned row 2, column 2: top blue, right white, bottom white, left blue. Solved in 1 hour and 5 "
         u"seconds with 1 move."},
        {"the marks asked for on a board of four colors", nothing, [](HeardGame& g) { g.view.marksRequested = true; },
         u"Marks shown."},
        {"the marks asked for where they always show",
         [](HeardGame& g) {
             // With five colors the marks show already, so asking for them changes nothing on the
             // screen and nothing is said.
             g.board.palette = {0, 1, 2, 3, 4};
         },
         [](HeardGame& g) { g.view.marksRequested = true; }, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeardGame before = oneTurnFromSolved();
        c.earlier(before);
        // Copied after the earlier change, so the two states differ only by the change under test.
        HeardGame now = before;
        c.change(now);
        EXPECT_EQ(shell::wordsForChange(before, now), c.words);
    }
}

const std::vector<std::u16string>& announcements() {
    // A cast to a reference throws std::bad_cast when the current backend is not the headless one,
    // which fails the test at once.
    return dynamic_cast<platform::HeadlessBackend&>(platform::currentBackend()).announcements();
}

std::u16string colorName(core::EdgeColor color) { return shell::kColorMarks[static_cast<std::size_t>(color)].color; }

// What the words say of a tile: its place and its edges from the top, clockwise.
std::u16string tileSaid(std::int32_t column, std::int32_t row) {
    // Reads the running game, so call it from a check step: it then describes the tile as it
    // stands at that moment, after a turn already made.
    const Tile& t = core::theGame().board.at(column, row);
    return u"row " + shell::decimalText(row + 1) + u", column " + shell::decimalText(column + 1) + u": top " +
           colorName(t.top) + u", right " + colorName(t.right) + u", bottom " + colorName(t.bottom) + u", left " +
           colorName(t.left) + u".";
}

TEST(Announcer, TheProgramHandsItsHostTheWordsOfEachChangeOnce) {
    Script script;
    headless_run::wait(script, 200);
    check(script, [] {
        // ASSERT leaves only this lambda; it keeps `back()` from being called on an empty list.
        ASSERT_EQ(announcements().size(), 1u) << "the title, once, however many frames";
        EXPECT_EQ(announcements().back(), u"The title screen. N opens New Game.");
    });
    headless_run::startNewGame(script, u"3", u"2");
    headless_run::wait(script, 200);
    check(script, [] {
        // The test does not fix the number of mismatches, so only the opening words are compared;
        // `rfind` from position 0 is a test for a prefix.
        EXPECT_EQ(announcements().back().rfind(u"A game of 3 by 3 tiles in 2 colors: ", 0), 0u)
            << std::string(announcements().back().begin(), announcements().back().end());
    });
    // The cursor is then expected on the middle tile of the 3 by 3 grid.
    headless_run::press(script, platform::key::Right);
    check(script, [] { EXPECT_EQ(announcements().back(), u"Cursor on " + tileSaid(1, 1)); });
    // Shared by two later steps through a reference, so it has to live until `runScript` returns.
    std::size_t heard = 0;
    // Return turns the tile under the cursor. The expected words are built after the turn, and the
    // mismatches that follow them are left unchecked.
    headless_run::press(script, platform::key::Return);
    check(script, [&] {
        heard = announcements().size();
        const std::u16string& said = announcements().back();
        EXPECT_EQ(said.rfind(u"Turned " + tileSaid(1, 1), 0), 0u) << std::string(said.begin(), said.end());
    });
    // Frames go by with nothing changed but the time; the number of announcements must stay as it
    // was.
    headless_run::wait(script, 500);
    check(script, [&] { EXPECT_EQ(announcements().size(), heard) << "nothing new, nothing said"; });
    headless_run::chooseMenuItem(script, MenuItem::SolvePuzzle);
    headless_run::wait(script, 100);
    check(script, [] {
        const std::u16string& said = announcements().back();
        // The time and the moves vary from run to run, so only the start of the sentence is looked
        // for.
        EXPECT_NE(said.find(u"Solved in "), std::u16string::npos) << std::string(said.begin(), said.end());
    });
    EXPECT_EQ(runScript(script).exitCode, 0);
}

}  // namespace
