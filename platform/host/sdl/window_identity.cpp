// Decodes the window's icons with stb_image and lays them out as X11's icon property.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

#include "platform/host/sdl/window_identity.h"

namespace platform {

// Decodes PNG bytes held in memory to RGBA pixels, then flattens such pixels into one array for
// the X11 icon property. Images that fail to decode are dropped, so results need not match the
// input by index.
std::vector<IconPixels> decodeIcons(const std::vector<std::span<const std::uint8_t>>& pngs) {
    std::vector<IconPixels> icons;
    for (const std::span<const std::uint8_t> png : pngs) {
        int width = 0, height = 0, channels = 0;
        // The final 4 forces RGBA even for a PNG stored without alpha.
        stbi_uc* pixels =
            stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &width, &height, &channels, 4);
        if (pixels == nullptr) continue;
        const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
        icons.push_back({width, height, std::vector<std::uint8_t>(pixels, pixels + bytes)});
        stbi_image_free(pixels);
    }
    return icons;
}

// Xlib takes 32-bit property items as an array of long, even where long has 64 bits.
std::vector<unsigned long> netWmIconValues(const std::vector<IconPixels>& icons) {
    std::vector<unsigned long> values;
    for (const IconPixels& icon : icons) {
        values.push_back(static_cast<unsigned long>(icon.width));
        values.push_back(static_cast<unsigned long>(icon.height));
        for (std::size_t i = 0; i + 3 < icon.rgba.size(); i += 4) {
            const unsigned long r = icon.rgba[i], g = icon.rgba[i + 1], b = icon.rgba[i + 2], a = icon.rgba[i + 3];
            // Red 0x11, green 0x22, blue 0x33 and alpha 0xFF become 0xFF112233.
            values.push_back(a << 24 | r << 16 | g << 8 | b);
        }
    }
    return values;
}

}  // namespace platform
