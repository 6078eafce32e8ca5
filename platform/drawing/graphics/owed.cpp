// Pixels owed by whole copies: recorded, paid off by one-color fills, copied when read or
// drawn over.
#include "platform/drawing/graphics/owed.h"

#include <algorithm>
#include <cstring>

#include "platform/drawing/graphics/objects.h"

namespace platform {
namespace {

void release(Bitmap& b) {
    --b.caches.owed.source->caches.lentTo;
    b.caches.owed.source = nullptr;
    b.caches.owed.areas.clear();
    std::vector<Bitmap*>& owing = owingBitmaps();
    owing.erase(std::remove(owing.begin(), owing.end(), &b), owing.end());
}

// Whether anything `b` owes lies inside `r`.
bool overlapsOwed(const Bitmap& b, Rect r) {
    return std::any_of(b.caches.owed.areas.begin(), b.caches.owed.areas.end(),
                       [&r](const Rect& a) { return !isEmpty(intersect(a, r)); });
}

void copyArea(Bitmap& b, Rect r) {
    const auto width = static_cast<std::size_t>(b.width);
    const auto bytes = static_cast<std::size_t>(r.width()) * sizeof(Color);
    for (std::int32_t y = r.top; y < r.bottom; ++y) {
        const std::size_t at = static_cast<std::size_t>(y) * width + static_cast<std::size_t>(r.left);
        std::memcpy(b.pixels.data() + at, b.caches.owed.source->pixels.data() + at, bytes);
    }
}

void settleAll(Bitmap& b) {
    for (const Rect& r : b.caches.owed.areas) copyArea(b, r);
    release(b);
}

// Adds a piece to disjoint rectangles, joined to one it continues exactly (same columns, next
// rows): the strips left beside a row of rectangles filled one after another become one.
void addPiece(std::vector<Rect>& areas, Rect piece) {
    for (Rect& a : areas) {
        if (a.left != piece.left || a.right != piece.right) continue;
        if (a.bottom == piece.top) {
            a.bottom = piece.bottom;
            return;
        }
        if (a.top == piece.bottom) {
            a.top = piece.top;
            return;
        }
    }
    areas.push_back(piece);
}

// Takes `area` out of what `b` owes, copying the pixels taken or not. Each owed rectangle it
// meets leaves up to four pieces, above, below, left and right of the part taken; none of them
// meets `area`, so the scan passes over those appended, or over a rectangle one was joined to,
// whose two parts both lie outside `area`.
void takeOut(Bitmap& b, Rect area, bool copy) {
    std::vector<Rect>& areas = b.caches.owed.areas;
    for (std::size_t i = 0; i < areas.size();) {
        const Rect a = areas[i];
        const Rect cut = intersect(a, area);
        if (isEmpty(cut)) {
            ++i;
            continue;
        }
        if (copy) copyArea(b, cut);
        areas[i] = areas.back();
        areas.pop_back();
        for (const Rect piece : {Rect{a.left, a.top, a.right, cut.top}, Rect{a.left, cut.bottom, a.right, a.bottom},
                                 Rect{a.left, cut.top, cut.left, cut.bottom}, Rect{cut.right, cut.top, a.right, cut.bottom}})
            if (!isEmpty(piece)) addPiece(areas, piece);
    }
    // Holes cut one inside another multiply the pieces; past a few, it is cheaper to copy them.
    constexpr std::size_t kMostAreas = 32;
    if (areas.empty()) release(b);
    else if (areas.size() > kMostAreas) settleAll(b);
    else b.caches.owed.clear = intersect(area, {0, 0, b.width, b.height});
}

}  // namespace

void owe(Bitmap& to, Bitmap& from, Rect area) {
    if (to.caches.owed.source != nullptr && to.caches.owed.source != &from) settleOwed(to);
    const Rect r = intersect(area, {0, 0, to.width, to.height});
    if (isEmpty(r)) return;
    if (to.caches.owed.source != nullptr) takeOut(to, r, false);  // owed again as part of r
    if (to.caches.owed.source == nullptr) {
        to.caches.owed.source = &from;
        ++from.caches.lentTo;
        owingBitmaps().push_back(&to);
    }
    to.caches.owed.areas.push_back(r);
    to.caches.owed.clear = Rect{};
}

void settleOwed(Bitmap& b, const Rect* area) {
    if (b.caches.owed.source == nullptr) return;
    if (area == nullptr) settleAll(b);
    else takeOut(b, *area, true);
}

void payOwed(Bitmap& b, Rect area) {
    if (b.caches.owed.source != nullptr) takeOut(b, area, false);
}

void settleOwedFrom(Bitmap& source) {
    std::vector<Bitmap*>& owing = owingBitmaps();
    for (std::size_t i = 0; source.caches.lentTo != 0 && i < owing.size();) {
        if (owing[i]->caches.owed.source == &source) settleOwed(*owing[i]);  // settled in full, it leaves the list
        else ++i;
    }
}

void forgetOwed(Bitmap& b) {
    settleOwedFrom(b);
    if (b.caches.owed.source != nullptr) release(b);
}

void settleOrPayOwed(Bitmap& b, Rect drawn, Covering covering) {
    const Rect& clear = b.caches.owed.clear;
    if (drawn.left >= clear.left && drawn.right <= clear.right && drawn.top >= clear.top && drawn.bottom <= clear.bottom)
        return;
    if (!overlapsOwed(b, drawn)) return;
    if (covering == Covering::WithOneColor) payOwed(b, drawn);
    else settleOwed(b, &drawn);
}

}  // namespace platform
