// The title logo and the win banner: fat rounded letters, red, with an outline and a thin
// black edge, on KEY_COLOR, covering an exact number of pixels inside an exact span.
#pragma once

#include <string>
#include <vector>

#include "image.h"

namespace images {

struct LetteringLine {
    std::string text;
    double x = 0, y = 0;         // top-left of the line's cap height, layout units
    double scale = 1;            // cap height in layout units
    double gap = 0;              // spacing between letters, layout units
    std::vector<double> tilt;    // per letter, degrees, clockwise
    std::vector<double> bounce;  // per letter, layout units down
};

struct LetteringStyle {
    int width = 0, height = 0;  // the image
    int left = 0, top = 0;      // the lettering's span, inclusive
    int right = 0, bottom = 0;
    int letteredPixels = 0;                  // pixels that are not KEY_COLOR
    double pixelWidth = 1, pixelHeight = 1;  // size of one image pixel where it is shown
    std::vector<LetteringLine> lines;
    double edgeWidth = 1.0;  // black edge and outline, in shown pixels
    double outlineWidth = 2.0;
    Rgb outlineTop, outlineBottom;  // the outline's gradient from the span's top to its bottom
    unsigned seed = 1;              // for the hand-drawn wobble
};

const LetteringStyle& titleStyle();
const LetteringStyle& bannerStyle();

// Draws the letters; exits with a message when the result misses its span or its count.
IndexedImage drawLettering(const LetteringStyle& style);

}  // namespace images
