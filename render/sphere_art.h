// Which picture each half-sphere is cut from: the four first colors' own images on boards of up
// to 7 a side and four colors, exactly as they have always been drawn; otherwise the color's
// sphere sheet, at the diameter that keeps the sphere two thirds of the cell. With the marks on,
// the same piece of a copy of that picture with the marks sheet over it, made at loading. Every
// piece is cut once, at loading, as a sprite.
#pragma once

#include <array>
#include <cstdint>
#include <iterator>

#include "core/board.h"
#include "platform/drawing/graphics.h"
#include "platform/drawing/sprite.h"
#include "resources/sphere_sheet.h"

namespace render {

struct LoadedGraphics;

// The four halves a tile's edges show, by edge, in the order top, bottom, left, right.
enum class Half : std::int32_t { Lower, Upper, Right, Left };
inline constexpr std::size_t kHalves = 4;

// Every half-sphere as a sprite, by marks (without, with), color and half: from the four first
// colors' own images, and from the sheets by diameter too (sphere_sheet::kDiameters).
struct SpherePieces {
    template <class T, std::size_t N>
    using By = std::array<T, N>;
    using Halves = By<platform::Sprite, kHalves>;
    By<By<Halves, 4>, 2> firstLook;
    By<By<By<Halves, std::size(sphere_sheet::kDiameters)>, sphere_sheet::kColors>, 2> sheets;
};

struct SpherePiece {
    const platform::Sprite* sprite = nullptr;  // none: the edge shows no half-sphere
    platform::Point at;                        // its top-left pixel, relative to the tile's
};

// Whether a board keeps the look of the first boards: at most 7 a side and four colors, its
// spheres the four first images over TILE_COLOR. Larger boards draw every sphere from the
// sheets over LARGE_TILE_COLOR, with faint lines between the tiles.
bool keepsFirstLook(const core::Board& board);

// At loading, once the pictures are loaded and marked: every piece they give.
void cutSpherePieces(LoadedGraphics& graphics);

// The piece a tile of `cell` pixels shows for `color` as its `half` (from the four first images
// where `firstLook` allows), with its mark over it or without.
SpherePiece spherePiece(core::EdgeColor color, Half half, std::int32_t cell, bool firstLook, bool marked);

// Whether the spheres carry their marks: always from five colors on, otherwise when the
// player has asked for them.
bool marksShown(const core::Board& board, bool requested);

}  // namespace render
