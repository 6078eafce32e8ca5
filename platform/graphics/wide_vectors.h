// Eight pixels at a time, and the attribute that builds a drawing loop a second time for
// processors with wider vector units.
#pragma once

#include <cstring>

#include "platform/types.h"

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

#if defined(__GNUC__)
// One 32-byte vector where the processor has them, two 16-byte ones elsewhere.
using EightPixels = Color __attribute__((vector_size(kEight * sizeof(Color))));

inline void setEight(EightPixels& v, Color c) { v = EightPixels{} + c; }

// Source pixels and the destination pixels under them, read together so that a caller can
// read a row's overlapping last eight before it writes the row.
struct EightPair {
    EightPixels from, to;
};
inline EightPair loadEight(const Color* dst, const Color* src) {
    EightPair p;
    std::memcpy(&p.from, src, sizeof p.from);
    std::memcpy(&p.to, dst, sizeof p.to);
    return p;
}
// Writes the source pixels that are not `key` (compared on the low 24 bits, written without
// the high byte) and keeps the destination under the others.
inline void blendEight(Color* dst, EightPair p, Color key) {
    p.from &= 0x00FFFFFFu;
    const EightPixels out = p.from == key ? p.to : p.from;
    std::memcpy(dst, &out, sizeof out);
}
inline void fillEight(Color* dst, const EightPixels& v) { std::memcpy(dst, &v, sizeof v); }
#else
struct EightPixels {
    Color lane[kEight];
};
inline void setEight(EightPixels& v, Color c) {
    for (Color& lane : v.lane) lane = c;
}
struct EightPair {
    EightPixels from, to;
};
inline EightPair loadEight(const Color* dst, const Color* src) {
    EightPair p;
    std::memcpy(p.from.lane, src, sizeof p.from);
    std::memcpy(p.to.lane, dst, sizeof p.to);
    return p;
}
inline void blendEight(Color* dst, EightPair p, Color key) {
    for (int i = 0; i < kEight; ++i) {
        const Color v = p.from.lane[i] & 0x00FFFFFFu;
        dst[i] = v == key ? p.to.lane[i] : v;
    }
}
inline void fillEight(Color* dst, const EightPixels& v) { std::memcpy(dst, v.lane, sizeof v); }
#endif

}  // namespace platform
