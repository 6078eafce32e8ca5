// Sphere sheets: the shaded sphere of each color at each diameter, plain and marked. The mark
// is a pattern over the whole sphere so that every half shows it, whichever edge it sits on.
#include "sphere_sheets.h"

#include <cmath>
#include <cstdlib>

#include "quantize_together.h"
#include "resources/sphere_sheet.h"

namespace images {
namespace {

// The lit colors of the eight spheres, found by choose-colors together with the tile of
// resources/sphere_sheet.h: white, red, green and blue as on the small boards, then black,
// periwinkle, sage and navy.
constexpr Rgb kLit[sphere_sheet::kColors] = {{223, 255, 245}, {218, 2, 0},     {154, 255, 2}, {0, 124, 187},
                                             {2, 0, 0},       {165, 184, 255}, {93, 132, 99}, {5, 0, 137}};
// Each shadow is the lit color at about a third of its strength, as in the four first spheres.
constexpr double kShadowShare = 0.36;

Rgb8 sheetTile() { return {sphere_sheet::kTileRgb[0], sphere_sheet::kTileRgb[1], sphere_sheet::kTileRgb[2]}; }

// Each mark keeps a shape of its own down to the 12-pixel sphere, whichever half an edge shows:
// sparse dots, level rows, upright columns, stripes rising to the right, a filled centre, a
// hollow ring, a plus and a diagonal cross. Only one mark runs diagonally in parallel lines:
// two, rising and falling, read alike on the small spheres, and closely spaced diagonals read as
// a checkerboard there.
enum class Mark { Dots, Rows, Columns, Rising, Disc, Ring, Plus, Cross };

// One mark per color, in edge-color order.
constexpr Mark kMarks[sphere_sheet::kColors] = {Mark::Dots, Mark::Rows, Mark::Columns, Mark::Rising,
                                                Mark::Disc, Mark::Ring, Mark::Plus,    Mark::Cross};

int wrap(int v, int period) { return ((v % period) + period) % period; }

// Whether pixel (x, y) of a sphere of diameter d carries the mark.
bool marked(Mark mark, int x, int y, int d) {
    const int i = x - d / 2, j = y - d / 2;  // the centre lies between pixels -1 and 0
    const int period = d >= 16 ? 4 : 3;
    const double di = i + 0.5, dj = j + 0.5, radius = std::sqrt(di * di + dj * dj);
    switch (mark) {
        case Mark::Dots: return wrap(i, period) == 1 && wrap(j, period) == 1;
        case Mark::Rows: return wrap(j, period) == 1;
        case Mark::Columns: return wrap(i, period) == 1;
        case Mark::Rising: return wrap(i + j, 4) == 0;
        case Mark::Disc: return radius < 0.2 * d;
        case Mark::Ring: return std::abs(radius - 0.3 * d) < 0.75;
        case Mark::Plus: return std::abs(di) < 1 || std::abs(dj) < 1;
        case Mark::Cross: return std::abs(std::abs(di) - std::abs(dj)) < 0.5;
    }
    return false;
}

// Copies a sphere into the sheet's picture at column `left`.
void place(PinnedPicture& sheet, const PinnedPicture& sphere, int left) {
    const int d = sphere.picture.width;
    for (int y = 0; y < d; ++y) {
        for (int x = 0; x < d; ++x) {
            const int at = y * sheet.picture.width + left + x;
            sheet.picture.rgb[at] = sphere.picture.rgb[y * d + x];
            sheet.picture.key[at] = sphere.picture.key[y * d + x];
            sheet.pin[at] = sphere.pin[y * d + x];
        }
    }
}

}  // namespace

SphereStyle sheetStyleOf(int color) {
    const Rgb lit = kLit[color];
    const double secondLight = color == 0 ? whiteSphere().secondLight : redSphere().secondLight;
    return {lit, lit * kShadowShare, secondLight, 256, false, sheetTile(), sheetTile()};
}

std::vector<IndexedImage> drawSphereSheets() {
    std::vector<PinnedPicture> sheets;
    std::vector<Rgb8> anchors;
    for (int color = 0; color < sphere_sheet::kColors; ++color) {
        const SphereStyle style = sheetStyleOf(color);
        PinnedPicture sheet{Picture(sphere_sheet::kWidth, sphere_sheet::kRowHeight)};
        sheet.picture.key.assign(sheet.picture.key.size(), true);
        for (const int d : sphere_sheet::kDiameters)
            place(sheet, shadeSpherePicture(style, d), sphere_sheet::leftOf(d));
        sheets.push_back(std::move(sheet));
        anchors.push_back(style.rimAnchor);
    }
    return quantizeTogether(sheets, anchors, 40);
}

// Dark marks on light spheres, light marks on dark ones, inside the sphere's outermost two
// rings so the outline keeps its shading into the tile.
IndexedImage drawMarksSheet() {
    constexpr Rgb8 kDark{24, 24, 28}, kLight{250, 250, 250};
    IndexedImage sheet;
    sheet.width = sphere_sheet::kWidth;
    sheet.height = sphere_sheet::kRowHeight * sphere_sheet::kColors;
    // KEY_COLOR is entry 1, not 0, for the reason quantizeTogether gives.
    sheet.table = {kDark, KEY_COLOR, kLight};
    sheet.indices.assign(static_cast<std::size_t>(sheet.width * sheet.height), 1);
    for (int color = 0; color < sphere_sheet::kColors; ++color) {
        const Rgb light = sheetStyleOf(color).light;
        const std::uint8_t ink = 0.30 * light.r + 0.59 * light.g + 0.11 * light.b > 140 ? 0 : 2;
        for (const int d : sphere_sheet::kDiameters) {
            const double r = d / 2.0;
            for (int y = 0; y < d; ++y) {
                for (int x = 0; x < d; ++x) {
                    const double dx = x + 0.5 - r, dy = y + 0.5 - r;
                    if (dx * dx + dy * dy > (r - 1.5) * (r - 1.5) || !marked(kMarks[color], x, y, d)) continue;
                    const int at = (color * sphere_sheet::kRowHeight + y) * sheet.width + sphere_sheet::leftOf(d) + x;
                    sheet.indices[static_cast<std::size_t>(at)] = ink;
                }
            }
        }
    }
    return sheet;
}

}  // namespace images
