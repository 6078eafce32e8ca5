// Sphere shading: two lights on the main diagonal, a dark band across it, a rim into the tile.
#include "spheres.h"

#include <cmath>
#include <cstdlib>

#include "quantize.h"

namespace images {
namespace {

constexpr int kSize = 20;  // the sphere of 30-pixel cells

struct Vec3 {
    double x, y, z;
};
Vec3 normalised(Vec3 a) {
    const double n = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    return {a.x / n, a.y / n, a.z / n};
}
double dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Transparent pixels at each end of rows 0 to 4 (and, mirrored, 19 to 15).
constexpr int kCornerRun[5] = {5, 4, 3, 2, 1};

// Outside the disc. The 20-pixel sphere keeps its hand-set staircase; other sizes take the
// pixels whose centres lie beyond a circle a little wider than the square's half.
bool isCorner(int x, int y, int size) {
    if (size != kSize) {
        const double r = size / 2.0, dx = x + 0.5 - r, dy = y + 0.5 - r;
        return dx * dx + dy * dy > (r + 0.6) * (r + 0.6);
    }
    const int row = y < kSize / 2 ? y : kSize - 1 - y;
    if (row >= 5) return false;
    const int run = kCornerRun[row];
    return x < run || x >= kSize - run;
}

}  // namespace

const SphereStyle& whiteSphere() {
    static const SphereStyle s{{250, 250, 252}, {100, 104, 122}, 1.0, 60, false, {1, 130, 10}};
    return s;
}
const SphereStyle& redSphere() {
    static const SphereStyle s{{236, 40, 30}, {92, 6, 10}, 0.55, 89, true, TILE_COLOR};
    return s;
}
const SphereStyle& greenSphere() {
    static const SphereStyle s{{150, 240, 84}, {22, 96, 26}, 0.5, 65, false, TILE_COLOR};
    return s;
}
const SphereStyle& blueSphere() {
    static const SphereStyle s{{60, 120, 250}, {10, 22, 100}, 0.55, 90, false, TILE_COLOR};
    return s;
}

Rgb shadeSphere(const SphereStyle& style, double u, double v) {
    const double r2 = std::min(u * u + v * v, 0.995);
    const Vec3 n = normalised({u, v, std::sqrt(1.0 - r2)});
    // The first light is brightest where the normal points at about pixel (6, 6).
    const Vec3 key = normalised({-0.35, -0.35, 0.87});
    const Vec3 fill = normalised({0.42, 0.42, 0.80});
    const double diffuse = 0.55 * std::max(0.0, dot(n, key)) + 0.35 * style.secondLight * std::max(0.0, dot(n, fill));
    // Darkest along the diagonal from the lower-left to the upper-right corner.
    const double band = std::abs(u + v) / std::sqrt(2.0);
    const double dark = std::exp(-(band * band) / (0.30 * 0.30));
    const double limb = 0.7 + 0.3 * n.z;  // darker toward the outline, for depth
    const double lit = std::clamp((0.22 + diffuse - 0.55 * dark) * limb, 0.0, 1.0);
    Rgb c = mix(style.shadow, style.light, lit);
    const double spec = std::pow(std::max(0.0, dot(n, key)), 28.0) +
                        style.secondLight * 0.8 * std::pow(std::max(0.0, dot(n, fill)), 22.0);
    c = mix(c, Rgb{255, 255, 255}, clamp01(spec * 0.85));
    return c;
}

PinnedPicture shadeSpherePicture(const SphereStyle& style, int size) {
    PinnedPicture out{Picture(size, size)};
    Picture& pic = out.picture;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) pic.key[y * size + x] = isCorner(x, y, size);
    auto transparent = [&](int x, int y) { return x < 0 || y < 0 || x >= size || y >= size || pic.key[y * size + x]; };
    // Rim: how many steps a pixel lies inside the disc (0 on its outermost ring).
    auto ringOf = [&](int x, int y) {
        if (transparent(x - 1, y) || transparent(x + 1, y) || transparent(x, y - 1) || transparent(x, y + 1)) return 0;
        if (transparent(x - 2, y) || transparent(x + 2, y) || transparent(x, y - 2) || transparent(x, y + 2)) return 1;
        return 2;
    };
    const Rgb tile{style.tile.r * 1.0, style.tile.g * 1.0, style.tile.b * 1.0};
    const double half = size / 2.0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (pic.key[y * size + x]) continue;
            const double u = (x + 0.5 - half) / half, v = (y + 0.5 - half) / half;
            Rgb c = shadeSphere(style, u, v);
            // Toward the corners on the dark diagonal the rim is the tile itself.
            const double across = std::abs(u - v) / std::sqrt(u * u + v * v);  // 1 on that diagonal
            const int ring = ringOf(x, y);
            if (ring == 0) c = mix(tile, c, 0.22 + 0.5 * (1.0 - across));
            if (ring == 1) c = mix(tile, c, 0.72 + 0.2 * (1.0 - across));
            pic.at(x, y) = c;
            // The four rim pixels in the middle of each dark corner's staircase.
            const bool anchor =
                ring == 0 && std::abs(x - y) == size - 6 && std::min(x, y) >= 1 && std::min(x, y) <= size / 5;
            if (anchor) out.pin[y * size + x] = 0;
        }
    }
    return out;
}

IndexedImage drawSphere(const SphereStyle& style) {
    PinnedPicture out = shadeSpherePicture(style, kSize);
    Picture& pic = out.picture;
    // The red sphere's one extra transparent pixel is cut after shading, so the rest stays
    // mirror symmetric.
    if (style.keyBottomPixel) pic.key[19 * kSize + 5] = true;
    return quantize(out, TableLayout{style.tableEntries, 0, {style.rimAnchor}});
}

}  // namespace images
