// Tile frames: two rings of one color just around the tile's square, bright yellow for the
// hint and bright cyan for the cursor.
#include "render/highlight.h"

namespace render {
namespace {

// Outlines the tiles whose input record carries the cursor or hint bit. Each pass walks the
// row-by-row tile list for one bit and turns every match into four filled strips, which together
// reach one pixel outside the tile's square and one pixel inside it.
constexpr std::int32_t kRingWidth = 2;

void frameTile(platform::Surface* surface, const core::GridOrigin& origin, std::int32_t c, std::int32_t r,
               platform::Color color) {
    const core::TileCorner corner = core::tileCorner(origin, c, r);
    const std::int32_t left = corner.x - kFrameMargin;
    const std::int32_t top = corner.y - kFrameMargin;
    const std::int32_t right = corner.x + origin.cell + kFrameMargin;
    const std::int32_t bottom = corner.y + origin.cell + kFrameMargin;
    platform::fillSolid(surface, {left, top, right, top + kRingWidth}, color);
    platform::fillSolid(surface, {left, bottom - kRingWidth, right, bottom}, color);
    platform::fillSolid(surface, {left, top, left + kRingWidth, bottom}, color);
    platform::fillSolid(surface, {right - kRingWidth, top, right, bottom}, color);
}

void frameTilesWith(platform::Surface* surface, const core::GridOrigin& origin, std::int32_t n,
                    const std::vector<TileInputs>& tiles, std::uint8_t frame, platform::Color color) {
    // The index gives the cell: on a grid of side 3, index 7 is column 7 % 3 = 1, row 7 / 3 = 2.
    for (std::size_t at = 0; at < tiles.size(); ++at)
        if ((tiles[at].frames & frame) != 0)
            frameTile(surface, origin, static_cast<std::int32_t>(at) % n, static_cast<std::int32_t>(at) / n, color);
}

}  // namespace

void drawHighlight(platform::Surface* surface, const core::GridOrigin& origin, std::int32_t n,
                   const std::vector<TileInputs>& tiles) {
    // Both frames cover the same pixels, so the order decides: a tile carrying both bits ends up
    // in the hint's color.
    frameTilesWith(surface, origin, n, tiles, kCursorFrame, kCursorColor);
    frameTilesWith(surface, origin, n, tiles, kHintFrame, kHighlightColor);
}

}  // namespace render
