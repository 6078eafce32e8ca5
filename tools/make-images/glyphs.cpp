// Letter skeletons, written as strokes and arcs.
#include "glyphs.h"

#include <cmath>
#include <cstdlib>
#include <map>

namespace images {
namespace {

// Arc from angle a to angle b in degrees, counter-clockwise on screen (y down).
Stroke arc(double cx, double cy, double r, double a, double b) {
    Stroke s;
    const int steps = std::max(4, static_cast<int>(std::abs(b - a) / 10.0));
    for (int i = 0; i <= steps; ++i) {
        const double t = (a + (b - a) * i / steps) * 3.14159265358979 / 180.0;
        s.push_back({cx + r * std::cos(t), cy - r * std::sin(t)});
    }
    return s;
}

Stroke join(Stroke a, const Stroke& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::map<char, Glyph> makeGlyphs() {
    std::map<char, Glyph> g;
    g['K'] = {0.62, {{{0.07, 0.02}, {0.07, 0.98}}, {{0.57, 0.03}, {0.10, 0.56}}, {{0.25, 0.40}, {0.60, 0.97}}}};
    g['e'] = {0.58, {{{0.05, 0.70}, {0.54, 0.70}}, arc(0.29, 0.70, 0.26, 0, 318)}};
    g['l'] = {0.30, {{{0.08, 0.02}, {0.08, 0.80}, {0.12, 0.92}, {0.24, 0.97}}}};
    g['v'] = {0.56, {{{0.03, 0.44}, {0.28, 0.97}, {0.53, 0.44}}}};
    g['a'] = {0.60, {arc(0.28, 0.71, 0.25, 0, 360), {{0.54, 0.45}, {0.54, 0.97}}}};
    g['r'] = {0.44,
              {{{0.06, 0.44}, {0.06, 0.97}}, {{0.06, 0.66}, {0.11, 0.53}, {0.21, 0.46}, {0.33, 0.44}, {0.42, 0.47}}}};
    g['o'] = {0.58, {arc(0.29, 0.71, 0.26, 0, 360)}};
    g['Y'] = {0.60, {{{0.03, 0.03}, {0.30, 0.50}}, {{0.57, 0.03}, {0.30, 0.50}, {0.30, 0.97}}}};
    g['u'] = {0.54, {join({{0.05, 0.44}}, arc(0.27, 0.75, 0.22, 180, 360)), {{0.49, 0.44}, {0.49, 0.97}}}};
    g['W'] = {0.86, {{{0.02, 0.03}, {0.22, 0.97}, {0.43, 0.36}, {0.64, 0.97}, {0.84, 0.03}}}};
    g['i'] = {0.12, {{{0.06, 0.48}, {0.06, 0.97}}, {{0.06, 0.22}}}};
    g['n'] = {0.54, {{{0.05, 0.44}, {0.05, 0.97}}, join(arc(0.27, 0.67, 0.22, 180, 0), {{0.49, 0.97}})}};
    g[' '] = {0.22, {}};
    return g;
}

}  // namespace

const Glyph& glyphFor(char letter) {
    static const std::map<char, Glyph> glyphs = makeGlyphs();
    const auto it = glyphs.find(letter);
    if (it == glyphs.end()) std::abort();  // a letter the lettering was never given
    return it->second;
}

}  // namespace images
