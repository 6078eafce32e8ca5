// Runs of a row's pixels that are not the key, found once and then copied without reading or
// comparing the pixels under them.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/graphics/objects.h"
#include "platform/graphics/wide_vectors.h"

namespace platform {

// Appends the runs of `width` pixels from `row` that are not `key` (compared on the low 24
// bits), `start` and `end` counted from `row`.
void appendRuns(std::vector<Run>& runs, const Color* row, std::int32_t width, Color key);

// A run's pixels with fixed-size moves: eights, the last eight overlapping the eight before;
// two overlapping fours for four to seven; one by one below four. The banner's letters make
// runs of every length, so short ones matter as much as long ones.
inline void copyPixels(Color* dst, const Color* src, std::int32_t n) {
    if (n >= kEight) {
        for (std::int32_t i = 0; i + kEight < n; i += kEight) std::memcpy(dst + i, src + i, kEight * sizeof(Color));
        std::memcpy(dst + n - kEight, src + n - kEight, kEight * sizeof(Color));
    } else if (n >= kFour) {
        std::memcpy(dst, src, kFour * sizeof(Color));
        std::memcpy(dst + n - kFour, src + n - kFour, kFour * sizeof(Color));
    } else {
        for (std::int32_t i = 0; i < n; ++i) dst[i] = src[i];
    }
}

// Copies the pixels of runs [first, last) of one row from `row` to `dst`. Run pixels are
// copied as they are, so they must have the high byte clear. The two never overlap.
inline void copyRuns(Color* dst, const Color* row, const Run* first, const Run* last) {
    for (const Run* run = first; run != last; ++run) copyPixels(dst + run->start, row + run->start, run->end - run->start);
}

}  // namespace platform
