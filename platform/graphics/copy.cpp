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

// Copies every source pixel that is not the key. Written in fixed blocks of eight so the
// compiler turns each block into vector compares and blends at any optimisation level; on
// x86-64 Linux a wider-vector version is chosen at load time where the processor has it.
#if defined(__x86_64__) && defined(__linux__) && defined(__GNUC__)
#define KELVARO_WIDE_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define KELVARO_WIDE_VECTORS
#endif
KELVARO_WIDE_VECTORS
void keyedRow(Color* __restrict dst, const Color* __restrict src, std::int32_t count, Color key) {
    constexpr std::int32_t kBlock = 8;
    std::int32_t i = 0;
    for (; i + kBlock <= count; i += kBlock) {
        for (std::int32_t k = 0; k < kBlock; ++k) {
            const Color v = src[i + k] & kRgbMask;
            dst[i + k] = v == key ? dst[i + k] : v;
        }
    }
    for (; i < count; ++i) {
        const Color v = src[i] & kRgbMask;
        dst[i] = v == key ? dst[i] : v;
    }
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

}  // namespace

bool transparentCopy(Surface* dst, Rect dstRect, Surface* src, Rect srcRect, Color key) {
    if (!isLiveSurface(dst) || !isLiveSurface(src)) return false;
    const std::int32_t dw = dstRect.width(), dh = dstRect.height();
    const std::int32_t sw = srcRect.width(), sh = srcRect.height();
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return false;
    const PixelView to = targetOf(dst);
    const PixelView from = targetOf(src);
    const Span cols = visibleSpan(dstRect.left, dw, to.width, srcRect.left, sw, from.width);
    const Span rows = visibleSpan(dstRect.top, dh, to.height, srcRect.top, sh, from.height);
    const std::int32_t count = cols.last - cols.first;
    if (count <= 0 || rows.first >= rows.last) return true;

    // Rows are blended straight from the source unless the source is scaled across or shares
    // pixels with the destination; then from one row of source pixels, scaled across, rebuilt
    // only when the source row changes.
    const bool scaledAcross = sw != dw;
    const bool direct = !scaledAcross && !sharePixels(to, from);
    thread_local std::vector<Color> scaledRow;
    thread_local std::vector<std::int32_t> columnOf;
    if (!direct) scaledRow.resize(static_cast<std::size_t>(count));
    if (scaledAcross) {
        columnOf.resize(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i)
            columnOf[static_cast<std::size_t>(i)] = srcRect.left + sourceOffset(cols.first + i, sw, dw);
    }
    const Color keyRgb = key & kRgbMask;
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
                for (std::int32_t i = 0; i < count; ++i)
                    scaledRow[static_cast<std::size_t>(i)] = source[columnOf[static_cast<std::size_t>(i)]];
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
