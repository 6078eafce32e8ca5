// Writes pixels as a PNG file: RGB for the picture of the art, RGBA for the application icons.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "image.h"

namespace images {

// pixels: width x height, top row first. True when the file was written.
bool writeRgbPng(const std::string& path, int width, int height, const std::vector<Rgb8>& pixels);

// rgba: four bytes a pixel, straight alpha, top row first.
bool writeRgbaPng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace images
