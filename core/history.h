// The moves of one game, for undo, redo and starting over. A move is a set of tiles, each
// with the quarter turns it was given: one tile for a tap or a key turn, one for a hint, many
// for a whole solve or a start over. Only turns are kept, never boards, so a long game on a
// large board costs a few bytes per move.
#pragma once

#include <cstdint>
#include <vector>

#include "core/board.h"

namespace core {

// Quarter turns of a tile turned one step each way.
inline constexpr std::int32_t kClockwise = 1;
inline constexpr std::int32_t kAnticlockwise = 3;

// One tile of a move and its clockwise quarter turns, 1 to 3. Boards up to 65535 tiles a side.
struct TileTurn {
    std::uint16_t column = 0;
    std::uint16_t row = 0;
    std::uint8_t quarterTurns = 0;
    bool startsMove = false;  // the first tile of its move
    friend bool operator==(const TileTurn&, const TileTurn&) = default;
};

// Every move of a game in the order made: turns[0, done) are done, the rest can be redone.
struct History {
    std::vector<TileTurn> turns;
    std::size_t done = 0;
};

// The moves of the run's game, held in the core's context (core/context.h).
History& theHistory();

// The turns that take each tile of `before` to where it stands in `after`, in row-major order;
// tiles that stand alike are left out. `after` is `before` with tiles turned and nothing else.
std::vector<TileTurn> turnsBetween(const Board& before, const Board& after);

// Records a move already made on the board; what could have been redone is dropped. A move
// without tiles records nothing.
void recordMove(History& history, std::vector<TileTurn> move);

// Turns one tile clockwise quarterTurns times and records it as one move (none for a whole
// number of full turns).
void turnTileAsMove(Board& board, History& history, std::int32_t column, std::int32_t row, std::int32_t quarterTurns);

// Takes back the last move done, or makes again the first that was undone; false when there
// is none.
bool undoMove(Board& board, History& history);
bool redoMove(Board& board, History& history);

// The board as the game began: this one with every move done taken back.
Board startingBoard(const Board& board, const History& history);

// Turns every tile back to where the game began, as one move; false when they stand there.
bool startOver(Board& board, History& history);

}  // namespace core
