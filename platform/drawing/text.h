// Text for the platform's own drawing: dialogs, controls, menus and bars. One built-in font,
// drawn the same on every machine and backend, so tests can compare pixels.
#pragma once

#include <cstdint>

#include "platform/drawing/graphics.h"

namespace platform {

struct FontMetrics {
    std::int32_t height = 0;  // line pitch in pixels
    std::int32_t ascent = 0;
    std::int32_t averageWidth = 0;  // the horizontal dialog base unit
};
FontMetrics fontMetrics();

// Dialog units to pixels: x * averageWidth / 4 and y * height / 8, to the nearest pixel.
std::int32_t dialogUnitsToPixelsX(std::int32_t units);
std::int32_t dialogUnitsToPixelsY(std::int32_t units);

enum TextFlags : std::uint32_t {
    kTextLeft = 0,
    kTextCenter = 1u << 0,          // centred horizontally in the box
    kTextVerticalCenter = 1u << 1,  // centred vertically (single line)
    kTextWrap = 1u << 2,            // break lines at spaces to fit the box's width
    kTextNoPrefix = 1u << 3,        // show '&' as itself rather than underlining the next letter
    kTextBold = 1u << 4,
};

// Width in pixels of the first `length` characters of text (all of it for -1).
std::int32_t textWidth(const char16_t* text, std::int32_t length = -1, std::uint32_t flags = 0);
// Draws zero-terminated text into box (clipped to it) in one color; returns the height used.
std::int32_t drawText(Surface* surface, Rect box, const char16_t* text, Color color, std::uint32_t flags);

}  // namespace platform
