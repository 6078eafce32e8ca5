// Sprites: the same pixels as the transparent copy they stand for, wherever they are drawn.
#include <gtest/gtest.h>

#include "platform/drawing/sprite.h"
#include "tests/platform/graphics/pixels.h"

namespace platform {
namespace {

using testing::Canvas;

constexpr Color kKey = rgb(255, 0, 255);
constexpr Color kUnder = rgb(0, 131, 9);

// A 64 x 30 picture: row y holds runs of 1 to 30 pixels that are not the key between key runs of 1 to 3, so every
// length a run is copied by (ones, fours, eights and their overlaps) occurs; some pixels carry a
// high byte, which neither copy writes, and one key pixel carries one too.
void paintKeyed(const Canvas& picture) {
    for (std::int32_t y = 0; y < 30; ++y) {
        std::int32_t x = 0;
        for (std::int32_t run = 0; x < 64; ++run) {
            for (std::int32_t i = 0; i < y + 1 && x < 64; ++i, ++x)
                picture.set(x, y,
                            rgb(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), 7) |
                                (x % 5 == 0 ? 0xAB000000u : 0u));
            for (std::int32_t i = 0; i < run % 3 + 1 && x < 64; ++i, ++x) picture.set(x, y, kKey);
        }
    }
    picture.set(63, 29, kKey | 0xFF000000u);
}

void expectSamePixels(const Canvas& drawn, const Canvas& copied, const char* where) {
    for (std::int32_t y = 0; y < drawn.height(); ++y)
        for (std::int32_t x = 0; x < drawn.width(); ++x)
            ASSERT_EQ(drawn.at(x, y), copied.at(x, y)) << where << " at " << x << "," << y;
}

TEST(Sprite, DrawsThePixelsOfTheTransparentCopyInsideAndAcrossEveryEdge) {
    const Canvas picture(64, 30);
    paintKeyed(picture);
    struct Case {
        const char* name;
        Rect area;  // of the picture
        Point at;   // on a 50 x 40 target
    };
    const Case cases[] = {
        {"inside", {0, 0, 40, 30}, {5, 4}},
        {"part of the picture", {7, 3, 29, 21}, {10, 10}},
        {"across the left and top edges", {0, 0, 40, 30}, {-9, -7}},
        {"across the right and bottom edges", {0, 0, 64, 30}, {20, 25}},
        {"wider and taller than the target", {0, 0, 64, 30}, {-3, 20}},
        {"area partly outside the picture", {-6, -4, 70, 34}, {2, 1}},
        {"wholly outside the target", {0, 0, 40, 30}, {60, 0}},
    };
    for (const Case& c : cases) {
        const Sprite sprite = makeSprite(picture.surface(), c.area, kKey);
        Canvas drawn(50, 40, kUnder), copied(50, 40, kUnder);
        ASSERT_TRUE(drawSprite(drawn.surface(), c.at.x, c.at.y, sprite));
        transparentCopy(copied.surface(), {c.at.x, c.at.y, c.at.x + c.area.width(), c.at.y + c.area.height()},
                        picture.surface(), c.area, kKey);
        expectSamePixels(drawn, copied, c.name);
    }
}

TEST(Sprite, KeepsThePictureAsItWasWhenMade) {
    const Canvas picture(64, 30);
    paintKeyed(picture);
    const Sprite sprite = makeSprite(picture.surface(), {0, 0, 64, 30}, kKey);
    Canvas copied(64, 30, kUnder);
    transparentCopy(copied.surface(), {0, 0, 64, 30}, picture.surface(), {0, 0, 64, 30}, kKey);
    fillSolid(picture.surface(), {0, 0, 64, 30}, rgb(1, 2, 3));
    Canvas drawn(64, 30, kUnder);
    ASSERT_TRUE(drawSprite(drawn.surface(), 0, 0, sprite));
    expectSamePixels(drawn, copied, "after the picture changed");
}

TEST(Sprite, DeadSurfacesDrawNothing) {
    // Everything alive is made first: a new surface may take the address a deleted one had.
    const Canvas picture(64, 30);
    paintKeyed(picture);
    const Canvas target(8, 8, kUnder);
    Surface* gone = createCompatibleSurface(nullptr);
    deleteSurface(gone);
    EXPECT_TRUE(drawSprite(target.surface(), 0, 0, makeSprite(gone, {0, 0, 8, 8}, kKey)));
    EXPECT_EQ(target.count({0, 0, 8, 8}, kUnder), 64);
    EXPECT_FALSE(drawSprite(gone, 0, 0, makeSprite(picture.surface(), {0, 0, 8, 8}, kKey)));
}

}  // namespace
}  // namespace platform
