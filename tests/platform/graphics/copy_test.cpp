// The transparent copy (keyed, scaled, clipped) and the block copy (clipped to a client area).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/drawing/graphics.h"
#include "platform/drawing/graphics/views.h"
#include "tests/platform/graphics/pixels.h"

namespace platform {
namespace {

using testing::Canvas;

constexpr Color kKey = rgb(255, 0, 255);
constexpr Color kUnder = rgb(0, 131, 9);

// Every pixel different and none the key: red is x, green y.
Color pattern(std::int32_t x, std::int32_t y) {
    return rgb(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), 7);
}

void paintPattern(const Canvas& canvas) {
    for (std::int32_t y = 0; y < canvas.height(); ++y)
        for (std::int32_t x = 0; x < canvas.width(); ++x) canvas.set(x, y, pattern(x, y));
}

TEST(TransparentCopy, KeepsTheDestinationUnderKeyPixels) {
    Canvas source(20, 20);
    paintPattern(source);
    const Point keyed[] = {{0, 0}, {4, 0}, {19, 19}, {5, 19}};
    for (Point p : keyed) source.set(p.x, p.y, kKey);
    source.set(7, 7, 0xFF000000u | kKey);  // the high byte does not make it a different color
    Canvas back(30, 30, kUnder);

    // The lower half of a sphere at a tile's top edge: (0, 10, 20, 20) to (x + 5, y, x + 25, y + 10).
    ASSERT_TRUE(transparentCopy(back.surface(), {5, 0, 25, 10}, source.surface(), {0, 10, 20, 20}, kKey));
    for (std::int32_t y = 0; y < 30; ++y) {
        for (std::int32_t x = 0; x < 30; ++x) {
            const bool inside = x >= 5 && x < 25 && y < 10;
            const Color s = inside ? handOutPixels(source.surface()).at(x - 5, y + 10) & 0xFFFFFFu : kKey;
            ASSERT_EQ(back.at(x, y), s == kKey ? kUnder : s) << x << "," << y;
        }
    }
    // Whole image, including (7, 7) whose high byte is set.
    Canvas fresh(20, 20, kUnder);
    transparentCopy(fresh.surface(), {0, 0, 20, 20}, source.surface(), {0, 0, 20, 20}, kKey);
    EXPECT_EQ(fresh.at(7, 7), kUnder);
    EXPECT_EQ(fresh.at(0, 0), kUnder);
    EXPECT_EQ(fresh.at(1, 0), pattern(1, 0));
}

TEST(TransparentCopy, KeysEveryPixelOfRowsOfAnyWidth) {
    // Rows are blended eight pixels at a time, ending with eight that overlap the eight before,
    // rows of up to three eights as a fixed set, some ending with a four instead, and pixel by
    // pixel below eight: every width around those steps, from a source whose every third pixel
    // is the key.
    Canvas source(80, 3);
    paintPattern(source);
    for (std::int32_t y = 0; y < 3; ++y)
        for (std::int32_t x = y; x < 80; x += 3) source.set(x, y, kKey);
    for (std::int32_t width :
         {1, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 19, 20, 21, 23, 24, 25, 63, 64, 65, 71, 79}) {
        Canvas back(82, 5, kUnder);
        ASSERT_TRUE(
            transparentCopy(back.surface(), {1, 1, 1 + width, 4}, source.surface(), {1, 0, 1 + width, 3}, kKey));
        for (std::int32_t y = 0; y < 5; ++y) {
            for (std::int32_t x = 0; x < 82; ++x) {
                const bool inside = x >= 1 && x < 1 + width && y >= 1 && y < 4;
                const Color s = inside ? source.at(x, y - 1) : kKey;
                ASSERT_EQ(back.at(x, y), s == kKey ? kUnder : s) << "width " << width << " at " << x << "," << y;
            }
        }
    }
}

TEST(TransparentCopy, ScalesTheWinBannerByTheNearestPixelRule) {
    // 200 x 78 into (20, 64, 240, 196): destination (20 + dx, 64 + dy) takes source
    // (dx * 200 / 220, dy * 78 / 132), so the keyed source pixel (100, 39) covers dx 110-111
    // and dy 66-67, screen (130-131, 130-131).
    Canvas banner(200, 78);
    paintPattern(banner);
    banner.set(100, 39, kKey);
    Canvas back(240, 320, kUnder);
    ASSERT_TRUE(transparentCopy(back.surface(), {20, 64, 240, 196}, banner.surface(), {0, 0, 200, 78}, kKey));

    struct Sample {
        Point screen;
        Color expected;
    };
    const Sample samples[] = {
        {{20, 64}, pattern(0, 0)},
        {{239, 195}, pattern(199, 77)},
        {{31, 66}, pattern(10, 1)},
        {{30, 65}, pattern(9, 0)},
        {{130, 130}, kUnder},
        {{131, 131}, kUnder},
        {{132, 130}, pattern(101, 39)},
        {{130, 132}, pattern(100, 40)},
        {{129, 130}, pattern(99, 39)},
        {{19, 100}, kUnder},
        {{100, 63}, kUnder},
        {{100, 196}, kUnder},
    };
    for (const Sample& s : samples)
        EXPECT_EQ(back.at(s.screen.x, s.screen.y), s.expected) << s.screen.x << "," << s.screen.y;
}

TEST(TransparentCopy, ScalesEveryPixelByTheRuleWithKeyRunsOfEveryLength) {
    // Key pixels in runs of 1 to 11 between stretches of 1 to 13, so the rows scaled across
    // hold runs of every length.
    auto keyed = [](std::int32_t x, std::int32_t y) { return (x + 3 * y) % (y % 13 + 2) < y % 11 + 1; };
    Canvas painted(200, 78);
    paintPattern(painted);
    for (std::int32_t y = 0; y < 78; ++y)
        for (std::int32_t x = 0; x < 200; ++x)
            if (keyed(x, y)) painted.set(x, y, kKey);
    Canvas banner(200, 78);
    ASSERT_TRUE(blockCopy(banner.surface(), 0, 0, 200, 78, painted.surface(), 0, 0, kCopySource));
    Canvas back(240, 320, kUnder);
    ASSERT_TRUE(transparentCopy(back.surface(), {20, 64, 240, 196}, banner.surface(), {0, 0, 200, 78}, kKey));
    for (std::int32_t dy = 0; dy < 132; ++dy) {
        for (std::int32_t dx = 0; dx < 220; ++dx) {
            const std::int32_t sx = dx * 200 / 220, sy = dy * 78 / 132;
            ASSERT_EQ(back.at(20 + dx, 64 + dy), keyed(sx, sy) ? kUnder : pattern(sx, sy)) << dx << "," << dy;
        }
    }
    EXPECT_EQ(back.count({0, 0, 240, 64}, kUnder), 240 * 64);
    EXPECT_EQ(back.count({0, 64, 20, 196}, kUnder), 20 * 132);
    EXPECT_EQ(back.count({0, 196, 240, 320}, kUnder), 240 * 124);
}

TEST(TransparentCopy, ScalesDownAndClipsToBothSurfaces) {
    Canvas source(40, 40);
    paintPattern(source);
    Canvas back(16, 16, kUnder);
    // Half size, partly off the destination's left and top edges.
    ASSERT_TRUE(transparentCopy(back.surface(), {-4, -2, 16, 18}, source.surface(), {0, 0, 40, 40}, kKey));
    EXPECT_EQ(back.at(0, 0), pattern((0 + 4) * 2, (0 + 2) * 2));
    EXPECT_EQ(back.at(15, 15), pattern(19 * 2, 17 * 2));
    // A source rectangle running past the source's edge leaves those destination pixels alone.
    Canvas back2(10, 10, kUnder);
    ASSERT_TRUE(transparentCopy(back2.surface(), {0, 0, 10, 10}, source.surface(), {35, 35, 45, 45}, kKey));
    EXPECT_EQ(back2.at(4, 4), pattern(39, 39));
    EXPECT_EQ(back2.at(5, 4), kUnder);
    EXPECT_EQ(back2.at(4, 5), kUnder);
    EXPECT_EQ(back2.count({0, 0, 10, 10}, kUnder), 100 - 25);
}

constexpr Color kFill = rgb(10, 20, 30);
TEST(TransparentCopy, RefusesEmptyRectanglesAndDeadSurfaces) {
    Canvas a(4, 4), b(4, 4);
    EXPECT_FALSE(transparentCopy(a.surface(), {0, 0, 0, 4}, b.surface(), {0, 0, 4, 4}, kKey));
    EXPECT_FALSE(transparentCopy(a.surface(), {0, 0, 4, 4}, b.surface(), {4, 0, 0, 4}, kKey));
    EXPECT_FALSE(transparentCopy(nullptr, {0, 0, 4, 4}, b.surface(), {0, 0, 4, 4}, kKey));
}

TEST(BlockCopy, IsClippedToAWindowsClientArea) {
    // The screen's pixels, and a client area of 240 x 268 starting at row 26, as the window
    // system hands a window's surface out.
    std::vector<Color> screen(240 * 320, kUnder);
    Surface* client = createViewSurface({screen.data() + 26 * 240, 240, 268, 240});
    Canvas back(240, 320);
    paintPattern(back);
    ASSERT_TRUE(blockCopy(client, 0, 0, 240, 320, back.surface(), 0, 0, kCopySource));
    for (std::int32_t y = 0; y < 320; ++y) {
        for (std::int32_t x = 0; x < 240; ++x) {
            const Color expected = y >= 26 && y < 294 ? pattern(x, y - 26) : kUnder;
            ASSERT_EQ(screen[static_cast<std::size_t>(y * 240 + x)], expected) << x << "," << y;
        }
    }
    deleteSurface(client);
}

TEST(BlockCopy, ClipsNegativeOffsetsAndMovesWithinOneSurface) {
    Canvas back(8, 8);
    paintPattern(back);
    Canvas dst(8, 8, kUnder);
    ASSERT_TRUE(blockCopy(dst.surface(), -2, 1, 8, 8, back.surface(), 0, -1, kCopySource));
    // Destination (0, 2) is the first pixel both in range: source (2, 0).
    EXPECT_EQ(dst.at(0, 2), pattern(2, 0));
    EXPECT_EQ(dst.at(5, 7), pattern(7, 5));
    EXPECT_EQ(dst.at(6, 2), kUnder);
    EXPECT_EQ(dst.at(0, 1), kUnder);
    // Overlapping move down and right inside one surface keeps the source intact as it copies.
    ASSERT_TRUE(blockCopy(back.surface(), 1, 1, 7, 7, back.surface(), 0, 0, kCopySource));
    for (std::int32_t y = 1; y < 8; ++y)
        for (std::int32_t x = 1; x < 8; ++x) ASSERT_EQ(back.at(x, y), pattern(x - 1, y - 1)) << x << "," << y;
    EXPECT_FALSE(blockCopy(dst.surface(), 0, 0, 8, 8, back.surface(), 0, 0, 0x00EE0086)) << "only the copy operation";
}

// Into a view (a window's pixels, the screen) every drawing call counts as drawn, so that the
// window system composes a new screen; a view obtained and released without one does not.
TEST(BlockCopy, IntoAViewCountsAsDrawnAndMovesWithinItBottomRowFirst) {
    Canvas frame(8, 6);
    paintPattern(frame);
    std::vector<Color> pixels(8 * 6, kUnder);
    const PixelView target{pixels.data(), 8, 6, 8};
    Surface* untouched = createViewSurface(target);
    EXPECT_FALSE(hasDrawn(untouched));
    deleteSurface(untouched);

    struct Drawing {
        const char* name;
        void (*draw)(Surface* view, Surface* frame);
    };
    const Drawing drawings[] = {
        {"blockCopy", [](Surface* v, Surface* f) { blockCopy(v, 0, 0, 8, 6, f, 0, 0, kCopySource); }},
        {"the same blockCopy again", [](Surface* v, Surface* f) { blockCopy(v, 0, 0, 8, 6, f, 0, 0, kCopySource); }},
        {"fillSolid",
         [](Surface* v, Surface*) {
             fillSolid(v, {0, 0, 2, 2}, kKey);
         }},
        {"fillRectangle", [](Surface* v, Surface*) { fillRectangle(v, 0, 0, 2, 2); }},
        {"transparentCopy",
         [](Surface* v, Surface*) {
             const Canvas spot(2, 2, kFill);
             transparentCopy(v, {0, 0, 2, 2}, spot.surface(), {0, 0, 2, 2}, kKey);
         }},
        {"handOutPixels", [](Surface* v, Surface*) { (void)handOutPixels(v); }},
        {"a move within the view", [](Surface* v, Surface*) { blockCopy(v, 1, 1, 7, 5, v, 0, 0, kCopySource); }},
    };
    for (const Drawing& d : drawings) {
        Surface* view = createViewSurface(target);
        d.draw(view, frame.surface());
        EXPECT_TRUE(hasDrawn(view)) << d.name;
        deleteSurface(view);
    }
    // The move copied bottom row first, as into memory: each pixel now holds the one above and
    // to the left of it.
    EXPECT_EQ(target.at(5, 4), pattern(4, 3));
    EXPECT_EQ(target.at(2, 5), pattern(1, 4));
    EXPECT_TRUE(hasDrawn(frame.surface())) << "a memory surface always counts as drawn";
}

}  // namespace
}  // namespace platform
