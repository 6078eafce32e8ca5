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
using testing::DrawingCaches;

constexpr Color kKey = rgb(255, 0, 255);
constexpr Color kUnder = rgb(0, 131, 9);

// Every pixel different and none the key: red is x, green y.
Color pattern(std::int32_t x, std::int32_t y) { return rgb(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), 7); }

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
    for (std::int32_t width : {1, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 19, 20, 21, 23, 24, 25, 63, 64, 65, 71, 79}) {
        Canvas back(82, 5, kUnder);
        ASSERT_TRUE(transparentCopy(back.surface(), {1, 1, 1 + width, 4}, source.surface(), {1, 0, 1 + width, 3}, kKey));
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
        {{20, 64}, pattern(0, 0)},       {{239, 195}, pattern(199, 77)}, {{31, 66}, pattern(10, 1)},
        {{30, 65}, pattern(9, 0)},       {{130, 130}, kUnder},           {{131, 131}, kUnder},
        {{132, 130}, pattern(101, 39)},  {{130, 132}, pattern(100, 40)}, {{129, 130}, pattern(99, 39)},
        {{19, 100}, kUnder},
        {{100, 63}, kUnder},             {{100, 196}, kUnder},
    };
    for (const Sample& s : samples) EXPECT_EQ(back.at(s.screen.x, s.screen.y), s.expected) << s.screen.x << "," << s.screen.y;
}

