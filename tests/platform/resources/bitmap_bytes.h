// Builds device-independent bitmap bytes (header, color table, bottom-up padded rows) for tests.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/drawing/types.h"

namespace platform::testing {

// Assembles bitmap and icon images byte by byte in memory, low byte first, so tests need no image
// files. A header comes first, then a color table for 8-bit images, then pixel rows padded to a
// multiple of four bytes, and for icons a mask. The builders append in stored order, so the order
// of the calls is the layout.
inline void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFFu);
    put16(out, v >> 16);
}
// Overwrites four bytes in place, so out must already hold at + 4 bytes.
inline void putAt32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

inline std::vector<std::uint8_t> header(std::int32_t width, std::int32_t height, std::uint16_t bits,
                                        std::uint32_t colors) {
    std::vector<std::uint8_t> out;
    // The header's own length: the fields written here add up to 40 bytes.
    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(width));
    put32(out, static_cast<std::uint32_t>(height));
    put16(out, 1);
    put16(out, bits);
    put32(out, 0);  // uncompressed
    put32(out, 0);  // image size may be 0
    put32(out, 2835);
    put32(out, 2835);
    put32(out, colors);
    put32(out, 0);
    return out;
}

// An 8-bit image; `indices` are top-down, width * height.
inline std::vector<std::uint8_t> bitmap8(std::int32_t width, std::int32_t height, const std::vector<Color>& table,
                                         const std::vector<std::uint8_t>& indices) {
    std::vector<std::uint8_t> out = header(width, height, 8, static_cast<std::uint32_t>(table.size()));
    for (Color c : table) {
        out.push_back(static_cast<std::uint8_t>(blueOf(c)));
        out.push_back(static_cast<std::uint8_t>(greenOf(c)));
        out.push_back(static_cast<std::uint8_t>(redOf(c)));
        out.push_back(0);
    }
    // Rows are stored bottom-up, so the last row of the top-down indices is written first.
    for (std::int32_t row = height - 1; row >= 0; --row) {
        for (std::int32_t x = 0; x < width; ++x) out.push_back(indices[static_cast<std::size_t>(row * width + x)]);
        // A width of 3 gets one padding byte, a width of 4 none. The filler is not 0, so padding
        // read as a pixel does not pass for index 0.
        for (std::int32_t pad = width; pad % 4 != 0; ++pad) out.push_back(0xEE);
    }
    return out;
}

// An icon image: 24 bits per pixel in one color, height doubled, an all-clear AND mask after.
inline std::vector<std::uint8_t> iconImage24(std::int32_t size, Color color) {
    std::vector<std::uint8_t> out = header(size, size * 2, 24, 0);
    // Rounds up to a multiple of 4: size 16 gives 48 bytes and no padding, size 5 gives 15 rounded
    // to 16.
    const std::int32_t rowBytes = (size * 3 + 3) / 4 * 4;
    for (std::int32_t row = 0; row < size; ++row) {
        for (std::int32_t x = 0; x < size; ++x) {
            out.push_back(static_cast<std::uint8_t>(blueOf(color)));
            out.push_back(static_cast<std::uint8_t>(greenOf(color)));
            out.push_back(static_cast<std::uint8_t>(redOf(color)));
        }
        for (std::int32_t pad = size * 3; pad < rowBytes; ++pad) out.push_back(0);
    }
    // One bit per pixel, rounded up to 32 bits: sizes 16 and 32 both take 4 bytes a row, so 64 and
    // 128 bytes in all.
    const std::int32_t maskRow = (size + 31) / 32 * 4;
    out.insert(out.end(), static_cast<std::size_t>(maskRow * size), 0);
    return out;
}

}  // namespace platform::testing
