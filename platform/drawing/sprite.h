// Pictures with a key color made ready to be drawn many times: the pixels that are not the key,
// kept as runs along each row and drawn with plain copies, with no comparison per pixel and no
// drawing object to look up.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/drawing/graphics.h"

namespace platform {

// A copy of a picture's non-key pixels, independent of the surface it was taken from.
class Sprite {
public:
    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }

    // `length` pixels of row `row` from column `left`, stored from pixels_[offset].
    struct Run {
        std::int32_t row, left, length, offset;
    };

private:
    friend Sprite makeSprite(Surface* source, Rect area, Color key);
    friend bool drawSprite(Surface* target, std::int32_t x, std::int32_t y, const Sprite& sprite);

    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::vector<Run> runs_;
    std::vector<Color> pixels_;
};

// `area` of the source's pixels as they are now, keyed on `key` (compared on the low 24 bits):
// drawing it at (x, y) gives exactly the pixels that
// transparentCopy(target, {x, y, x + area.width(), y + area.height()}, source, area, key) gives.
// Parts of `area` outside the source leave their pixels alone. Empty (drawing nothing) for a
// surface that is not alive or an empty area.
Sprite makeSprite(Surface* source, Rect area, Color key);

// Draws `sprite` with its top-left pixel at (x, y), clipped to the target. False for a target
// that is not alive.
bool drawSprite(Surface* target, std::int32_t x, std::int32_t y, const Sprite& sprite);

}  // namespace platform
