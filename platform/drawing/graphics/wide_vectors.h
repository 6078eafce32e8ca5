// Eight or four pixels at a time, and the attribute that builds a drawing loop a second time
// for processors with wider vector units.
#pragma once

#include <cstring>

#include "platform/drawing/types.h"

namespace platform {

// On x86-64 Linux a function so marked also exists in a version for processors with 256-bit
// vectors, picked once at load time. Each call then costs an indirect jump, so it goes on
// loops over a whole rectangle, not on one row.
#if defined(__x86_64__) && defined(__linux__) && defined(__GNUC__)
#define KELVARO_WIDE_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define KELVARO_WIDE_VECTORS
#endif

inline constexpr int kEight = 8;
inline constexpr int kFour = 4;

// Source pixels and the destination pixels under them, read together so that a caller can
// read a row's overlapping last pixels before it writes the row.
template <class Pixels>
struct PixelPair {
    Pixels from, to;
};
template <class Pixels>
inline PixelPair<Pixels> loadPair(const Color* dst, const Color* src) {
    PixelPair<Pixels> p;
    std::memcpy(&p.from, src, sizeof p.from);
    std::memcpy(&p.to, dst, sizeof p.to);
    return p;
}

#if defined(__GNUC__)
// Eight pixels are one 32-byte vector where the processor has them, two 16-byte ones elsewhere;
// four pixels are one 16-byte vector.
using EightPixels = Color __attribute__((vector_size(kEight * sizeof(Color))));
using FourPixels = Color __attribute__((vector_size(kFour * sizeof(Color))));

inline void setFour(FourPixels& v, Color c) { v = FourPixels{} + c; }

// Writes the source pixels that are not `key` (compared on the low 24 bits, written without
// the high byte) and keeps the destination under the others.
template <class Pixels>
inline void blendPair(Color* dst, PixelPair<Pixels> p, Color key) {
    p.from &= 0x00FFFFFFu;
    const Pixels out = p.from == key ? p.to : p.from;
    std::memcpy(dst, &out, sizeof out);
}
#else
template <int N>
struct Lanes {
    Color lane[N];
};
using EightPixels = Lanes<kEight>;
using FourPixels = Lanes<kFour>;

inline void setFour(FourPixels& v, Color c) {
    for (Color& lane : v.lane) lane = c;
}
template <class Pixels>
inline void blendPair(Color* dst, const PixelPair<Pixels>& p, Color key) {
    constexpr int kLanes = sizeof(Pixels) / sizeof(Color);
    for (int i = 0; i < kLanes; ++i) {
        const Color v = p.from.lane[i] & 0x00FFFFFFu;
        dst[i] = v == key ? p.to.lane[i] : v;
    }
}
#endif

using EightPair = PixelPair<EightPixels>;
using FourPair = PixelPair<FourPixels>;
inline EightPair loadEight(const Color* dst, const Color* src) { return loadPair<EightPixels>(dst, src); }
inline FourPair loadFour(const Color* dst, const Color* src) { return loadPair<FourPixels>(dst, src); }
inline void blendEight(Color* dst, const EightPair& p, Color key) { blendPair(dst, p, key); }
inline void blendFour(Color* dst, const FourPair& p, Color key) { blendPair(dst, p, key); }
inline void fillFour(Color* dst, const FourPixels& v) { std::memcpy(dst, &v, sizeof v); }

}  // namespace platform
