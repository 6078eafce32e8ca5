// Rasterizes the built-in font once, from a TrueType file, into a generated C++ source file.
//
//   make-font FONT.ttf EM_PIXELS OUTPUT.cpp [--leading PIXELS] [--measure "text" DIALOG_UNITS ...]
//
// Each glyph of the character set below is rendered with stb_truetype at EM_PIXELS pixels to
// the em, anti-aliased to 8-bit coverage, at a whole-pixel origin, with its advance rounded to
// whole pixels, so the font draws the same on every machine. The output defines the tables
// declared in platform/drawing/text/font_data.h. --leading adds pixels below each line to the line
// pitch. With --measure, it also prints the width of each text beside the room that many
// dialog units give it, so a size can be chosen at which the dialogs' texts fit.
//
// The committed font: DejaVu Sans Condensed (fonts-dejavu-core) at 10 pixels to the em with
// 1 pixel of leading, which gives a line pitch of 12 and an average width of 6, made with
//   make-font /usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf 10 platform/drawing/text/font_data.cpp --leading 1
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Printable ASCII and the few other characters the program's texts and controls use.
std::vector<int> characterSet() {
    std::vector<int> codes;
    for (int c = 0x20; c <= 0x7E; ++c) codes.push_back(c);
    for (int c : {0x00A0, 0x00A9, 0x00AE, 0x00B0, 0x00B2, 0x00B3, 0x00B9, 0x00D7, 0x2013, 0x2014, 0x2018, 0x2019,
                  0x201C, 0x201D, 0x2022, 0x2026})
        codes.push_back(c);
    return codes;
}

struct Glyph {
    int code = 0;
    int advance = 0;
    int left = 0;  // from the pen position to the bitmap's first column
    int top = 0;   // from the line's top to the bitmap's first row
    int width = 0;
    int height = 0;
    std::vector<unsigned char> coverage;
};

std::vector<unsigned char> readFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Decodes UTF-8 into code points (the measure texts come from a command line).
std::vector<int> codePoints(const std::string& text) {
    std::vector<int> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        int code = length == 1 ? b : b & (0x3F >> (length - 1));
        for (int k = 1; k < length && i + k < text.size(); ++k) code = (code << 6) | (text[i + k] & 0x3F);
        out.push_back(code);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: make-font FONT.ttf EM_PIXELS OUTPUT.cpp [--measure TEXT WIDTH ...]\n";
        return 2;
    }
    const std::vector<unsigned char> ttf = readFile(argv[1]);
    stbtt_fontinfo font;
    if (ttf.empty() || !stbtt_InitFont(&font, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        std::cerr << "make-font: cannot read " << argv[1] << "\n";
        return 1;
    }
    const float em = std::stof(argv[2]);
    const float scale = stbtt_ScaleForMappingEmToPixels(&font, em);
    int ascentUnits = 0, descentUnits = 0, gapUnits = 0;
    stbtt_GetFontVMetrics(&font, &ascentUnits, &descentUnits, &gapUnits);
    // Font units to whole pixels.
    auto pixels = [scale](int units) { return static_cast<int>(std::lround(static_cast<float>(units) * scale)); };
    const int ascent = pixels(ascentUnits);
    int leading = 0;
    for (int i = 4; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--leading") leading = std::atoi(argv[i + 1]);
    const int height = ascent + pixels(-descentUnits) + pixels(gapUnits) + leading;

    std::vector<Glyph> glyphs;
    for (int code : characterSet()) {
        Glyph g;
        g.code = code;
        int advanceUnits = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&font, code, &advanceUnits, &bearing);
        g.advance = pixels(advanceUnits);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetCodepointBitmapBox(&font, code, scale, scale, &x0, &y0, &x1, &y1);
        g.left = x0;
        g.top = ascent + y0;
        g.width = x1 - x0;
        g.height = y1 - y0;
        if (g.width > 0 && g.height > 0) {
            g.coverage.resize(static_cast<std::size_t>(g.width * g.height));
            stbtt_MakeCodepointBitmap(&font, g.coverage.data(), g.width, g.height, g.width, scale, scale, code);
        } else {
            g.width = g.height = 0;
        }
        glyphs.push_back(std::move(g));
    }
    auto advanceOf = [&](int code) {
        for (const Glyph& g : glyphs)
            if (g.code == code) return g.advance;
        return 0;
    };
    int letters = 0;
    for (int c = 'A'; c <= 'Z'; ++c) letters += advanceOf(c) + advanceOf(c + ('a' - 'A'));
    const int averageWidth = (letters + 26) / 52;

    std::cerr << "em " << em << ": height " << height << ", ascent " << ascent << ", average width " << averageWidth
              << "\n";
    for (int i = 4; i + 1 < argc; ++i) {
        if (std::string(argv[i]) != "--measure") continue;
        int width = 0;
        for (int code : codePoints(argv[i + 1])) width += advanceOf(code);
        const int units = std::atoi(argv[i + 2]);
        const int room = units * averageWidth / 4;
        std::cerr << (width <= room ? "  fits  " : "  WIDE  ") << width << " of " << room << " px: " << argv[i + 1]
                  << "\n";
        i += 2;
    }

    std::FILE* out = std::fopen(argv[3], "w");
    if (out == nullptr) {
        std::cerr << "make-font: cannot write " << argv[3] << "\n";
        return 1;
    }
    std::fprintf(
        out, "// The built-in font's glyphs: generated by tools/make-font (%s at %g pixels to the em, leading %d).\n",
        std::string(argv[1]).substr(std::string(argv[1]).find_last_of('/') + 1).c_str(), static_cast<double>(em),
        leading);
    std::fprintf(out, "#include \"platform/drawing/text/font_data.h\"\n\nnamespace platform::font {\n\n");
    std::fprintf(out, "const Face kFace = {%d, %d, %d};\n\n", height, ascent, averageWidth);
    std::fprintf(out, "const Glyph kGlyphs[] = {\n");
    std::size_t offset = 0;
    for (const Glyph& g : glyphs) {
        std::fprintf(out, "    {0x%04X, %d, %d, %d, %d, %d, %zu},\n", g.code, g.advance, g.left, g.top, g.width,
                     g.height, offset);
        offset += g.coverage.size();
    }
    std::fprintf(out, "};\nconst std::size_t kGlyphCount = sizeof(kGlyphs) / sizeof(kGlyphs[0]);\n\n");
    std::fprintf(out, "const std::uint8_t kCoverage[] = {");
    std::size_t column = 0;
    for (const Glyph& g : glyphs) {
        for (unsigned char c : g.coverage) {
            std::fprintf(out, "%s%u,", column++ % 20 == 0 ? "\n    " : " ", c);
        }
    }
    std::fprintf(out, "\n    0};\n\n}  // namespace platform::font\n");
    std::fclose(out);
    return 0;
}
