// The block copy and the transparent copy, unscaled and scaled.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/drawing/graphics/objects.h"
#include "platform/drawing/graphics/wide_vectors.h"

namespace platform {
namespace {

Color* rowOf(const PixelView& view, std::int32_t y) {
    return view.pixels + static_cast<std::ptrdiff_t>(y) * view.stride;
}

// Copies every source pixel that is not the key.
inline void keyedPixels(Color* dst, const Color* src, std::int32_t count, Color key) {
    for (std::int32_t i = 0; i < count; ++i) {
        const Color v = src[i] & kRgbMask;
        dst[i] = v == key ? dst[i] : v;
    }
}

// Eight pixels at a time. A row that is not a whole number of eights ends with eight
// overlapping the eight before. Those last eight are read before anything of the row is
// written: blending is per pixel, so the overlapped pixels come out the same, and the read does
// not wait on the write before it. The source never overlaps the destination.
inline void keyedRow(Color* dst, const Color* src, std::int32_t count, Color key) {
    if (count < kEight) {
        keyedPixels(dst, src, count, key);
        return;
    }
    const EightPair last = loadEight(dst + count - kEight, src + count - kEight);
    for (std::int32_t i = 0; i + kEight < count; i += kEight) blendEight(dst + i, loadEight(dst + i, src + i), key);
    blendEight(dst + count - kEight, last, key);
}

// Rows of 9 to 24 pixels (small sprites) as a fixed number of eights, the last
// overlapping the one before, or ending with a four when the eights leave four pixels or fewer:
// fewer pixels written twice. All of a row is read before any of it is written, and there is
// no loop to run per row.
template <int Eights, bool LastFour>
inline void keyedNarrowRows(Color* dst, std::ptrdiff_t dstStride, const Color* src, std::ptrdiff_t srcStride,
                            std::int32_t count, std::int32_t rows, Color key) {
    auto eightAt = [count](int e) { return LastFour || e + 1 < Eights ? e * kEight : count - kEight; };
    for (std::int32_t i = 0; i < rows; ++i, dst += dstStride, src += srcStride) {
        EightPair eights[Eights];
        for (int e = 0; e < Eights; ++e) eights[e] = loadEight(dst + eightAt(e), src + eightAt(e));
        FourPair four{};
        if constexpr (LastFour) four = loadFour(dst + count - kFour, src + count - kFour);
        for (int e = 0; e < Eights; ++e) blendEight(dst + eightAt(e), eights[e], key);
        if constexpr (LastFour) blendFour(dst + count - kFour, four, key);
    }
}

// Rows of 4 to 7 pixels (the side halves of small spheres) as two fours, the second overlapping
// the first, both read before either is written.
inline void keyedShortRows(Color* dst, std::ptrdiff_t dstStride, const Color* src, std::ptrdiff_t srcStride,
                           std::int32_t count, std::int32_t rows, Color key) {
    for (std::int32_t i = 0; i < rows; ++i, dst += dstStride, src += srcStride) {
        const FourPair first = loadFour(dst, src);
        const FourPair last = loadFour(dst + count - kFour, src + count - kFour);
        blendFour(dst, first, key);
        blendFour(dst + count - kFour, last, key);
    }
}

// `rows` rows of `count` pixels, each stride apart (a sprite, a whole picture, one row of a
// scaled copy).
KELVARO_WIDE_VECTORS
void keyedRows(Color* dst, std::ptrdiff_t dstStride, const Color* src, std::ptrdiff_t srcStride, std::int32_t count,
               std::int32_t rows, Color key) {
    if (count >= kFour && count < kEight) return keyedShortRows(dst, dstStride, src, srcStride, count, rows, key);
    if (count > kEight && count <= kEight + kFour)
        return keyedNarrowRows<1, true>(dst, dstStride, src, srcStride, count, rows, key);
    if (count > kEight && count <= 2 * kEight)
        return keyedNarrowRows<2, false>(dst, dstStride, src, srcStride, count, rows, key);
    if (count > 2 * kEight && count <= 2 * kEight + kFour)
        return keyedNarrowRows<2, true>(dst, dstStride, src, srcStride, count, rows, key);
    if (count > 2 * kEight && count <= 3 * kEight)
        return keyedNarrowRows<3, false>(dst, dstStride, src, srcStride, count, rows, key);
    for (std::int32_t i = 0; i < rows; ++i, dst += dstStride, src += srcStride) keyedRow(dst, src, count, key);
}

// One row of a source scaled across, without the high bytes: pixel i is source[columns[i]].
// Wide vectors gather too.
KELVARO_WIDE_VECTORS
void gatherRow(Color* __restrict out, const Color* __restrict source, const std::int32_t* __restrict columns,
               std::int32_t count) {
    for (std::int32_t i = 0; i < count; ++i) out[i] = source[columns[i]] & kRgbMask;
}

// The scaled mapping of one axis: destination offset d (from the rectangle's start) reads
// source offset d * srcSize / dstSize.
std::int32_t sourceOffset(std::int32_t d, std::int32_t srcSize, std::int32_t dstSize) {
    return static_cast<std::int32_t>(static_cast<std::int64_t>(d) * srcSize / dstSize);
}

// The same mapping for offsets one after another, d, d + 1, ..., without a division each.
class SourceSteps {
public:
    SourceSteps(std::int32_t d, std::int32_t srcSize, std::int32_t dstSize)
        : whole_(srcSize / dstSize), part_(srcSize % dstSize), dstSize_(dstSize) {
        const std::int64_t scaled = std::int64_t{d} * srcSize;
        offset_ = static_cast<std::int32_t>(scaled / dstSize);
        remainder_ = scaled % dstSize;
    }
    std::int32_t offset() const { return offset_; }
    void next() {
        offset_ += whole_;
        remainder_ += part_;
        if (remainder_ >= dstSize_) {
            ++offset_;
            remainder_ -= dstSize_;
        }
    }

private:
    std::int32_t whole_, part_, dstSize_;
    std::int32_t offset_ = 0;
    std::int64_t remainder_ = 0;
};

// The range [first, last) of destination offsets along one axis whose pixel lies inside the
// destination (0 to dstLimit) and whose source pixel lies inside the source (0 to srcLimit).
struct Span {
    std::int32_t first = 0;
    std::int32_t last = 0;
};
Span visibleSpan(std::int32_t dstStart, std::int32_t dstSize, std::int32_t dstLimit, std::int32_t srcStart,
                 std::int32_t srcSize, std::int32_t srcLimit) {
    Span s{std::max(0, -dstStart), std::min(dstSize, dstLimit - dstStart)};
    // The mapping is non-decreasing, so the offsets reading inside the source are contiguous.
    while (s.first < s.last && srcStart + sourceOffset(s.first, srcSize, dstSize) < 0) ++s.first;
    while (s.last > s.first && srcStart + sourceOffset(s.last - 1, srcSize, dstSize) >= srcLimit) --s.last;
    return s;
}

// Whether two views' pixel memory overlaps (a copy within one bitmap, or views of one buffer).
bool sharePixels(const PixelView& a, const PixelView& b) {
    const auto* aEnd = a.pixels + static_cast<std::ptrdiff_t>(a.height) * a.stride;
    const auto* bEnd = b.pixels + static_cast<std::ptrdiff_t>(b.height) * b.stride;
    return a.pixels < bEnd && b.pixels < aEnd;
}

// Unscaled, between separate pixels: the mapping is the identity, so clipping needs no
// division and each row is blended straight from the source.
void keyedCopyUnscaled(const PixelView& to, Rect dstRect, const PixelView& from, Point source, Color key) {
    const std::int32_t firstColumn = std::max({0, -dstRect.left, -source.x});
    const std::int32_t lastColumn = std::min({dstRect.width(), to.width - dstRect.left, from.width - source.x});
    const std::int32_t firstRow = std::max({0, -dstRect.top, -source.y});
    const std::int32_t lastRow = std::min({dstRect.height(), to.height - dstRect.top, from.height - source.y});
    const std::int32_t count = lastColumn - firstColumn;
    if (count <= 0 || firstRow >= lastRow) return;
    Color* target = rowOf(to, dstRect.top + firstRow) + dstRect.left + firstColumn;
    const Color* pixels = rowOf(from, source.y + firstRow) + source.x + firstColumn;
    keyedRows(target, to.stride, pixels, from.stride, count, lastRow - firstRow, key);
}

// A copy scaled along either axis, or within one bitmap's pixels. Kept out of line, so that the
// unscaled copies drawn many times a frame stay short.
[[gnu::noinline]] void scaledOrOverlappingCopy(const PixelView& to, Rect dstRect, const PixelView& from, Rect srcRect,
                                               Color keyRgb, bool separate) {
    const std::int32_t dw = dstRect.width(), dh = dstRect.height();
    const std::int32_t sw = srcRect.width(), sh = srcRect.height();
    const Span cols = visibleSpan(dstRect.left, dw, to.width, srcRect.left, sw, from.width);
    const Span rows = visibleSpan(dstRect.top, dh, to.height, srcRect.top, sh, from.height);
    const std::int32_t count = cols.last - cols.first;
    if (count <= 0 || rows.first >= rows.last) return;

    // Rows are blended straight from the source unless the source is scaled across or shares
    // pixels with the destination; then from one row of source pixels, scaled across, rebuilt
    // only when the source row changes.
    const bool scaledAcross = sw != dw;
    const bool direct = !scaledAcross && separate;
    thread_local std::vector<Color> scaledRow;
    thread_local std::vector<std::int32_t> columnOf;
    if (!direct) scaledRow.resize(static_cast<std::size_t>(count));
    if (scaledAcross) {
        columnOf.resize(static_cast<std::size_t>(count));
        SourceSteps column(cols.first, sw, dw);
        for (std::int32_t i = 0; i < count; ++i, column.next())
            columnOf[static_cast<std::size_t>(i)] = srcRect.left + column.offset();
    }
    std::int32_t builtRow = -1;
    SourceSteps row(rows.first, sh, dh);
    for (std::int32_t dy = rows.first; dy < rows.last; ++dy, row.next()) {
        const std::int32_t sy = srcRect.top + row.offset();
        const Color* source = rowOf(from, sy);
        Color* target = rowOf(to, dstRect.top + dy) + dstRect.left + cols.first;
        if (direct) {
            keyedRows(target, 0, source + srcRect.left + cols.first, 0, count, 1, keyRgb);
            continue;
        }
        if (sy != builtRow) {
            if (scaledAcross) {
                gatherRow(scaledRow.data(), source, columnOf.data(), count);
            } else {
                std::memcpy(scaledRow.data(), source + srcRect.left + cols.first,
                            static_cast<std::size_t>(count) * sizeof(Color));
            }
            builtRow = sy;
        }
        keyedRows(target, 0, scaledRow.data(), 0, count, 1, keyRgb);
    }
}

}  // namespace

bool transparentCopy(Surface* dst, Rect dstRect, Surface* src, Rect srcRect, Color key) {
    if (!isLiveSurface(dst) || !isLiveSurface(src)) return false;
    const std::int32_t dw = dstRect.width(), dh = dstRect.height();
    const std::int32_t sw = srcRect.width(), sh = srcRect.height();
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return false;
    const Color keyRgb = key & kRgbMask;
    const PixelView from = sourceOf(src);
    const PixelView to = targetOf(dst);
    const bool separate = !sharePixels(to, from);
    if (sw == dw && sh == dh && separate) {
        keyedCopyUnscaled(to, dstRect, from, {srcRect.left, srcRect.top}, keyRgb);
        return true;
    }
    scaledOrOverlappingCopy(to, dstRect, from, srcRect, keyRgb, separate);
    return true;
}

bool blockCopy(Surface* dst, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, Surface* src,
               std::int32_t sx, std::int32_t sy, std::uint32_t operation) {
    if (operation != kCopySource || !isLiveSurface(dst) || !isLiveSurface(src)) return false;
    if (width <= 0 || height <= 0) return true;
    const PixelView from = sourceOf(src);
    const PixelView to = targetOf(dst);
    // Clip the block to both surfaces, moving source and destination together.
    const std::int32_t cutLeft = std::max({0, -x, -sx});
    const std::int32_t cutTop = std::max({0, -y, -sy});
    x += cutLeft, sx += cutLeft, width -= cutLeft;
    y += cutTop, sy += cutTop, height -= cutTop;
    width = std::min({width, to.width - x, from.width - sx});
    height = std::min({height, to.height - y, from.height - sy});
    if (width <= 0 || height <= 0) return true;
    const std::size_t bytes = static_cast<std::size_t>(width) * sizeof(Color);
    if (width == to.stride && width == from.stride) {  // whole rows: one contiguous block
        std::memmove(rowOf(to, y), rowOf(from, sy), bytes * static_cast<std::size_t>(height));
        return true;
    }
    // Within one surface a downward move must copy the bottom row first.
    const bool bottomUp = to.pixels == from.pixels && y > sy;
    for (std::int32_t i = 0; i < height; ++i) {
        const std::int32_t row = bottomUp ? height - 1 - i : i;
        std::memmove(rowOf(to, y + row) + x, rowOf(from, sy + row) + sx, bytes);
    }
    return true;
}

}  // namespace platform
