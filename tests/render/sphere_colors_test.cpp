// The large boards' eight sphere colors and their tile stay apart, for players without full
// color vision too: from the sphere sheets the program draws, the mean color of each sphere at
// every diameter and the tile, seen with normal vision and through simulated protanopia,
// deuteranopia and tritanopia (Machado, Oliveira and Fernandes 2009, severity 1.0), and the
// smallest CIEDE2000 difference of any two of the nine.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "render/assets.h"
#include "render_fixture.h"
#include "resources/ids.h"
#include "resources/sphere_sheet.h"
#include "tools/make-images/color_vision.h"

namespace render::testing {
namespace {

using color_vision::Triple;

// The smallest differences allowed between any two of the nine, at every diameter: with normal
// vision, and under each simulation.
constexpr double kSmallestNormal = 20.0;
constexpr double kSmallestSimulated = 11.0;

// The mean, in sRGB, of a sphere's drawn pixels (all but KEY_COLOR) in a rectangle of an image.
Triple meanColor(const platform::DecodedImage& image, platform::Rect area) {
    Triple sum{};
    int count = 0;
    for (std::int32_t y = area.top; y < area.bottom; ++y) {
        for (std::int32_t x = area.left; x < area.right; ++x) {
            const platform::Color c = image.pixels[static_cast<std::size_t>(y * image.width + x)];
            if (c == KEY_COLOR) continue;
            sum[0] += platform::redOf(c) / 255.0;
            sum[1] += platform::greenOf(c) / 255.0;
            sum[2] += platform::blueOf(c) / 255.0;
            ++count;
        }
    }
    for (double& v : sum) v /= count;
    return sum;
}

// The plain sphere of a color at a diameter, from the color's sheet.
Triple sphereMean(core::EdgeColor color, std::int32_t d) {
    const std::int32_t left = sphere_sheet::leftOf(d);
    return meanColor(resourceImage(IDB_SPHERE_SHEET_FIRST + color), {left, 0, left + d, d});
}

Triple tileColor() {
    return {platform::redOf(LARGE_TILE_COLOR) / 255.0, platform::greenOf(LARGE_TILE_COLOR) / 255.0,
            platform::blueOf(LARGE_TILE_COLOR) / 255.0};
}

TEST(SphereColors, Ciede2000AgreesWithPublishedPairs) {
    // Sharma, Wu and Dalal's test data for the formula.
    struct Pair {
        cmsCIELab a, b;
        double difference;
    };
    const Pair pairs[] = {{{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
                          {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
                          {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644}};
    for (const Pair& p : pairs) EXPECT_NEAR(cmsCIE2000DeltaE(&p.a, &p.b, 1, 1, 1), p.difference, 1e-4);
}

// The large boards' eight spheres and their tile: every pair of the nine apart in every vision
// and at every diameter.
TEST(SphereColors, AllEightAndTheTileStayApartInEveryVisionAtEveryDiameter) {
    constexpr std::size_t kTile = 8;
    const char* const names[] = {"white", "red", "green", "blue", "4", "5", "6", "7", "tile"};
    for (const color_vision::Vision& vision : color_vision::kVisions) {
        const bool normal = &vision == &color_vision::kVisions[0];
        const double allowed = normal ? kSmallestNormal : kSmallestSimulated;
        double smallest = 1e9;
        std::string pair, byDiameter;
        for (const std::int32_t d : sphere_sheet::kDiameters) {
            double smallestHere = 1e9;
            std::array<cmsCIELab, kTile + 1> lab{};
            for (core::EdgeColor c = 0; c < 8; ++c)
                lab[static_cast<std::size_t>(c)] = color_vision::seen(sphereMean(c, d), vision);
            lab[kTile] = color_vision::seen(tileColor(), vision);
            for (std::size_t i = 0; i < lab.size(); ++i) {
                for (std::size_t j = i + 1; j < lab.size(); ++j) {
                    const double difference = color_vision::difference(lab[i], lab[j]);
                    EXPECT_GE(difference, allowed)
                        << vision.name << ", diameter " << d << ", " << names[i] << " and " << names[j];
                    smallestHere = std::min(smallestHere, difference);
                    if (difference < smallest) {
                        smallest = difference;
                        pair = std::string(names[i]) + " and " + names[j] + " at " + std::to_string(d) + " pixels";
                    }
                }
            }
            char figure[32];
            std::snprintf(figure, sizeof figure, " %d px %.2f", d, smallestHere);
            byDiameter += figure;
        }
        std::printf("%-13s smallest CIEDE2000 %.2f (%s);%s\n", vision.name, smallest, pair.c_str(), byDiameter.c_str());
    }
}

}  // namespace
}  // namespace render::testing
