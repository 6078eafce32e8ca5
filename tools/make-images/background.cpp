// Marble from turbulent sine streaks, lit by a vertical envelope.
#include "background.h"

#include <cmath>

#include "noise.h"
#include "quantize.h"

namespace images {
namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 320;
constexpr std::uint32_t kSeed = 0x4B454C56u;

// Brightness by row: lighter toward the bottom, the lowest quarter lightest.
double envelope(double y) {
    if (y < 160) return 0.80 - 0.08 * smoothstep(0, 160, y);
    if (y < 240) return 0.72 + 0.40 * smoothstep(160, 240, y);
    return 1.12;
}

// How far a row lies inside the dark band across the middle (rows 120 to 160), 0 to 1.
double darkBand(double y) { return smoothstep(96, 124, y) * (1.0 - smoothstep(156, 188, y)); }

}  // namespace

IndexedImage drawBackground() {
    PinnedPicture out{Picture(kWidth, kHeight)};
    const Rgb deep{12, 52, 70}, body{34, 116, 126}, pale{128, 196, 190}, vein{214, 240, 236};
    const Rgb blueTint{44, 92, 150}, greenTint{40, 140, 110};
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const double fx = x / 240.0, fy = y / 240.0;
            const double warp = turbulence(fx * 2.2, fy * 2.2, 6, kSeed);
            // Broad streaks running across, bent by the turbulence.
            const double s = std::sin((fx * 0.9 + fy * 2.4) * 6.2832 + warp * 6.5);
            const double t = std::pow(0.5 + 0.5 * s, 1.4);
            Rgb c = t < 0.55 ? mix(deep, body, smoothstep(0.0, 0.55, t)) : mix(body, pale, smoothstep(0.55, 1.0, t));
            // Slow drift between bluer and greener stone.
            const double hue = valueNoise(fx * 2.5 + 3.0, fy * 2.5, kSeed + 5u);
            c = mix(c, mix(blueTint, greenTint, hue), 0.22);
            // Thin bright veins along the streaks, fading in and out.
            const double warp2 = turbulence(fx * 4.0 + 7.0, fy * 4.0, 5, kSeed + 17u);
            const double s2 = std::sin((fx * 1.3 + fy * 3.0) * 6.2832 * 1.1 + warp2 * 5.0 + warp * 2.0);
            const double presence = smoothstep(0.5, 0.85, valueNoise(fx * 3.0, fy * 3.0 + 11.0, kSeed + 29u));
            c = mix(c, vein, std::exp(-(s2 * s2) / (0.06 * 0.06)) * 0.6 * presence);
            // Fine grain.
            const double grain = (valueNoise(x * 0.8, y * 0.8, kSeed + 91u) - 0.5) * 8.0;
            c = c + Rgb{grain, grain, grain};
            // The band is flattened toward the deepest tone as well as darkened.
            const double band = darkBand(y + 0.5);
            c = mix(c, mix(c, deep, 0.55) * 0.62, band);
            out.picture.at(x, y) = c * envelope(y + 0.5);
        }
    }
    return quantize(out, TableLayout{256, 253, {}});
}

}  // namespace images