TEST(TransparentCopy, ScalesEveryPixelByTheRuleWithKeyRunsOfEveryLength) {
    // Key pixels in runs of 1 to 11 between stretches of 1 to 13, so the rows scaled across
    // hold runs of every length. With the caches off the source is read as it is; with them on
    // a source only ever drawn into keeps its scaled rows, which must come out the same, frame
    // after frame.
    auto keyed = [](std::int32_t x, std::int32_t y) { return (x + 3 * y) % (y % 13 + 2) < y % 11 + 1; };
    Canvas painted(200, 78);
    paintPattern(painted);
    for (std::int32_t y = 0; y < 78; ++y)
        for (std::int32_t x = 0; x < 200; ++x)
            if (keyed(x, y)) painted.set(x, y, kKey);
    Canvas banner(200, 78);
    ASSERT_TRUE(blockCopy(banner.surface(), 0, 0, 200, 78, painted.surface(), 0, 0, kCopySource));
    for (const bool cached : {false, true}) {
        const DrawingCaches caches(cached);
        for (int frame = 0; frame < 2; ++frame) {
            Canvas back(240, 320, kUnder);
            ASSERT_TRUE(transparentCopy(back.surface(), {20, 64, 240, 196}, banner.surface(), {0, 0, 200, 78}, kKey));
            for (std::int32_t dy = 0; dy < 132; ++dy) {
                for (std::int32_t dx = 0; dx < 220; ++dx) {
                    const std::int32_t sx = dx * 200 / 220, sy = dy * 78 / 132;
                    ASSERT_EQ(back.at(20 + dx, 64 + dy), keyed(sx, sy) ? kUnder : pattern(sx, sy))
                        << (cached ? "caches on" : "caches off") << " frame " << frame << " at " << dx << "," << dy;
                }
            }
            EXPECT_EQ(back.count({0, 0, 240, 64}, kUnder), 240 * 64);
            EXPECT_EQ(back.count({0, 64, 20, 196}, kUnder), 20 * 132);
            EXPECT_EQ(back.count({0, 196, 240, 320}, kUnder), 240 * 124);
        }
    }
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
constexpr Rect kSpot{2, 2, 4, 4};

// Every way of drawing into a bitmap, each putting the key color on kSpot.
struct Change {
    const char* name;
    void (*apply)(const Canvas& source);
};
const Change kChanges[] = {
    {"fillSolid", [](const Canvas& s) { fillSolid(s.surface(), kSpot, kKey); }},
    {"fillRectangle",
     [](const Canvas& s) {
         Pen* pen = createPen(kPenSolid, 1, kKey);
         Brush* brush = createSolidBrush(kKey);
         Pen* oldPen = selectPen(s.surface(), pen);
         Brush* oldBrush = selectBrush(s.surface(), brush);
         fillRectangle(s.surface(), kSpot.left, kSpot.top, kSpot.right, kSpot.bottom);
         selectPen(s.surface(), oldPen);
         selectBrush(s.surface(), oldBrush);
         deleteObject(pen);
         deleteObject(brush);
     }},
    {"blockCopy",
     [](const Canvas& s) {
         const Canvas keyed(2, 2, kKey);
         blockCopy(s.surface(), kSpot.left, kSpot.top, 2, 2, keyed.surface(), 0, 0, kCopySource);
     }},
    {"transparentCopy",
     [](const Canvas& s) {
         const Canvas keyed(2, 2, kKey);
         transparentCopy(s.surface(), kSpot, keyed.surface(), {0, 0, 2, 2}, kUnder);
     }},
    {"handOutPixels, written later",
     [](const Canvas& s) {
         const PixelView view = handOutPixels(s.surface());
         for (std::int32_t y = kSpot.top; y < kSpot.bottom; ++y)
             for (std::int32_t x = kSpot.left; x < kSpot.right; ++x) view.at(x, y) = kKey;
     }},
};

// A source without a key pixel is copied row for row, and that finding is remembered, as are
// the rows of a source scaled across; every way its pixels can change afterwards must be seen,
// or key pixels drawn later would be copied over the destination (or rows of the old pixels
// drawn). The source is only ever written by the change under test.
TEST(TransparentCopy, SeesKeyPixelsDrawnIntoASourceAfterItWasCopiedWhole) {
    // Whole and unchanged, and scaled across and down (to 12 x 12, where the spot covers
    // destination columns and rows 3 to 5).
    struct Copy {
        std::int32_t side;
        std::int32_t spotPixels;
    };
    for (const Copy copy : {Copy{8, 4}, Copy{12, 9}}) {
        const Rect whole{0, 0, copy.side, copy.side};
        const std::int32_t pixels = copy.side * copy.side;
        for (const Change& change : kChanges) {
            const Canvas source(8, 8, kFill);
            const Canvas before(copy.side, copy.side, kUnder);
            ASSERT_TRUE(transparentCopy(before.surface(), whole, source.surface(), {0, 0, 8, 8}, kKey));
            ASSERT_EQ(before.count(whole, kFill), pixels) << change.name;
            change.apply(source);
            const Canvas after(copy.side, copy.side, kUnder);
            ASSERT_TRUE(transparentCopy(after.surface(), whole, source.surface(), {0, 0, 8, 8}, kKey));
            EXPECT_EQ(after.count(whole, kUnder), copy.spotPixels) << change.name << " to " << copy.side;
            EXPECT_EQ(after.count(whole, kFill), pixels - copy.spotPixels) << change.name << " to " << copy.side;
        }
    }
    // The finding is for one key: the same pixels with their own color as the key copy nothing.
    const Canvas source(8, 8, kFill);
    const Canvas back(8, 8, kUnder);
    transparentCopy(back.surface(), {0, 0, 8, 8}, source.surface(), {0, 0, 8, 8}, kKey);
    const Canvas fresh(8, 8, kUnder);
    transparentCopy(fresh.surface(), {0, 0, 8, 8}, source.surface(), {0, 0, 8, 8}, kFill);
    EXPECT_EQ(fresh.count({0, 0, 8, 8}, kUnder), 64);
}

// A whole copy of a source without key pixels onto a bitmap of its size (the background onto
// the back buffer) copies only what was drawn over since the last such copy, so every way of
// drawing into the destination, and every change of source, must be seen. The destination is
// read through a block copy, since handing out its pixels would make every copy a full one.
TEST(TransparentCopy, AWholeCopyAgainRestoresEverythingDrawnSinceTheLast) {
    constexpr Rect kWhole{0, 0, 16, 12};
    auto drawnOnlyCopyOf = [&](const Canvas& drawn) {
        auto copy = std::make_unique<Canvas>(kWhole.right, kWhole.bottom);
        blockCopy(copy->surface(), 0, 0, kWhole.right, kWhole.bottom, drawn.surface(), 0, 0, kCopySource);
        return copy;
    };
    Canvas painted(16, 12);
    paintPattern(painted);
    const auto source = drawnOnlyCopyOf(painted);
    // The number of pixels of `back` that differ from `expected`.
    auto differing = [&](const Canvas& back, Color (*expected)(std::int32_t, std::int32_t)) {
        const auto seen = drawnOnlyCopyOf(back);
        std::int32_t n = 0;
        for (std::int32_t y = 0; y < 12; ++y)
            for (std::int32_t x = 0; x < 16; ++x) n += seen->at(x, y) == expected(x, y) ? 0 : 1;
        return n;
    };
    for (const Change& change : kChanges) {
        const Canvas back(16, 12, kUnder);
        ASSERT_TRUE(transparentCopy(back.surface(), kWhole, source->surface(), kWhole, kKey));
        ASSERT_EQ(differing(back, pattern), 0) << change.name;
        change.apply(back);
        ASSERT_TRUE(transparentCopy(back.surface(), kWhole, source->surface(), kWhole, kKey));
        EXPECT_EQ(differing(back, pattern), 0) << change.name;
    }

    // The source drawn into, or another source of the same size: everything is copied again.
    const Canvas back(16, 12, kUnder);
    ASSERT_TRUE(transparentCopy(back.surface(), kWhole, source->surface(), kWhole, kKey));
    fillSolid(source->surface(), kWhole, kFill);
    ASSERT_TRUE(transparentCopy(back.surface(), kWhole, source->surface(), kWhole, kKey));
    EXPECT_EQ(differing(back, [](std::int32_t, std::int32_t) { return kFill; }), 0);
    const Canvas other(16, 12, kUnder);
    ASSERT_TRUE(transparentCopy(back.surface(), kWhole, other.surface(), kWhole, kKey));
    EXPECT_EQ(differing(back, [](std::int32_t, std::int32_t) { return kUnder; }), 0);
}

// A whole copy of the same source again leaves the pixels drawn over since owed, copied only
// when read or drawn over in part, or paid off by a one-color fill. Every way of touching the
// destination or its source afterwards must see the pixels an immediate copy gives: each
// sequence runs with the caches on, on a destination that owes all its pixels, and with them
// off (so every copy is made at once), and the two must end the same.
TEST(TransparentCopy, PixelsOwedByAWholeCopyAreThereWhereverTheyAreLookedAt) {
    static constexpr Rect kWhole{0, 0, 16, 12};
    struct Scene {
        std::unique_ptr<Canvas> source = std::make_unique<Canvas>(16, 12);
        Canvas destination{16, 12, kUnder};
    };
    struct Sequence {
        const char* name;
        void (*apply)(Scene& scene);
    };
    const Sequence sequences[] = {
        {"a fill strictly inside the rows", [](Scene& s) { fillSolid(s.destination.surface(), {5, 2, 9, 6}, kFill); }},
        {"fills from the left, then from the right",
         [](Scene& s) {
             fillSolid(s.destination.surface(), {0, 0, 6, 12}, kFill);
             fillSolid(s.destination.surface(), {10, 3, 16, 9}, kKey);
             fillSolid(s.destination.surface(), {2, 1, 4, 3}, kUnder);  // inside what is paid already
         }},
        {"a keyed copy over the middle",
         [](Scene& s) {
             Canvas spot(4, 4, kFill);
             fillSolid(spot.surface(), {1, 1, 3, 3}, kKey);
             transparentCopy(s.destination.surface(), {6, 4, 10, 8}, spot.surface(), {0, 0, 4, 4}, kKey);
         }},
        {"a block copy within the destination",
         [](Scene& s) {
             fillSolid(s.destination.surface(), {0, 0, 16, 2}, kFill);
             blockCopy(s.destination.surface(), 3, 4, 8, 6, s.destination.surface(), 0, 0, kCopySource);
         }},
        {"a rectangle with its outline",
         [](Scene& s) {
             Brush* brush = createSolidBrush(kFill);
             Brush* old = selectBrush(s.destination.surface(), brush);
             fillRectangle(s.destination.surface(), 2, 2, 12, 9);
             selectBrush(s.destination.surface(), old);
             deleteObject(brush);
         }},
        {"the source drawn into", [](Scene& s) { fillSolid(s.source->surface(), kWhole, kFill); }},
        {"the source deleted", [](Scene& s) { s.source.reset(); }},
        {"the source's pixels handed out",
         [](Scene& s) { handOutPixels(s.source->surface()).at(3, 3) = kFill; }},
        {"the destination's pixels handed out and written",
         [](Scene& s) { handOutPixels(s.destination.surface()).at(3, 3) = kFill; }},
        {"the destination read as a source",
         [](Scene& s) {
             Canvas elsewhere(16, 12, kKey);
             transparentCopy(elsewhere.surface(), kWhole, s.destination.surface(), kWhole, kUnder);
             fillSolid(s.destination.surface(), {4, 4, 8, 8}, kFill);
         }},
        {"squares row by row, leaving a strip down the right, then a copy across the strip",
         [](Scene& s) {
             for (std::int32_t y = 0; y < 12; y += 4)
                 for (std::int32_t x = 0; x < 12; x += 4) fillSolid(s.destination.surface(), {x, y, x + 4, y + 4}, kFill);
             Canvas spot(4, 8, kFill);
             fillSolid(spot.surface(), {1, 1, 3, 7}, kKey);
             transparentCopy(s.destination.surface(), {11, 2, 15, 10}, spot.surface(), {0, 0, 4, 8}, kKey);
         }},
        {"holes cut apart in every row and column, each fill and copy inside what is owed",
         [](Scene& s) {
             Canvas spot(1, 1, kFill);
             for (std::int32_t y = 1; y < 12; y += 2)
                 for (std::int32_t x = 1; x < 16; x += 2) {
                     if ((x + y) % 4 == 2) fillSolid(s.destination.surface(), {x, y, x + 1, y + 1}, kFill);
                     else transparentCopy(s.destination.surface(), {x, y, x + 1, y + 1}, spot.surface(), {0, 0, 1, 1}, kKey);
                 }
         }},
        {"a whole copy again while owing",
         [](Scene& s) {
             fillSolid(s.destination.surface(), {7, 0, 9, 12}, kFill);
             transparentCopy(s.destination.surface(), kWhole, s.source->surface(), kWhole, kKey);
             fillSolid(s.destination.surface(), {1, 5, 15, 7}, kFill);
         }},
    };
    auto contents = [](const Canvas& c) {
        Canvas seen(16, 12);
        blockCopy(seen.surface(), 0, 0, 16, 12, c.surface(), 0, 0, kCopySource);
        std::vector<Color> pixels;
        for (std::int32_t y = 0; y < 12; ++y)
            for (std::int32_t x = 0; x < 16; ++x) pixels.push_back(seen.at(x, y));
        return pixels;
    };
    for (const Sequence& sequence : sequences) {
        std::vector<Color> results[2];
        for (const bool cached : {true, false}) {
            const DrawingCaches caches(cached);
            Scene scene;
            Canvas painted(16, 12);
            paintPattern(painted);
            blockCopy(scene.source->surface(), 0, 0, 16, 12, painted.surface(), 0, 0, kCopySource);
            // Copied whole, drawn over everywhere, copied whole again: every pixel owed.
            transparentCopy(scene.destination.surface(), kWhole, scene.source->surface(), kWhole, kKey);
            fillSolid(scene.destination.surface(), kWhole, kUnder);
            transparentCopy(scene.destination.surface(), kWhole, scene.source->surface(), kWhole, kKey);
            sequence.apply(scene);
            results[cached ? 0 : 1] = contents(scene.destination);
        }
        EXPECT_EQ(results[0], results[1]) << sequence.name;
        EXPECT_NE(std::count(results[1].begin(), results[1].end(), kUnder), 16 * 12) << sequence.name;
    }
}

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
        {"fillSolid", [](Surface* v, Surface*) { fillSolid(v, {0, 0, 2, 2}, kKey); }},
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
