// Frames around single tiles, drawn over the grid: the hint's, for a moment, and the keyboard
// cursor's, while the player moves it.
#pragma once

#include <cstdint>
#include <vector>

#include "core/board.h"
#include "platform/drawing/graphics.h"
#include "render/frame_record.h"

namespace render {

// The colors of the two frames, told apart at a glance.
inline constexpr platform::Color kHighlightColor = platform::rgb(255, 224, 0);
inline constexpr platform::Color kCursorColor = platform::rgb(0, 232, 255);
// How far a frame reaches beyond its tile's square, on every side.
inline constexpr std::int32_t kFrameMargin = 1;

// Draws the cursor's frame and then the hint's, where the tiles of a grid of side n (row by
// row) carry them, in the surface that holds the grid.
void drawHighlight(platform::Surface* surface, const core::GridOrigin& origin, std::int32_t n,
                   const std::vector<TileInputs>& tiles);

}  // namespace render
