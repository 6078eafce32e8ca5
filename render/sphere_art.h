// Which picture each half-sphere is cut from: the four first colors' own images on boards of up
// to 7 a side and four colors, exactly as they have always been drawn; otherwise the color's
// sphere sheet, at the diameter that keeps the sphere two thirds of the cell. With the marks on,
// the same piece of a copy of that picture with the marks sheet over it, made at loading.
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

// Whether a board keeps the look of the first boards: at most 7 a side and four colors, its
// spheres the four first images over TILE_COLOR. Larger boards draw every sphere from the
// sheets over LARGE_TILE_COLOR, with faint lines between the tiles.
bool keepsFirstLook(const core::Board& board);

// The piece a tile of `cell` pixels shows for `color` as its `half` (from the four first images
// where `firstLook` allows), with its mark over it or without.
SpherePiece spherePiece(core::EdgeColor color, Half half, std::int32_t cell, bool firstLook, bool marked);

// Whether the spheres carry their marks: always from five colors on, otherwise when the
// player has asked for them.
bool marksShown(const core::Board& board, bool requested);

}  // namespace render
