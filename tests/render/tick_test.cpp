// What a tick draws and presents: nothing when nothing changed, only the area of the tiles that
// changed otherwise, and the whole screen after redrawEverything.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/windows/window.h"
#include "render/context.h"
#include "render/renderer.h"
#include "render_fixture.h"

namespace render::testing {
namespace {

using platform::Color;
using platform::Rect;
// Marking works because this value is drawn by no frame: a marker pixel found after a tick was
// left alone, and a pixel of another color was written.
constexpr Color kMarker = platform::rgb(1, 2, 3);  // a color no frame draws

// Tests tell drawing from presenting by keeping the two surfaces apart: the helpers here reach the
// window's own pixels, while `backBuffer()` holds what a tick draws before it is presented.
class Tick : public RenderTest {
protected:
    // Fills the window's pixels outside `keep` (all of them for an empty one) with the marker.
    void markWindowOutside(Rect keep) {
        platform::Surface* surface = platform::getSurface(window);
        const platform::PixelView client = platform::handOutPixels(surface);
        for (std::int32_t y = 0; y < client.height; ++y)
            for (std::int32_t x = 0; x < client.width; ++x)
                if (!keep.contains(x, y)) client.at(x, y) = kMarker;
        platform::releaseSurface(window, surface);
    }
    std::vector<Color> windowPixels() {
        platform::Surface* surface = platform::getSurface(window);
        const platform::PixelView client = platform::handOutPixels(surface);
        // Row by row from the top, so pixel (x, y) lands at y * width + x. Both tests turn indexes
        // into places by that rule, with `windowWidth()` as the width.
        std::vector<Color> pixels;
        for (std::int32_t y = 0; y < client.height; ++y)
            for (std::int32_t x = 0; x < client.width; ++x) pixels.push_back(client.at(x, y));
        platform::releaseSurface(window, surface);
        return pixels;
    }
    std::int32_t windowWidth() {
        Rect client;
        platform::getClientRect(window, &client);
        return client.width();
    }
};

TEST_F(Tick, NothingChangedDrawsAndPresentsNothingUntilEverythingIsToBeRedrawn) {
    const core::Board board = matchedBoard(7);
    const FrameView view{
        .hintTile = core::GridCell{1, 2}, .cursorTile = core::GridCell{4, 4}, .marksRequested = true, .titleLine = {}};
    // One tile off its place makes this a board fit for Playing; the same board serves the Idle
    // round.
    core::Board playing = board;
    core::rotateTile(playing, 3, 3);
    for (const core::GameState state : {core::GameState::Idle, core::GameState::Playing}) {
        // Brings the frame up to date first, so that the second call with the same board, state
        // and view has nothing left to do.
        renderGame(playing, state, view);
        // Both surfaces are marked, since a tick could draw into the back buffer without
        // presenting it.
        platform::fillSolid(backBuffer().surface, {0, 0, 240, 320}, kMarker);
        markWindowOutside({});
        renderGame(playing, state, view);
        const std::vector<Color> shown = windowPixels();
        EXPECT_TRUE(std::all_of(shown.begin(), shown.end(), [](Color c) { return c == kMarker; })) << "presented";
        EXPECT_EQ(at(100, 100), kMarker) << "drawn";

        redrawEverything();
        renderGame(playing, state, view);
        // Without a single marker left, the whole window was presented, not just some tiles.
        const std::vector<Color> again = windowPixels();
        EXPECT_EQ(std::count(again.begin(), again.end(), kMarker), 0);
        EXPECT_EQ(again[static_cast<std::size_t>(100 * windowWidth() + 100)], at(100, 100));
    }
}

// One change on a 7 x 7 grid in play, and the tiles (inclusive) whose squares, with the pixel a
// tile frame reaches beyond them, are all that the tick may present.
struct Change {
    const char* what;
    std::function<void(core::Board&, FrameView&)> apply;
    // Column first, then row. The cells include a margin of one tile around the change, cut off at
    // the grid's edge: turning (3, 3) gives (2, 2) to (4, 4).
    core::GridCell first, last;
};

TEST_F(Tick, OneChangePresentsOnlyTheTilesItTouchesAndMatchesAWholeRedraw) {
    const std::vector<Change> changes = {
        {"a tile turned, with its neighbours' marks",
         [](core::Board& b, FrameView&) { core::rotateTile(b, 3, 3); },
         {2, 2},
         {4, 4}},
        {"the cursor moved one tile",
         [](core::Board&, FrameView& v) {
             // The cursor leaves (3, 2) and arrives at (4, 2). Both tiles and one tile around them
             // make columns 2 to 5 and rows 1 to 3.
             v.cursorTile = core::GridCell{4, 2};
         },
         {2, 1},
         {5, 3}},
        {"the hint shown on a corner tile",
         [](core::Board&, FrameView& v) {
             v.hintTile = core::GridCell{0, 0};
         },
         {0, 0},
         {1, 1}},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        core::Board board = matchedBoard(7);
        // Tile (6, 6) lies outside the area of each change listed above.
        core::rotateTile(board, 6, 6);  // in play
        FrameView view{.hintTile = {}, .cursorTile = core::GridCell{3, 2}, .marksRequested = false, .titleLine = {}};
        redrawEverything();
        renderGame(board, core::GameState::Playing, view);

        const core::TileCorner from = core::tileCorner(board.origin, change.first.column, change.first.row);
        const core::TileCorner to = core::tileCorner(board.origin, change.last.column, change.last.row);
        const Rect allowed{from.x - 1, from.y - 1, to.x + board.origin.cell + 1, to.y + board.origin.cell + 1};
        // Inside the area the earlier frame stays, so a pixel that should have changed but was not
        // presented still differs from the whole redraw below.
        markWindowOutside(allowed);
        change.apply(board, view);
        renderGame(board, core::GameState::Playing, view);
        const std::vector<Color> shown = windowPixels();

        // Has to come after `shown` is copied, because the whole redraw overwrites the markers.
        redrawEverything();
        renderGame(board, core::GameState::Playing, view);
        const std::vector<Color> whole = windowPixels();
        const std::int32_t width = windowWidth();
        std::int32_t wrongInside = 0, presentedOutside = 0;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const bool inside =
                allowed.contains(static_cast<std::int32_t>(i) % width, static_cast<std::int32_t>(i) / width);
            // Inside, the partial tick must equal the whole redraw; outside, the marker must have
            // survived. Counting first gives one failure for each kind instead of one for each
            // pixel.
            if (inside)
                wrongInside += shown[i] != whole[i] ? 1 : 0;
            else
                presentedOutside += shown[i] != kMarker ? 1 : 0;
        }
        EXPECT_EQ(wrongInside, 0);
        EXPECT_EQ(presentedOutside, 0);
    }
}

}  // namespace
}  // namespace render::testing
