// Writes pixels as a PNG file through stb_image_write.
#include "png_file.h"

#include <cstdint>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace images {

bool writeRgbPng(const std::string& path, int width, int height, const std::vector<Rgb8>& pixels) {
    std::vector<std::uint8_t> rgb;
    rgb.reserve(pixels.size() * 3);
    for (const Rgb8& p : pixels) rgb.insert(rgb.end(), {p.r, p.g, p.b});
    return stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3) != 0;
}

bool writeRgbaPng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace images
