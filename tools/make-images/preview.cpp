// Composes the README picture and writes it as a PNG.
#include "preview.h"

#include <cstdlib>

#include "png_file.h"
#include "resources/sphere_sheet.h"

namespace images {
namespace {

struct Canvas {
    int width, height;
    std::vector<Rgb8> pixels;
    Canvas(int w, int h, Rgb8 fill) : width(w), height(h), pixels(w * h, fill) {}
    void put(int x, int y, Rgb8 c) {
        if (x >= 0 && y >= 0 && x < width && y < height) pixels[y * width + x] = c;
    }
};

const IndexedImage& find(const std::vector<std::pair<std::string, IndexedImage>>& bitmaps, const std::string& name) {
    for (const auto& [n, image] : bitmaps)
        if (n == name) return image;
    std::abort();
}

Rgb8 colorAt(const IndexedImage& img, int x, int y) { return img.table[img.indices[y * img.width + x]]; }

// Draws `src` (or a source rectangle of it) scaled nearest-pixel to w x h at (x, y), leaving
// KEY_COLOR pixels out when `keyed`.
void draw(Canvas& canvas, const IndexedImage& src, int sx, int sy, int sw, int sh, int x, int y, int w, int h,
          bool keyed) {
    for (int dy = 0; dy < h; ++dy) {
        for (int dx = 0; dx < w; ++dx) {
            const Rgb8 c = colorAt(src, sx + dx * sw / w, sy + dy * sh / h);
            if (keyed && c == KEY_COLOR) continue;
            canvas.put(x + dx, y + dy, c);
        }
    }
}

}  // namespace

bool writePreview(const std::string& pngPath, const std::vector<std::pair<std::string, IndexedImage>>& bitmaps) {
    const IndexedImage& background = find(bitmaps, "background.bmp");
    const IndexedImage& title = find(bitmaps, "title.bmp");
    const IndexedImage& banner = find(bitmaps, "win.bmp");
    constexpr int kGap = 16;
    Canvas canvas(kGap * 3 + 470 + 440, kGap * 3 + 264 + 140, {36, 40, 48});
    // Title over the background's top rows, as an Idle frame shows it, twice the size.
    draw(canvas, background, 0, 0, 240, 100, kGap, kGap, 480, 200, false);
    draw(canvas, title, 0, 0, 235, 100, kGap, kGap, 470, 200, true);
    // Banner scaled to 220 x 132 as a Solved frame shows it, twice that.
    const int bx = kGap * 2 + 480;
    draw(canvas, background, 20, 64, 220, 132, bx, kGap, 440, 264, false);
    draw(canvas, banner, 0, 0, 200, 78, bx, kGap, 440, 264, true);
    // The spheres on tile green, seven times the size.
    const char* spheres[] = {"sphere_white.bmp", "sphere_red.bmp", "sphere_green.bmp", "sphere_blue.bmp"};
    for (int i = 0; i < 4; ++i) {
        const int x = kGap + i * (140 + kGap), y = kGap * 2 + 264;
        for (int dy = 0; dy < 140; ++dy)
            for (int dx = 0; dx < 140; ++dx) canvas.put(x + dx, y + dy, TILE_COLOR);
        draw(canvas, find(bitmaps, spheres[i]), 0, 0, 20, 20, x, y, 140, 140, true);
    }
    return writeRgbPng(pngPath, canvas.width, canvas.height, canvas.pixels);
}

}  // namespace images

namespace images {

bool writeMarksPreview(const std::string& pngPath, const std::vector<std::pair<std::string, IndexedImage>>& bitmaps) {
    constexpr int kZoom = 6, kBox = sphere_sheet::kRowHeight * kZoom, kGap = 8;
    const Rgb8 tile{sphere_sheet::kTileRgb[0], sphere_sheet::kTileRgb[1], sphere_sheet::kTileRgb[2]};
    const int columns = static_cast<int>(std::size(sphere_sheet::kDiameters));
    Canvas canvas(kGap + columns * (kBox + kGap), kGap + sphere_sheet::kColors * (kBox + kGap), {36, 40, 48});
    const IndexedImage& marks = find(bitmaps, "sphere_marks.bmp");
    for (int color = 0; color < sphere_sheet::kColors; ++color) {
        const IndexedImage& sheet = find(bitmaps, "spheres_" + std::to_string(color) + ".bmp");
        for (int k = 0; k < columns; ++k) {
            const int d = sphere_sheet::kDiameters[k], left = sphere_sheet::leftOf(d);
            const int x = kGap + k * (kBox + kGap), y = kGap + color * (kBox + kGap);
            for (int dy = 0; dy < kBox; ++dy)
                for (int dx = 0; dx < kBox; ++dx) canvas.put(x + dx, y + dy, tile);
            const int in = (sphere_sheet::kRowHeight - d) / 2 * kZoom;
            draw(canvas, sheet, left, 0, d, d, x + in, y + in, d * kZoom, d * kZoom, true);
            draw(canvas, marks, left, color * sphere_sheet::kRowHeight, d, d, x + in, y + in, d * kZoom, d * kZoom,
                 true);
        }
    }
    return writeRgbPng(pngPath, canvas.width, canvas.height, canvas.pixels);
}

}  // namespace images
