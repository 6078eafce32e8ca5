// Playing with the keys, on the main window: the arrows (the handheld's direction pad) move a
// cursor over the tiles, Enter or Space (the pad's centre) turns the tile under it, and Ctrl
// with Z, Y, R, N and T undoes, redoes, starts over, opens New Game with the last sizes (N alone
// too, as a browser keeps Ctrl+N) and opens Statistics. M shows or hides the spheres' marks
// (always shown from five colors on).
#pragma once

#include <cstdint>

#include "platform/drawing/types.h"

namespace shell {

// A key-down on the main window; false for the keys that are not among these.
bool onGameKey(platform::WindowHandle window, std::uint32_t virtualKey);

// The letters used with Control, claimed from a host that has shortcuts of its own.
void claimGameKeys();

}  // namespace shell
