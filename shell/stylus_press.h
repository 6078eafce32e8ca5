// A stylus or finger pressed on the grid: let go within half a second it turns its tile a
// quarter turn clockwise as it lifts; held half a second it turns it anticlockwise at that
// moment, once, and the lift does nothing more.
#pragma once

#include <cstdint>

#include "platform/drawing/types.h"

namespace shell {

// Times the press; fires once, half a second after the stylus went down on a tile.
inline constexpr std::uint32_t kLongPressTimer = 3;
inline constexpr std::uint32_t kLongPressMs = 500;

// A stylus-down on the main window: on a tile in play the press is timed; anywhere else it is
// an ordinary tap (a won game goes back to the title).
void pressAt(platform::WindowHandle window, std::uint32_t packedPoint);
// The stylus lifted: a press not yet held long enough turns its tile clockwise.
void liftPress(platform::WindowHandle window);
// The press timer fired, or the window lost the focus (the press ends unturned).
void holdPress(platform::WindowHandle window);
void dropPress(platform::WindowHandle window);

}  // namespace shell
