// Drawing services: surfaces, bitmaps, pens and brushes, filled rectangles, the transparent
// copy and the block copy, with a count of live objects.
//
// Implements: memory surfaces and bitmaps in the screen's 32-bit format; view surfaces over
// pixels they do not own (the window system's client areas and screen); solid pens (width 0
// or 1 draws one pixel) and solid brushes; make-current returning the replaced object; bitmap resources (8-bit
// device-independent bitmaps) and icons; PNG output.
// Lacks: raster operations other than copying the source, pen styles other than solid, text
// drawing (text.h), regions, palettes.
#pragma once

#include <cstdint>
#include <string>

#include "platform/drawing/types.h"

namespace platform {

struct Surface;
struct Bitmap;
struct Pen;
struct Brush;

// Direct access to pixels, for the window system, tests and tools: row y starts at
// pixels + y * stride.
struct PixelView {
    Color* pixels = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t stride = 0;
    Color& at(std::int32_t x, std::int32_t y) const { return pixels[y * stride + x]; }
};

// --- surfaces -----------------------------------------------------------------------------
// A window's surface comes from the window system (getSurface in window.h).

// A memory surface compatible with `like` (may be null for the screen). It starts with a 1 x 1
// bitmap of its own current, which is not counted as a live bitmap.
Surface* createCompatibleSurface(Surface* like);
// False for a surface that is not alive. The bitmap, pen and brush current in it stay alive.
bool deleteSurface(Surface* surface);

// Pixels of a surface: the current bitmap of a memory surface, the clipped area of a window's.
PixelView handOutPixels(Surface* surface);

// --- objects ------------------------------------------------------------------------------
// Pixels start black. Null for a width or height outside 1 to kMaxBitmapSide.
inline constexpr std::int32_t kMaxBitmapSide = 8192;
Bitmap* createCompatibleBitmap(Surface* like, std::int32_t width, std::int32_t height);
// A bitmap resource by number; null when missing or malformed, with the reason in *error.
Bitmap* loadBitmap(Instance instance, std::int32_t id, std::string* error = nullptr);
// The image of an icon group closest to `size` pixels square, fully opaque; null when missing
// or malformed, with the reason in *error.
Bitmap* loadIcon(Instance instance, std::int32_t groupId, std::int32_t size, std::string* error = nullptr);
PixelView handOutPixels(Bitmap* bitmap);

inline constexpr std::int32_t kPenSolid = 0;
Pen* createPen(std::int32_t style, std::int32_t width, Color color);
Brush* createSolidBrush(Color color);
// Stock objects: never counted, never deleted. A new surface starts with the black pen and
// the white brush current.
Brush* stockWhiteBrush();
Pen* stockBlackPen();
Color brushColor(const Brush* brush);
Color penColor(const Pen* pen);

// Make an object current in a surface; gives back the one of its kind that it replaces, or
// null (changing nothing) when an argument is not alive. A bitmap is current in at most one
// surface, and only in a memory surface.
Bitmap* selectBitmap(Surface* surface, Bitmap* bitmap);
Pen* selectPen(Surface* surface, Pen* pen);
Brush* selectBrush(Surface* surface, Brush* brush);

// False, deleting nothing, for an object that is current in a surface or not alive. Deleting a
// stock object does nothing and succeeds.
bool deleteObject(Bitmap* bitmap);
bool deleteObject(Pen* pen);
bool deleteObject(Brush* brush);

// --- drawing ------------------------------------------------------------------------------
// Fills (left, top, right - 1, bottom - 1) with the current brush and outlines it with the
// current pen; (x, y, x + 30, y + 1) is a line 30 pixels long and one high.
bool fillRectangle(Surface* surface, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
// Fills a rectangle with one color, leaving the current objects alone (for the platform's own
// drawing of controls, bars and menus).
void fillSolid(Surface* surface, Rect rect, Color color);

// Copies srcRect of src into dstRect of dst, leaving every destination pixel whose source
// pixel is `key` unchanged. When the sizes differ the source is scaled, nearest pixel:
// destination pixel (dx, dy) of the rectangle (counted from its top-left) takes source pixel
// (srcRect.left + dx * srcW / dstW, srcRect.top + dy * srcH / dstH), integer division. Colors
// compare on their low 24 bits. Destination pixels outside dst, or whose source pixel lies
// outside src, are left alone. False for a null surface or an empty or inverted rectangle.
bool transparentCopy(Surface* dst, Rect dstRect, Surface* src, Rect srcRect, Color key);

inline constexpr std::uint32_t kCopySource = 0x00CC0020;
// Copies a width x height block from (sx, sy) of src to (x, y) of dst, pixel for pixel,
// clipped to both surfaces. Only kCopySource is supported.
bool blockCopy(Surface* dst, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, Surface* src,
               std::int32_t sx, std::int32_t sy, std::uint32_t operation);

// --- accounting and output ----------------------------------------------------------------
struct LiveObjects {
    std::int32_t surfaces = 0;
    std::int32_t bitmaps = 0;
    std::int32_t pens = 0;
    std::int32_t brushes = 0;
    std::int32_t total() const { return surfaces + bitmaps + pens + brushes; }
    friend bool operator==(const LiveObjects&, const LiveObjects&) = default;
};
LiveObjects liveObjects();

// Writes pixels as an RGB PNG file; false when the file cannot be written.
bool writePng(const std::string& path, PixelView pixels);

// Forgets every drawing object, for a new run in the same
// process (resetPlatform does it with the rest).
void resetDrawing();

}  // namespace platform
