// Pixels owed by whole copies: recorded, paid off by one-colour fills, copied when read or
// drawn over.
#include <algorithm>
#include <cstring>

#include "platform/graphics/objects.h"

namespace platform {
namespace {

void release(Bitmap& b) {
    b.owed.source = nullptr;
    b.owed.rows.clear();
    b.owed.owingRows = 0;
    std::vector<Bitmap*>& owing = owingBitmaps();
    owing.erase(std::remove(owing.begin(), owing.end(), &b), owing.end());
}

void copySpan(Bitmap& b, std::int32_t y, std::int32_t first, std::int32_t last) {
    if (first >= last) return;
    const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(b.width) + static_cast<std::size_t>(first);
    std::memcpy(b.pixels.data() + at, b.owed.source->pixels.data() + at, static_cast<std::size_t>(last - first) * sizeof(Color));
}

Rect onBitmap(const Bitmap& b, Rect r) {
    return {std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, b.width), std::min(r.bottom, b.height)};
}

// Takes the columns of `area` out of the spans of its rows, copying them or not. A row owes one
// span, so when the area lies strictly inside it the piece on the left is copied as well.
void takeOut(Bitmap& b, Rect area, bool copy) {
    const Rect r = onBitmap(b, area);
    for (std::int32_t y = r.top; y < r.bottom; ++y) {
        OwedSpan& s = b.owed.rows[static_cast<std::size_t>(y)];
        const std::int32_t first = std::max(s.first, r.left), last = std::min(s.last, r.right);
        if (first >= last) continue;
        if (copy) copySpan(b, y, first, last);
        if (s.first < first && last < s.last) {
            copySpan(b, y, s.first, first);
            s.first = last;
        } else if (s.first < first) {
            s.last = first;
        } else {
            s.first = last;
        }
        if (s.first >= s.last) --b.owed.owingRows;
    }
    if (b.owed.owingRows == 0) release(b);
    else b.owed.clear = r;
}

}  // namespace

void owe(Bitmap& to, const Bitmap& from, Rect area) {
    if (to.owed.source != nullptr && to.owed.source != &from) settleOwed(to);
    const Rect r = onBitmap(to, area);
    if (r.left >= r.right || r.top >= r.bottom) return;
    if (to.owed.source == nullptr) {
        to.owed.source = &from;
        to.owed.rows.assign(static_cast<std::size_t>(to.height), OwedSpan{});
        owingBitmaps().push_back(&to);
    }
    for (std::int32_t y = r.top; y < r.bottom; ++y) {
        OwedSpan& s = to.owed.rows[static_cast<std::size_t>(y)];
        if (s.first >= s.last) {
            s = {r.left, r.right};
            ++to.owed.owingRows;
        } else {
            s = {std::min(s.first, r.left), std::max(s.last, r.right)};
        }
    }
    to.owed.clear = Rect{};
}

void settleOwed(Bitmap& b, const Rect* area) {
    if (b.owed.source == nullptr) return;
    takeOut(b, area != nullptr ? *area : Rect{0, 0, b.width, b.height}, true);
}

void payOwed(Bitmap& b, Rect area) {
    if (b.owed.source != nullptr) takeOut(b, area, false);
}

void settleOwedFrom(const Bitmap& source) {
    std::vector<Bitmap*>& owing = owingBitmaps();
    for (std::size_t i = 0; i < owing.size();) {
        if (owing[i]->owed.source == &source) settleOwed(*owing[i]);  // settled in full, it leaves the list
        else ++i;
    }
}

void forgetOwed(Bitmap& b) {
    if (owingBitmaps().empty()) return;
    settleOwedFrom(b);
    if (b.owed.source != nullptr) release(b);
}

}  // namespace platform
