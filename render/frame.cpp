// One frame: background, then the title or the grid of tiles with half-spheres, frame lines
// and mismatch marks, then the win banner once nothing mismatches, or the frames around tiles;
// presented in one copy. A tick draws again only the tiles whose inputs changed since the
// picture the back buffer holds, and when none did, draws and presents nothing.
#include <array>
#include <iterator>
#include <vector>

#include "core/board.h"
#include "platform/windows/window.h"
#include "render/assets.h"
#include "render/context.h"
#include "render/frame_record.h"
#include "render/highlight.h"
#include "render/loaded_graphics.h"
#include "render/renderer.h"
#include "render/sphere_art.h"
#include "platform/drawing/sprite.h"
#include "platform/drawing/text.h"

namespace render {
namespace {

using platform::Rect;
using platform::Surface;

constexpr Rect kScreen{0, 0, platform::kScreenWidth, platform::kScreenHeight};
constexpr Rect kTitle{0, 0, 235, 100};
constexpr Rect kTitleLine{0, 212, 240, 232};

// Each edge and the half of its sphere it shows: the flat side on the tile's edge, the curve
// pointing in.
struct HalfSphere {
    core::EdgeColor core::Tile::*edge;
    Half half;
};
constexpr HalfSphere kHalfSpheres[] = {
    {&core::Tile::top, Half::Lower},
    {&core::Tile::bottom, Half::Upper},
    {&core::Tile::left, Half::Right},
    {&core::Tile::right, Half::Left},
};

Rect offset(Rect r, std::int32_t x, std::int32_t y) { return {r.left + x, r.top + y, r.right + x, r.bottom + y}; }

// The piece each edge color shows as each half, for one cell size, look and marks: looked up
// once a frame instead of once a half-sphere.
using PieceTable = std::array<std::array<SpherePiece, std::size(kHalfSpheres)>, kSphereColors>;

PieceTable pieceTable(const ScreenInputs& screen) {
    PieceTable table;
    for (core::EdgeColor color = 0; color < kSphereColors; ++color)
        for (std::size_t half = 0; half < std::size(kHalfSpheres); ++half)
            table[static_cast<std::size_t>(color)][half] =
                spherePiece(color, kHalfSpheres[half].half, screen.origin.cell, screen.firstLook, screen.marks);
    return table;
}

struct FrameContext {
    Surface* target;   // the back buffer
    Surface* scratch;  // source of the transparent copies
    const LoadedGraphics& graphics;
    bool firstLook;  // keepsFirstLook: the first images over TILE_COLOR, no faint lines
    PieceTable pieces;
    // The colors of the tile, mark, large tile and faint line brushes.
    platform::Color tile, mark, largeTile, tileLine;
};

void copyImage(const FrameContext& f, platform::Bitmap* image, Rect destination, Rect source) {
    platform::selectBitmap(f.scratch, image);
    platform::transparentCopy(f.target, destination, f.scratch, source, KEY_COLOR);
}

// The background has no KEY_COLOR pixel (a rule its image is held to), so a plain copy of it
// is its transparent copy, at the cost of a memory copy.
void copyBackground(const FrameContext& f, Rect area) {
    platform::selectBitmap(f.scratch, f.graphics.background);
    platform::blockCopy(f.target, area.left, area.top, area.width(), area.height(), f.scratch, area.left, area.top,
                        platform::kCopySource);
}

// Draws tile (c, r) from its inputs, inside its own square only.
void drawTile(const FrameContext& f, const core::GridOrigin& origin, std::int32_t n, const TileInputs& in,
              std::int32_t c, std::int32_t r) {
    const std::int32_t s = origin.cell;
    const auto [x, y] = core::tileCorner(origin, c, r);

    if (f.firstLook) {
        platform::fillSolid(f.target, {x, y, x + s, y + s}, f.tile);
    } else {
        // The faint lines go under the spheres, so they show only between them; a mismatch mark
        // drawn later covers its line in black.
        platform::fillSolid(f.target, {x, y, x + s, y + s}, f.largeTile);
        if (r > 0) platform::fillSolid(f.target, {x, y, x + s, y + 1}, f.tileLine);
        if (c > 0) platform::fillSolid(f.target, {x, y, x + 1, y + s}, f.tileLine);
    }

    for (std::size_t half = 0; half < std::size(kHalfSpheres); ++half) {
        const core::EdgeColor color = in.tile.*kHalfSpheres[half].edge;
        if (color < 0 || color >= kSphereColors) continue;
        const SpherePiece& piece = f.pieces[static_cast<std::size_t>(color)][half];
        if (piece.sprite != nullptr) platform::drawSprite(f.target, x + piece.at.x, y + piece.at.y, *piece.sprite);
    }

    // Top frame line, or the mark of a top that differs from the bottom of the tile above.
    if (r == 0 || in.mismatchAbove) platform::fillSolid(f.target, {x, y, x + s, y + 1}, f.mark);
    if (r == n - 1) platform::fillSolid(f.target, {x, y + s - 1, x + s, y + s}, f.mark);
    // Left frame line, or the mark of a left that differs from the right of the tile before.
    if (c == 0 || in.mismatchLeft) platform::fillSolid(f.target, {x, y, x + 1, y + s}, f.mark);
    if (c == n - 1) platform::fillSolid(f.target, {x + s - 1, y, x + s, y + s}, f.mark);
}

// The tile's square with the one-pixel margin a frame around it covers.
Rect framedArea(const core::GridOrigin& origin, std::int32_t c, std::int32_t r) {
    const auto [x, y] = core::tileCorner(origin, c, r);
    return {x - kFrameMargin, y - kFrameMargin, x + origin.cell + kFrameMargin, y + origin.cell + kFrameMargin};
}

void drawTiles(const FrameContext& f, const FrameInputs& in) {
    const std::int32_t n = in.screen.gridSide;
    for (std::int32_t r = 0; r < n; ++r)
        for (std::int32_t c = 0; c < n; ++c)
            drawTile(f, in.screen.origin, n, in.tiles[static_cast<std::size_t>(r * n + c)], c, r);
}

// What lies over the tiles: the banner, or the frames around tiles.
void drawOverGrid(const FrameContext& f, const FrameInputs& in) {
    if (in.screen.banner) {
        // Scaled once, at loading: the same pixels as the image's scaled copy.
        platform::drawSprite(f.target, kBannerOnScreen.left, kBannerOnScreen.top, f.graphics.banner);
    } else
        drawHighlight(f.target, in.screen.origin, in.screen.gridSide, in.tiles);
}

// White on a black shadow, centred across the lower part of the screen's art, clear on every
// shade of it.
void drawTitleLine(Surface* target, const std::u16string& line) {
    constexpr std::uint32_t kFlags =
        platform::kTextCenter | platform::kTextVerticalCenter | platform::kTextBold | platform::kTextNoPrefix;
    platform::drawText(target, offset(kTitleLine, 1, 1), line.c_str(), platform::rgb(0, 0, 0), kFlags);
    platform::drawText(target, kTitleLine, line.c_str(), platform::rgb(255, 255, 255), kFlags);
}

// The background over the whole screen but the grid's square, which its tiles' squares cover
// whole: whole rows above and below it are one block each.
void copyBackgroundAround(const FrameContext& f, const ScreenInputs& screen) {
    const core::GridOrigin& o = screen.origin;
    const std::int32_t side = screen.gridSide * o.cell;
    const Rect grid = intersect({o.x0, o.y0, o.x0 + side, o.y0 + side}, kScreen);
    if (screen.gridSide <= 0 || o.cell <= 0 || isEmpty(grid)) return copyBackground(f, kScreen);
    for (const Rect around :
         {Rect{kScreen.left, kScreen.top, kScreen.right, grid.top},
          Rect{kScreen.left, grid.top, grid.left, grid.bottom}, Rect{grid.right, grid.top, kScreen.right, grid.bottom},
          Rect{kScreen.left, grid.bottom, kScreen.right, kScreen.bottom}})
        if (!isEmpty(around)) copyBackground(f, around);
}

// The whole screen from its inputs, replacing everything of the last frame.
void drawWhole(const FrameContext& f, const FrameInputs& in) {
    if (in.screen.screen != Screen::Grid) copyBackground(f, kScreen);
    if (in.screen.screen == Screen::Title) {
        copyImage(f, f.graphics.title, kTitle, kTitle);
        if (!in.screen.titleLine.empty()) drawTitleLine(f.target, in.screen.titleLine);
    }
    if (in.screen.screen != Screen::Grid) return;
    copyBackgroundAround(f, in.screen);
    drawTiles(f, in);
    drawOverGrid(f, in);
}

// Only the tiles listed, on a grid whose screen inputs are unchanged; the area drawn into.
Rect drawTilesAgain(const FrameContext& f, const FrameInputs& in, const std::vector<std::int32_t>& tiles) {
    const std::int32_t n = in.screen.gridSide;
    const core::GridOrigin& origin = in.screen.origin;
    const Rect grid{origin.x0, origin.y0, origin.x0 + n * origin.cell, origin.y0 + n * origin.cell};
    Rect area;
    for (const std::int32_t at : tiles) {
        const std::int32_t c = at % n, r = at / n;
        const Rect framed = framedArea(origin, c, r);
        // Outside the grid, what a frame covered is background again.
        for (const Rect margin : {Rect{framed.left, framed.top, framed.right, grid.top},
                                  Rect{framed.left, grid.bottom, framed.right, framed.bottom},
                                  Rect{framed.left, framed.top, grid.left, framed.bottom},
                                  Rect{grid.right, framed.top, framed.right, framed.bottom}}) {
            const Rect outside = intersect(margin, framed);
            if (!isEmpty(outside)) copyBackground(f, outside);
        }
        drawTile(f, origin, n, in.tiles[static_cast<std::size_t>(at)], c, r);
        area = unite(area, framed);
    }
    // Drawn again whole over the tiles left as they were, the banner and the frames come out
    // the same there.
    if (in.screen.banner && isEmpty(intersect(area, kBannerOnScreen))) return area;
    drawOverGrid(f, in);
    return area;
}

}  // namespace

void presentBackBuffer(platform::WindowHandle window) { presentBackBuffer(window, kScreen); }

void presentBackBuffer(platform::WindowHandle window, const Rect& area) {
    const BackBuffer& back = backBuffer();
    const Rect copied = intersect(area, {0, 0, back.width, back.height});
    if (isEmpty(copied)) return;
    Surface* surface = platform::getSurface(window);
    platform::blockCopy(surface, copied.left, copied.top, copied.width(), copied.height(), back.surface, copied.left,
                        copied.top, platform::kCopySource);
    platform::releaseSurface(window, surface);
}

void redrawEverything() { renderContext().record.valid = false; }

void renderFrame(platform::WindowHandle window, const FrameView& view) {
    core::Game& game = core::theGame();
    RenderContext& context = renderContext();
    FrameInputs& now = context.next;
    frameInputs(game, view, now);
    if (now.screen.screen == Screen::Grid && now.allMatched) game.state = core::GameState::Solved;

    FrameRecord& record = context.record;
    const bool whole = !record.valid || record.drawn.screen != now.screen;
    if (!whole) {
        tilesToRedraw(record.drawn, now, context.changed);
        if (context.changed.empty()) return;  // the picture shown is the picture of this state
    }

    Surface* windowSurface = platform::getSurface(window);
    const LoadedGraphics& g = loadedGraphics();
    const FrameContext f{backBuffer().surface,
                         platform::createCompatibleSurface(windowSurface),
                         g,
                         now.screen.firstLook,
                         pieceTable(now.screen),
                         platform::brushColor(g.tileBrush),
                         platform::brushColor(g.markBrush),
                         platform::brushColor(g.largeTileBrush),
                         platform::brushColor(g.tileLineBrush)};
    platform::releaseSurface(window, windowSurface);
    Rect drawnArea = kScreen;
    if (whole)
        drawWhole(f, now);
    else
        drawnArea = drawTilesAgain(f, now, context.changed);
    presentBackBuffer(window, drawnArea);
    platform::deleteSurface(f.scratch);
    std::swap(record.drawn, now);
    record.valid = true;
}

}  // namespace render
