// The committed images and icon: file layout, sizes, color tables, KEY_COLOR areas, and the
// shading rules the renderer relies on (sphere rims into the tile, lights, symmetry).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Rgb {
    int r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
    int luminance() const { return r * 3 + g * 6 + b; }
};
constexpr Rgb kKey{255, 0, 255};
constexpr Rgb kTile{0, 131, 9};

std::string imagePath(const std::string& name) {
    const char* root = std::getenv("KELVARO_SOURCE_DIR");
    return std::string(root != nullptr ? root : ".") + "/resources/images/" + name;
}

Bytes readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), {});
}

std::uint32_t u16(const Bytes& b, std::size_t at) { return b.at(at) | (b.at(at + 1) << 8); }
std::uint32_t u32(const Bytes& b, std::size_t at) { return u16(b, at) | (u16(b, at + 2) << 16); }

// An 8-bit .bmp file read straight from its bytes; the checks below name every field.
struct Bmp {
    Bytes bytes;
    int width = 0, height = 0, bits = 0, compression = 0, headerSize = 0, planes = 0;
    int tableEntries = 0;
    std::vector<Rgb> table;
    std::vector<int> index;  // top row first
    Rgb at(int x, int y) const { return table.at(index.at(y * width + x)); }
    int indexAt(int x, int y) const { return index.at(y * width + x); }
};

std::optional<Bmp> readBmp(const std::string& name) {
    Bmp bmp;
    bmp.bytes = readFile(imagePath(name));
    const Bytes& b = bmp.bytes;
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M' || u32(b, 2) != b.size()) return std::nullopt;
    bmp.headerSize = static_cast<int>(u32(b, 14));
    bmp.width = static_cast<int>(u32(b, 18));
    bmp.height = static_cast<int>(u32(b, 22));
    bmp.planes = static_cast<int>(u16(b, 26));
    bmp.bits = static_cast<int>(u16(b, 28));
    bmp.compression = static_cast<int>(u32(b, 30));
    bmp.tableEntries = static_cast<int>(u32(b, 46));
    const std::size_t table = 14 + 40, pixels = u32(b, 10);
    if (pixels != table + 4u * bmp.tableEntries) return std::nullopt;
    for (int i = 0; i < bmp.tableEntries; ++i)
        bmp.table.push_back({b[table + 4 * i + 2], b[table + 4 * i + 1], b[table + 4 * i]});
    const int stride = (bmp.width + 3) & ~3;
    if (b.size() != pixels + static_cast<std::size_t>(stride * bmp.height)) return std::nullopt;
    for (int y = 0; y < bmp.height; ++y)
        for (int x = 0; x < bmp.width; ++x) bmp.index.push_back(b[pixels + (bmp.height - 1 - y) * stride + x]);
    return bmp;
}

struct ImageRule {
    const char* file;
    int width, height, entries, keyIndex, keyPixels;
    int spanLeft, spanTop, spanRight, spanBottom;  // of the non-key pixels; -1 when not fixed
};

const ImageRule kRules[] = {
    {"background.bmp", 240, 320, 256, 253, 0, -1, -1, -1, -1}, {"sphere_white.bmp", 20, 20, 60, 0, 60, 0, 0, 19, 19},
    {"sphere_green.bmp", 20, 20, 65, 0, 60, 0, 0, 19, 19},     {"sphere_red.bmp", 20, 20, 89, 0, 61, 0, 0, 19, 19},
    {"sphere_blue.bmp", 20, 20, 90, 0, 60, 0, 0, 19, 19},      {"title.bmp", 235, 100, 250, 0, 17668, 4, 0, 234, 99},
    {"win.bmp", 200, 78, 250, 0, 11822, 3, 8, 180, 64},
};

