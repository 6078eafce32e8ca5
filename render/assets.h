// The colors the frame and the images share, and the sphere image of each edge color. The
// images' resource numbers (IDB_..., IDI_APP) are in resources/ids.h.
#pragma once

#include <cstdint>

#include "core/board.h"
#include "platform/drawing/graphics.h"
#include "resources/ids.h"
#include "resources/sphere_sheet.h"

namespace render {

// The win banner's image, and where a Solved frame puts it: stretched to 1.1 times its width
// and 132/78 times its height.
inline constexpr platform::Rect kBannerImage{0, 0, 200, 78};
inline constexpr platform::Rect kBannerOnScreen{20, 64, 240, 196};

// Outline and inside of every tile square; the sphere rims shade into it.
inline constexpr platform::Color TILE_COLOR = 0x00098300;
// The tile of boards larger than 7 a side or of more than four colors, whose spheres come from
// the sheets, and the fainter line of its own shade between touching tiles that match.
inline constexpr platform::Color LARGE_TILE_COLOR =
    platform::rgb(sphere_sheet::kTileRgb[0], sphere_sheet::kTileRgb[1], sphere_sheet::kTileRgb[2]);
inline constexpr platform::Color TILE_LINE_COLOR = platform::rgb(
    sphere_sheet::kTileRgb[0] * 6 / 10, sphere_sheet::kTileRgb[1] * 6 / 10, sphere_sheet::kTileRgb[2] * 6 / 10);
// The color every transparent copy skips.
inline constexpr platform::Color KEY_COLOR = 0x00FF00FF;

// The loaded sphere image of an edge color: 0 white, 1 red, 2 green, 3 blue; null for any
// other value, and before loadGraphics.
platform::Bitmap* sphereImageFor(core::EdgeColor color);

// The edge colors that have a sphere, and the loaded sheet of each (resources/sphere_sheet.h):
// 0 to 3 as above, then 4 black, 5 periwinkle, 6 sage, 7 navy; null for any other value.
inline constexpr core::EdgeColor kSphereColors = sphere_sheet::kColors;
static_assert(kSphereColors == core::kEdgeColors, "a sheet for every edge color");
platform::Bitmap* sphereSheetFor(core::EdgeColor color);

}  // namespace render
