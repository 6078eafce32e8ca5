// The block copy and the transparent copy, unscaled and scaled, one row at a time.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/graphics/objects.h"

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

// The same four pixels at a time, for short rows (a half-sphere's are 10 and 20 pixels). With
// GCC or Clang four pixels are one 16-byte vector, loaded, blended and stored whole.
#if defined(__GNUC__)
using FourPixels = Color __attribute__((vector_size(4 * sizeof(Color))));
struct Four {
    FourPixels from, to;
};
inline Four loadFour(const Color* dst, const Color* src) {
    Four f;
    std::memcpy(&f.from, src, sizeof f.from);
    std::memcpy(&f.to, dst, sizeof f.to);
    return f;
}
inline void blendFour(Color* dst, Four f, Color key) {
    f.from &= kRgbMask;
    const auto keep = reinterpret_cast<FourPixels>(f.from == key);  // all ones under a key pixel
    const FourPixels out = (f.to & keep) | (f.from & ~keep);
    std::memcpy(dst, &out, sizeof out);
}
#else
struct Four {
    Color from[4], to[4];
};
inline Four loadFour(const Color* dst, const Color* src) {
    Four f;
    std::memcpy(f.from, src, sizeof f.from);
    std::memcpy(f.to, dst, sizeof f.to);
    return f;
}
inline void blendFour(Color* dst, Four f, Color key) {
    keyedPixels(f.to, f.from, 4, key);
    std::memcpy(dst, f.to, sizeof f.to);
}
#endif

// A row that is not a whole number of fours ends with four overlapping the four before. Those
// last four are read before anything of the row is written: blending is per pixel, so the
// overlapped pixels come out the same, and the read does not wait on the write before it.
// The source never overlaps the destination.
inline void keyedShortRow(Color* dst, const Color* src, std::int32_t count, Color key) {
    constexpr std::int32_t kFour = 4;
    if (count < kFour) {
        keyedPixels(dst, src, count, key);
        return;
    }
    const Four last = loadFour(dst + count - kFour, src + count - kFour);
    for (std::int32_t i = 0; i + kFour < count; i += kFour) blendFour(dst + i, loadFour(dst + i, src + i), key);
    blendFour(dst + count - kFour, last, key);
}

// Long rows (the background, the title, the banner) in fixed blocks of eight, which the
// compiler turns into vector compares and blends at any optimisation level; on x86-64 Linux a
// wider-vector version is chosen at load time where the processor has it. That choice costs an
// indirect call, more than a short row takes.
#if defined(__x86_64__) && defined(__linux__) && defined(__GNUC__)
#define KELVARO_WIDE_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define KELVARO_WIDE_VECTORS
#endif
KELVARO_WIDE_VECTORS
void keyedLongRow(Color* __restrict dst, const Color* __restrict src, std::int32_t count, Color key) {
    constexpr std::int32_t kBlock = 8;
    std::int32_t i = 0;
    for (; i + kBlock <= count; i += kBlock) {
        for (std::int32_t k = 0; k < kBlock; ++k) {
            const Color v = src[i + k] & kRgbMask;
            dst[i + k] = v == key ? dst[i + k] : v;
        }
    }
    keyedPixels(dst + i, src + i, count - i, key);
}

constexpr std::int32_t kLongRow = 64;

// One row of a source scaled across: pixel i is source[columns[i]]. Wide vectors gather too.
KELVARO_WIDE_VECTORS
void gatherRow(Color* __restrict out, const Color* __restrict source, const std::int32_t* __restrict columns,
               std::int32_t count) {
    for (std::int32_t i = 0; i < count; ++i) out[i] = source[columns[i]];
}

void keyedRow(Color* dst, const Color* src, std::int32_t count, Color key) {
    if (count >= kLongRow) keyedLongRow(dst, src, count, key);
    else keyedShortRow(dst, src, count, key);
}

// The scaled mapping of one axis: destination offset d (from the rectangle's start) reads
// source offset d * srcSize / dstSize.
std::int32_t sourceOffset(std::int32_t d, std::int32_t srcSize, std::int32_t dstSize) {
    return static_cast<std::int32_t>(static_cast<std::int64_t>(d) * srcSize / dstSize);
}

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
    const std::int32_t rows = lastRow - firstRow;
    if (count >= kLongRow) {
        for (std::int32_t i = 0; i < rows; ++i, target += to.stride, pixels += from.stride)
            keyedLongRow(target, pixels, count, key);
        return;
    }
    for (std::int32_t i = 0; i < rows; ++i, target += to.stride, pixels += from.stride)
        keyedShortRow(target, pixels, count, key);
}

}  // namespace

bool transparentCopy(Surface* dst, Rect dstRect, Surface* src, Rect srcRect, Color key) {
    if (!isLiveSurface(dst) || !isLiveSurface(src)) return false;
    const std::int32_t dw = dstRect.width(), dh = dstRect.height();
    const std::int32_t sw = srcRect.width(), sh = srcRect.height();
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return false;
    const PixelView to = targetOf(dst);
    const PixelView from = targetOf(src);
    const Color keyRgb = key & kRgbMask;
    const bool separate = !sharePixels(to, from);
    if (sw == dw && sh == dh && separate) {
        keyedCopyUnscaled(to, dstRect, from, {srcRect.left, srcRect.top}, keyRgb);
        return true;
    }
    const Span cols = visibleSpan(dstRect.left, dw, to.width, srcRect.left, sw, from.width);
    const Span rows = visibleSpan(dstRect.top, dh, to.height, srcRect.top, sh, from.height);
    const std::int32_t count = cols.last - cols.first;
    if (count <= 0 || rows.first >= rows.last) return true;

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
        for (std::int32_t i = 0; i < count; ++i)
            columnOf[static_cast<std::size_t>(i)] = srcRect.left + sourceOffset(cols.first + i, sw, dw);
    }
    std::int32_t builtRow = -1;
    for (std::int32_t dy = rows.first; dy < rows.last; ++dy) {
        const std::int32_t sy = srcRect.top + sourceOffset(dy, sh, dh);
        const Color* source = rowOf(from, sy);
        Color* target = rowOf(to, dstRect.top + dy) + dstRect.left + cols.first;
        if (direct) {
            keyedRow(target, source + srcRect.left + cols.first, count, keyRgb);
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
        keyedRow(target, scaledRow.data(), count, keyRgb);
    }
    return true;
}

bool blockCopy(Surface* dst, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
               Surface* src, std::int32_t sx, std::int32_t sy, std::uint32_t operation) {
    if (operation != kCopySource || !isLiveSurface(dst) || !isLiveSurface(src)) return false;
    if (width <= 0 || height <= 0) return true;
    const PixelView to = targetOf(dst);
    const PixelView from = targetOf(src);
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
