// Bitmap and icon resources loaded as bitmaps, and PNG output read back.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

#include "platform/drawing/graphics.h"
#include "platform/drawing/resources.h"
#include "tests/platform/resources/bitmap_bytes.h"

namespace platform {
namespace {

using testing::bitmap8;
using testing::iconImage24;
using testing::put16;
using testing::put32;

// Registers hand-built bitmap and icon bytes as a module, loads them by number and checks size,
// colors and failure reasons. An icon load starts from a group, which lists sizes with the ids of
// the images that hold them. The fixture builds all the bytes once, before its first test, and the
// tests only read them. A separate test writes a PNG and decodes it with stb_image.
std::vector<std::uint8_t> iconGroup(const std::vector<std::pair<std::uint8_t, std::uint16_t>>& sizeAndId) {
    std::vector<std::uint8_t> out;
    put16(out, 0);
    put16(out, 1);
    put16(out, static_cast<std::uint32_t>(sizeAndId.size()));
    // An entry takes 14 bytes after the 6-byte head, so the two sizes used here give 6 + 2 * 14 =
    // 34 bytes.
    for (auto [size, id] : sizeAndId) {
        out.insert(out.end(), {size, size, 0, 0});
        put16(out, 1);
        put16(out, 24);
        put32(out, 0);
        put16(out, id);
    }
    return out;
}

class ImageResources : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The indices are top-down: the upper row is 0, 1, 2 and the lower 2, 1, 0, so (0, 1) must
        // come out as rgb(1, 2, 3). Three index bytes a row also make the loader step over one
        // padding byte.
        image = bitmap8(3, 2, {rgb(255, 0, 255), rgb(0, 131, 9), rgb(1, 2, 3)}, {0, 1, 2, 2, 1, 0});
        broken = image;
        // The byte dropped is the padding of the top row, which is stored last. All six indices
        // are still present, so the length check has to count padded rows.
        broken.pop_back();  // one byte short of its last pixel row
        small = iconImage24(16, rgb(10, 20, 30));
        large = iconImage24(32, rgb(40, 50, 60));
        group = iconGroup({{16, 1}, {32, 2}});
        // Each entry holds a pointer into a vector, so the vectors must be complete before this
        // point; growing one later could move its bytes.
        entries = {{
            {ResourceType::Bitmap, 104, image.data(), static_cast<std::uint32_t>(image.size())},
            {ResourceType::Bitmap, 105, broken.data(), static_cast<std::uint32_t>(broken.size())},
            {ResourceType::Icon, 1, small.data(), static_cast<std::uint32_t>(small.size())},
            {ResourceType::Icon, 2, large.data(), static_cast<std::uint32_t>(large.size())},
            {ResourceType::IconGroup, 101, group.data(), static_cast<std::uint32_t>(group.size())},
        }};
        instance = registerModule(entries);
    }
    // Static, so that the bytes the entries point to last as long as the suite's tests.
    static inline std::vector<std::uint8_t> image, broken, small, large, group;
    static inline std::array<ResourceEntry, 5> entries;
    static inline Instance instance = 0;
};

TEST_F(ImageResources, LoadsABitmapByNumberInTheScreensFormat) {
    const LiveObjects before = liveObjects();
    Bitmap* bitmap = loadBitmap(instance, 104);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(liveObjects().bitmaps, before.bitmaps + 1);
    const PixelView p = handOutPixels(bitmap);
    ASSERT_EQ(p.width, 3);
    ASSERT_EQ(p.height, 2);
    EXPECT_EQ(p.at(0, 0), rgb(255, 0, 255));
    EXPECT_EQ(p.at(1, 0), rgb(0, 131, 9));
    EXPECT_EQ(p.at(0, 1), rgb(1, 2, 3));
    EXPECT_EQ(p.at(2, 1), rgb(255, 0, 255));
    EXPECT_TRUE(deleteObject(bitmap));
    EXPECT_EQ(liveObjects(), before);
}

TEST_F(ImageResources, MissingOrMalformedBitmapsGiveNullAndAReason) {
    std::string error;
    EXPECT_EQ(loadBitmap(instance, 999, &error), nullptr);
    EXPECT_NE(error.find("999"), std::string::npos) << error;
    EXPECT_EQ(loadBitmap(instance, 105, &error), nullptr);
    EXPECT_NE(error.find("pixel rows"), std::string::npos) << error;
    // Instance 0 gives null although 104 exists in the fixture's module. The reason argument may
    // be left out.
    EXPECT_EQ(loadBitmap(0, 104), nullptr);
}

TEST_F(ImageResources, IconsPickTheClosestSizeAndAreOpaque) {
    struct Case {
        std::int32_t asked;
        std::int32_t side;
        Color color;
    };
    // 20 is 4 away from 16 and 12 away from 32, so it gets 16. 24 is 8 away from both, and the tie
    // goes to the larger. 64 gets the 32 image at its own size, not scaled up.
    for (Case c : {Case{16, 16, rgb(10, 20, 30)}, Case{20, 16, rgb(10, 20, 30)}, Case{24, 32, rgb(40, 50, 60)},
                   Case{32, 32, rgb(40, 50, 60)}, Case{64, 32, rgb(40, 50, 60)}}) {
        Bitmap* icon = loadIcon(instance, 101, c.asked);
        ASSERT_NE(icon, nullptr) << c.asked;
        const PixelView p = handOutPixels(icon);
        EXPECT_EQ(p.width, c.side) << c.asked;
        EXPECT_EQ(p.height, c.side) << c.asked;
        EXPECT_EQ(p.at(0, 0), c.color) << c.asked;
        EXPECT_EQ(p.at(c.side - 1, c.side - 1), c.color) << c.asked;
        deleteObject(icon);
    }
    std::string error;
    EXPECT_EQ(loadIcon(instance, 102, 16, &error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST(WritePng, WritesPixelsThatReadBackTheSame) {
    std::array<Color, 6> pixels = {rgb(255, 0, 0), rgb(0, 255, 0), rgb(0, 0, 255), rgb(1, 2, 3), rgb(250, 128, 7), 0};
    const std::string path = (std::filesystem::temp_directory_path() / "kelvaro_write_png_test.png").string();
    // A 2 x 2 view into a 3-wide buffer: the stride must be honoured.
    ASSERT_TRUE(writePng(path, {pixels.data(), 2, 2, 3}));
    int w = 0, h = 0, channels = 0;
    // The last argument asks for three bytes per pixel whatever the file stores, which the i * 3
    // indexing below relies on.
    unsigned char* read = stbi_load(path.c_str(), &w, &h, &channels, 3);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);
    // Row 1 starts at index 3, so index 2 is skipped; a writer that ignored the stride would put
    // blue at the start of the second row.
    const Color expected[] = {pixels[0], pixels[1], pixels[3], pixels[4]};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(rgb(read[i * 3], read[i * 3 + 1], read[i * 3 + 2]), expected[i]) << i;
    stbi_image_free(read);
    std::remove(path.c_str());
    EXPECT_FALSE(writePng("/nonexistent-dir/x.png", {pixels.data(), 2, 2, 3}));
}

}  // namespace
}  // namespace platform
