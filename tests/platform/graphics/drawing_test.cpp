// The filled rectangle's coverage and outline, and solid fills.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/drawing/graphics.h"
#include "tests/platform/graphics/pixels.h"

namespace platform {
namespace {

using testing::Canvas;

// Draws rectangles and solid fills on small memory canvases and compares the pixels with what the
// rectangle's own edges call for. Every test starts on a canvas filled with the paper color, so a
// pixel that drawing did not reach still shows paper. Pen, brush and paper colors differ, which
// lets one pixel tell who wrote it. Pens and brushes are put back before they are deleted, and the
// canvas outlives them.
constexpr Color kPaper = rgb(200, 200, 200);
constexpr Color kInk = rgb(0, 131, 9);
constexpr Color kEdge = rgb(10, 20, 30);

// Makes a pen and a brush current for one scope. It must be declared after the canvas it draws on,
// so that it is destroyed first, while the surface still exists.
struct DrawWith {
    DrawWith(Surface* s, Color penColor, Color brushColor)
        : surface(s), pen(createPen(kPenSolid, 0, penColor)), brush(createSolidBrush(brushColor)) {
        oldPen = selectPen(surface, pen);
        oldBrush = selectBrush(surface, brush);
    }
    ~DrawWith() {
        // The old objects go back first: deleteObject refuses a pen or brush that is still current
        // in a surface.
        selectBrush(surface, oldBrush);
        selectPen(surface, oldPen);
        deleteObject(brush);
        deleteObject(pen);
    }
    Surface* surface;
    Pen* pen;
    Brush* brush;
    Pen* oldPen = nullptr;
    Brush* oldBrush = nullptr;
};

TEST(FillRectangle, CoversLeftToRightMinusOneAndTopToBottomMinusOne) {
    struct Case {
        Rect rect;
        Rect covered;  // within the 60 x 40 canvas
    };
    const Case cases[] = {
        {{5, 7, 35, 8}, {5, 7, 35, 8}},      // a 30 x 1 line
        {{5, 7, 6, 37}, {5, 7, 6, 37}},      // a 1 x 30 line
        {{10, 3, 40, 33}, {10, 3, 40, 33}},  // a 30 x 30 square
        {{3, 35, 6, 37}, {3, 35, 6, 37}},    // 3, 4, 5, 7 and 9 wide: around the four-pixel stores
        {{3, 35, 7, 37}, {3, 35, 7, 37}},     {{3, 35, 8, 37}, {3, 35, 8, 37}}, {{3, 35, 10, 37}, {3, 35, 10, 37}},
        {{3, 35, 12, 37}, {3, 35, 12, 37}},   {{-5, -5, 3, 2}, {0, 0, 3, 2}},  // clipped at the top-left
        {{50, 30, 70, 50}, {50, 30, 60, 40}},                                  // clipped at the bottom-right
        {{20, 20, 20, 30}, {0, 0, 0, 0}},                                      // empty: nothing drawn
        {{30, 20, 20, 30}, {0, 0, 0, 0}},                                      // inverted: nothing drawn
    };
    for (const Case& c : cases) {
        Canvas canvas(60, 40, kPaper);
        // Pen and brush share one color, so outline and interior are counted together and only the
        // coverage matters.
        DrawWith objects(canvas.surface(), kInk, kInk);
        EXPECT_TRUE(fillRectangle(canvas.surface(), c.rect.left, c.rect.top, c.rect.right, c.rect.bottom));
        const std::int32_t area = c.covered.width() * c.covered.height();
        // Two equal counts pin the shape down. For {50, 30, 70, 50} the clipped part is 10 x 10,
        // so 100 ink pixels must lie inside it and the whole canvas must hold 100 as well.
        EXPECT_EQ(canvas.count(c.covered, kInk), area) << c.rect.left << "," << c.rect.top;
        EXPECT_EQ(canvas.count({0, 0, 60, 40}, kInk), area) << "nothing outside " << c.rect.left << "," << c.rect.top;
    }
}

TEST(FillRectangle, OutlinesInThePenAndFillsInTheBrush) {
    Canvas canvas(20, 20, kPaper);
    DrawWith objects(canvas.surface(), kEdge, kInk);
    fillRectangle(canvas.surface(), 2, 3, 12, 9);
    for (std::int32_t y = 0; y < 20; ++y) {
        for (std::int32_t x = 0; x < 20; ++x) {
            const bool inside = x >= 2 && x < 12 && y >= 3 && y < 9;
            // Right and bottom are exclusive, so the last column is 11 and the last row 8. The
            // brush is left with x 3 to 10 and y 4 to 7.
            const bool edge = inside && (x == 2 || x == 11 || y == 3 || y == 8);
            const Color expected = !inside ? kPaper : edge ? kEdge : kInk;
            ASSERT_EQ(canvas.at(x, y), expected) << x << "," << y;
        }
    }
}

TEST(FillRectangle, PensOfEveryWidthOutlineInsideTheRectangleEvenWhenClipped) {
    // The pen covers every pixel within its width (at least one) of a side, the brush the rest;
    // with the pen the brush's color the whole rectangle is one fill. Nothing outside changes.
    struct Case {
        Rect rect;
        std::int32_t penWidth;
        Color penColor;
    };
    const Case cases[] = {
        {{3, 4, 17, 13}, 0, kEdge}, {{3, 4, 17, 13}, 3, kEdge},   {{3, 4, 9, 9}, 4, kEdge},  // pen wider than half
        {{-4, -3, 9, 8}, 2, kEdge}, {{12, 10, 30, 30}, 2, kEdge},                            // clipped both ways
        {{5, 6, 6, 16}, 0, kEdge},  {{5, 6, 15, 7}, 2, kEdge},                               // 1 wide, 1 high
        {{-2, 5, 25, 15}, 1, kInk}, {{7, 2, 8, 12}, 0, kInk},                                // pen and brush alike
    };
    for (const Case& c : cases) {
        Canvas canvas(20, 16, kPaper);
        Pen* pen = createPen(kPenSolid, c.penWidth, c.penColor);
        Brush* brush = createSolidBrush(kInk);
        Pen* oldPen = selectPen(canvas.surface(), pen);
        Brush* oldBrush = selectBrush(canvas.surface(), brush);
        EXPECT_TRUE(fillRectangle(canvas.surface(), c.rect.left, c.rect.top, c.rect.right, c.rect.bottom));
        // A pen of width 0 still draws one pixel.
        const std::int32_t edge = std::max(c.penWidth, 1);
        for (std::int32_t y = 0; y < 16; ++y) {
            for (std::int32_t x = 0; x < 20; ++x) {
                const bool inside = c.rect.contains(x, y);
                // Measured from the unclipped sides. With left -4 and width 2 the left edge covers
                // x -4 and -3, so no outline shows at x 0. In {3, 4, 9, 9} with width 4, x < 7 and
                // x >= 5 overlap, so the pen takes every pixel.
                const bool onEdge = x < c.rect.left + edge || x >= c.rect.right - edge || y < c.rect.top + edge ||
                                    y >= c.rect.bottom - edge;
                const Color expected = !inside ? kPaper : onEdge ? c.penColor : kInk;
                ASSERT_EQ(canvas.at(x, y), expected)
                    << "rect " << c.rect.left << "," << c.rect.top << " pen " << c.penWidth << " at " << x << "," << y;
            }
        }
        selectBrush(canvas.surface(), oldBrush);
        selectPen(canvas.surface(), oldPen);
        deleteObject(brush);
        deleteObject(pen);
    }
}

TEST(FillRectangle, DrawsWithTheStockObjectsOfANewSurface) {
    Canvas canvas(4, 4, kPaper);
    fillRectangle(canvas.surface(), 0, 0, 4, 4);
    // The one-pixel outline takes the outer ring of the 4 x 4 canvas, so (1, 1) is the first pixel
    // of the brush.
    EXPECT_EQ(canvas.at(0, 0), rgb(0, 0, 0)) << "black pen";
    EXPECT_EQ(canvas.at(1, 1), rgb(255, 255, 255)) << "white brush";
}

TEST(FillSolid, IgnoresTheHighByteAndStaysInsideTheSurface) {
    Canvas canvas(8, 8, kPaper);
    // Clipping leaves x 0 to 7 and y 6 to 7, which is 16 pixels, with 8 x 6 = 48 untouched above.
    // The count compares whole values, so a stored high byte would make it 0.
    fillSolid(canvas.surface(), {-3, 6, 20, 30}, 0xFF000000u | kInk);
    EXPECT_EQ(canvas.count({0, 6, 8, 8}, kInk), 16);
    EXPECT_EQ(canvas.count({0, 0, 8, 6}, kPaper), 48);
}

}  // namespace
}  // namespace platform
