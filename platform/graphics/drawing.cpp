// Filled rectangles: a solid fill and the brush-and-pen rectangle of the drawing services.
#include <algorithm>

#include "platform/graphics/objects.h"

namespace platform {

Rect clipToView(const PixelView& view, Rect rect) {
    return {std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, view.width),
            std::min(rect.bottom, view.height)};
}

void fillClipped(const PixelView& view, Rect rect, Color color) {
    const Rect r = clipToView(view, rect);
    if (r.left >= r.right || r.top >= r.bottom) return;
    const Color value = color & kRgbMask;
    for (std::int32_t y = r.top; y < r.bottom; ++y) {
        Color* row = view.pixels + static_cast<std::ptrdiff_t>(y) * view.stride;
        std::fill(row + r.left, row + r.right, value);
    }
}

void fillSolid(Surface* surface, Rect rect, Color color) {
    if (!isLiveSurface(surface)) return;
    fillClipped(targetOf(surface), rect, color);
}

bool fillRectangle(Surface* surface, std::int32_t left, std::int32_t top, std::int32_t right,
                   std::int32_t bottom) {
    if (!isLiveSurface(surface)) return false;
    if (right <= left || bottom <= top) return true;  // nothing to cover
    const PixelView view = targetOf(surface);
    const Color penColour = surface->pen->color;
    // A pen of width 0 or 1 draws one pixel; a wider one draws its width inside the rectangle.
    const std::int32_t edge = std::max<std::int32_t>(surface->pen->width, 1);
    fillClipped(view, {left + edge, top + edge, right - edge, bottom - edge}, surface->brush->color);
    fillClipped(view, {left, top, right, std::min(top + edge, bottom)}, penColour);
    fillClipped(view, {left, std::max(bottom - edge, top), right, bottom}, penColour);
    fillClipped(view, {left, top, std::min(left + edge, right), bottom}, penColour);
    fillClipped(view, {std::max(right - edge, left), top, right, bottom}, penColour);
    return true;
}

}  // namespace platform
