// The application icon of the desktop and the web page: one tile of the game on transparency,
// its geometry fitted to whole pixels at each size.
#pragma once

#include <cstdint>
#include <vector>

namespace images {

// Straight (not premultiplied) RGBA, top row first.
struct RgbaImage {
    int size = 0;
    std::vector<std::uint8_t> rgba;
};

// A rounded green tile with a dark outline, inset from the edges, and a half-sphere at the
// middle of each edge cut off by the border (red top, white bottom, blue left, green right).
// From 48 pixels up it casts a soft shadow; below, every edge that can be is pixel-sharp.
RgbaImage drawDesktopIcon(int size);

// The same tile filling a full-bleed square of `background`, its art within the middle 80 %:
// the safe zone of an icon the system may cut to any shape (a web app's maskable icon).
RgbaImage drawMaskableIcon(int size, std::uint8_t red, std::uint8_t green, std::uint8_t blue);

}  // namespace images
