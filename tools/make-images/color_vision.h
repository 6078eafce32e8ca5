// How far apart two colors look: CIEDE2000 in CIELAB (D65), with normal vision and through the
// Machado, Oliveira and Fernandes (2009) simulations of protanopia, deuteranopia and tritanopia
// at severity 1.0, applied to linear RGB. Shared by the color search and the color test.
#pragma once

#include <lcms2.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace color_vision {

using Triple = std::array<double, 3>;  // sRGB or linear RGB, 0 to 1 per channel
using Matrix = std::array<Triple, 3>;

struct Vision {
    const char* name;
    Matrix m;  // on linear RGB; the identity for normal vision
};
inline constexpr Vision kVisions[] = {
    {"normal", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protanopia",
     {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia",
     {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia",
     {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}}},
};

inline double toLinear(double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }
inline double fromLinear(double v) {
    v = std::clamp(v, 0.0, 1.0);
    return v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
}

// An sRGB color as the vision sees it, in CIELAB under the sRGB white; a simulated color
// outside the sRGB gamut is clipped to it, as a screen would show it.
inline cmsCIELab seen(const Triple& srgb, const Vision& vision) {
    Triple lin{}, simulated{};
    for (int i = 0; i < 3; ++i) lin[i] = toLinear(srgb[i]);
    for (int i = 0; i < 3; ++i)
        simulated[i] =
            toLinear(fromLinear(vision.m[i][0] * lin[0] + vision.m[i][1] * lin[1] + vision.m[i][2] * lin[2]));
    const cmsCIEXYZ xyz{0.4124564 * simulated[0] + 0.3575761 * simulated[1] + 0.1804375 * simulated[2],
                        0.2126729 * simulated[0] + 0.7151522 * simulated[1] + 0.0721750 * simulated[2],
                        0.0193339 * simulated[0] + 0.1191920 * simulated[1] + 0.9503041 * simulated[2]};
    const cmsCIEXYZ d65{0.95047, 1.0, 1.08883};
    cmsCIELab lab;
    cmsXYZ2Lab(&d65, &lab, &xyz);
    return lab;
}

inline double difference(const cmsCIELab& a, const cmsCIELab& b) { return cmsCIE2000DeltaE(&a, &b, 1, 1, 1); }

}  // namespace color_vision
