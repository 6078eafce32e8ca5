// Metrics, dialog units, wrapping at spaces, prefixes, alignment and clipping of drawn text.
#include <gtest/gtest.h>

#include <string>

#include "platform/drawing/text.h"
#include "tests/platform/graphics/pixels.h"

namespace platform {
namespace {

using testing::Canvas;

constexpr Color kPaper = rgb(255, 255, 255);
constexpr Color kInk = rgb(0, 0, 0);

// Pixels of two canvases of the same size are all equal.
bool samePixels(const Canvas& a, const Canvas& b) {
    // The loops follow the size of the first canvas, so the second must not be smaller.
    for (std::int32_t y = 0; y < a.height(); ++y)
        for (std::int32_t x = 0; x < a.width(); ++x)
            if (a.at(x, y) != b.at(x, y)) return false;
    return true;
}

// The leftmost and rightmost columns holding ink, or -1.
std::pair<std::int32_t, std::int32_t> inkColumns(const Canvas& c) {
    std::int32_t first = -1, last = -1;
    for (std::int32_t x = 0; x < c.width(); ++x)
        for (std::int32_t y = 0; y < c.height(); ++y)
            if (c.at(x, y) != kPaper) {
                // Columns are visited from left to right, so the first hit stays and the last one
                // keeps moving. On a blank canvas both remain -1.
                if (first < 0) first = x;
                last = x;
            }
    return {first, last};
}

TEST(Font, MetricsGiveDialogUnitsThatFitTheScreen) {
    const FontMetrics m = fontMetrics();
    EXPECT_GE(m.averageWidth, 5);
    EXPECT_LE(m.averageWidth, 6);
    EXPECT_GE(m.height, 12);
    EXPECT_LE(m.height, 13);
    EXPECT_LT(m.ascent, m.height);
    EXPECT_EQ(dialogUnitsToPixelsX(4), m.averageWidth);
    EXPECT_EQ(dialogUnitsToPixelsY(8), m.height);
    // Four units make one average width, so at 6 pixels the 152 units come to 228.
    EXPECT_LE(dialogUnitsToPixelsX(152), 240) << "the widest dialog fits the screen";
}

TEST(Font, MeasuresAdvancesAndShowsUnknownCharactersAsAQuestionMark) {
    EXPECT_EQ(textWidth(u""), 0);
    EXPECT_EQ(textWidth(u"ab"), textWidth(u"a") + textWidth(u"b"));
    // The second argument limits how many characters are measured, and -1 below measures the whole
    // text.
    EXPECT_EQ(textWidth(u"abc", 2), textWidth(u"ab"));
    EXPECT_GT(textWidth(u"\u00b2"), 0);
    EXPECT_EQ(textWidth(u"\u4e00"), textWidth(u"?"));
    // Bold widens each character by one pixel, so two characters add 2.
    EXPECT_EQ(textWidth(u"ab", -1, kTextBold), textWidth(u"ab") + 2);
    EXPECT_EQ(textWidth(u"ab\nabcd"), textWidth(u"abcd")) << "the widest line";
}

TEST(DrawText, BlendsCoverageBetweenPaperAndInk) {
    Canvas c(40, 20, kPaper);
    drawText(c.surface(), {0, 0, 40, 20}, u"Wg", rgb(200, 0, 0), 0);
    // Counts every pixel that differs from the paper, fully inked ones included. The check after
    // the loops keeps the test from passing when nothing was drawn.
    std::int32_t mixed = 0;
    for (std::int32_t y = 0; y < 20; ++y) {
        for (std::int32_t x = 0; x < 40; ++x) {
            const Color p = c.at(x, y);
            if (p == kPaper) continue;
            ++mixed;
            // Each pixel lies on the line from the paper to the ink: green and blue fall together
            // and red falls by 55/255 of what they fall.
            const std::int32_t expectedRed = 200 + (255 - 200) * static_cast<std::int32_t>(greenOf(p)) / 255;
            // The paper has green 255 and gives red 255, full ink has green 0 and gives red 200.
            // In between, green 102 gives 200 + 55 * 102 / 255 = 222. The tolerance of 1 allows
            // for rounding in the blend.
            EXPECT_NEAR(static_cast<std::int32_t>(redOf(p)), expectedRed, 1) << x << "," << y;
            EXPECT_EQ(greenOf(p), blueOf(p)) << x << "," << y;
        }
    }
    EXPECT_GT(mixed, 20);
    // Ink on paper of its own color changes nothing, however light the coverage.
    Canvas same(40, 20, rgb(200, 0, 0));
    drawText(same.surface(), {0, 0, 40, 20}, u"Wg", rgb(200, 0, 0), 0);
    EXPECT_EQ(same.count({0, 0, 40, 20}, rgb(200, 0, 0)), 800);
}

TEST(DrawText, WrapsAtSpacesAndDropsTheSpacesAtTheBreak) {
    const std::int32_t h = fontMetrics().height;
    struct Case {
        const char16_t* text;
        std::int32_t width;  // of the box
        std::vector<const char16_t*> lines;
    };
    // Box widths are measured from the font, so the cases hold whatever its metrics are. In the
    // second one the box has room for "aa" and one space. The break falls at the spaces and drops
    // both, so "bb" starts at the left edge.
    const Case cases[] = {
        {u"aa bb cc", textWidth(u"aa bb"), {u"aa bb", u"cc"}},
        {u"aa  bb", textWidth(u"aa "), {u"aa", u"bb"}},
        {u"aa bb", textWidth(u"aa bb"), {u"aa bb"}},
        {u"wwwwww", textWidth(u"www"), {u"www", u"www"}},       // a word wider than the box is cut
        {u"   aa bb", textWidth(u"   aa"), {u"   aa", u"bb"}},  // leading spaces stay
        {u"aa\nbb cc", 200, {u"aa", u"bb cc"}},                 // line breaks
    };
    for (const Case& c : cases) {
        Canvas wrapped(120, 60, kPaper), byLine(120, 60, kPaper);
        const std::int32_t used = drawText(wrapped.surface(), {2, 1, 2 + c.width, 60}, c.text, kInk, kTextWrap);
        EXPECT_EQ(used, static_cast<std::int32_t>(c.lines.size()) * h) << std::u16string(c.text).size();
        // The expected picture is built by drawing each line on its own without wrapping, one font
        // height below the last. Comparing whole canvases then checks both the break positions and
        // the line spacing.
        for (std::size_t i = 0; i < c.lines.size(); ++i)
            drawText(byLine.surface(), {2, 1 + static_cast<std::int32_t>(i) * h, 120, 60}, c.lines[i], kInk, 0);
        EXPECT_TRUE(samePixels(wrapped, byLine)) << "case of width " << c.width;
    }
}

TEST(DrawText, AmpersandUnderlinesTheNextLetterUnlessNoPrefix) {
    EXPECT_EQ(textWidth(u"&File"), textWidth(u"File"));
    // Without the no-prefix flag an ampersand takes no width of its own, and a doubled one counts
    // as a single character.
    EXPECT_EQ(textWidth(u"a&&b"), textWidth(u"a&b", -1, kTextNoPrefix)) << "&& shows one ampersand";
    EXPECT_EQ(textWidth(u"&File", -1, kTextNoPrefix), textWidth(u"&", -1, kTextNoPrefix) + textWidth(u"File"));

    Canvas prefixed(60, 16, kPaper), plain(60, 16, kPaper), literal(60, 16, kPaper);
    drawText(prefixed.surface(), {0, 0, 60, 16}, u"&File", kInk, 0);
    drawText(plain.surface(), {0, 0, 60, 16}, u"File", kInk, 0);
    drawText(literal.surface(), {0, 0, 60, 16}, u"&File", kInk, kTextNoPrefix);
    // The underline sits one row below the row numbered by the ascent.
    const std::int32_t underline = fontMetrics().ascent + 1;
    // The counted strip is one pixel high and as wide as the letter's advance, so each pixel in it
    // must be solid ink.
    EXPECT_EQ(prefixed.count({0, underline, textWidth(u"F"), underline + 1}, kInk), textWidth(u"F"))
        << "F is underlined";
    // The rest of that row is compared with the plain text rather than with zero, since letters
    // may have ink of their own there.
    EXPECT_EQ(prefixed.count({textWidth(u"F"), underline, 60, underline + 1}, kInk),
              plain.count({textWidth(u"F"), underline, 60, underline + 1}, kInk))
        << "nothing else is";
    EXPECT_FALSE(samePixels(literal, plain));
}

TEST(DrawText, CentresEachLineInTheBox) {
    Canvas c(100, 20, kPaper);
    drawText(c.surface(), {0, 0, 100, 20}, u"Kelvaro", kInk, kTextCenter);
    Canvas left(100, 20, kPaper);
    // The left margin is half the spare width, rounded down by the integer division. The vertical
    // case below works the same way with the font height.
    drawText(left.surface(), {(100 - textWidth(u"Kelvaro")) / 2, 0, 100, 20}, u"Kelvaro", kInk, 0);
    EXPECT_TRUE(samePixels(c, left));
    Canvas v(100, 40, kPaper), moved(100, 40, kPaper);
    drawText(v.surface(), {0, 0, 100, 40}, u"Kelvaro", kInk, kTextVerticalCenter);
    drawText(moved.surface(), {0, (40 - fontMetrics().height) / 2, 100, 40}, u"Kelvaro", kInk, 0);
    EXPECT_TRUE(samePixels(v, moved));
}

TEST(DrawText, StaysInsideTheBoxAndTheSurface) {
    Canvas c(60, 40, kPaper);
    const Rect box{10, 10, 30, 20};
    drawText(c.surface(), box, u"Wrapped text that is far too long for this box", kInk, kTextWrap);
    std::int32_t inside = 0;
    for (std::int32_t y = 0; y < 40; ++y) {
        for (std::int32_t x = 0; x < 60; ++x) {
            // Pixels outside the box must still be paper, and those inside are counted to show
            // that something was drawn at all.
            if (box.contains(x, y))
                inside += c.at(x, y) != kPaper ? 1 : 0;
            else
                ASSERT_EQ(c.at(x, y), kPaper) << x << "," << y;
        }
    }
    EXPECT_GT(inside, 0);
    // A box hanging off every edge of the surface is clipped to the surface.
    drawText(c.surface(), {-20, -5, 100, 60}, u"Kelvaro Kelvaro Kelvaro", kInk, kTextWrap | kTextBold);
    // Without a surface there is nothing to draw on, and the height reported is 0.
    EXPECT_EQ(drawText(nullptr, box, u"x", kInk, 0), 0);
}

TEST(DrawText, BoldIsTheGlyphStruckTwice) {
    Canvas bold(30, 16, kPaper), twice(30, 16, kPaper);
    drawText(bold.surface(), {0, 0, 30, 16}, u"l", kInk, kTextBold);
    drawText(twice.surface(), {0, 0, 30, 16}, u"l", kInk, 0);
    // The second strike lands one pixel to the right and blends over the first. Partly covered
    // pixels therefore darken twice, and the bold text must match that exactly.
    drawText(twice.surface(), {1, 0, 30, 16}, u"l", kInk, 0);
    EXPECT_TRUE(samePixels(bold, twice));
    // Bold ink must reach the same last column, so the extra pixel on the right isn't cut off.
    EXPECT_EQ(inkColumns(bold).second, inkColumns(twice).second);
}

}  // namespace
}  // namespace platform
