// Which picture each half-sphere is cut from: the four first colors' own images on 30-pixel
// cells, exactly as they have always been drawn; otherwise the color's sphere sheet, at the
// diameter that keeps the sphere two thirds of the cell. A mark is a second copy over it, from
// the marks sheet.
#pragma once

#include <cstdint>

#include "core/board.h"
#include "platform/drawing/graphics.h"

namespace render {

// The four halves a tile's edges show, by edge, in the order top, bottom, left, right.
enum class Half : std::int32_t { Lower, Upper, Right, Left };

struct SpherePiece {
    platform::Bitmap* image = nullptr;  // none: the edge shows no half-sphere
    platform::Rect source;
    platform::Rect destination;  // relative to the tile's top-left pixel
};

// The piece a tile of `cell` pixels shows for `color` as its `half`, and the piece of its mark.
SpherePiece spherePiece(core::EdgeColor color, Half half, std::int32_t cell);
SpherePiece markPiece(core::EdgeColor color, Half half, std::int32_t cell);

// Whether the spheres carry their marks: always from five colors on, otherwise when the
// player has asked for them.
bool marksShown(const core::Board& board, bool requested);

}  // namespace render
