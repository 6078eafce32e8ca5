// The drawing objects behind the handles of graphics.h, shared by the files that draw with them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/drawing/drawing_context.h"
#include "platform/drawing/graphics.h"

namespace platform {

// Pixels keep the high byte clear; colors compare on the low 24 bits.
inline constexpr Color kRgbMask = 0x00FFFFFFu;

struct Bitmap {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<Color> pixels;
    Surface* currentIn = nullptr;
    Surface* initialOf = nullptr;  // set for a memory surface's own 1 x 1 bitmap
};

struct Pen {
    Color color = 0;
    std::int32_t width = 0;
    std::int32_t currentCount = 0;  // surfaces where it is current
};

struct Brush {
    Color color = 0;
    std::int32_t currentCount = 0;
};

struct Surface {
    bool isView = false;
    bool drawn = false;  // view surfaces: drawn into (see hasDrawn)
    PixelView view;      // view surfaces: the pixels drawn into
    Bitmap initial;      // memory surfaces: current until another bitmap replaces it
    Bitmap* bitmap = nullptr;
    Pen* pen = nullptr;
    Brush* brush = nullptr;
};

// True for a surface made here and not yet deleted.
inline bool isLiveSurface(const Surface* surface) { return registry().surfaces.contains(surface); }
// Registers a bitmap made from decoded pixels (images, icons) as a live bitmap.
Bitmap* adoptBitmap(Bitmap* bitmap);

// The pixels a surface is read from, for copies, empty for null.
inline PixelView sourceOf(const Surface* surface) {
    if (surface == nullptr) return {};
    if (surface->isView) return surface->view;
    const Bitmap* b = surface->bitmap;
    return {const_cast<Color*>(b->pixels.data()), b->width, b->height, b->width};
}
// The pixels a surface draws into; a view surface is marked as drawn into.
inline PixelView targetOf(Surface* surface) {
    if (surface == nullptr) return {};
    if (surface->isView) surface->drawn = true;
    return sourceOf(surface);
}

// Fills rect, clipped to view, with one color.
void fillClipped(const PixelView& view, Rect rect, Color color);
// rect clipped to (0, 0, width, height) of the view; may come out empty.
Rect clipToView(const PixelView& view, Rect rect);

}  // namespace platform
