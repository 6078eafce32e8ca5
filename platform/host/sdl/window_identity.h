// How a desktop recognises the real window: the class (X11) or app id (Wayland) that names its
// desktop entry, and its icon at several sizes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform {

struct WindowIdentity {
    std::string appId;                                    // empty: SDL's default
    std::vector<std::span<const std::uint8_t>> iconPngs;  // PNG files, any sizes
};

// One icon decoded: straight RGBA, top row first.
struct IconPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// The PNG files decoded; a file that is not a PNG is left out.
std::vector<IconPixels> decodeIcons(const std::vector<std::span<const std::uint8_t>>& pngs);

// The icons as the _NET_WM_ICON property holds them: per icon its width, its height, then
// one 0xAARRGGBB value per pixel, top row first.
std::vector<unsigned long> netWmIconValues(const std::vector<IconPixels>& icons);

}  // namespace platform
