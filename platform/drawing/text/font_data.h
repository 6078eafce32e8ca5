// The built-in font's tables, generated once by tools/make-font into font_data.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::font {

struct Face {
    std::int32_t height;        // line pitch
    std::int32_t ascent;        // from the line's top to the baseline
    std::int32_t averageWidth;  // mean advance of the letters A-Z and a-z, rounded
};

// One character: its advance and an 8-bit coverage bitmap placed relative to the pen
// position (left) and the line's top (top); the bitmap starts at kCoverage[offset].
struct Glyph {
    char16_t code;
    std::int32_t advance;
    std::int32_t left;
    std::int32_t top;
    std::int32_t width;
    std::int32_t height;
    std::size_t offset;
};

extern const Face kFace;
extern const Glyph kGlyphs[];  // sorted by code
extern const std::size_t kGlyphCount;
extern const std::uint8_t kCoverage[];

}  // namespace platform::font
