// Undo and redo over the turns of each move.
#include "core/history.h"

namespace core {
namespace {

void turnTile(Board& board, const TileTurn& turn, std::int32_t quarterTurns) {
    for (std::int32_t i = 0; i < quarterTurns; ++i) rotateTile(board, turn.column, turn.row);
}

// Where the move that holds turns[index] begins.
std::size_t moveStart(const History& history, std::size_t index) {
    while (index > 0 && !history.turns[index].startsMove) --index;
    return index;
}

// Where the move that begins at `start` ends (one past its last tile).
std::size_t moveEnd(const History& history, std::size_t start) {
    std::size_t end = start + 1;
    while (end < history.turns.size() && !history.turns[end].startsMove) ++end;
    return end;
}

// Takes back the moves in turns[from, to), last first.
void takeBack(Board& board, const History& history, std::size_t from, std::size_t to) {
    for (std::size_t i = to; i > from; --i) {
        const TileTurn& turn = history.turns[i - 1];
        turnTile(board, turn, 4 - turn.quarterTurns);
    }
}

}  // namespace

std::vector<TileTurn> turnsBetween(const Board& before, const Board& after) {
    std::vector<TileTurn> move;
    for (std::int32_t r = 0; r < before.gridSide; ++r) {
        for (std::int32_t c = 0; c < before.gridSide; ++c) {
            Tile tile = before.at(c, r);
            if (tile == after.at(c, r)) continue;
            for (std::uint8_t k = 1; k < 4; ++k) {
                tile = turnedClockwise(tile);
                if (tile == after.at(c, r)) {
                    move.push_back({static_cast<std::uint16_t>(c), static_cast<std::uint16_t>(r), k, false});
                    break;
                }
            }
        }
    }
    return move;
}

void recordMove(History& history, std::vector<TileTurn> move) {
    if (move.empty()) return;
    history.turns.resize(history.done);
    for (TileTurn& turn : move) turn.startsMove = false;
    move.front().startsMove = true;
    history.turns.insert(history.turns.end(), move.begin(), move.end());
    history.done = history.turns.size();
}

void turnTileAsMove(Board& board, History& history, std::int32_t column, std::int32_t row, std::int32_t quarterTurns) {
    const std::int32_t turns = ((quarterTurns % 4) + 4) % 4;
    if (turns == 0) return;
    const TileTurn turn{static_cast<std::uint16_t>(column), static_cast<std::uint16_t>(row),
                        static_cast<std::uint8_t>(turns), true};
    turnTile(board, turn, turns);
    recordMove(history, {turn});
}

bool undoMove(Board& board, History& history) {
    if (history.done == 0) return false;
    const std::size_t start = moveStart(history, history.done - 1);
    takeBack(board, history, start, history.done);
    history.done = start;
    return true;
}

bool redoMove(Board& board, History& history) {
    if (history.done == history.turns.size()) return false;
    const std::size_t end = moveEnd(history, history.done);
    for (std::size_t i = history.done; i < end; ++i) turnTile(board, history.turns[i], history.turns[i].quarterTurns);
    history.done = end;
    return true;
}

Board startingBoard(const Board& board, const History& history) {
    Board start = board;
    takeBack(start, history, 0, history.done);
    return start;
}

bool startOver(Board& board, History& history) {
    const Board start = startingBoard(board, history);
    std::vector<TileTurn> move = turnsBetween(board, start);
    if (move.empty()) return false;
    for (const TileTurn& turn : move) turnTile(board, turn, turn.quarterTurns);
    recordMove(history, std::move(move));
    return true;
}

}  // namespace core
