// Drawing state kept from one call to the next, so that a later call can skip work an earlier
// one made unnecessary, with one switch that turns every use of it off. With the switch off every call does all its work from the pixels alone; the pixels come out the
// same either way, which the tests and the drawing fuzz target check by running one sequence
// of calls both ways. The records below are kept up to date in both states, so the switch may
// be turned at any time.
//
// What is kept, and the pattern each serves:
//  - the last whole copy a bitmap received from a bitmap of its size with no key pixel
//    (WholeCopy, PlainCopyCheck) and the pixels it still owes (OwedPixels): a whole copy of the
//    same unchanged source again restores only what was drawn over since, and owes even that
//    until it is read or drawn over in part, while a one-color fill over owed pixels pays them
//    off with no copy. This serves a picture redrawn on every tick over the same backdrop;
// A bitmap's pixels once handed out (handOutPixels) may change unseen, so none of this is used for
// it again.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/drawing/graphics.h"

namespace platform {

struct Bitmap;
struct Surface;

// --- the switch and what is kept beyond one bitmap ------------------------------------------
// On unless the environment variable KELVARO_DRAWING_CACHES is "off" when drawing's
// context is made (for measuring a program without them).
bool drawingCachesOn();
void setDrawingCaches(bool on);

// Kept in drawing's context (platform/drawing/drawing_context.h), reset with it.
struct DrawingCacheState {
    bool on = defaultDrawingCaches();
    std::uint64_t lastSerial = 0;
    std::vector<Bitmap*> owing;  // bitmaps owing pixels
    static bool defaultDrawingCaches();
};

// --- what a bitmap keeps ---------------------------------------------------------------------
// A new serial for a bitmap being made.
std::uint64_t newBitmapSerial();

struct PlainCopyCheck {
    std::uint64_t version = 0;
    Color key = 0;
    bool known = false;
    bool plain = false;  // no pixel is the key and none has its high byte set
};

struct WholeCopy {
    std::uint64_t sourceSerial = 0;  // 0: none since the bitmap was made
    std::uint64_t sourceVersion = 0;
    Rect drawn;                      // drawn over since; empty when nothing was
};

// What is owed is kept as a few rectangles that never overlap, so that a fill cuts a piece out
// of them, and a drawing call clear of them all costs a look at each, or none inside the last
// rectangle taken out.
struct OwedPixels {
    Bitmap* source = nullptr;  // null: nothing owed
    std::vector<Rect> areas;   // disjoint, none empty
    Rect clear;                // the last rectangle taken out, which owes nothing
};

struct BitmapCaches {
    std::uint64_t serial = newBitmapSerial();  // its own, so that a record names it without a pointer
    std::uint64_t version = 0;  // counts the drawing calls that may have changed the pixels
    bool exposed = false;       // its pixels were handed out: set for good
    PlainCopyCheck plainCopy;
    WholeCopy wholeCopy;
    OwedPixels owed;
    std::int32_t lentTo = 0;  // bitmaps owing pixels of this one
};

// --- what drawing tells the caches -----------------------------------------------------------
// How a drawing call covers its rectangle: every pixel with one color, or otherwise.
enum class Covering { Partly, WithOneColor };

// The pixels of `b` inside `drawn` are about to change: what it owes there is settled or paid,
// what others owe from it is settled, and the change is recorded.
void noteDrawing(Bitmap& b, Rect drawn, Covering covering);
// The pixels of `b` are about to be read: everything it owes is copied first.
void settleForReading(Bitmap& b);
// The pixels of `b` are handed out, or `b` goes: nothing owed by or from it stays owed.
void noteHandedOut(Bitmap& b);
void forgetBitmap(Bitmap& b);


// --- what drawing asks the caches ------------------------------------------------------------
// A whole copy, unscaled, of a bitmap with no key pixel (and no pixel with its high byte set, so
// that its rows copy unchanged) onto another bitmap of its size. When
// the destination's last whole copy was of the same source with the same pixels, what was drawn
// over since is owed; otherwise all of it is copied. False, copying nothing, for any other copy
// or the switch off.
bool copiedWhole(Surface* dst, Rect dstRect, const Surface* src, Rect srcRect, Color key);

}  // namespace platform
