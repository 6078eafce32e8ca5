// View surfaces, for the window system: surfaces drawing into pixels they do not own (a
// window's client area, the screen).
#pragma once

#include <cstdint>

#include "platform/drawing/graphics.h"

namespace platform {

// A new generation for pixels that change only through view surfaces over them (a window's backing
// store, given a new generation whenever it is made or resized), so that a block copy into them may skip
// the rows it knows are in place already.
std::uint64_t newPixelsGeneration();
// A surface drawing into `target`, of generation `generation` (0 for pixels anything may write). Deleted with
// deleteSurface; counted as a live surface meanwhile.
Surface* createViewSurface(PixelView target, std::uint64_t generation = 0);
// Whether a drawing call may have changed the pixels of a view surface since it was made, or
// they were handed out. A block copy or one-color fill that found every row already as it
// would make it does not count, so presenting the same frame again leaves the screen as it is.
// True for any other surface.
bool hasDrawn(const Surface* surface);

}  // namespace platform
