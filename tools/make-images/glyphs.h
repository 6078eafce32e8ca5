// Skeletons of the hand-drawn letters: round-capped strokes in a unit box, caps 1 high.
#pragma once

#include <vector>

namespace images {

struct Point2 {
    double x = 0, y = 0;
};

// A polyline; one point draws a dot.
using Stroke = std::vector<Point2>;

struct Glyph {
    double width = 0;  // advance without spacing
    std::vector<Stroke> strokes;
};

// The letters the title and the banner use, and the space; y runs down, 0 at cap height,
// 1 on the baseline, lower-case letters from 0.42.
const Glyph& glyphFor(char letter);

}  // namespace images
