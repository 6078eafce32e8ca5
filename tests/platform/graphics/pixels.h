// A small memory surface with its own bitmap, for the drawing tests.
#pragma once

#include "platform/drawing/graphics.h"

namespace platform::testing {

// Owns a surface with a selected bitmap, filled with one color at the start, and gives tests
// direct access to its pixels. Reads and writes go through a pixel view fetched anew on each call,
// so they see what was drawn last. It cannot be copied, because two owners would delete the same
// objects.
class Canvas {
public:
    Canvas(std::int32_t width, std::int32_t height, Color fill = 0)
        : surface_(createCompatibleSurface(nullptr)), bitmap_(createCompatibleBitmap(surface_, width, height)) {
        selectBitmap(surface_, bitmap_);
        fillSolid(surface_, {0, 0, width, height}, fill);
    }
    ~Canvas() {
        // The surface goes first: the bitmap is current in it, and deleteObject would refuse it.
        deleteSurface(surface_);
        deleteObject(bitmap_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    Surface* surface() const { return surface_; }
    Bitmap* bitmap() const { return bitmap_; }
    Color at(std::int32_t x, std::int32_t y) const { return handOutPixels(surface_).at(x, y); }
    void set(std::int32_t x, std::int32_t y, Color c) const { handOutPixels(surface_).at(x, y) = c; }
    // The number of pixels of color c inside r.
    std::int32_t count(Rect r, Color c) const {
        // r is not clipped, so it must lie within the canvas.
        std::int32_t n = 0;
        for (std::int32_t y = r.top; y < r.bottom; ++y)
            for (std::int32_t x = r.left; x < r.right; ++x) n += at(x, y) == c ? 1 : 0;
        return n;
    }
    std::int32_t width() const { return handOutPixels(surface_).width; }
    std::int32_t height() const { return handOutPixels(surface_).height; }

private:
    Surface* surface_;
    Bitmap* bitmap_;
};

}  // namespace platform::testing
