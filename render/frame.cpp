// One frame: background, then the title or the grid of tiles with half-spheres, frame lines
// and mismatch marks, then the win banner once nothing mismatches; presented in one copy.
#include <array>

#include "core/board.h"
#include "render/assets.h"
#include "render/highlight.h"
#include "render/loaded_graphics.h"
#include "render/renderer.h"
#include "render/sphere_art.h"

namespace render {
namespace {

using platform::Rect;
using platform::Surface;

constexpr Rect kScreen{0, 0, platform::kScreenWidth, platform::kScreenHeight};
constexpr Rect kTitle{0, 0, 235, 100};
constexpr Rect kBanner{0, 0, 200, 78};
// The banner is stretched to 1.1 times its width and 132/78 times its height.
constexpr Rect kBannerOnScreen{20, 64, 240, 196};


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

// Per tile, which of its two comparisons with the tiles above and to its left differ.
struct Mismatches {
    std::array<bool, kLargestDrawnSide * kLargestDrawnSide> above{};
    std::array<bool, kLargestDrawnSide * kLargestDrawnSide> left{};
};

Mismatches compareEdges(const core::Board& board) {
    Mismatches m;
    core::forEachEdgePair(board, [&](const core::EdgePair& pair) {
        const auto at = static_cast<std::size_t>(pair.row * board.gridSide + pair.column);
        if (pair.kind == core::EdgePair::Kind::Vertical) m.above[at] = !pair.matches;
        else m.left[at] = !pair.matches;
    });
    return m;
}

struct FrameContext {
    Surface* target;   // the back buffer
    Surface* scratch;  // source of the transparent copies
    const LoadedGraphics& graphics;
    bool marks;  // the spheres carry their marks
};

void copyImage(const FrameContext& f, platform::Bitmap* image, Rect destination, Rect source) {
    platform::selectBitmap(f.scratch, image);
    platform::transparentCopy(f.target, destination, f.scratch, source, KEY_COLOR);
}

// Draws tile (c, r); false when it drew a mismatch mark.
bool drawTile(const FrameContext& f, const core::Board& board, const Mismatches& mismatches, std::int32_t c,
              std::int32_t r) {
    const std::int32_t n = board.gridSide;
    const std::int32_t s = board.origin.cell;
    const auto [x, y] = core::tileCorner(board.origin, c, r);
    const core::Tile& tile = board.at(c, r);

    platform::Pen* keptPen = platform::selectPen(f.target, f.graphics.tilePen);
    platform::Brush* keptBrush = platform::selectBrush(f.target, f.graphics.tileBrush);
    platform::fillRectangle(f.target, x, y, x + s, y + s);
    platform::selectBrush(f.target, keptBrush);
    platform::selectPen(f.target, keptPen);

    for (const HalfSphere& half : kHalfSpheres) {
        const SpherePiece piece = spherePiece(tile.*half.edge, half.half, s);
        if (piece.image == nullptr) continue;
        copyImage(f, piece.image, offset(piece.destination, x, y), piece.source);
        if (!f.marks) continue;
        const SpherePiece mark = markPiece(tile.*half.edge, half.half, s);
        if (mark.image != nullptr) copyImage(f, mark.image, offset(mark.destination, x, y), mark.source);
    }

    const auto at = static_cast<std::size_t>(r * n + c);
    bool matched = true;
    keptPen = platform::selectPen(f.target, f.graphics.markPen);
    keptBrush = platform::selectBrush(f.target, f.graphics.markBrush);
    // Top frame line, or the mark of a top that differs from the bottom of the tile above.
    if (r == 0 || mismatches.above[at]) platform::fillRectangle(f.target, x, y, x + s, y + 1);
    if (mismatches.above[at]) matched = false;
    if (r == n - 1) platform::fillRectangle(f.target, x, y + s - 1, x + s, y + s);
    // Left frame line, or the mark of a left that differs from the right of the tile before.
    if (c == 0 || mismatches.left[at]) platform::fillRectangle(f.target, x, y, x + 1, y + s);
    if (mismatches.left[at]) matched = false;
    if (c == n - 1) platform::fillRectangle(f.target, x + s - 1, y, x + s, y + s);
    platform::selectBrush(f.target, keptBrush);
    platform::selectPen(f.target, keptPen);
    return matched;
}

}  // namespace

void presentBackBuffer(platform::WindowHandle window) {
    const BackBuffer& back = backBuffer();
    Surface* surface = platform::getSurface(window);
    platform::blockCopy(surface, 0, 0, back.width, back.height, back.surface, 0, 0, platform::kCopySource);
    platform::releaseSurface(window, surface);
}

void renderFrame(platform::WindowHandle window, const FrameView& view) {
    core::Game& game = core::theGame();
    const LoadedGraphics& graphics = loadedGraphics();
    bool allMatched = true;

    Surface* windowSurface = platform::getSurface(window);
    const FrameContext f{backBuffer().surface, platform::createCompatibleSurface(windowSurface), graphics,
                         marksShown(game.board, view.marksRequested)};
    platform::releaseSurface(window, windowSurface);

    // The background has no KEY_COLOR pixel, so it replaces the whole previous frame.
    copyImage(f, graphics.background, kScreen, kScreen);

    if (game.state == core::GameState::Idle) {
        copyImage(f, graphics.title, kTitle, kTitle);
    } else if (game.board.gridSide <= kLargestDrawnSide) {
        const core::Board& board = game.board;
        const Mismatches mismatches = compareEdges(board);
        for (std::int32_t r = 0; r < board.gridSide; ++r)
            for (std::int32_t c = 0; c < board.gridSide; ++c) allMatched = drawTile(f, board, mismatches, c, r) && allMatched;
        if (allMatched) game.state = core::GameState::Solved;
        if (game.state == core::GameState::Solved) copyImage(f, graphics.win, kBannerOnScreen, kBanner);
        else drawHighlight(f.target, board, view);
    }

    presentBackBuffer(window);
    platform::deleteSurface(f.scratch);
}

}  // namespace render
