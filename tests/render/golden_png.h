// Reads a golden PNG picture into colors of the screen's format.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/drawing/types.h"

namespace render::testing {

struct GoldenImage {
    std::int32_t width = 0;  // 0 when the file is missing or unreadable
    std::int32_t height = 0;
    std::vector<platform::Color> pixels;
    platform::Color at(std::int32_t x, std::int32_t y) const { return pixels[y * width + x]; }
};

GoldenImage readGoldenPng(const std::string& path);

}  // namespace render::testing
