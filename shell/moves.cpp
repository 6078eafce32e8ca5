// Moves on the run's game and its history.
#include "shell/moves.h"

#include "core/history.h"
#include "core/tap.h"
#include "shell/context.h"
#include "shell/keeping.h"

namespace shell {
namespace {

std::optional<core::GridCell>& lastTurned() { return shellContext().lastTurnedTile; }

bool inGame() { return core::theGame().state != core::GameState::Idle; }

// A move taken back or made again by `step`: a won board that changed is in play again (a
// move that turned a tile of one color all round leaves it as it was, and won), and a hint's
// frame, which showed the tile the hint turned, goes.
void moveThroughHistory(bool (*step)(core::Board&, core::History&)) {
    if (!inGame()) return;
    core::Board& board = core::theGame().board;
    const core::Board before = board;
    if (!step(board, core::theHistory())) return;
    gameChanged();
    if (core::theGame().state == core::GameState::Solved && !(board == before)) {
        core::theGame().state = core::GameState::Playing;
    }
    frameView().hintTile.reset();
}

}  // namespace

bool gameInPlay() { return core::theGame().state == core::GameState::Playing; }

void tapAt(std::uint32_t packedPoint, std::int32_t quarterTurns) {
    frameView().cursorTile.reset();
    if (continueKeptGame()) return;  // a tap anywhere on the title screen
    if (const auto tile = core::handleTap(packedPoint, quarterTurns)) {
        lastTurned() = tile;
        gameChanged();
    }
}

void turnTile(core::GridCell tile, std::int32_t quarterTurns) {
    if (!gameInPlay()) return;
    core::turnTileAsMove(core::theGame().board, core::theHistory(), tile.column, tile.row, quarterTurns);
    lastTurned() = tile;
    gameChanged();
}

void recordTurnsSince(const core::Board& before, std::optional<core::GridCell> turnedTile) {
    core::recordMove(core::theHistory(), core::turnsBetween(before, core::theGame().board));
    if (turnedTile) lastTurned() = turnedTile;
    gameChanged();
}

void undoMove() { moveThroughHistory(core::undoMove); }
void redoMove() { moveThroughHistory(core::redoMove); }
void startOver() { moveThroughHistory(core::startOver); }

std::optional<core::GridCell> lastTurnedTile() { return lastTurned(); }

void forgetMoves() {
    core::theHistory() = {};
    lastTurned().reset();
    frameView().cursorTile.reset();
}

}  // namespace shell
