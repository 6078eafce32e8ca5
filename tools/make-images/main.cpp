// Draws the program's images and icon into a folder, the same bytes on every run:
//   make-images <folder> [--preview <png> [<marks png>]]
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "background.h"
#include "bar_icons.h"
#include "icon.h"
#include "lettering.h"
#include "preview.h"
#include "resources/sphere_sheet.h"
#include "sphere_sheets.h"
#include "spheres.h"
#include "writers.h"

int main(int argc, char** argv) {
    using namespace images;
    if (argc != 2 && !((argc == 4 || argc == 5) && std::string(argv[2]) == "--preview")) {
        std::fprintf(stderr, "usage: make-images <folder> [--preview <png> [<marks png>]]\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    std::vector<std::pair<std::string, IndexedImage>> bitmaps = {
        {"background.bmp", drawBackground()},
        {"sphere_white.bmp", drawSphere(whiteSphere())},
        {"sphere_green.bmp", drawSphere(greenSphere())},
        {"sphere_red.bmp", drawSphere(redSphere())},
        {"sphere_blue.bmp", drawSphere(blueSphere())},
        {"title.bmp", drawLettering(titleStyle())},
        {"win.bmp", drawLettering(bannerStyle())},
    };
    std::vector<IndexedImage> sheets = drawSphereSheets();
    for (std::size_t color = 0; color < sheets.size(); ++color)
        bitmaps.emplace_back("spheres_" + std::to_string(color) + ".bmp", std::move(sheets[color]));
    bitmaps.emplace_back("sphere_marks.bmp", drawMarksSheet());
    bitmaps.emplace_back("bar_icons.bmp", drawBarIcons());
    bool ok = true;
    for (const auto& [name, image] : bitmaps) ok = writeFile(folder + "/" + name, encodeBmp(image)) && ok;
    ok = writeFile(folder + "/app.ico", encodeIco({drawIcon(16), drawIcon(32)})) && ok;
    if (argc >= 4) ok = writePreview(argv[3], bitmaps) && ok;
    if (argc == 5) ok = writeMarksPreview(argv[4], bitmaps) && ok;
    if (!ok) std::fprintf(stderr, "make-images: could not write into %s\n", folder.c_str());
    return ok ? 0 : 1;
}
