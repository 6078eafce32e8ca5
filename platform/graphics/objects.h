// The drawing objects behind the handles of graphics.h, shared by the files that draw with them.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics.h"

namespace platform {

// Pixels keep the high byte clear; colours compare on the low 24 bits.
inline constexpr Color kRgbMask = 0x00FFFFFFu;

// Whether a bitmap's pixels can be copied as they are for a key: none is the key and none has
// its high byte set. Worked out once per version of the pixels and key, for sources such as
// the background that are copied whole every frame.
struct PlainCopyCheck {
    std::uint64_t version = 0;
    Color key = 0;
    bool known = false;
    bool plain = false;
};

// Rows of a bitmap scaled across as one scaled copy reads them (the win banner's), each made on
// first use and kept for the same version of the pixels and the same mapping.
struct ScaledRows {
    std::uint64_t version = 0;
    std::int32_t left = 0, sourceWidth = 0, width = 0, first = 0, count = 0;  // the mapping
    std::vector<Color> pixels;         // row y at y * count
    std::vector<std::uint8_t> built;   // per source row
};

struct Bitmap {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<Color> pixels;
    Surface* currentIn = nullptr;
    Surface* initialOf = nullptr;  // set for a memory surface's own 1 x 1 bitmap
    // Counts the drawing calls that may have changed the pixels. Once the pixels have been
    // handed out (pixelsOf) they can change unseen, so `exposed` stays set for good.
    std::uint64_t version = 0;
    bool exposed = false;
    PlainCopyCheck plainCopy;
    ScaledRows scaledRows;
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
    PixelView view;      // view surfaces: the pixels drawn into
    Bitmap initial;      // memory surfaces: current until another bitmap replaces it
    Bitmap* bitmap = nullptr;
    Pen* pen = nullptr;
    Brush* brush = nullptr;
};

// True for a surface made here and not yet deleted.
bool isLiveSurface(const Surface* surface);
// Registers a bitmap made from decoded pixels (images, icons) as a live bitmap.
Bitmap* adoptBitmap(Bitmap* bitmap);

// The pixels a surface draws into, empty for null; counts as a change to a memory surface's
// bitmap.
PixelView targetOf(const Surface* surface);
// The pixels a surface is read from, for copies: the same view, changing nothing.
PixelView sourceOf(const Surface* surface);
// True when the whole current bitmap of a memory surface holds no `key` pixel and no pixel with
// its high byte set, so its rows copy unchanged; false for a view surface or exposed pixels.
bool copiesPlainly(const Surface* surface, Color key);
// The kept rows of a memory surface's bitmap for this mapping, emptied if it or the pixels
// changed; null for a view surface, exposed pixels, or rows too many to keep.
ScaledRows* keptScaledRows(const Surface* surface, std::int32_t left, std::int32_t sourceWidth, std::int32_t width,
                           std::int32_t first, std::int32_t count);

// Fills rect, clipped to view, with one colour.
void fillClipped(const PixelView& view, Rect rect, Color color);
// rect clipped to (0, 0, width, height) of the view; may come out empty.
Rect clipToView(const PixelView& view, Rect rect);

}  // namespace platform
