// PNG reading for the golden pictures, through stb_image.
#include "golden_png.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace render::testing {

GoldenImage readGoldenPng(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 3);
    GoldenImage image;
    if (data == nullptr) return image;
    image.width = w;
    image.height = h;
    for (int i = 0; i < w * h; ++i)
        image.pixels.push_back(platform::rgb(data[3 * i], data[3 * i + 1], data[3 * i + 2]));
    stbi_image_free(data);
    return image;
}

}  // namespace render::testing
