// The switch, the plain-copy check, whole copies and presents into pixels of a known generation; the pixels
// owed by whole copies are in owed.cpp.
#include "platform/drawing/graphics/caches.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/drawing/graphics/objects.h"
#include "platform/drawing/graphics/owed.h"

namespace platform {
namespace {

DrawingCacheState& cacheState() { return drawingContext().caches; }

// Whether `b` holds no `key` pixel and no pixel with its high byte set, worked out once per
// version of its pixels and key.
bool rememberedPlainCopyCheck(Bitmap& b, Color key) {
    PlainCopyCheck& check = b.caches.plainCopy;
    if (check.known && check.version == b.caches.version && check.key == key) return check.plain;
    check = {b.caches.version, key, true,
             std::none_of(b.pixels.begin(), b.pixels.end(), [key](Color p) { return p > kRgbMask || p == key; })};
    return check.plain;
}

}  // namespace

void noteRowsDrawn(Bitmap& b, std::int32_t top, std::int32_t bottom) {
    LastPresent& last = b.caches.lastPresent;
    if (last.generation == 0 || top >= bottom) return;
    if (last.drawnTop >= last.drawnBottom) {
        last.drawnTop = top, last.drawnBottom = bottom;
        return;
    }
    last.drawnTop = std::min(last.drawnTop, top);
    last.drawnBottom = std::max(last.drawnBottom, bottom);
}

bool DrawingCacheState::defaultDrawingCaches() {
    const char* setting = std::getenv("KELVARO_DRAWING_CACHES");
    return setting == nullptr || std::strcmp(setting, "off") != 0;
}

bool drawingCachesOn() { return cacheState().on; }
void setDrawingCaches(bool on) { cacheState().on = on; }

std::uint64_t newBitmapSerial() { return ++cacheState().lastSerial; }
std::uint64_t newPixelsGeneration() { return ++cacheState().lastPixelsGeneration; }
std::vector<Bitmap*>& owingBitmaps() { return cacheState().owing; }

void noteDrawing(Bitmap& b, Rect drawn, Covering covering) {
    BitmapCaches& c = b.caches;
    if (c.lentTo != 0) settleOwedFrom(b);
    if (c.owed.source != nullptr) settleOrPayOwed(b, drawn, covering);
    ++c.version;
    const Rect on = intersect(drawn, {0, 0, b.width, b.height});
    if (isEmpty(on)) return;
    noteRowsDrawn(b, on.top, on.bottom);
    c.wholeCopy.drawn = unite(c.wholeCopy.drawn, on);
}

void settleForReading(Bitmap& b) {
    if (b.caches.owed.source != nullptr) settleOwed(b);
}

void noteHandedOut(Bitmap& b) {
    settleOwedFrom(b);
    settleOwed(b);
    b.caches.exposed = true;
    b.caches.lastPresent = {};
}

void forgetBitmap(Bitmap& b) { forgetOwed(b); }

void noteViewDrawn(Surface* view) {
    view->drawn = true;
    ++cacheState().viewChanges;
}

void noteViewHandedOut(Surface* view) {
    noteViewDrawn(view);
    if (!view->handedOut) ++cacheState().viewsHandedOut;
    view->handedOut = true;
}

void noteViewDeleted(Surface* view) {
    if (!view->handedOut) return;
    --cacheState().viewsHandedOut;  // its pixels may have changed until now
    ++cacheState().viewChanges;
}

bool copiedWhole(Surface* dst, Rect dstRect, const Surface* src, Rect srcRect, Color key) {
    if (!cacheState().on || dst->isView || src->isView) return false;
    Bitmap& to = *dst->bitmap;
    Bitmap& from = *src->bitmap;
    const Rect whole{0, 0, from.width, from.height};
    if (&to == &from || to.caches.exposed || from.caches.exposed || to.width != from.width || to.height != from.height ||
        dstRect != whole || srcRect != whole || !rememberedPlainCopyCheck(from, key))
        return false;
    settleOwedFrom(to);  // copies of the pixels about to be replaced
    WholeCopy& last = to.caches.wholeCopy;
    if (last.sourceSerial == from.caches.serial && last.sourceVersion == from.caches.version) {
        // The same pixels again: what was drawn over since is owed, and copied when needed.
        if (!isEmpty(last.drawn)) {
            owe(to, from, last.drawn);
            ++to.caches.version;
        }
    } else {
        payOwed(to, whole);
        std::memcpy(to.pixels.data(), from.pixels.data(), from.pixels.size() * sizeof(Color));
        noteRowsDrawn(to, 0, to.height);
        ++to.caches.version;
    }
    last = {from.caches.serial, from.caches.version, Rect{}};
    return true;
}

RowSpan rowsToCompare(const Surface* src, std::uint64_t generation, Rect block, Point at, std::int32_t sourceTop,
                      std::int32_t height) {
    const DrawingCacheState& s = cacheState();
    if (!s.on || generation == 0 || src->isView || src->bitmap->caches.exposed) return {0, height};
    const LastPresent& last = src->bitmap->caches.lastPresent;
    if (last.generation != generation || last.viewChanges != s.viewChanges || s.viewsHandedOut != 0 || last.block != block ||
        last.source != at)
        return {0, height};
    const std::int32_t first = std::clamp(last.drawnTop - sourceTop, 0, height);
    return {first, std::clamp(last.drawnBottom - sourceTop, first, height)};
}

void notePresent(const Surface* src, std::uint64_t generation, Rect block, Point at) {
    if (generation == 0 || src->isView || src->bitmap->caches.exposed) return;
    src->bitmap->caches.lastPresent = {generation, cacheState().viewChanges, block, at, 0, 0};
}

}  // namespace platform
