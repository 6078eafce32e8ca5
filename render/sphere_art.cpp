// Cutting half-spheres out of the sphere images and sheets, at every cell size.
#include "render/sphere_art.h"

#include "render/assets.h"
#include "resources/sphere_sheet.h"

namespace render {
namespace {

constexpr std::int32_t kClassicDiameter = 20;
constexpr std::int32_t kFirstLookLargestSide = 7;

// The piece of a d x d sphere at (left, top) that a half shows, and where it lies in a tile of
// `cell` pixels: its flat side on the edge, centred along it (one pixel nearer the tile's
// top-left corner when the cell and the sphere differ by an odd number), the curve inward.
SpherePiece cut(platform::Bitmap* image, std::int32_t left, std::int32_t top, std::int32_t d, Half half,
                std::int32_t cell) {
    const std::int32_t h = d / 2;
    const std::int32_t in = (cell - d) / 2;
    switch (half) {
        case Half::Lower: return {image, {left, top + h, left + d, top + d}, {in, 0, in + d, h}};
        case Half::Upper: return {image, {left, top, left + d, top + h}, {in, cell - h, in + d, cell}};
        case Half::Right: return {image, {left + h, top, left + d, top + d}, {0, in, h, in + d}};
        case Half::Left: return {image, {left, top, left + h, top + d}, {cell - h, in, cell, in + d}};
    }
    return {};
}

}  // namespace

bool keepsFirstLook(const core::Board& board) {
    return board.gridSide <= kFirstLookLargestSide && board.palette.size() <= 4;
}

SpherePiece spherePiece(core::EdgeColor color, Half half, std::int32_t cell, bool firstLook, bool marked) {
    if (color < 0 || color >= kSphereColors) return {};
    const std::int32_t d = sphere_sheet::diameterFor(cell);
    // The marked pictures hold each sphere at the place it has in the plain ones.
    auto pick = [marked](platform::Bitmap* plain, platform::Bitmap* withMark) {
        return marked && withMark != nullptr ? withMark : plain;
    };
    if (firstLook && d == kClassicDiameter && color < 4)
        return cut(pick(sphereImageFor(color), markedSphereImageFor(color)), 0, 0, d, half, cell);
    const std::int32_t left = sphere_sheet::leftOf(d);
    if (left < 0) return {};
    return cut(pick(sphereSheetFor(color), markedSphereSheetFor(color)), left, 0, d, half, cell);
}

bool marksShown(const core::Board& board, bool requested) { return board.palette.size() > 4 || requested; }

}  // namespace render
