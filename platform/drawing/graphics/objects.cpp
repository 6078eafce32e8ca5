// Making, selecting and deleting surfaces, bitmaps, pens and brushes, with the live count.
#include "platform/drawing/graphics/objects.h"

#include <algorithm>

#include "platform/drawing/graphics/views.h"

namespace platform {
namespace {

// Creates drawing objects on the heap, records them in the registry and hands out their pointers
// as handles, which are looked up there before anything is read through them. Selecting ties an
// object to a surface: a bitmap points to its one surface, while pens and brushes count theirs.
// deleteObject refuses a registered object while it is tied, so another must be selected or the
// surface deleted first. The stock pen and brush and a surface's initial bitmap stay out of the
// registry, hence out of liveObjects.
Pen& blackPen() {
    static Pen pen{0, 0, 0};
    return pen;
}

Brush& whiteBrush() {
    static Brush brush{rgb(255, 255, 255), 0};
    return brush;
}

// Handles are compared before anything is read through them, so a deleted one is never touched.
bool isPen(const Pen* pen) { return pen == &blackPen() || registry().pens.contains(pen); }
bool isBrush(const Brush* brush) { return brush == &whiteBrush() || registry().brushes.contains(brush); }

Surface* newSurface() {
    auto* surface = new Surface;
    surface->pen = &blackPen();
    surface->brush = &whiteBrush();
    registry().surfaces.insert(surface);
    return surface;
}

}  // namespace

Bitmap* adoptBitmap(Bitmap* bitmap) {
    registry().bitmaps.insert(bitmap);
    return bitmap;
}

Surface* createCompatibleSurface(Surface* /*like: every surface has the screen's format*/) {
    Surface* surface = newSurface();
    surface->initial.width = 1;
    surface->initial.height = 1;
    surface->initial.pixels.assign(1, 0);
    // The initial bitmap is a member of the heap-allocated surface, so these pointers hold until
    // deleteSurface frees both together.
    surface->initial.initialOf = surface;
    surface->initial.currentIn = surface;
    surface->bitmap = &surface->initial;
    return surface;
}

Surface* createViewSurface(PixelView target) {
    Surface* surface = newSurface();
    surface->isView = true;
    surface->view = target;
    return surface;
}

bool deleteSurface(Surface* surface) {
    if (!isLiveSurface(surface)) return false;
    // A selected bitmap outlives the surface; without this its link would dangle and it could be
    // neither deleted nor selected elsewhere. View surfaces have no bitmap.
    if (surface->bitmap != nullptr) surface->bitmap->currentIn = nullptr;
    --surface->pen->currentCount;
    --surface->brush->currentCount;
    registry().surfaces.erase(surface);
    delete surface;
    return true;
}

PixelView handOutPixels(Surface* surface) {
    if (!isLiveSurface(surface)) return {};
    return targetOf(surface);  // a view's pixels may change at any time now
}

// A null or deleted surface counts as drawn; only a live view can answer false.
bool hasDrawn(const Surface* surface) { return !isLiveSurface(surface) || !surface->isView || surface->drawn; }

Bitmap* createCompatibleBitmap(Surface* /*like*/, std::int32_t width, std::int32_t height) {
    if (width < 1 || height < 1 || width > kMaxBitmapSide || height > kMaxBitmapSide) return nullptr;
    auto* bitmap = new Bitmap;
    bitmap->width = width;
    bitmap->height = height;
    // The sides are widened before multiplying, so the product is not computed in 32 bits. New
    // pixels are zero.
    bitmap->pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    return adoptBitmap(bitmap);
}

PixelView handOutPixels(Bitmap* bitmap) {
    if (!registry().bitmaps.contains(bitmap)) return {};
    return {bitmap->pixels.data(), bitmap->width, bitmap->height, bitmap->width};
}

Pen* createPen(std::int32_t style, std::int32_t width, Color color) {
    // Width 0 is accepted; only negative widths are refused.
    if (style != kPenSolid || width < 0) return nullptr;
    auto* pen = new Pen{color & kRgbMask, width, 0};
    registry().pens.insert(pen);
    return pen;
}

Brush* createSolidBrush(Color color) {
    auto* brush = new Brush{color & kRgbMask, 0};
    registry().brushes.insert(brush);
    return brush;
}

Brush* stockWhiteBrush() { return &whiteBrush(); }
Pen* stockBlackPen() { return &blackPen(); }
Color brushColor(const Brush* brush) { return isBrush(brush) ? brush->color : 0; }
Color penColor(const Pen* pen) { return isPen(pen) ? pen->color : 0; }

Bitmap* selectBitmap(Surface* surface, Bitmap* bitmap) {
    if (!isLiveSurface(surface) || surface->isView || bitmap == nullptr) return nullptr;
    // The initial bitmap is not registered, so it is recognized by address. Another surface's
    // initial bitmap fails both tests and is refused.
    const bool own = bitmap == &surface->initial;
    if (!own && !registry().bitmaps.contains(bitmap)) return nullptr;
    // A bitmap is current in one surface at a time; selecting it again where it already is
    // succeeds and returns the bitmap itself.
    if (bitmap->currentIn != nullptr && bitmap->currentIn != surface) return nullptr;
    Bitmap* previous = surface->bitmap;
    // Cleared before the new link is set: when both are the same bitmap, the reverse order would
    // leave it selected but marked free.
    previous->currentIn = nullptr;
    bitmap->currentIn = surface;
    surface->bitmap = bitmap;
    return previous;
}

Pen* selectPen(Surface* surface, Pen* pen) {
    if (!isLiveSurface(surface) || !isPen(pen)) return nullptr;
    Pen* previous = surface->pen;
    // Selecting the current pen again lowers and raises the same count, leaving it unchanged.
    --previous->currentCount;
    ++pen->currentCount;
    surface->pen = pen;
    return previous;
}

Brush* selectBrush(Surface* surface, Brush* brush) {
    if (!isLiveSurface(surface) || !isBrush(brush)) return nullptr;
    Brush* previous = surface->brush;
    --previous->currentCount;
    ++brush->currentCount;
    surface->brush = brush;
    return previous;
}

bool deleteObject(Bitmap* bitmap) {
    // A surface's initial bitmap is refused here too, as it is unregistered and must not be freed
    // apart from its surface.
    if (!registry().bitmaps.contains(bitmap) || bitmap->currentIn != nullptr) return false;
    registry().bitmaps.erase(bitmap);
    delete bitmap;
    return true;
}

bool deleteObject(Pen* pen) {
    // The stock pen is a static, so deleting it reports success and frees nothing.
    if (pen == &blackPen()) return true;
    if (!registry().pens.contains(pen) || pen->currentCount > 0) return false;
    registry().pens.erase(pen);
    delete pen;
    return true;
}

bool deleteObject(Brush* brush) {
    if (brush == &whiteBrush()) return true;
    if (!registry().brushes.contains(brush) || brush->currentCount > 0) return false;
    registry().brushes.erase(brush);
    delete brush;
    return true;
}

LiveObjects liveObjects() {
    const Registry& r = registry();
    return {static_cast<std::int32_t>(r.surfaces.size()), static_cast<std::int32_t>(r.bitmaps.size()),
            static_cast<std::int32_t>(r.pens.size()), static_cast<std::int32_t>(r.brushes.size())};
}

}  // namespace platform
