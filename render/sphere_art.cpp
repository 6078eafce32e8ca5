// Cutting half-spheres out of the sphere images and sheets, at every cell size.
#include "render/sphere_art.h"

#include "render/assets.h"
#include "render/loaded_graphics.h"

namespace render {
namespace {

constexpr std::int32_t kClassicDiameter = 20;
constexpr std::int32_t kFirstLookLargestSide = 7;

// The piece of a d x d sphere at (left, 0) of its picture that a half shows: the half with its
// flat side on the tile's edge and its curve pointing in.
platform::Rect sourceOf(std::int32_t left, std::int32_t d, Half half) {
    const std::int32_t h = d / 2;
    switch (half) {
        case Half::Lower: return {left, h, left + d, d};
        case Half::Upper: return {left, 0, left + d, h};
        case Half::Right: return {left + h, 0, left + d, d};
        case Half::Left: return {left, 0, left + h, d};
    }
    return {};
}

// Where that piece lies in a tile of `cell` pixels: centred along its edge, one pixel nearer the
// tile's top-left corner when the cell and the sphere differ by an odd number.
platform::Point placeOf(std::int32_t d, Half half, std::int32_t cell) {
    const std::int32_t h = d / 2;
    const std::int32_t in = (cell - d) / 2;
    switch (half) {
        case Half::Lower: return {in, 0};
        case Half::Upper: return {in, cell - h};
        case Half::Right: return {0, in};
        case Half::Left: return {cell - h, in};
    }
    return {};
}

// The four halves of the d x d sphere at (left, 0) of `picture`; none from a missing picture.
void cutHalves(platform::Surface* surface, platform::Bitmap* picture, std::int32_t left, std::int32_t d,
               SpherePieces::Halves& halves) {
    if (picture == nullptr) return;
    platform::Bitmap* own = platform::selectBitmap(surface, picture);
    for (std::size_t half = 0; half < kHalves; ++half)
        halves[half] = platform::makeSprite(surface, sourceOf(left, d, static_cast<Half>(half)), KEY_COLOR);
    platform::selectBitmap(surface, own);
}

}  // namespace

bool keepsFirstLook(const core::Board& board) {
    return board.gridSide <= kFirstLookLargestSide && board.palette.size() <= 4;
}

void cutSpherePieces(LoadedGraphics& g) {
    platform::Surface* surface = platform::createCompatibleSurface(nullptr);
    // The marked pictures hold each sphere at the place it has in the plain ones.
    auto pick = [](bool marked, platform::Bitmap* plain, platform::Bitmap* withMark) {
        return marked && withMark != nullptr ? withMark : plain;
    };
    for (std::size_t marked = 0; marked < 2; ++marked) {
        for (core::EdgeColor color = 0; color < 4; ++color) {
            const auto c = static_cast<std::size_t>(color);
            cutHalves(surface, pick(marked != 0, sphereImageFor(color), g.markedImages[c]), 0, kClassicDiameter,
                      g.pieces.firstLook[marked][c]);
        }
        for (core::EdgeColor color = 0; color < kSphereColors; ++color) {
            const auto c = static_cast<std::size_t>(color);
            for (std::size_t size = 0; size < std::size(sphere_sheet::kDiameters); ++size) {
                const std::int32_t d = sphere_sheet::kDiameters[size];
                cutHalves(surface, pick(marked != 0, g.sphereSheets[c], g.markedSheets[c]), sphere_sheet::leftOf(d), d,
                          g.pieces.sheets[marked][c][size]);
            }
        }
    }
    platform::deleteSurface(surface);
}

SpherePiece spherePiece(core::EdgeColor color, Half half, std::int32_t cell, bool firstLook, bool marked) {
    if (color < 0 || color >= kSphereColors) return {};
    const std::int32_t d = sphere_sheet::diameterFor(cell);
    const SpherePieces& pieces = loadedGraphics().pieces;
    const auto c = static_cast<std::size_t>(color), h = static_cast<std::size_t>(half),
               m = std::size_t{marked ? 1u : 0u};
    if (firstLook && d == kClassicDiameter && color < 4) return {&pieces.firstLook[m][c][h], placeOf(d, half, cell)};
    for (std::size_t size = 0; size < std::size(sphere_sheet::kDiameters); ++size)
        if (sphere_sheet::kDiameters[size] == d) return {&pieces.sheets[m][c][size][h], placeOf(d, half, cell)};
    return {};
}

bool marksShown(const core::Board& board, bool requested) { return board.palette.size() > 4 || requested; }

}  // namespace render
