// View surfaces, for the window system: surfaces drawing into pixels they do not own (a
// window's client area, the screen).
#pragma once

#include <cstdint>

#include "platform/drawing/graphics.h"

namespace platform {

// A surface drawing into `target`. Deleted with deleteSurface; counted as a live surface
// meanwhile.
Surface* createViewSurface(PixelView target);
// Whether a drawing call was made into a view surface since it was made, or its pixels were
// handed out: a window surface obtained and released without drawing needs no new screen.
// True for any other surface.
bool hasDrawn(const Surface* surface);

}  // namespace platform
