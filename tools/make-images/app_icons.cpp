// Draws the application icon as PNG files at the sizes the desktop and the web page install,
// each drawn at its own size (none scaled from another), the same bytes on every run:
//   make-app-icons <folder>      writes kelvaro-<size>.png and kelvaro-maskable-<size>.png
#include <cstdio>
#include <filesystem>
#include <string>

#include "desktop_icon.h"
#include "png_file.h"

namespace {

// The desktop's icon theme sizes (16 to 256 also the window's own icon), then the web app's.
constexpr int kSizes[] = {16, 32, 48, 64, 128, 256, 192, 512};
// The web app's maskable icons, on the navigation bar's blue (the page's theme colour).
constexpr int kMaskableSizes[] = {192, 512};

bool writePng(const std::string& path, const images::RgbaImage& icon) {
    return images::writeRgbaPng(path, icon.size, icon.size, icon.rgba);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-app-icons <folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    bool ok = true;
    for (const int size : kSizes)
        ok = writePng(folder + "/kelvaro-" + std::to_string(size) + ".png", images::drawDesktopIcon(size)) && ok;
    for (const int size : kMaskableSizes)
        ok = writePng(folder + "/kelvaro-maskable-" + std::to_string(size) + ".png",
                      images::drawMaskableIcon(size, 0x00, 0x33, 0x99)) &&
             ok;
    if (!ok) std::fprintf(stderr, "make-app-icons: could not write into %s\n", folder.c_str());
    return ok ? 0 : 1;
}
