// Frames around single tiles, drawn over the grid: the hint's, for a moment, and the keyboard
// cursor's, while the player moves it.
#pragma once

#include "core/board.h"
#include "platform/graphics.h"
#include "render/renderer.h"

namespace render {

// The colors of the two frames, told apart at a glance.
inline constexpr platform::Color kHighlightColor = platform::rgb(255, 224, 0);
inline constexpr platform::Color kCursorColor = platform::rgb(0, 232, 255);

// Frames the cursor's tile and then the hint's tile, if any, in the surface that holds the grid.
void drawHighlight(platform::Surface* surface, const core::Board& board, const FrameView& view);

}  // namespace render
