// Where each sphere lies in the sphere sheets, shared by the image generator, which draws
// them, and the renderer, which cuts them. A color's sheet holds its plain sphere at every
// size the grid draws, side by side in one row; the eight sheets share one map of indices and
// differ only in their color tables, which keeps them small once compressed (the renderer
// takes the four first colors' 20-pixel spheres from their own images). The marks sheet
// holds, row by row, each color's mark at the same places, to be copied over the plain sphere.
#pragma once

#include <cstdint>

namespace sphere_sheet {

// The sphere's diameter for a cell size: two thirds of it, to an even number of pixels, so
// that a sphere splits into two equal halves (20 at 30, 18 at 26, 16 at 24, 14 at 21 and 20,
// 12 at 18 and 17).
constexpr std::int32_t diameterFor(std::int32_t cell) { return 2 * ((cell + 1) / 3); }

// The diameters in a sheet, left to right.
inline constexpr std::int32_t kDiameters[] = {20, 18, 16, 14, 12};
inline constexpr std::int32_t kWidth = 20 + 18 + 16 + 14 + 12;
inline constexpr std::int32_t kRowHeight = 20;  // a color's sheet, and each row of the marks sheet
inline constexpr std::int32_t kColors = 8;

// The tile of the boards the sheets are drawn for, red, green and blue: the sheets' rims shade
// into it. Chosen with the sheets' colors so that all nine stay apart.
inline constexpr std::uint8_t kTileRgb[3] = {184, 126, 112};

// Left column of the sphere of a diameter in a sheet, or -1 for a diameter not drawn.
constexpr std::int32_t leftOf(std::int32_t diameter) {
    std::int32_t left = 0;
    for (const std::int32_t d : kDiameters) {
        if (d == diameter) return left;
        left += d;
    }
    return -1;
}

}  // namespace sphere_sheet
