// Decoding device-independent bitmaps: color table, bottom-up rows, and malformed headers.
#include <gtest/gtest.h>

#include <functional>

#include "platform/drawing/resources.h"
#include "tests/platform/resources/bitmap_bytes.h"

namespace platform {
namespace {

using testing::bitmap8;
using testing::putAt32;

// 3 x 2 with padded rows (3 bytes of pixels, 1 of padding), a 4-entry table.
std::vector<std::uint8_t> fixture() {
    // The pixels are listed top row first and the helper stores the last row first. The result is
    // 64 bytes: a 40-byte header, a table of 4 x 4 bytes from offset 40, and two 4-byte rows from
    // offset 56. The cases below patch bytes at fixed offsets, so a change to this shape moves
    // their targets.
    return bitmap8(3, 2, {rgb(255, 0, 255), rgb(0, 131, 9), rgb(10, 20, 30), rgb(1, 2, 3)}, {0, 1, 2, 3, 3, 1});
}

TEST(DecodeBitmap, ReadsTheColorTableAndTurnsRowsTopDown) {
    std::string error;
    const auto image = decodeBitmap(fixture(), &error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width, 3);
    EXPECT_EQ(image->height, 2);
    EXPECT_EQ(image->colorTable, (std::vector<Color>{rgb(255, 0, 255), rgb(0, 131, 9), rgb(10, 20, 30), rgb(1, 2, 3)}));
    EXPECT_EQ(image->indices, (std::vector<std::uint8_t>{0, 1, 2, 3, 3, 1}));
    EXPECT_EQ(image->pixels, (std::vector<Color>{rgb(255, 0, 255), rgb(0, 131, 9), rgb(10, 20, 30), rgb(1, 2, 3),
                                                 rgb(1, 2, 3), rgb(0, 131, 9)}));
}

TEST(DecodeBitmap, ReadsTopDownRowsForANegativeHeight) {
    // The fixture's rows are stored bottom-up; called top-down they come out swapped.
    auto bytes = fixture();
    // The height lives at offset 8 as a signed number, so -2 is written as its two's complement,
    // 0xFFFFFFFE.
    putAt32(bytes, 8, static_cast<std::uint32_t>(-2));
    const auto image = decodeBitmap(bytes);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->indices, (std::vector<std::uint8_t>{3, 3, 1, 0, 1, 2}));
}

TEST(DecodeBitmap, RejectsTruncatedAndLyingHeaders) {
    struct Case {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> spoil;
        const char* message;  // a word the reason must contain
    };
    // Each case breaks one thing in the 64 bytes. A count of 200 colors needs 800 bytes where 24
    // follow the header, a width of 300 needs two rows of 300 bytes, and a height of 3 needs 12
    // bytes where 8 exist. Offset 60 is the first pixel of the row stored second, which is the top
    // one, and 9 lies outside the 4-entry table.
    const Case cases[] = {
        {"empty", [](auto& b) { b.clear(); }, "truncated"},
        {"header cut short", [](auto& b) { b.resize(30); }, "truncated"},
        {"header size beyond the bytes", [](auto& b) { putAt32(b, 0, 4000); }, "header size"},
        {"unknown header size", [](auto& b) { putAt32(b, 0, 12); }, "header size"},
        {"zero width", [](auto& b) { putAt32(b, 4, 0); }, "size"},
        {"huge width", [](auto& b) { putAt32(b, 4, 0x40000000); }, "size"},
        {"zero height", [](auto& b) { putAt32(b, 8, 0); }, "size"},
        {"most negative height", [](auto& b) { putAt32(b, 8, 0x80000000u); }, "size"},
        {"two planes", [](auto& b) { b[12] = 2; }, "plane"},
        {"4 bits per pixel", [](auto& b) { b[14] = 4; }, "bits per pixel"},
        {"compressed", [](auto& b) { putAt32(b, 16, 1); }, "compression"},
        {"image size smaller than the rows", [](auto& b) { putAt32(b, 20, 4); }, "image size"},
        {"color count above 256", [](auto& b) { putAt32(b, 32, 257); }, "exceeds 256"},
        {"color table past the end", [](auto& b) { putAt32(b, 32, 200); }, "color table"},
        {"pixel rows cut short", [](auto& b) { b.pop_back(); }, "pixel rows"},
        {"width larger than the rows", [](auto& b) { putAt32(b, 4, 300); }, "pixel rows"},
        {"height larger than the rows", [](auto& b) { putAt32(b, 8, 3); }, "pixel rows"},
        {"index beyond the table", [](auto& b) { b[40 + 16 + 4] = 9; }, "color 9"},
    };
    for (const Case& c : cases) {
        // Every case starts from a fresh fixture, so the damage of one does not carry over into
        // the next.
        auto bytes = fixture();
        c.spoil(bytes);
        std::string error;
        EXPECT_FALSE(decodeBitmap(bytes, &error)) << c.what;
        // The wording is checked as well, since a header rejected for another reason would
        // otherwise pass unnoticed.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
}

TEST(DecodeBitmap, DecodesTheUpperHalfOfAnIconImage) {
    const auto bytes = testing::iconImage24(16, rgb(7, 8, 9));
    EXPECT_FALSE(decodeBitmap(bytes)) << "as a plain bitmap it claims 32 rows of pixels it lacks";
    // The third argument reads the bytes as an icon image, whose header counts twice the visible
    // rows: 32 stands for a height of 16.
    const auto icon = decodeBitmap(bytes, nullptr, true);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->width, 16);
    EXPECT_EQ(icon->height, 16);
    // Pixels come out top-down, so the last one is the bottom right corner.
    EXPECT_EQ(icon->pixels.back(), rgb(7, 8, 9));
}

}  // namespace
}  // namespace platform
