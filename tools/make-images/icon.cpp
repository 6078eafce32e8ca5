// The icon, drawn with the spheres' own shading and four samples a side per pixel.
#include "icon.h"

#include "spheres.h"

namespace images {

IconImage drawIcon(int size) {
    struct Half {
        const SphereStyle* style;
        double cx, cy;  // centre, in icon sizes
    };
    const Half halves[4] = {
        {&redSphere(), 0.5, 0.0}, {&whiteSphere(), 0.5, 1.0}, {&blueSphere(), 0.0, 0.5}, {&greenSphere(), 1.0, 0.5}};
    const double radius = 0.34;
    const Rgb field{0, 130, 8};
    constexpr int kSamples = 4;
    IconImage icon{size, {}};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Rgb sum;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const double px = (x + (sx + 0.5) / kSamples) / size, py = (y + (sy + 0.5) / kSamples) / size;
                    Rgb c = field;
                    for (const Half& h : halves) {
                        const double u = (px - h.cx) / radius, v = (py - h.cy) / radius;
                        const double r2 = u * u + v * v;
                        if (r2 < 1.0) c = mix(shadeSphere(*h.style, u, v), field, smoothstep(0.82, 1.0, r2) * 0.6);
                    }
                    sum = sum + c;
                }
            }
            icon.pixels.push_back(toRgb8(sum * (1.0 / (kSamples * kSamples))));
        }
    }
    return icon;
}

}  // namespace images
