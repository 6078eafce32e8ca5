// Filled rectangles: a solid fill and the brush-and-pen rectangle of the drawing services.
#include <algorithm>
#include <cstdint>

#include "platform/drawing/graphics/objects.h"
#include "platform/drawing/graphics/wide_vectors.h"

namespace platform {

Rect clipToView(const PixelView& view, Rect rect) { return intersect(rect, {0, 0, view.width, view.height}); }

namespace {

Color* rowOf(const PixelView& view, std::int32_t y) {
    return view.pixels + static_cast<std::ptrdiff_t>(y) * view.stride;
}

void fillRow(Color* row, std::int32_t from, std::int32_t to, Color value) {
    for (std::int32_t x = from; x < to; ++x) row[x] = value;
}

// The first pixel at or after p whose address is a multiple of four pixels.
Color* nextFourBoundary(Color* p) {
    constexpr std::uintptr_t kMask = kFour * sizeof(Color) - 1;
    const auto address = reinterpret_cast<std::uintptr_t>(p);
    return p + ((kMask + 1 - (address & kMask)) & kMask) / sizeof(Color);
}

// `rows` rows of `count` pixels from `first`, four pixels a store: the row's first four and
// last four, and between them fours on four-pixel boundaries, so that no store but those two
// straddles two cache lines (a rectangle a few fours wide starts anywhere in a line). Fills
// mostly store into rows not yet in the cache, and there eights, straddling a line every
// other store, were slower.
KELVARO_WIDE_VECTORS
void fillRows(Color* first, std::ptrdiff_t stride, std::int32_t count, std::int32_t rows, Color value) {
    if (count < kFour) {
        for (std::int32_t y = 0; y < rows; ++y, first += stride) fillRow(first, 0, count, value);
        return;
    }
    FourPixels four;
    setFour(four, value);
    for (std::int32_t y = 0; y < rows; ++y, first += stride) {
        Color* const end = first + count;
        fillFour(first, four);
        for (Color* p = nextFourBoundary(first + 1); p + kFour <= end; p += kFour) fillFour(p, four);
        fillFour(end - kFour, four);
    }
}

}  // namespace

void fillClipped(const PixelView& view, Rect rect, Color color) {
    const Rect r = clipToView(view, rect);
    if (r.left >= r.right || r.top >= r.bottom) return;
    const Color value = color & kRgbMask;
    if (r.width() == 1) {  // a vertical line: one store a row, no row loop to set up
        for (std::int32_t y = r.top; y < r.bottom; ++y) rowOf(view, y)[r.left] = value;
        return;
    }
    fillRows(rowOf(view, r.top) + r.left, view.stride, r.width(), r.height(), value);
}

void fillSolid(Surface* surface, Rect rect, Color color) {
    if (!isLiveSurface(surface)) return;
    fillClipped(targetOf(surface), rect, color);
}

bool fillRectangle(Surface* surface, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    if (!isLiveSurface(surface)) return false;
    if (right <= left || bottom <= top) return true;  // nothing to cover
    const Color penColor = surface->pen->color;
    const Color brushColor = surface->brush->color;
    // One color throughout (lines and plain squares drawn as rectangles): a single fill.
    if (penColor == brushColor) {
        fillSolid(surface, {left, top, right, bottom}, penColor);
        return true;
    }
    const PixelView view = targetOf(surface);
    // A pen of width 0 or 1 draws one pixel; a wider one draws its width inside the rectangle.
    // The pen covers every pixel within `edge` of a side, the brush the rest.
    const std::int32_t edge = std::max<std::int32_t>(surface->pen->width, 1);
    const Rect r = clipToView(view, {left, top, right, bottom});
    if (r.left >= r.right || r.top >= r.bottom) return true;
    const std::int32_t innerLeft = std::clamp(left + edge, r.left, r.right);
    const std::int32_t innerRight = std::clamp(right - edge, innerLeft, r.right);
    for (std::int32_t y = r.top; y < r.bottom; ++y) {
        Color* row = rowOf(view, y);
        if (y < top + edge || y >= bottom - edge) {
            fillRow(row, r.left, r.right, penColor);
            continue;
        }
        fillRow(row, r.left, innerLeft, penColor);
        fillRow(row, innerLeft, innerRight, brushColor);
        fillRow(row, innerRight, r.right, penColor);
    }
    return true;
}

}  // namespace platform
