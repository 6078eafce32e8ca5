// Writing pixels to an RGB PNG file, for tests, tools and pictures.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include <vector>

#include "platform/drawing/graphics.h"

namespace platform {

// Packs the view into tight rows of three bytes per pixel, red, green, blue, and hands them to
// stb_image_write. An empty or null view gives false, as does a failed write.
bool writePng(const std::string& path, PixelView pixels) {
    if (pixels.pixels == nullptr || pixels.width <= 0 || pixels.height <= 0) return false;
    std::vector<unsigned char> rgbRows;
    rgbRows.reserve(static_cast<std::size_t>(pixels.width) * pixels.height * 3);
    for (std::int32_t y = 0; y < pixels.height; ++y) {
        for (std::int32_t x = 0; x < pixels.width; ++x) {
            const Color c = pixels.at(x, y);
            rgbRows.push_back(static_cast<unsigned char>(redOf(c)));
            rgbRows.push_back(static_cast<unsigned char>(greenOf(c)));
            rgbRows.push_back(static_cast<unsigned char>(blueOf(c)));
        }
    }
    // The last argument is the packed row length in bytes, not the view's stride: 10 pixels make
    // 30.
    return stbi_write_png(path.c_str(), pixels.width, pixels.height, 3, rgbRows.data(), pixels.width * 3) != 0;
}

}  // namespace platform
