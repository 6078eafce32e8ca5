// Packed pixel indices: every kind of input reads back as it was, and cut or lying streams fail.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/drawing/resources.h"
#include "platform/drawing/resources/packed_indices.h"
#include "tests/platform/resources/bitmap_bytes.h"

namespace platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A linear congruential generator with a fixed seed, so each run tests the same bytes. The state
// wraps modulo 2^32, and the top byte is taken because the low bits of such a generator repeat
// after short periods.
Bytes noise(std::size_t count) {
    Bytes out(count);
    std::uint32_t state = 12345;
    for (std::uint8_t& b : out) {
        state = state * 1664525u + 1013904223u;
        b = static_cast<std::uint8_t>(state >> 24);
    }
    return out;
}

Bytes everyValueTwice() {
    Bytes out;
    for (int i = 0; i < 512; ++i) out.push_back(static_cast<std::uint8_t>(i % 256));
    return out;
}

TEST(PackedIndices, ReadBackAsTheyWere) {
    struct Case {
        const char* what;
        Bytes indices;
    };
    const Case cases[] = {
        {"nothing", {}},
        {"one byte", {200}},
        {"every value", everyValueTwice()},
        {"noise", noise(5000)},
        // The most a coded byte can stand for: probabilities saturate on a long run.
        {"a long run", Bytes(200000, 7)},
        {"runs of 0xFF that carry", Bytes(3000, 0xFF)},
    };
    // The row width of 24 must be the same in both calls, and the reader is told how many indices
    // to expect. The counts need not fill whole rows: 5000 is 208 rows of 24 and 8 more.
    for (const Case& c : cases) {
        const Bytes packed = packIndices(c.indices, 24);
        const auto back = unpackIndices(packed, c.indices.size(), 24);
        ASSERT_TRUE(back) << c.what;
        EXPECT_EQ(*back, c.indices) << c.what;
    }
}

TEST(PackedIndices, ARepeatingPictureComesOutSmaller) {
    Bytes rows;
    // Each row repeats 0, 2, 4, 1, 3, raised by 0, 1 or 2 depending on the row. As 240 is a
    // multiple of 5, the pattern starts at the same column in every row.
    for (int i = 0; i < 4000; ++i) rows.push_back(static_cast<std::uint8_t>((i * 7) % 5 + (i / 240) % 3));
    // The 4000 bytes must pack into fewer than 1000.
    EXPECT_LT(packIndices(rows, 240).size(), rows.size() / 4);
}

TEST(PackedIndices, FailWhenTheCodedBytesEndTooSoon) {
    const Bytes indices = noise(1000);
    Bytes packed = packIndices(indices, 40);
    packed.erase(packed.end() - 2, packed.end());  // the last two coded bytes
    EXPECT_FALSE(unpackIndices(packed, indices.size(), 40));
    EXPECT_FALSE(unpackIndices({}, 5000, 40)) << "far more pixels than any coded byte can stand for";
}

// A packed 8-bit bitmap of the decoder's fixture: the rows' bytes (padding too) packed.
Bytes packedBitmap(Bytes plain, std::size_t tableEnd, std::size_t rowBytes) {
    // Packing has to come before the resize, because the span looks into the very bytes the resize
    // cuts off.
    const Bytes coded = packIndices(std::span<const std::uint8_t>(plain).subspan(tableEnd), rowBytes);
    plain.resize(tableEnd);
    // The header must agree with the new rows: the compression field at offset 16 names the
    // packing, and the image size at offset 20 becomes the coded length.
    testing::putAt32(plain, 16, kPackedIndices);
    testing::putAt32(plain, 20, static_cast<std::uint32_t>(coded.size()));
    plain.insert(plain.end(), coded.begin(), coded.end());
    return plain;
}

TEST(PackedIndices, ABitmapWithPackedRowsDecodesToThePlainOnesPixels) {
    const Bytes plain = testing::bitmap8(5, 3, {rgb(255, 0, 255), rgb(0, 131, 9), rgb(10, 20, 30)},
                                         {0, 1, 2, 2, 1, 1, 1, 1, 0, 0, 2, 2, 2, 1, 0});
    const std::size_t tableEnd = 40 + 4 * 3;
    // Rows of 5 pixels are padded to 8 bytes, so 24 bytes get packed, from offset 52 on.
    const Bytes packed = packedBitmap(plain, tableEnd, 8);
    const auto want = decodeBitmap(plain);
    std::string error;
    const auto got = decodeBitmap(packed, &error);
    ASSERT_TRUE(want);
    ASSERT_TRUE(got) << error;
    EXPECT_EQ(got->indices, want->indices);
    EXPECT_EQ(got->pixels, want->pixels);

    Bytes lying = packed;
    // The header now claims 4000 coded bytes, far more than follow it.
    testing::putAt32(lying, 20, 4000);
    EXPECT_FALSE(decodeBitmap(lying, &error));
    EXPECT_NE(error.find("packed rows"), std::string::npos) << error;
    Bytes wide = packed;
    testing::putAt32(wide, 4, 4000);
    EXPECT_FALSE(decodeBitmap(wide, &error)) << "rows of 4000 pixels from a few coded bytes";
    Bytes deep = packed;
    // Offset 14 holds the bits per pixel. The compression value that is valid at 8 bits must be
    // refused at 24.
    deep[14] = 24;
    EXPECT_FALSE(decodeBitmap(deep, &error)) << "only 8-bit rows are packed";
    EXPECT_NE(error.find("compression"), std::string::npos) << error;
}

}  // namespace
}  // namespace platform