TEST(ImageFiles, EachHasItsLayoutSizeColorTableAndKeyArea) {
    for (const ImageRule& rule : kRules) {
        SCOPED_TRACE(rule.file);
        const auto bmp = readBmp(rule.file);
        ASSERT_TRUE(bmp) << "not a well-formed .bmp file";
        EXPECT_EQ(bmp->headerSize, 40);
        EXPECT_EQ(bmp->planes, 1);
        EXPECT_EQ(bmp->bits, 8);
        EXPECT_EQ(bmp->compression, 0);
        EXPECT_EQ(bmp->width, rule.width);
        EXPECT_EQ(bmp->height, rule.height);  // positive: rows stored bottom-up
        EXPECT_EQ(bmp->tableEntries, rule.entries);
        ASSERT_EQ(static_cast<int>(bmp->table.size()), rule.entries);
        EXPECT_EQ(bmp->table[rule.keyIndex], kKey);
        for (int i = 0; i < rule.entries; ++i) {
            if (i != rule.keyIndex) {
                EXPECT_NE(bmp->table[i], kKey) << "entry " << i << " repeats KEY_COLOR";
            }
        }

        int keyPixels = 0, left = rule.width, top = rule.height, right = -1, bottom = -1;
        for (int y = 0; y < bmp->height; ++y) {
            for (int x = 0; x < bmp->width; ++x) {
                ASSERT_LT(bmp->indexAt(x, y), rule.entries);
                if (bmp->indexAt(x, y) == rule.keyIndex) {
                    ++keyPixels;
                    continue;
                }
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
        EXPECT_EQ(keyPixels, rule.keyPixels);
        if (rule.spanLeft >= 0) {
            EXPECT_EQ(left, rule.spanLeft);
            EXPECT_EQ(top, rule.spanTop);
            EXPECT_EQ(right, rule.spanRight);
            EXPECT_EQ(bottom, rule.spanBottom);
        }
    }
}

// The KEY_COLOR corners of a sphere: runs of 5, 4, 3, 2, 1 pixels at both ends of rows 0 to 4
// and 19 to 15.
bool sphereCorner(int x, int y) {
    const int row = y < 10 ? y : 19 - y;
    const int run = row < 5 ? 5 - row : 0;
    return x < run || x >= 20 - run;
}

struct SphereRule {
    const char* file;
    Rgb rimAnchor;        // the rim's color nearest the tile
    bool keyBottomPixel;  // column 5 of row 19 is KEY_COLOR too
};
const SphereRule kSpheres[] = {
    {"sphere_white.bmp", {1, 130, 10}, false},
    {"sphere_green.bmp", kTile, false},
    {"sphere_red.bmp", kTile, true},
    {"sphere_blue.bmp", kTile, false},
};

TEST(SphereImages, KeyCornersRimLightsBandAndSymmetry) {
    for (const SphereRule& rule : kSpheres) {
        SCOPED_TRACE(rule.file);
        const auto bmp = readBmp(rule.file);
        ASSERT_TRUE(bmp);
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 20; ++x) {
                const bool extra = rule.keyBottomPixel && x == 5 && y == 19;
                EXPECT_EQ(bmp->indexAt(x, y) == 0, sphereCorner(x, y) || extra) << "pixel " << x << ", " << y;
            }
        }
        // Mirror symmetry about the top-left to bottom-right diagonal (red's extra pixel and
        // its mirror aside).
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 20; ++x) {
                if (rule.keyBottomPixel && ((x == 5 && y == 19) || (x == 19 && y == 5))) continue;
                EXPECT_EQ(bmp->at(x, y), bmp->at(y, x)) << "pixel " << x << ", " << y;
            }
        }
        // The rim reaches the tile color exactly (the white sphere its nearest color), seven
        // or eight times, and no pixel is the tile color anywhere else.
        int anchors = 0, exactTile = 0;
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 20; ++x) {
                if (bmp->indexAt(x, y) == 0) continue;
                anchors += bmp->at(x, y) == rule.rimAnchor ? 1 : 0;
                exactTile += bmp->at(x, y) == kTile ? 1 : 0;
                if (bmp->at(x, y) == rule.rimAnchor) {
                    const bool onRim = sphereCorner(x - 1, y) || sphereCorner(x + 1, y) || sphereCorner(x, y - 1) ||
                                       sphereCorner(x, y + 1) || x == 0 || y == 0 || x == 19 || y == 19;
                    EXPECT_TRUE(onRim) << "tile color inside the disc at " << x << ", " << y;
                }
            }
        }
        EXPECT_GE(anchors, 7);
        EXPECT_LE(anchors, 8);
        if (!(rule.rimAnchor == kTile)) {
            EXPECT_EQ(exactTile, 0);
        }
        // Brightest light about (6, 6); a second light in the lower-right quadrant; darker
        // along the lower-left to upper-right diagonal than along the other.
        int bestX = 0, bestY = 0, best = -1, lowerRight = -1;
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 20; ++x) {
                if (bmp->indexAt(x, y) == 0) continue;
                const int l = bmp->at(x, y).luminance();
                if (l > best) best = l, bestX = x, bestY = y;
                if (x >= 10 && y >= 10) lowerRight = std::max(lowerRight, l);
            }
        }
        EXPECT_LE(std::abs(bestX - 6) + std::abs(bestY - 6), 2) << "brightest at " << bestX << ", " << bestY;
        int band = 0, across = 0;
        for (int i = 4; i <= 15; ++i) {
            band += bmp->at(i, 19 - i).luminance();
            across += bmp->at(i, i).luminance();
        }
        EXPECT_LT(band, across * 3 / 4);
        const int centre = bmp->at(10, 10).luminance();
        EXPECT_GT(lowerRight, centre) << "no second light in the lower-right quadrant";
    }
}

