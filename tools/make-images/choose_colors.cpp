// Searches the tile color and the eight lit sphere colors of the large boards together, so that
// the mean colors of all nine, and the black of the marks drawn over them, stay apart at every
// sphere diameter, under normal vision and the three simulated dichromacies. Prints the best set found; the same set on every run.
//   choose-colors [steps]
#include <array>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "color_vision.h"
#include "resources/sphere_sheet.h"
#include "spheres.h"

namespace {

using images::Rgb;
using images::Rgb8;

constexpr int kColors = sphere_sheet::kColors;
constexpr double kNormalTarget = 20.0;     // smallest CIEDE2000 wanted with normal vision
constexpr double kSimulatedTarget = 11.0;  // and under each simulation
// The black lines over the spheres are thin, not patches: half the distance does for a sphere.
constexpr double kFromBlackShare = 0.5;
constexpr double kShadowShare = 0.36;  // the shadow is the lit color at about a third
// The first four stay recognisably white, red, green and blue: within this difference of
// their original lit colors.
constexpr double kFirstFourDrift = 14.0;
// The tile stays a middle shade, so that the black marks and the fainter lines of its own darker
// shade both show on it: at least this CIELAB lightness.
constexpr double kTileLightness = 40.0;

// A sphere's mean color is linear in its lit, shadow and tile colors (the shading only mixes
// them, and a highlight of white), with weights set by the diameter and the second light.
struct MeanWeights {
    double lit, shadow, tile, white;
};

double meanChannel(const images::SphereStyle& style, int d) {
    const images::PinnedPicture p = images::shadeSpherePicture(style, d);
    double sum = 0;
    int count = 0;
    for (std::size_t i = 0; i < p.picture.rgb.size(); ++i) {
        if (p.picture.key[i]) continue;
        sum += p.picture.rgb[i].r;
        ++count;
    }
    return sum / count;
}

MeanWeights weightsFor(double secondLight, int d) {
    auto style = [&](double lit, double shadow, std::uint8_t tile) {
        return images::SphereStyle{{lit, lit, lit},   {shadow, shadow, shadow}, secondLight, 256, false, {},
                                   {tile, tile, tile}};
    };
    const double white = meanChannel(style(0, 0, 0), d) / 255.0;
    return {(meanChannel(style(100, 0, 0), d) - 255.0 * white) / 100.0,
            (meanChannel(style(0, 100, 0), d) - 255.0 * white) / 100.0,
            (meanChannel(style(0, 0, 100), d) - 255.0 * white) / 100.0, white};
}

double secondLightOf(int color) { return color == 0 ? 1.0 : 0.55; }

// The small boards' white, red, green and blue, then ink, lilac, plum and purple: where the
// search starts, and what the first four must stay near.
const std::array<Rgb, kColors> kStartingLit = {images::whiteSphere().light,
                                               images::redSphere().light,
                                               images::greenSphere().light,
                                               images::blueSphere().light,
                                               Rgb{0, 0, 19},
                                               Rgb{203, 179, 205},
                                               Rgb{118, 86, 123},
                                               Rgb{81, 0, 109}};

struct Candidate {
    Rgb tile;
    std::array<Rgb, kColors> lit;
};

struct Figures {
    double normal = 1e9, simulated = 1e9;                    // among the nine
    double fromBlackNormal = 1e9, fromBlackSimulated = 1e9;  // of any of them from black
    double drift = 0, tileLightness = 0;
    double score() const {
        const double s = std::min({normal / kNormalTarget, simulated / kSimulatedTarget,
                                   fromBlackNormal / (kFromBlackShare * kNormalTarget),
                                   fromBlackSimulated / (kFromBlackShare * kSimulatedTarget)});
        const double darker = std::max(0.0, kTileLightness - tileLightness) / 10.0;
        return (drift > kFirstFourDrift ? s - (drift - kFirstFourDrift) : s) - darker;
    }
};

color_vision::Triple unit(Rgb c) { return {c.r / 255.0, c.g / 255.0, c.b / 255.0}; }

class Search {
public:
    Search() {
        for (int c = 0; c < kColors; ++c)
            for (std::size_t k = 0; k < std::size(sphere_sheet::kDiameters); ++k)
                weights_[c][k] = weightsFor(secondLightOf(c), sphere_sheet::kDiameters[k]);
        for (int c = 0; c < 4; ++c) original_[c] = color_vision::seen(unit(kStartingLit[c]), color_vision::kVisions[0]);
    }

