// Measuring, wrapping and drawing text in the built-in font.
#include "platform/drawing/text.h"

#include <algorithm>
#include <vector>

#include "platform/drawing/text/font_data.h"

namespace platform {
namespace {

// One character as shown: prefix ampersands already taken out.
struct Shown {
    char16_t code;
    bool underlined;
};

const font::Glyph& glyphFor(char16_t code) {
    const font::Glyph* begin = font::kGlyphs;
    const font::Glyph* end = font::kGlyphs + font::kGlyphCount;
    const font::Glyph* found =
        std::lower_bound(begin, end, code, [](const font::Glyph& g, char16_t c) { return g.code < c; });
    if (found != end && found->code == code) return *found;
    return code == u'?' ? *begin : glyphFor(u'?');  // characters outside the font show as '?'
}

std::int32_t advanceOf(char16_t code, std::uint32_t flags) {
    return glyphFor(code).advance + ((flags & kTextBold) != 0 ? 1 : 0);
}

std::vector<Shown> shownCharacters(const char16_t* text, std::int32_t length, std::uint32_t flags) {
    std::vector<Shown> out;
    if (text == nullptr) return out;
    const bool prefixes = (flags & kTextNoPrefix) == 0;
    bool underlineNext = false;
    for (std::int32_t i = 0; length < 0 ? text[i] != u'\0' : i < length; ++i) {
        const char16_t c = text[i];
        if (prefixes && c == u'&' && !underlineNext) {
            underlineNext = true;  // "&x" underlines x; "&&" shows one '&'
            continue;
        }
        out.push_back({c, underlineNext && c != u'&'});
        underlineNext = false;
    }
    return out;
}

std::int32_t widthOf(const std::vector<Shown>& shown, std::size_t first, std::size_t last, std::uint32_t flags) {
    std::int32_t width = 0;
    for (std::size_t i = first; i < last; ++i) width += advanceOf(shown[i].code, flags);
    return width;
}

struct Line {
    std::size_t first;
    std::size_t last;
};

// Splits at line breaks and, when wrapping, at spaces so each line fits `width`; a word wider
// than the box is cut where it stops fitting. Spaces where a line is wrapped are dropped.
std::vector<Line> layOut(const std::vector<Shown>& shown, std::int32_t width, std::uint32_t flags) {
    std::vector<Line> lines;
    const bool wrap = (flags & kTextWrap) != 0;
    std::size_t start = 0;
    while (start <= shown.size()) {
        std::size_t paragraphEnd = start;
        while (paragraphEnd < shown.size() && shown[paragraphEnd].code != u'\n') ++paragraphEnd;
        std::size_t lineStart = start;
        do {
            std::size_t end = lineStart;
            std::int32_t used = 0;
            while (end < paragraphEnd && (!wrap || used + advanceOf(shown[end].code, flags) <= width)) {
                used += advanceOf(shown[end].code, flags);
                ++end;
            }
            if (end < paragraphEnd && shown[end].code != u' ') {
                std::size_t space = end;
                while (space > lineStart && shown[space - 1].code != u' ') --space;
                if (space > lineStart)
                    end = space - 1;  // break before the last space
                else if (end == lineStart)
                    end = lineStart + 1;  // at least one character per line
            }
            std::size_t shownEnd = end;
            if (end < paragraphEnd)
                while (shownEnd > lineStart && shown[shownEnd - 1].code == u' ') --shownEnd;
            lines.push_back({lineStart, shownEnd});
            lineStart = end;
            if (lineStart < paragraphEnd)
                while (lineStart < paragraphEnd && shown[lineStart].code == u' ') ++lineStart;
        } while (lineStart < paragraphEnd);
        start = paragraphEnd + 1;
    }
    return lines;
}

// Blends one coverage value of `color` into a pixel, the same integer rounding everywhere.
Color blend(Color under, Color color, std::uint32_t coverage) {
    auto channel = [&](std::uint32_t shift) {
        const auto d = static_cast<std::int32_t>((under >> shift) & 0xFFu);
        const auto c = static_cast<std::int32_t>((color >> shift) & 0xFFu);
        const std::int32_t mixed = d + ((c - d) * static_cast<std::int32_t>(coverage) + (c >= d ? 127 : -127)) / 255;
        return static_cast<Color>(mixed) << shift;
    };
    return channel(0) | channel(8) | channel(16);
}

void drawGlyph(const PixelView& view, const Rect& clip, std::int32_t x, std::int32_t top, const font::Glyph& g,
               Color color) {
    for (std::int32_t row = 0; row < g.height; ++row) {
        const std::int32_t y = top + g.top + row;
        if (y < clip.top || y >= clip.bottom) continue;
        const std::uint8_t* coverage = font::kCoverage + g.offset + static_cast<std::size_t>(row) * g.width;
        Color* pixels = view.pixels + static_cast<std::ptrdiff_t>(y) * view.stride;
        for (std::int32_t col = 0; col < g.width; ++col) {
            const std::int32_t px = x + g.left + col;
            if (px < clip.left || px >= clip.right || coverage[col] == 0) continue;
            pixels[px] = blend(pixels[px], color, coverage[col]);
        }
    }
}

}  // namespace

FontMetrics fontMetrics() { return {font::kFace.height, font::kFace.ascent, font::kFace.averageWidth}; }

// Dialog units scale to the nearest pixel. Truncating would shave up to a pixel off every
// size, and a wrapped text laid out for its box's full width would then need one line more.
namespace {
std::int32_t toNearestPixel(std::int32_t units, std::int32_t perBase, std::int32_t base) {
    const std::int32_t scaled = units * perBase;
    return scaled >= 0 ? (scaled + base / 2) / base : -((-scaled + base / 2) / base);
}
}  // namespace

std::int32_t dialogUnitsToPixelsX(std::int32_t units) { return toNearestPixel(units, font::kFace.averageWidth, 4); }
std::int32_t dialogUnitsToPixelsY(std::int32_t units) { return toNearestPixel(units, font::kFace.height, 8); }

std::int32_t textWidth(const char16_t* text, std::int32_t length, std::uint32_t flags) {
    const std::vector<Shown> shown = shownCharacters(text, length, flags);
    std::int32_t widest = 0;
    for (const Line& line : layOut(shown, 0, flags & ~static_cast<std::uint32_t>(kTextWrap)))
        widest = std::max(widest, widthOf(shown, line.first, line.last, flags));
    return widest;
}

std::int32_t drawText(Surface* surface, Rect box, const char16_t* text, Color color, std::uint32_t flags) {
    const PixelView view = handOutPixels(surface);
    if (view.pixels == nullptr || text == nullptr) return 0;
    const std::vector<Shown> shown = shownCharacters(text, -1, flags);
    const std::vector<Line> lines = layOut(shown, box.width(), flags);
    const Rect clip{std::max(box.left, 0), std::max(box.top, 0), std::min(box.right, view.width),
                    std::min(box.bottom, view.height)};
    const std::int32_t lineHeight = font::kFace.height;
    std::int32_t top = box.top;
    if ((flags & kTextVerticalCenter) != 0 && lines.size() == 1) top += (box.height() - lineHeight) / 2;
    const bool bold = (flags & kTextBold) != 0;
    for (const Line& line : lines) {
        std::int32_t x = box.left;
        if ((flags & kTextCenter) != 0) x += (box.width() - widthOf(shown, line.first, line.last, flags)) / 2;
        for (std::size_t i = line.first; i < line.last; ++i) {
            const font::Glyph& g = glyphFor(shown[i].code);
            drawGlyph(view, clip, x, top, g, color);
            if (bold) drawGlyph(view, clip, x + 1, top, g, color);
            const std::int32_t advance = advanceOf(shown[i].code, flags);
            if (shown[i].underlined) {
                const std::int32_t underline = top + font::kFace.ascent + 1;
                const Rect bar{std::max(x, clip.left), std::max(underline, clip.top), std::min(x + advance, clip.right),
                               std::min(underline + 1, clip.bottom)};
                fillSolid(surface, bar, color);
            }
            x += advance;
        }
        top += lineHeight;
    }
    return static_cast<std::int32_t>(lines.size()) * lineHeight;
}

}  // namespace platform