TEST(BackgroundImage, DarkestAcrossTheMiddleAndLightestInTheLowestQuarter) {
    const auto bmp = readBmp("background.bmp");
    ASSERT_TRUE(bmp);
    auto meanOfRows = [&](int from, int to) {
        long sum = 0;
        for (int y = from; y < to; ++y)
            for (int x = 0; x < 240; ++x) sum += bmp->at(x, y).luminance();
        return static_cast<double>(sum) / ((to - from) * 240);
    };
    const double middle = meanOfRows(120, 160);
    for (int from = 0; from + 40 <= 320; from += 20) {
        if (from + 40 <= 120 || from >= 160) {
            EXPECT_LT(middle, meanOfRows(from, from + 40)) << "rows " << from;
        }
    }
    const double lowest = meanOfRows(240, 320);
    EXPECT_GT(lowest, meanOfRows(0, 80));
    EXPECT_GT(lowest, meanOfRows(80, 160));
    EXPECT_GT(lowest, meanOfRows(160, 240));
}

TEST(ProgramIcon, SixteenAndThirtyTwoPixelImagesAtTwentyFourBitsFullyOpaque) {
    const Bytes b = readFile(imagePath("app.ico"));
    ASSERT_GE(b.size(), 6u + 32u);
    EXPECT_EQ(u16(b, 0), 0u);
    EXPECT_EQ(u16(b, 2), 1u);
    ASSERT_EQ(u16(b, 4), 2u);
    const int sizes[] = {16, 32};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(sizes[i]);
        const std::size_t entry = 6 + 16 * i;
        EXPECT_EQ(b[entry], sizes[i]);
        EXPECT_EQ(b[entry + 1], sizes[i]);
        EXPECT_EQ(u16(b, entry + 6), 24u);
        const std::size_t size = u32(b, entry + 8), at = u32(b, entry + 12);
        ASSERT_LE(at + size, b.size());
        EXPECT_EQ(u32(b, at), 40u);
        EXPECT_EQ(u32(b, at + 4), static_cast<std::uint32_t>(sizes[i]));
        EXPECT_EQ(u32(b, at + 8), static_cast<std::uint32_t>(sizes[i] * 2));
        EXPECT_EQ(u16(b, at + 14), 24u);
        const std::size_t stride = (sizes[i] * 3 + 3) & ~3u, maskStride = ((sizes[i] + 31) / 32) * 4;
        ASSERT_EQ(size, 40 + (stride + maskStride) * sizes[i]);
        for (std::size_t k = at + 40 + stride * sizes[i]; k < at + size; ++k) ASSERT_EQ(b[k], 0) << "mask byte " << k;
        // One tile close up: green in the middle, red at the top, white at the bottom, blue
        // at the left, green at the right (rows are stored bottom-up).
        auto pixel = [&](int x, int y) {
            const std::size_t p = at + 40 + stride * (sizes[i] - 1 - y) + 3 * x;
            return Rgb{b[p + 2], b[p + 1], b[p]};
        };
        const int n = sizes[i], mid = n / 2, band = n / 4;
        // Mean color of a band x band square.
        auto meanOf = [&](int left, int top) {
            Rgb sum;
            for (int y = top; y < top + band; ++y) {
                for (int x = left; x < left + band; ++x) {
                    const Rgb p = pixel(x, y);
                    sum.r += p.r, sum.g += p.g, sum.b += p.b;
                }
            }
            const int k = band * band;
            return Rgb{sum.r / k, sum.g / k, sum.b / k};
        };
        const Rgb centre = meanOf(mid - band / 2, mid - band / 2);
        const Rgb top = meanOf(mid - band / 2, 0), bottom = meanOf(mid - band / 2, n - band);
        const Rgb left = meanOf(0, mid - band / 2), right = meanOf(n - band, mid - band / 2);
        EXPECT_LE(std::abs(centre.r - 0) + std::abs(centre.g - 130) + std::abs(centre.b - 8), 12);
        EXPECT_GT(top.r, top.g + 60) << "red at the top";
        EXPECT_GT(std::min({bottom.r, bottom.g, bottom.b}), 140) << "white at the bottom";
        EXPECT_GT(left.b, left.r + 60) << "blue at the left";
        EXPECT_TRUE(right.g > right.b + 30 && right.r > 25) << "a green sphere, not the field, at the right";
    }
}

}  // namespace
