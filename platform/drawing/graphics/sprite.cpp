// Sprites: a picture's non-key pixels as runs, made once and drawn with plain copies.
#include "platform/drawing/sprite.h"

#include <algorithm>
#include <cstring>

#include "platform/drawing/graphics/objects.h"
#include "platform/drawing/graphics/wide_vectors.h"

namespace platform {
namespace {

// `count` pixels to dst from src, which do not overlap, with no call and no loop per pixel:
// eights, the last overlapping the one before; two overlapping fours below eight; one by one
// below four. The overlapped pixels are written twice with the same values.
inline void copyRun(Color* dst, const Color* src, std::int32_t count) {
    if (count >= kEight) {
        EightPixels last;
        std::memcpy(&last, src + count - kEight, sizeof last);
        for (std::int32_t i = 0; i + kEight < count; i += kEight) {
            EightPixels eight;
            std::memcpy(&eight, src + i, sizeof eight);
            std::memcpy(dst + i, &eight, sizeof eight);
        }
        std::memcpy(dst + count - kEight, &last, sizeof last);
        return;
    }
    if (count >= kFour) {
        FourPixels first, last;
        std::memcpy(&first, src, sizeof first);
        std::memcpy(&last, src + count - kFour, sizeof last);
        std::memcpy(dst, &first, sizeof first);
        std::memcpy(dst + count - kFour, &last, sizeof last);
        return;
    }
    for (std::int32_t i = 0; i < count; ++i) dst[i] = src[i];
}

}  // namespace

Sprite makeSprite(Surface* source, Rect area, Color key) {
    Sprite sprite;
    if (!isLiveSurface(source) || isEmpty(area)) return sprite;
    sprite.width_ = area.width();
    sprite.height_ = area.height();
    const PixelView from = sourceOf(source);
    const Color keyRgb = key & kRgbMask;
    const std::int32_t firstColumn = std::max(area.left, 0), lastColumn = std::min(area.right, from.width);
    for (std::int32_t y = std::max(area.top, 0); y < std::min(area.bottom, from.height); ++y) {
        const Color* row = from.pixels + static_cast<std::ptrdiff_t>(y) * from.stride;
        for (std::int32_t x = firstColumn; x < lastColumn;) {
            if ((row[x] & kRgbMask) == keyRgb) {
                ++x;
                continue;
            }
            const std::int32_t start = x;
            const auto offset = static_cast<std::int32_t>(sprite.pixels_.size());
            for (; x < lastColumn && (row[x] & kRgbMask) != keyRgb; ++x) sprite.pixels_.push_back(row[x] & kRgbMask);
            sprite.runs_.push_back({y - area.top, start - area.left, x - start, offset});
        }
    }
    return sprite;
}

namespace {

// Every run of a sprite lying wholly inside the target, `origin` being its top-left pixel there:
// no clipping, one loop over the whole sprite.
KELVARO_WIDE_VECTORS
void drawInside(Color* origin, std::ptrdiff_t stride, const Sprite::Run* runs, std::size_t count, const Color* pixels) {
    for (std::size_t i = 0; i < count; ++i) {
        const Sprite::Run& run = runs[i];
        copyRun(origin + run.row * stride + run.left, pixels + run.offset, run.length);
    }
}

}  // namespace

bool drawSprite(Surface* target, std::int32_t x, std::int32_t y, const Sprite& sprite) {
    if (!isLiveSurface(target)) return false;
    const PixelView to = targetOf(target);
    if (sprite.runs_.empty()) return true;
    if (x >= 0 && y >= 0 && x + sprite.width_ <= to.width && y + sprite.height_ <= to.height) {
        drawInside(to.pixels + static_cast<std::ptrdiff_t>(y) * to.stride + x, to.stride, sprite.runs_.data(),
                   sprite.runs_.size(), sprite.pixels_.data());
        return true;
    }
    for (const Sprite::Run& run : sprite.runs_) {
        const std::int32_t row = y + run.row;
        const std::int32_t from = std::max(x + run.left, 0);
        const std::int32_t until = std::min(x + run.left + run.length, to.width);
        if (row < 0 || row >= to.height || from >= until) continue;
        copyRun(to.pixels + static_cast<std::ptrdiff_t>(row) * to.stride + from,
                sprite.pixels_.data() + run.offset + (from - x - run.left), until - from);
    }
    return true;
}

}  // namespace platform
