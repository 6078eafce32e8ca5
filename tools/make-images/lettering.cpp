// Letters from stroke skeletons: a distance field, an exact pixel count, tube shading.
#include "lettering.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "glyphs.h"
#include "noise.h"
#include "quantize.h"

namespace images {
namespace {

// A skeleton segment with the extra stroke radius at each end (the hand-drawn swell).
struct Segment {
    Point2 a, b;
    double extraA = 0, extraB = 0;
};

struct Nearest {
    double reach = 0;  // distance to the skeleton minus the local swell
    double dx = 0, dy = 0;
};

// Segments bucketed by where they lie, so that a pixel only looks at those nearby. Pixels
// farther than kReachLimit from every stroke are never lettering and get that reach.
constexpr double kReachLimit = 16.0;

class SegmentGrid {
public:
    explicit SegmentGrid(const std::vector<Segment>& segments) : segments_(segments) {
        double right = -1e9, bottom = -1e9;
        for (const Segment& s : segments_) {
            left_ = std::min({left_, s.a.x, s.b.x});
            top_ = std::min({top_, s.a.y, s.b.y});
            right = std::max({right, s.a.x, s.b.x});
            bottom = std::max({bottom, s.a.y, s.b.y});
        }
        // A border of empty cells all round, so that every look-up stays inside.
        left_ -= 2 * kReachLimit;
        top_ -= 2 * kReachLimit;
        columns_ = cell(right, left_) + 3;
        cells_.resize(static_cast<std::size_t>(columns_ * (cell(bottom, top_) + 3)));
        for (int i = 0; i < static_cast<int>(segments_.size()); ++i) {
            const Segment& s = segments_[i];
            for (int cy = cell(std::min(s.a.y, s.b.y), top_); cy <= cell(std::max(s.a.y, s.b.y), top_); ++cy)
                for (int cx = cell(std::min(s.a.x, s.b.x), left_); cx <= cell(std::max(s.a.x, s.b.x), left_); ++cx)
                    cells_[cy * columns_ + cx].push_back(i);
        }
    }

