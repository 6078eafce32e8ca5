// The back buffer, and loading and releasing the images and drawing objects.
#include "core/generator.h"
#include "platform/windows/window.h"
#include "render/assets.h"
#include "render/context.h"
#include "render/sphere_art.h"
#include "resources/sphere_sheet.h"

namespace render {

LoadedGraphics& loadedGraphics() { return renderContext().graphics; }

const BackBuffer& backBuffer() { return renderContext().backBuffer; }

platform::Bitmap* sphereImageFor(core::EdgeColor color) {
    const LoadedGraphics& g = loadedGraphics();
    switch (color) {
        case 0: return g.sphereWhite;
        case 1: return g.sphereRed;
        case 2: return g.sphereGreen;
        case 3: return g.sphereBlue;
        default: return nullptr;
    }
}

platform::Bitmap* sphereSheetFor(core::EdgeColor color) {
    if (color < 0 || color >= kSphereColors) return nullptr;
    return loadedGraphics().sphereSheets[static_cast<std::size_t>(color)];
}

namespace {

constexpr std::int32_t kClassicDiameter = 20;  // the four first colors' own images, 20 x 20

// A copy of `spheres` with the marks sheet's row of `color` copied over it, keyed: where a mark
// has a pixel, the mark, elsewhere the sphere (or the key). Copied over a tile in one keyed
// copy, it gives the pixels of the sphere's copy followed by its mark's.
platform::Bitmap* withMarks(platform::Bitmap* spheres, std::int32_t width, core::EdgeColor color) {
    platform::Bitmap* marks = loadedGraphics().sphereMarks;
    if (spheres == nullptr || marks == nullptr) return nullptr;
    platform::Surface* to = platform::createCompatibleSurface(nullptr);
    platform::Surface* from = platform::createCompatibleSurface(nullptr);
    platform::Bitmap* marked = platform::createCompatibleBitmap(to, width, sphere_sheet::kRowHeight);
    platform::Bitmap* toOwn = platform::selectBitmap(to, marked);
    platform::Bitmap* fromOwn = platform::selectBitmap(from, spheres);
    platform::blockCopy(to, 0, 0, width, sphere_sheet::kRowHeight, from, 0, 0, platform::kCopySource);
    platform::selectBitmap(from, marks);
    const std::int32_t top = color * sphere_sheet::kRowHeight;
    platform::transparentCopy(to, {0, 0, width, sphere_sheet::kRowHeight}, from,
                              {0, top, width, top + sphere_sheet::kRowHeight}, KEY_COLOR);
    platform::selectBitmap(from, fromOwn);
    platform::selectBitmap(to, toOwn);
    platform::deleteSurface(from);
    platform::deleteSurface(to);
    return marked;
}

// The win banner as its scaled copy draws it, made once: scaled onto a 220 x 132 picture of
// KEY_COLOR, so that drawing the sprite of that picture gives the pixels of the scaled copy.
platform::Sprite scaledBanner(platform::Bitmap* banner) {
    if (banner == nullptr) return {};
    platform::Surface* to = platform::createCompatibleSurface(nullptr);
    platform::Surface* from = platform::createCompatibleSurface(nullptr);
    platform::Bitmap* scaled = platform::createCompatibleBitmap(to, kBannerOnScreen.width(), kBannerOnScreen.height());
    platform::Bitmap* toOwn = platform::selectBitmap(to, scaled);
    platform::Bitmap* fromOwn = platform::selectBitmap(from, banner);
    const platform::Rect whole{0, 0, kBannerOnScreen.width(), kBannerOnScreen.height()};
    platform::fillSolid(to, whole, KEY_COLOR);
    platform::transparentCopy(to, whole, from, kBannerImage, KEY_COLOR);
    platform::Sprite sprite = platform::makeSprite(to, whole, KEY_COLOR);
    platform::selectBitmap(from, fromOwn);
    platform::selectBitmap(to, toOwn);
    platform::deleteSurface(from);
    platform::deleteSurface(to);
    platform::deleteObject(scaled);
    return sprite;
}

}  // namespace

void createBackBuffer(std::int32_t width, std::int32_t height) {
    BackBuffer& back = renderContext().backBuffer;
    platform::Surface* screen = platform::getSurface(0);
    back.surface = platform::createCompatibleSurface(screen);
    back.bitmap = platform::createCompatibleBitmap(screen, width, height);
    platform::selectBitmap(back.surface, back.bitmap);  // the replaced one is the surface's own
    back.width = width;
    back.height = height;
    platform::releaseSurface(0, screen);
    renderContext().record = FrameRecord{};  // a new back buffer holds no picture yet
}

void deleteBackBuffer() {
    BackBuffer& back = renderContext().backBuffer;
    platform::deleteSurface(back.surface);
    platform::deleteObject(back.bitmap);
    back = BackBuffer{};
}

void loadGraphics(platform::Instance resources) {
    createBackBuffer(platform::kScreenWidth, platform::kScreenHeight);
    LoadedGraphics& g = loadedGraphics();
    g.background = platform::loadBitmap(resources, IDB_BACKGROUND);
    g.sphereBlue = platform::loadBitmap(resources, IDB_SPHERE_BLUE);
    g.sphereGreen = platform::loadBitmap(resources, IDB_SPHERE_GREEN);
    g.sphereRed = platform::loadBitmap(resources, IDB_SPHERE_RED);
    g.sphereWhite = platform::loadBitmap(resources, IDB_SPHERE_WHITE);
    g.title = platform::loadBitmap(resources, IDB_TITLE);
    g.win = platform::loadBitmap(resources, IDB_WIN);
    for (std::size_t color = 0; color < g.sphereSheets.size(); ++color)
        g.sphereSheets[color] =
            platform::loadBitmap(resources, IDB_SPHERE_SHEET_FIRST + static_cast<std::int32_t>(color));
    g.sphereMarks = platform::loadBitmap(resources, IDB_SPHERE_MARKS);
    for (core::EdgeColor color = 0; color < 4; ++color)
        g.markedImages[static_cast<std::size_t>(color)] = withMarks(sphereImageFor(color), kClassicDiameter, color);
    for (core::EdgeColor color = 0; color < kSphereColors; ++color)
        g.markedSheets[static_cast<std::size_t>(color)] = withMarks(sphereSheetFor(color), sphere_sheet::kWidth, color);
    cutSpherePieces(g);
    g.banner = scaledBanner(g.win);
    core::seedRandomSource();
    g.tileBrush = platform::createSolidBrush(TILE_COLOR);
    g.tilePen = platform::createPen(platform::kPenSolid, 0, TILE_COLOR);
    g.markBrush = platform::createSolidBrush(platform::rgb(0, 0, 0));
    g.markPen = platform::createPen(platform::kPenSolid, 0, platform::rgb(0, 0, 0));
    g.largeTileBrush = platform::createSolidBrush(LARGE_TILE_COLOR);
    g.largeTilePen = platform::createPen(platform::kPenSolid, 0, LARGE_TILE_COLOR);
    g.tileLineBrush = platform::createSolidBrush(TILE_LINE_COLOR);
    g.tileLinePen = platform::createPen(platform::kPenSolid, 0, TILE_LINE_COLOR);
}

void releaseGraphics() {
    deleteBackBuffer();
    LoadedGraphics& g = loadedGraphics();
    platform::deleteObject(g.tileBrush);
    platform::deleteObject(g.tilePen);
    platform::deleteObject(g.markBrush);
    platform::deleteObject(g.markPen);
    platform::deleteObject(g.largeTileBrush);
    platform::deleteObject(g.largeTilePen);
    platform::deleteObject(g.tileLineBrush);
    platform::deleteObject(g.tileLinePen);
    for (platform::Bitmap* image :
         {g.background, g.sphereBlue, g.sphereGreen, g.sphereRed, g.sphereWhite, g.title, g.win})
        platform::deleteObject(image);
    for (platform::Bitmap* sheet : g.sphereSheets) platform::deleteObject(sheet);
    platform::deleteObject(g.sphereMarks);
    for (platform::Bitmap* image : g.markedImages) platform::deleteObject(image);
    for (platform::Bitmap* sheet : g.markedSheets) platform::deleteObject(sheet);
    g = LoadedGraphics{};
}

}  // namespace render
