// Hit testing on the grid and the tap's effect in each game state.
#include "core/tap.h"

namespace core {

namespace {

// Index of the cell strictly containing p along one axis, or none when p lies outside the grid
// or on one of its lines. Worked in 64 bits so no board can overflow it.
std::optional<std::int32_t> cellAlong(std::int32_t p, std::int32_t origin, std::int32_t cell, std::int64_t width) {
    const std::int64_t offset = std::int64_t{p} - origin;
    if (cell <= 0 || offset <= 0 || width - offset <= 0) return std::nullopt;
    if (offset % cell == 0) return std::nullopt;  // an inner grid line
    return static_cast<std::int32_t>(offset / cell);
}

}  // namespace

std::optional<GridCell> hitTestTap(const Board& board, std::int32_t x, std::int32_t y) {
    const std::int32_t cell = board.origin.cell;
    const std::int64_t width = std::int64_t{cell} * board.gridSide;
    const auto column = cellAlong(x, board.origin.x0, cell, width);
    if (!column) return std::nullopt;
    const auto row = cellAlong(y, board.origin.y0, cell, width);
    if (!row) return std::nullopt;
    return GridCell{*column, *row};
}

std::optional<GridCell> handleTap(Game& game, History& history, std::uint32_t packedPoint, std::int32_t quarterTurns) {
    switch (game.state) {
        case GameState::Playing: {
            const auto x = static_cast<std::uint16_t>(packedPoint & 0xFFFFu);
            const auto y = static_cast<std::uint16_t>(packedPoint >> 16);
            const auto cell = hitTestTap(game.board, x, y);
            if (cell) turnTileAsMove(game.board, history, cell->column, cell->row, quarterTurns);
            return cell;
        }
        case GameState::Solved: game.state = GameState::Idle; break;
        case GameState::Idle: break;
    }
    return std::nullopt;
}

void handleTap(Game& game, std::uint32_t packedPoint) {
    History unrecorded;
    handleTap(game, unrecorded, packedPoint, kClockwise);
}

std::optional<GridCell> handleTap(std::uint32_t packedPoint, std::int32_t quarterTurns) {
    return handleTap(theGame(), theHistory(), packedPoint, quarterTurns);
}

}  // namespace core
