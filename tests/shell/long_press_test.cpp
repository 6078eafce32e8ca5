// Pressing a tile: the stylus-down turns it clockwise at once; held half a second it stands a
// quarter turn anticlockwise of where it began, at that moment, once, as one move.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/board.h"
#include "core/history.h"
#include "platform/host/headless/headless_backend.h"
#include "platform/windows/platform.h"
#include "program_probe.h"
#include "shell/entry/headless_run.h"

namespace {

using core::Board;
using core::GameState;
using headless_run::Script;
using platform::HeadlessBackend;
using namespace shell_testing;

// Every tile alike with four different colors, so that any turn shows.
Board distinctBoard() { return boardOf(4, std::vector<core::Tile>(16, core::Tile{0, 1, 2, 3})); }

Board turned(Board board, std::int32_t quarterTurns) {
    for (std::int32_t i = 0; i < quarterTurns; ++i) core::rotateTile(board, 1, 2);
    return board;
}

void startDistinctGame(Script& script) {
    headless_run::startNewGame(script, u"4", u"4");
    check(script, [] {
        core::theGame().board = distinctBoard();
        core::theGame().state = GameState::Playing;
        core::theHistory() = {};
    });
}

// Held for a while, then lifted: the press turns at once, the half second turns it to stand a
// quarter turn anticlockwise of where it began, once. What happens before the half second ends
// the press as the tap it was: a move made meanwhile (an undo of the tap) leaves the hold nothing
// to replace, and a lift over the menu bar neither leaves the press to turn the tile later nor
// reaches Undo.
TEST(LongPress, APressTurnsClockwiseAtOnceAndAHeldOneAnticlockwiseAtHalfASecond) {
    const auto heldFor = [](std::uint64_t ms) {
        return [ms](Script& script) { script.push_back(HeadlessBackend::advance(ms)); };
    };
    struct Case {
        const char* name;
        std::function<void(Script&)> whileHeld;
        std::int32_t turnsWhileHeld;  // clockwise quarter turns seen just before the lift
        std::int32_t turnsAfter;
        std::size_t movesDone;
    };
    const Case cases[] = {
        {"a quick tap", heldFor(0), 1, 1, 1},
        {"held just short of half a second", heldFor(499), 1, 1, 1},
        {"held half a second", heldFor(500), 3, 3, 1},
        {"held two seconds: still one turn", heldFor(2000), 3, 3, 1},
        {"an undo while held",
         [](Script& script) {
             script.push_back(HeadlessBackend::advance(100));
             headless_run::pressHolding(script, {platform::key::Control}, 'Z');
             script.push_back(HeadlessBackend::advance(1000));
         },
         0, 0, 0},
        {"a lift over Undo",
         [](Script& script) {
             script.push_back(HeadlessBackend::advance(100));
             script.push_back(HeadlessBackend::stylusMove(132, 307));
             script.push_back(HeadlessBackend::stylusUp(132, 307));
             script.push_back(HeadlessBackend::advance(1000));
         },
         1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Script script;
        startDistinctGame(script);
        const platform::Point tile = headless_run::tileCentre(4, 1, 2);
        script.push_back(HeadlessBackend::stylusDown(tile.x, tile.y));
        c.whileHeld(script);
        check(script, [&] { EXPECT_EQ(core::theGame().board, turned(distinctBoard(), c.turnsWhileHeld)); });
        script.push_back(HeadlessBackend::stylusUp(tile.x, tile.y));
        headless_run::wait(script, 1000);
        check(script, [&] {
            EXPECT_EQ(core::theGame().board, turned(distinctBoard(), c.turnsAfter));
            EXPECT_EQ(core::theHistory().done, c.movesDone);
        });
        EXPECT_EQ(runScript(script).exitCode, 0);
    }
}

}  // namespace
