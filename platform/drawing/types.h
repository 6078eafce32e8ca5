// Value types shared by every platform service: colors, rectangles, handles, packed words.
#pragma once

#include <algorithm>
#include <cstdint>

namespace platform {

// A color as 0x00BBGGRR: red in the low byte. Pixels of every surface are stored this way.
using Color = std::uint32_t;

constexpr Color rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return (r & 0xFFu) | ((g & 0xFFu) << 8) | ((b & 0xFFu) << 16);
}
constexpr std::uint32_t redOf(Color c) { return c & 0xFFu; }
constexpr std::uint32_t greenOf(Color c) { return (c >> 8) & 0xFFu; }
constexpr std::uint32_t blueOf(Color c) { return (c >> 16) & 0xFFu; }

// (left, top, right, bottom); right and bottom are excluded.
struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    constexpr std::int32_t width() const { return right - left; }
    constexpr std::int32_t height() const { return bottom - top; }
    constexpr bool contains(std::int32_t x, std::int32_t y) const {
        return x >= left && x < right && y >= top && y < bottom;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

constexpr bool isEmpty(Rect r) { return r.right <= r.left || r.bottom <= r.top; }
// The pixels two rectangles share; an empty Rect{} when none.
constexpr Rect intersect(Rect a, Rect b) {
    const Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom)};
    return isEmpty(r) ? Rect{} : r;
}
// The smallest rectangle holding both; either may be empty.
constexpr Rect unite(Rect a, Rect b) {
    if (isEmpty(a)) return b;
    if (isEmpty(b)) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// A window: 0 is none. Handles are even, so bit 0 is free to carry a flag (see bringToFront).
using WindowHandle = std::uint32_t;

// A module whose resources can be looked up by number (see resources.h). 0 is none.
using Instance = std::uint32_t;

constexpr std::uint16_t lowWord(std::uint32_t v) { return static_cast<std::uint16_t>(v & 0xFFFFu); }
constexpr std::uint16_t highWord(std::uint32_t v) { return static_cast<std::uint16_t>(v >> 16); }
constexpr std::uint32_t makeLong(std::uint16_t low, std::uint16_t high) {
    return static_cast<std::uint32_t>(low) | (static_cast<std::uint32_t>(high) << 16);
}
// A client point packed into one word: x in the low 16 bits, y in the high 16 bits.
constexpr std::uint32_t packPoint(std::int32_t x, std::int32_t y) {
    return makeLong(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y));
}
// The point packed, each coordinate read as signed 16-bit, so that a captured stylus outside
// the window gives negative values. (The game's tap reads them unsigned, as its rules say.)
constexpr Point unpackPoint(std::uint32_t packed) {
    return {static_cast<std::int16_t>(lowWord(packed)), static_cast<std::int16_t>(highWord(packed))};
}

// The emulated handheld screen.
inline constexpr std::int32_t kScreenWidth = 240;
inline constexpr std::int32_t kScreenHeight = 320;
inline constexpr std::int32_t kNavigationBarHeight = 26;  // title strip across the top
inline constexpr std::int32_t MENU_BAR_HEIGHT = 26;       // the shell's menu bar across the bottom

}  // namespace platform