    Figures measure(const Candidate& x) const {
        Figures f;
        for (int c = 0; c < 4; ++c)
            f.drift = std::max(
                f.drift,
                color_vision::difference(original_[c], color_vision::seen(unit(x.lit[c]), color_vision::kVisions[0])));
        f.tileLightness = color_vision::seen(unit(x.tile), color_vision::kVisions[0]).L;
        for (std::size_t k = 0; k < std::size(sphere_sheet::kDiameters); ++k) {
            // The nine, and the black of the frame lines and mismatch marks drawn over them.
            std::array<Rgb, kColors + 2> means{};
            for (int c = 0; c < kColors; ++c) {
                const MeanWeights& w = weights_[c][k];
                means[c] =
                    x.lit[c] * (w.lit + w.shadow * kShadowShare) + x.tile * w.tile + Rgb{255, 255, 255} * w.white;
            }
            means[kColors] = x.tile;
            means[kColors + 1] = Rgb{0, 0, 0};
            for (const color_vision::Vision& vision : color_vision::kVisions) {
                std::array<cmsCIELab, kColors + 2> lab{};
                for (std::size_t i = 0; i < lab.size(); ++i) lab[i] = color_vision::seen(unit(means[i]), vision);
                const bool normal = &vision == &color_vision::kVisions[0];
                const std::size_t black = kColors + 1;
                for (std::size_t i = 0; i < black; ++i) {
                    for (std::size_t j = i + 1; j < black; ++j) {
                        double& into = normal ? f.normal : f.simulated;
                        into = std::min(into, color_vision::difference(lab[i], lab[j]));
                    }
                    // The tile must stand as far from the lines as from any sphere.
                    double& fromBlack = i == kColors ? (normal ? f.normal : f.simulated)
                                                     : (normal ? f.fromBlackNormal : f.fromBlackSimulated);
                    fromBlack = std::min(fromBlack, color_vision::difference(lab[i], lab[black]));
                }
            }
        }
        return f;
    }

private:
    std::array<std::array<MeanWeights, std::size(sphere_sheet::kDiameters)>, kColors> weights_{};
    std::array<cmsCIELab, 4> original_{};
};

double clampChannel(double v) { return std::clamp(v, 0.0, 255.0); }

// Hill climbing from a start: one channel of one color moves at a time, by a step that
// shrinks as the search goes on; a move is kept when the score does not fall.
Candidate climb(const Search& search, Candidate x, long steps, std::mt19937& random) {
    double best = search.measure(x).score();
    std::uniform_int_distribution<int> which(0, 3 * (kColors + 1) - 1);
    std::uniform_real_distribution<double> unitStep(-1.0, 1.0);
    for (long s = 0; s < steps; ++s) {
        const double size = 1.0 + 60.0 * (1.0 - static_cast<double>(s) / static_cast<double>(steps));
        Candidate y = x;
        const int at = which(random);
        Rgb& color = at / 3 == kColors ? y.tile : y.lit[at / 3];
        double& channel = at % 3 == 0 ? color.r : at % 3 == 1 ? color.g : color.b;
        channel = clampChannel(std::round(channel + size * unitStep(random)));
        const double score = search.measure(y).score();
        if (score >= best) {
            best = score;
            x = y;
        }
    }
    return x;
}

}  // namespace

int main(int argc, char** argv) {
    const long steps = argc > 1 ? std::atol(argv[1]) : 40000;
    const Search search;
    // Starting points: today's eight lit colors over tiles of several kinds.
    const Rgb tiles[] = {{0, 131, 9}, {110, 110, 110}};
    std::mt19937 random(2009);
    Candidate best{};
    double bestScore = -1e9;
    for (const Rgb& tile : tiles) {
        Candidate start{tile, {}};
        for (int c = 0; c < kColors; ++c) start.lit[c] = kStartingLit[c];
        const Candidate found = climb(search, start, steps, random);
        const Figures f = search.measure(found);
        std::printf(
            "from tile %3.0f %3.0f %3.0f: normal %.2f, simulated %.2f, from black %.2f and %.2f, drift %.1f, "
            "tile lightness %.1f\n",
            tile.r, tile.g, tile.b, f.normal, f.simulated, f.fromBlackNormal, f.fromBlackSimulated, f.drift,
            f.tileLightness);
        if (f.score() > bestScore) {
            bestScore = f.score();
            best = found;
        }
    }
    std::printf("tile %3.0f %3.0f %3.0f\n", best.tile.r, best.tile.g, best.tile.b);
    for (int c = 0; c < kColors; ++c)
        std::printf("lit %d %3.0f %3.0f %3.0f\n", c, best.lit[c].r, best.lit[c].g, best.lit[c].b);
    return 0;
}
