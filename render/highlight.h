// The hint's highlight: a frame around one tile, drawn over the grid for a moment.
#pragma once

#include <optional>

#include "core/board.h"
#include "core/tap.h"
#include "platform/graphics.h"

namespace render {

// The tile to frame on the frames that follow, or none.
void setHighlightedTile(std::optional<core::GridCell> tile);
std::optional<core::GridCell> highlightedTile();

// Frames the highlighted tile, if any, in the surface that holds the grid.
void drawHighlight(platform::Surface* surface, const core::Board& board);

}  // namespace render
