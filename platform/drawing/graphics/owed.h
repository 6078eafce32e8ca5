// Pixels owed by whole copies (see caches.h): recorded, paid off by one-color fills, copied when
// read or drawn over.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/drawing/graphics/caches.h"

namespace platform {

// The bitmaps that owe pixels; a bitmap whose `lentTo` is not 0 has some owing from it.
std::vector<Bitmap*>& owingBitmaps();
// Records that `to` owes the pixels of `from` inside `r` (within both, of one size).
void owe(Bitmap& to, Bitmap& from, Rect r);
// Copies what `b` owes inside `area` (all of it for a null area) and forgets it.
void settleOwed(Bitmap& b, const Rect* area = nullptr);
// Forgets what `b` owes inside `area` without copying: a one-color fill is about to cover it.
void payOwed(Bitmap& b, Rect area);
// Settles everything owed by bitmaps whose source is `source`, whose pixels are about to change
// or go.
void settleOwedFrom(Bitmap& source);
// Both of the above for a bitmap that goes, and forgets it as an owing bitmap.
void forgetOwed(Bitmap& b);
// Settles or pays what `b` owes inside `drawn`, as the covering requires.
void settleOrPayOwed(Bitmap& b, Rect drawn, Covering covering);

}  // namespace platform
