// The bar's icons as shapes in cell coordinates, sampled four times a side per pixel.
#include "bar_icons.h"

#include <array>
#include <cmath>
#include <functional>
#include <numbers>

namespace images {
namespace {

constexpr int kCellWidth = 24;
constexpr int kCellHeight = 25;  // the bar's height less its top divider
constexpr int kIcons = 5;
constexpr int kLevels = 16;      // grey levels of the table
constexpr double kStroke = 1.1;  // half the width of a line

using Shape = std::function<bool(double x, double y)>;

double distanceToSegment(double x, double y, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    const double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(x - ax - t * dx, y - ay - t * dy);
}

// Inside the triangle a, b, c (either winding).
bool inTriangle(double x, double y, std::array<double, 6> t) {
    const auto side = [&](double ax, double ay, double bx, double by) {
        return (bx - ax) * (y - ay) - (by - ay) * (x - ax);
    };
    const double s1 = side(t[0], t[1], t[2], t[3]), s2 = side(t[2], t[3], t[4], t[5]),
                 s3 = side(t[4], t[5], t[0], t[1]);
    return (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
}

// The angle of (x, y) about a centre, counted anticlockwise on the screen from the right, in
// degrees from -180 to 180.
double angleAbout(double x, double y, double cx, double cy) {
    return std::atan2(cy - y, x - cx) * 180.0 / std::numbers::pi;
}

// An arrow turning anticlockwise: an arc from the bottom, round by the right and the top, to
// the left, where its head points down.
bool undoArrow(double x, double y) {
    constexpr double cx = 13, cy = 13.5, r = 5;
    const double a = angleAbout(x, y, cx, cy);
    const bool onArc = a >= -90 && std::abs(std::hypot(x - cx, y - cy) - r) <= kStroke;
    return onArc || inTriangle(x, y, {cx - r - 4, cy - 0.5, cx - r + 4, cy - 0.5, cx - r, cy + 4.5});
}

bool redoArrow(double x, double y) { return undoArrow(kCellWidth - x, y); }

// Back to the start: a bar and two heads pointing left.
bool startOverMark(double x, double y) {
    const bool bar = x >= 5 && x <= 7.2 && y >= 7.5 && y <= 18.5;
    return bar || inTriangle(x, y, {7.5, 13, 13, 7.5, 13, 18.5}) || inTriangle(x, y, {13, 13, 18.5, 7.5, 18.5, 18.5});
}

// A sphere carrying a mark: a ring with diagonal lines across it.
bool marksSign(double x, double y) {
    constexpr double cx = 12, cy = 12.5, r = 6.5;
    const double d = std::hypot(x - cx, y - cy);
    if (std::abs(d - r) <= kStroke * 0.9) return true;
    if (d > r) return false;
    const double u = x - cx + y - cy;
    return std::abs(std::remainder(u, 4.0)) <= 0.8;
}

// Three bars rising to the right over a base line.
bool statisticsChart(double x, double y) {
    if (distanceToSegment(x, y, 4.5, 19, 19.5, 19) <= kStroke * 0.8) return true;
    const double heights[] = {5, 8.5, 12};
    for (int i = 0; i < 3; ++i) {
        const double left = 6 + i * 4.5;
        if (x >= left && x <= left + 3 && y >= 18 - heights[i] && y <= 18.2) return true;
    }
    return false;
}

}  // namespace

IndexedImage drawBarIcons() {
    const std::array<Shape, kIcons> shapes = {undoArrow, redoArrow, startOverMark, marksSign, statisticsChart};
    IndexedImage image;
    image.width = kCellWidth * kIcons;
    image.height = kCellHeight;
    for (int level = 0; level < kLevels; ++level) {
        const auto grey = static_cast<std::uint8_t>(255 * level / (kLevels - 1));
        image.table.push_back({grey, grey, grey});
    }
    constexpr int kSamples = 4;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const Shape& shape = shapes[static_cast<std::size_t>(x / kCellWidth)];
            int inside = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    inside += shape(x % kCellWidth + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples) ? 1 : 0;
                }
            }
            const double coverage = static_cast<double>(inside) / (kSamples * kSamples);
            image.indices.push_back(static_cast<std::uint8_t>(std::lround((1.0 - coverage) * (kLevels - 1))));
        }
    }
    return image;
}

}  // namespace images
