// Tile frames: two rings of one color just around the tile's square, bright yellow for the
// hint and bright cyan for the cursor.
#include "render/highlight.h"

namespace render {
namespace {

constexpr std::int32_t kRingWidth = 2;

void frameTile(platform::Surface* surface, const core::Board& board, const std::optional<core::GridCell>& tile,
               platform::Color color) {
    if (!tile || tile->column >= board.gridSide || tile->row >= board.gridSide) return;
    const core::TileCorner corner = core::tileCorner(board.origin, tile->column, tile->row);
    const std::int32_t left = corner.x - 1;
    const std::int32_t top = corner.y - 1;
    const std::int32_t right = left + board.origin.cell + 2;
    const std::int32_t bottom = top + board.origin.cell + 2;
    platform::fillSolid(surface, {left, top, right, top + kRingWidth}, color);
    platform::fillSolid(surface, {left, bottom - kRingWidth, right, bottom}, color);
    platform::fillSolid(surface, {left, top, left + kRingWidth, bottom}, color);
    platform::fillSolid(surface, {right - kRingWidth, top, right, bottom}, color);
}

}  // namespace

void drawHighlight(platform::Surface* surface, const core::Board& board, const FrameView& view) {
    frameTile(surface, board, view.cursorTile, kCursorColor);
    frameTile(surface, board, view.hintTile, kHighlightColor);
}

}  // namespace render
