// What the back buffer shows, input by input: for the screen as a whole and for every tile, the
// inputs it was last drawn from, so that a tick redraws only the tiles whose picture changed.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "core/board.h"
#include "render/renderer.h"

namespace render {

// Which of the three screens a frame shows.
enum class Screen : std::int32_t { Title, Grid, BackgroundOnly };

// What the whole screen is drawn from: any change redraws everything.
struct ScreenInputs {
    Screen screen = Screen::Title;
    std::int32_t gridSide = 0;
    core::GridOrigin origin;
    bool marks = false;        // the spheres carry their marks
    bool firstLook = false;    // keepsFirstLook: the first images over TILE_COLOR, no faint lines
    bool banner = false;       // the win banner covers the grid
    std::u16string titleLine;  // the title screen's line over its art, "" for none
    friend bool operator==(const ScreenInputs&, const ScreenInputs&) = default;
};

// The tile frames drawn over the grid, as bits of TileInputs::frames.
inline constexpr std::uint8_t kCursorFrame = 1;
inline constexpr std::uint8_t kHintFrame = 2;

// What one tile's square is drawn from. A frame around a tile reaches one pixel into each of its
// eight neighbours, so a change of `frames` redraws them too.
struct TileInputs {
    core::Tile tile;
    bool mismatchAbove = false;  // its top differs from the bottom of the tile above
    bool mismatchLeft = false;   // its left differs from the right of the tile before
    std::uint8_t frames = 0;     // kCursorFrame, kHintFrame: the frames around this tile
    std::uint8_t unused = 0;     // no padding: rows of tiles compare as bytes
    friend bool operator==(const TileInputs&, const TileInputs&) = default;
};
static_assert(std::has_unique_object_representations_v<TileInputs>, "TileInputs compare as bytes");

// Everything one frame is drawn from; tiles row by row, gridSide * gridSide of them on the grid
// screen and none otherwise.
struct FrameInputs {
    ScreenInputs screen;
    std::vector<TileInputs> tiles;
    bool allMatched = false;  // a grid with no mismatch: the game is solved
};

// The inputs of the frame `game` and `view` make now, into `in` (its storage used again). The
// banner is on when the game is already Solved or would become Solved by this frame.
void frameInputs(const core::Game& game, const FrameView& view, FrameInputs& in);

// The back buffer's picture, as last drawn; not `valid` until a whole frame has been drawn, and
// again whenever the picture may have been lost.
struct FrameRecord {
    bool valid = false;
    FrameInputs drawn;
};

// The tiles, row by row, whose squares must be drawn again to go from `before` to `now` on one
// grid, into `tiles`: those whose inputs changed and the neighbours of those whose frames changed.
void tilesToRedraw(const FrameInputs& before, const FrameInputs& now, std::vector<std::int32_t>& tiles);

}  // namespace render