    // The nearest stroke point to p, which lies inside the area the strokes were placed in.
    Nearest nearestTo(Point2 p) const {
        Nearest best{kReachLimit, 0, 0};
        const int px = std::clamp(cell(p.x, left_), 1, columns_ - 2);
        const int py = std::clamp(cell(p.y, top_), 1, static_cast<int>(cells_.size()) / columns_ - 2);
        for (int cy = py - 1; cy <= py + 1; ++cy) {
            for (int cx = px - 1; cx <= px + 1; ++cx) {
                for (int i : cells_[cy * columns_ + cx]) {
                    const Segment& s = segments_[i];
                    const double ex = s.b.x - s.a.x, ey = s.b.y - s.a.y;
                    const double len2 = ex * ex + ey * ey;
                    const double t =
                        len2 > 0 ? std::clamp(((p.x - s.a.x) * ex + (p.y - s.a.y) * ey) / len2, 0.0, 1.0) : 0.0;
                    const double dx = p.x - (s.a.x + ex * t), dy = p.y - (s.a.y + ey * t);
                    const double reach = std::sqrt(dx * dx + dy * dy) - (s.extraA + (s.extraB - s.extraA) * t);
                    if (reach < best.reach) best = {reach, dx, dy};
                }
            }
        }
        return best;
    }

private:
    static int cell(double v, double origin) { return static_cast<int>(std::floor((v - origin) / kReachLimit)); }
    const std::vector<Segment>& segments_;
    double left_ = 1e9, top_ = 1e9;
    int columns_ = 0;
    std::vector<std::vector<int>> cells_;
};

// The layout's strokes, resampled and wobbled, in layout units.
std::vector<Segment> skeletonOf(const LetteringStyle& style) {
    std::vector<Segment> out;
    std::uint32_t strokeSeed = style.seed;
    for (const LetteringLine& line : style.lines) {
        double x = line.x;
        for (std::size_t i = 0; i < line.text.size(); ++i) {
            const Glyph& g = glyphFor(line.text[i]);
            const double tilt = (i < line.tilt.size() ? line.tilt[i] : 0.0) * 3.14159265358979 / 180.0;
            const double bounce = i < line.bounce.size() ? line.bounce[i] : 0.0;
            const double cx = g.width * 0.5, cy = 0.7;  // letters turn about their middle
            auto place = [&](Point2 p) {
                const double rx = (p.x - cx) * std::cos(tilt) - (p.y - cy) * std::sin(tilt) + cx;
                const double ry = (p.x - cx) * std::sin(tilt) + (p.y - cy) * std::cos(tilt) + cy;
                return Point2{x + rx * line.scale, line.y + bounce + ry * line.scale};
            };
            for (const Stroke& stroke : g.strokes) {
                ++strokeSeed;
                // Resample every ~2 units so the wobble bends the stroke smoothly.
                std::vector<Point2> pts;
                double along = 0;
                std::vector<double> alongs;
                for (std::size_t k = 0; k < stroke.size(); ++k) {
                    const Point2 p = place(stroke[k]);
                    if (k == 0) {
                        pts.push_back(p);
                        alongs.push_back(0);
                        continue;
                    }
                    const Point2 q = pts.back();
                    const double len = std::hypot(p.x - q.x, p.y - q.y);
                    const int steps = std::max(1, static_cast<int>(len / 2.0));
                    for (int s = 1; s <= steps; ++s) {
                        pts.push_back({q.x + (p.x - q.x) * s / steps, q.y + (p.y - q.y) * s / steps});
                        alongs.push_back(along + len * s / steps);
                    }
                    along += len;
                }
                std::vector<Point2> wobbled;
                std::vector<double> swell;
                for (std::size_t k = 0; k < pts.size(); ++k) {
                    const double a = alongs[k] / 14.0;
                    wobbled.push_back({pts[k].x + 0.6 * turbulence(a, 0.5, 2, strokeSeed),
                                       pts[k].y + 0.6 * turbulence(a, 3.5, 2, strokeSeed)});
                    swell.push_back(0.5 * turbulence(a, 7.5, 2, strokeSeed));
                }
                if (wobbled.size() == 1) out.push_back({wobbled[0], wobbled[0], swell[0], swell[0]});
                for (std::size_t k = 1; k < wobbled.size(); ++k)
                    out.push_back({wobbled[k - 1], wobbled[k], swell[k - 1], swell[k]});
            }
            x += g.width * line.scale + line.gap;
        }
    }
    return out;
}

struct Bounds {
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
};
Bounds boundsOf(const std::vector<Segment>& segments) {
    Bounds b;
    for (const Segment& s : segments) {
        for (const auto& [p, e] : {std::pair{s.a, s.extraA}, std::pair{s.b, s.extraB}}) {
            b.left = std::min(b.left, p.x - e);
            b.right = std::max(b.right, p.x + e);
            b.top = std::min(b.top, p.y - e);
            b.bottom = std::max(b.bottom, p.y + e);
        }
    }
    return b;
}

std::vector<Segment> mapped(const std::vector<Segment>& segments, double ax, double bx, double ay, double by) {
    std::vector<Segment> out = segments;
    for (Segment& s : out) {
        s.a = {s.a.x * ax + bx, s.a.y * ay + by};
        s.b = {s.b.x * ax + bx, s.b.y * ay + by};
        const double k = std::sqrt(ax * ay);
        s.extraA *= k;
        s.extraB *= k;
    }
    return out;
}

}  // namespace

const LetteringStyle& titleStyle() {
    static const LetteringStyle s = [] {
        LetteringStyle t;
        t.width = 235;
        t.height = 100;
        t.left = 4;
        t.top = 0;
        t.right = 234;
        t.bottom = 99;
        t.letteredPixels = 23500 - 17668;
        t.lines = {{"Kel", 0, 0, 46, 10, {-3, 2, 4}, {0, 2, -1}},
                   {"varo", 66, 25, 55, 10, {-4, 3, -3, 4}, {1, -2, 2, -1}}};
        t.edgeWidth = 1.0;
        t.outlineWidth = 1.7;
        t.outlineTop = {255, 246, 120};
        t.outlineBottom = {255, 196, 24};
        t.seed = 11;
        return t;
    }();
    return s;
}

const LetteringStyle& bannerStyle() {
    static const LetteringStyle s = [] {
        LetteringStyle b;
        b.width = 200;
        b.height = 78;
        b.left = 3;
        b.top = 8;
        b.right = 180;
        b.bottom = 64;
        b.letteredPixels = 15600 - 11822;
        // Shown scaled to 220 x 132, so the letters are drawn in that shape.
        b.pixelWidth = 220.0 / 200.0;
        b.pixelHeight = 132.0 / 78.0;
        b.lines = {{"You", 0, 0, 56, 4, {-4, 3, -2}, {0, 2, -1}}, {"Win", 103, 40, 56, 4, {3, -3, 4}, {-1, 2, 0}}};
        b.edgeWidth = 1.2;
        b.outlineWidth = 2.0;
        b.outlineTop = {255, 238, 60};
        b.outlineBottom = {246, 124, 18};
        b.seed = 23;
        return b;
    }();
    return s;
}

IndexedImage drawLettering(const LetteringStyle& style) {
    const std::vector<Segment> skeleton = skeletonOf(style);
    const Bounds layout = boundsOf(skeleton);
    // The span in shown pixels.
    const double spanLeft = style.left * style.pixelWidth, spanRight = (style.right + 1) * style.pixelWidth;
    const double spanTop = style.top * style.pixelHeight, spanBottom = (style.bottom + 1) * style.pixelHeight;
    const int count = style.width * style.height;

    std::vector<Nearest> field(count);
    std::vector<int> order;
    double radius = 4.0;
    std::vector<Segment> placed;
    // Fit the skeleton into the span for the stroke radius the pixel count asks for, letting
    // the strokes overreach the span by a little so that the span's borders are always met.
    for (int round = 0; round < 12; ++round) {
        const double reach = radius - 0.6;
        const double ax = (spanRight - spanLeft - 2 * reach) / (layout.right - layout.left);
        const double ay = (spanBottom - spanTop - 2 * reach) / (layout.bottom - layout.top);
        placed = mapped(skeleton, ax, spanLeft + reach - layout.left * ax, ay, spanTop + reach - layout.top * ay);
        order.clear();
        const SegmentGrid grid(placed);
        for (int y = style.top; y <= style.bottom; ++y) {
            for (int x = style.left; x <= style.right; ++x) {
                const int i = y * style.width + x;
                field[i] = grid.nearestTo({(x + 0.5) * style.pixelWidth, (y + 0.5) * style.pixelHeight});
                order.push_back(i);
            }
        }
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return field[a].reach < field[b].reach; });
        const double next = field[order[style.letteredPixels - 1]].reach;
        if (next >= kReachLimit) {
            std::fprintf(stderr, "lettering: the strokes are too thin to cover %d pixels\n", style.letteredPixels);
            std::exit(1);
        }
        if (std::abs(next - radius) < 0.002) break;
        radius = next;
    }
    radius = field[order[style.letteredPixels - 1]].reach;

    PinnedPicture out{Picture(style.width, style.height)};
    Picture& pic = out.picture;
    std::fill(pic.key.begin(), pic.key.end(), true);
    for (int k = 0; k < style.letteredPixels; ++k) pic.key[order[k]] = false;

    int minX = style.width, maxX = -1, minY = style.height, maxY = -1;
    for (int i = 0; i < count; ++i) {
        if (pic.key[i]) continue;
        minX = std::min(minX, i % style.width);
        maxX = std::max(maxX, i % style.width);
        minY = std::min(minY, i / style.width);
        maxY = std::max(maxY, i / style.width);
    }
    if (minX != style.left || maxX != style.right || minY != style.top || maxY != style.bottom) {
        std::fprintf(stderr, "lettering spans columns %d..%d rows %d..%d, not %d..%d, %d..%d\n", minX, maxX, minY, maxY,
                     style.left, style.right, style.top, style.bottom);
        std::exit(1);
    }

    auto keyAt = [&](int x, int y) {
        return x < 0 || y < 0 || x >= style.width || y >= style.height || pic.key[y * style.width + x];
    };
    const Rgb edge{26, 10, 8}, redLight{255, 86, 60}, redBody{214, 18, 22}, redDeep{120, 0, 16};
    const double lx = -0.45, ly = -0.62, lz = 0.64;  // light from the upper left
    const double inner = style.edgeWidth + style.outlineWidth;
    for (int y = 0; y < style.height; ++y) {
        for (int x = 0; x < style.width; ++x) {
            const int i = y * style.width + x;
            if (pic.key[i]) continue;
            const Nearest& n = field[i];
            const double depth = radius - n.reach;  // shown pixels inside the letter's border
            const double down = clamp01((y - style.top + 0.5) / (style.bottom - style.top + 1.0));
            Rgb outline = mix(style.outlineTop, style.outlineBottom, down);
            // The outline is lit a little on the side that faces the light.
            const double len = std::max(1e-6, std::hypot(n.dx, n.dy));
            const double facing = -(n.dx * lx + n.dy * ly) / len;
            outline = mix(outline, Rgb{255, 255, 220}, clamp01(facing) * 0.25 * (1.0 - down));
            // A round tube of red inside the outline.
            const double core = std::max(0.8, radius - inner);
            const double ux = std::clamp(n.dx / core, -1.0, 1.0), uy = std::clamp(n.dy / core, -1.0, 1.0);
            const double uz = std::sqrt(std::max(0.0, 1.0 - ux * ux - uy * uy));
            const double diffuse = clamp01(ux * lx + uy * ly + uz * lz);
            Rgb red =
                diffuse < 0.6 ? mix(redDeep, redBody, diffuse / 0.6) : mix(redBody, redLight, (diffuse - 0.6) / 0.4);
            const double spec = std::pow(diffuse, 24.0);
            red = mix(red, Rgb{255, 230, 220}, spec * 0.7);
            Rgb c = mix(outline, red, smoothstep(inner - 0.7, inner + 0.5, depth));
            c = mix(edge, c, smoothstep(style.edgeWidth * 0.5, style.edgeWidth + 0.6, depth));
            // A pixel that touches the outside is always the black edge.
            if (keyAt(x - 1, y) || keyAt(x + 1, y) || keyAt(x, y - 1) || keyAt(x, y + 1))
                c = mix(edge, c, 0.08);
            else if (keyAt(x - 1, y - 1) || keyAt(x + 1, y - 1) || keyAt(x - 1, y + 1) || keyAt(x + 1, y + 1))
                c = mix(edge, c, 0.45);
            pic.at(x, y) = c;
        }
    }
    return quantize(out, TableLayout{250, 0, {}});
}

}  // namespace images
