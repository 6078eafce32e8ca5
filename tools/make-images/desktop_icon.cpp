// Draws the desktop icon by sampling each pixel 4 x 4 times against the tile's shapes.
#include "desktop_icon.h"

#include <algorithm>
#include <cmath>

#include "image.h"
#include "spheres.h"

namespace images {

namespace {

// Signed distance from (x, y) to a rounded rectangle, negative inside.
double roundedBoxDistance(double x, double y, double left, double top, double right, double bottom, double radius) {
    const double cx = (left + right) / 2, cy = (top + bottom) / 2;
    const double hx = (right - left) / 2 - radius, hy = (bottom - top) / 2 - radius;
    const double qx = std::abs(x - cx) - hx, qy = std::abs(y - cy) - hy;
    const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    return outside + std::min(std::max(qx, qy), 0.0) - radius;
}

struct Sample {
    Rgb color;
    double alpha = 0;
};

// The tile's geometry in pixels of an icon, laid over the square [origin, origin + extent).
class Tile {
public:
    Tile(int size, double origin, double extent) {
        // Whole pixels at every size: the margin, the outline and the spheres' radius.
        margin_ = origin + std::round(extent / 16);
        far_ = origin + extent - std::round(extent / 16);
        outline_ = std::max(1.0, std::round(extent / 32));
        corner_ = std::round(extent * 0.12);
        // Larger spheres at the small sizes, so that they still read as spheres there.
        radius_ = std::round((far_ - margin_) * (extent <= 32 ? 0.36 : 0.30));
        shadow_ = size >= 48;
        offset_ = extent / 40;
        blur_ = extent / 24;
    }

    Sample at(double x, double y) const {
        const double d = roundedBoxDistance(x, y, margin_, margin_, far_, far_, corner_);
        if (d >= 0) {
            if (!shadow_) return {};
            const double s = roundedBoxDistance(x, y - offset_, margin_, margin_, far_, far_, corner_);
            return {Rgb{0, 0, 0}, 0.35 * (1.0 - smoothstep(-blur_ / 2, blur_, s))};
        }
        if (d > -outline_) return {Rgb{0, 58, 6}, 1};
        const double mid = (margin_ + far_) / 2;
        struct Half {
            const SphereStyle* style;
            double cx, cy;
        };
        const Half halves[4] = {{&redSphere(), mid, margin_},
                                {&whiteSphere(), mid, far_},
                                {&blueSphere(), margin_, mid},
                                {&greenSphere(), far_, mid}};
        for (const Half& h : halves) {
            const double u = (x - h.cx) / radius_, v = (y - h.cy) / radius_;
            const double r2 = u * u + v * v;
            if (r2 >= 1.0) continue;
            // A dark rim about a pixel wide parts each sphere from the tile at every size.
            const double rim = 1.0 - 1.2 / radius_;
            const Rgb lit = shadeSphere(*h.style, u, v);
            return {r2 > rim * rim ? mix(lit, Rgb{0, 40, 4}, 0.55) : lit, 1};
        }
        // The tile's face, lit from the top.
        const double t = (y - margin_) / (far_ - margin_);
        return {mix(Rgb{22, 168, 36}, Rgb{0, 112, 10}, t), 1};
    }

private:
    double margin_, far_, outline_, corner_, radius_, offset_, blur_;
    bool shadow_;
};

std::uint8_t byteOf(double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 255.0))); }

// Every pixel of a size x size image as the average of 4 x 4 samples of `shade` over `under`.
template <class Shade>
RgbaImage render(int size, Sample under, Shade shade) {
    constexpr int kSamples = 4;
    RgbaImage image{size, {}};
    image.rgba.reserve(static_cast<std::size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Rgb premultiplied;
            double alpha = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const Sample s = shade(x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples);
                    // s over `under`, premultiplied.
                    const double a = s.alpha + under.alpha * (1 - s.alpha);
                    premultiplied = premultiplied + s.color * s.alpha + under.color * (under.alpha * (1 - s.alpha));
                    alpha += a;
                }
            }
            alpha /= kSamples * kSamples;
            const Rgb c = alpha > 0 ? premultiplied * (1.0 / (alpha * kSamples * kSamples)) : Rgb{};
            image.rgba.insert(image.rgba.end(), {byteOf(c.r), byteOf(c.g), byteOf(c.b), byteOf(alpha * 255)});
        }
    }
    return image;
}

}  // namespace

RgbaImage drawDesktopIcon(int size) {
    const Tile tile(size, 0, size);
    return render(size, Sample{}, [&](double x, double y) { return tile.at(x, y); });
}

RgbaImage drawMaskableIcon(int size, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    const Tile tile(size, size * 0.1, size * 0.8);
    return render(size, Sample{Rgb{double(red), double(green), double(blue)}, 1},
                  [&](double x, double y) { return tile.at(x, y); });
}

}  // namespace images
