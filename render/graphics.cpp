// The back buffer, and loading and releasing the images and drawing objects.
#include "core/generator.h"
#include "platform/windows/window.h"
#include "render/assets.h"
#include "render/context.h"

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

platform::Bitmap* sphereMarks() { return loadedGraphics().sphereMarks; }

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
        g.sphereSheets[color] = platform::loadBitmap(resources, IDB_SPHERE_SHEET_FIRST + static_cast<std::int32_t>(color));
    g.sphereMarks = platform::loadBitmap(resources, IDB_SPHERE_MARKS);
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
    for (platform::Bitmap* image : {g.background, g.sphereBlue, g.sphereGreen, g.sphereRed, g.sphereWhite, g.title, g.win})
        platform::deleteObject(image);
    for (platform::Bitmap* sheet : g.sphereSheets) platform::deleteObject(sheet);
    platform::deleteObject(g.sphereMarks);
    g = LoadedGraphics{};
}

}  // namespace render
