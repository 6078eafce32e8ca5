// The frame renderer: the back buffer, the images and drawing objects it loads once, and the
// frame it draws into the back buffer and copies to the main window on every tick.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/board.h"

#include "platform/drawing/graphics.h"
#include "platform/drawing/types.h"

namespace render {

// The off-screen picture every frame is drawn into, held in the renderer's context.
struct BackBuffer {
    platform::Surface* surface = nullptr;
    platform::Bitmap* bitmap = nullptr;  // current in `surface` for its whole life
    std::int32_t width = 0;
    std::int32_t height = 0;
};
const BackBuffer& backBuffer();

// Makes the back buffer: a memory surface with a bitmap of the screen's format current in it.
void createBackBuffer(std::int32_t width, std::int32_t height);
// Deletes its surface, then its bitmap.
void deleteBackBuffer();

// At the main window's creation: the 240 x 320 back buffer, the seven images from `resources`
// (the program's own instance, held by the shell) with the pictures made from them, and the
// seeding of the puzzle's random source.
void loadGraphics(platform::Instance resources);

// Boards of more than 14 tiles a side have no sphere art (the smallest spheres are drawn for
// 17-pixel cells). They are refused before they reach the renderer; should one arrive all the
// same, its frame is the background alone and it never becomes Solved.
inline constexpr std::int32_t kLargestDrawnSide = 14;

// What the shell shows over the board, handed to every frame: the frames around single tiles and
// the player's marks switch. The shell owns it; the renderer only draws it.
struct FrameView {
    std::optional<core::GridCell> hintTile;    // framed in yellow while Hint shows it
    std::optional<core::GridCell> cursorTile;  // framed in cyan while the keyboard cursor shows
    bool marksRequested = false;               // the player asked for the spheres' marks
    std::u16string titleLine;                  // one line over the title screen's art, "" for none
};

// Brings the back buffer and the window to the picture of the game's state and `view`: the
// title when Idle, otherwise the grid with its mismatch marks and, once nothing mismatches, the
// win banner. Draws and presents only what changed since the last frame, nothing when nothing
// did; the first frame, and the first after redrawEverything, draws the whole screen. The one
// place where a game becomes Solved.
void renderFrame(platform::WindowHandle window, const FrameView& view = {});

// The next frame draws and presents the whole screen: for whatever may have changed the picture
// behind the renderer's back (the window's pixels painted over or resized, a dialog closed).
void redrawEverything();

// Copies the back buffer to the window's client area, top-left on top-left; all of it, or the
// part inside `area`.
void presentBackBuffer(platform::WindowHandle window);
void presentBackBuffer(platform::WindowHandle window, const platform::Rect& area);

// At the main window's destruction: everything loadGraphics made.
void releaseGraphics();

}  // namespace render
