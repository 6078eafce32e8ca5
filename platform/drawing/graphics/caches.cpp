// The switch, the plain-copy check and whole copies; the pixels owed by whole copies are in
// owed.cpp.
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

bool DrawingCacheState::defaultDrawingCaches() {
    const char* setting = std::getenv("KELVARO_DRAWING_CACHES");
    return setting == nullptr || std::strcmp(setting, "off") != 0;
}

bool drawingCachesOn() { return cacheState().on; }
void setDrawingCaches(bool on) { cacheState().on = on; }

std::uint64_t newBitmapSerial() { return ++cacheState().lastSerial; }
std::vector<Bitmap*>& owingBitmaps() { return cacheState().owing; }

void noteDrawing(Bitmap& b, Rect drawn, Covering covering) {
    BitmapCaches& c = b.caches;
    if (c.lentTo != 0) settleOwedFrom(b);
    if (c.owed.source != nullptr) settleOrPayOwed(b, drawn, covering);
    ++c.version;
    const Rect on = intersect(drawn, {0, 0, b.width, b.height});
    if (isEmpty(on)) return;
    c.wholeCopy.drawn = unite(c.wholeCopy.drawn, on);
}

void settleForReading(Bitmap& b) {
    if (b.caches.owed.source != nullptr) settleOwed(b);
}

void noteHandedOut(Bitmap& b) {
    settleOwedFrom(b);
    settleOwed(b);
    b.caches.exposed = true;
}

void forgetBitmap(Bitmap& b) { forgetOwed(b); }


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
        ++to.caches.version;
    }
    last = {from.caches.serial, from.caches.version, Rect{}};
    return true;
}

}  // namespace platform
