// A stylus or finger pressed on the grid: the stylus-down turns its tile a quarter turn
// clockwise at once, as every tap does; held half a second, the tile turns to stand a quarter
// turn anticlockwise of where it stood before the press, at that moment and once, the press
// then being one anticlockwise move.
#pragma once

#include <cstdint>

#include "platform/drawing/types.h"

namespace shell {

// Times the press; fires once, half a second after the stylus went down on a tile.
inline constexpr std::uint32_t kLongPressTimer = 3;
inline constexpr std::uint32_t kLongPressMs = 500;

// A stylus-down on the main window: a tap, and on a tile in play the start of a timed press.
void pressAt(platform::WindowHandle window, std::uint32_t packedPoint);
// The stylus lifted: the press ends; the tap has already turned its tile.
void liftPress(platform::WindowHandle window);
// The press timer fired: the press's clockwise move becomes an anticlockwise one.
void holdPress(platform::WindowHandle window);
// The window lost the focus: the press ends as it stands.
void dropPress(platform::WindowHandle window);

}  // namespace shell
