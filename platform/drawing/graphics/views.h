// View surfaces, for the window system: surfaces drawing into pixels they do not own (a
// window's client area, the screen).
#pragma once

#include <cstdint>

#include "platform/drawing/graphics.h"

namespace platform {

// A surface drawing into `target`. Deleted with deleteSurface; counted as a live surface
// meanwhile.
Surface* createViewSurface(PixelView target);
// Whether a drawing call may have changed the pixels of a view surface since it was made, or
// they were handed out. A block copy or one-color fill that found every row already as it
// would make it does not count, so presenting the same frame again leaves the screen as it is.
// True for any other surface.
bool hasDrawn(const Surface* surface);

}  // namespace platform
