// Decoding device-independent bitmaps, checking every size, offset and count against the bytes.
#include "platform/drawing/resources.h"
#include "platform/drawing/resources/byte_reader.h"
#include "platform/drawing/resources/packed_indices.h"

namespace platform {
namespace {

// Decodes an 8, 24 or 32-bit bitmap held in memory into top-down pixels, with color table indices
// kept as well for 8-bit ones. The 40 fixed header bytes are read first; the sizes, the color
// table and the pixel rows are then checked in that order, because each check relies on limits set
// by the ones before it. The rows come straight from the input or from a buffer filled by
// unpackIndices, and one loop turns either into pixels. A failure returns nothing and passes its
// message out through finish.
constexpr std::uint32_t kUncompressed = 0;

bool knownHeaderSize(std::uint32_t size) { return size == 40 || size == 108 || size == 124; }

// Colors are stored blue first, so bytes FF 00 00 give rgb(0, 0, 255). Pixels of 24 and 32 bits
// use the same order and come through here too.
Color tableColor(std::span<const std::uint8_t> entry) { return rgb(entry[2], entry[1], entry[0]); }

}  // namespace

std::optional<DecodedImage> decodeBitmap(std::span<const std::uint8_t> bytes, std::string* error, bool iconImage) {
    ByteReader header(bytes);
    const std::uint32_t headerSize = header.u32("header size");
    const std::int32_t width = header.i32("width");
    const std::int32_t rawHeight = header.i32("height");
    const std::uint16_t planes = header.u16("plane count");
    const std::uint16_t bits = header.u16("bits per pixel");
    const std::uint32_t compression = header.u32("compression");
    const std::uint32_t imageSize = header.u32("image size");
    header.u32("horizontal resolution");
    header.u32("vertical resolution");
    const std::uint32_t colorsUsed = header.u32("color count");
    header.u32("important color count");
    DecodedImage image;
    // Failed reads return zero, so this exit has to come before any field is judged; otherwise a
    // truncated input would be reported as a bad value.
    if (!header.ok()) return finish(header, image, error);

    // Reads nothing: it only carries the message of a failed check to finish, which then returns
    // no image.
    ByteReader check(bytes);
    auto reject = [&](std::string why) {
        check.fail(std::move(why));
        return finish(check, image, error);
    };
    if (!knownHeaderSize(headerSize) || headerSize > bytes.size())
        return reject("header size " + std::to_string(headerSize) + " is not a bitmap header within " +
                      std::to_string(bytes.size()) + " bytes");
    const bool topDown = rawHeight < 0 && !iconImage;
    // Widened before negating, because the lowest 32-bit value has no positive 32-bit counterpart.
    std::int64_t height = rawHeight < 0 ? -static_cast<std::int64_t>(rawHeight) : rawHeight;
    if (iconImage) {
        // An icon's stored height covers two images' worth of rows: 64 means a 32-row picture, and
        // only the first 32 stored rows are read below.
        if (rawHeight <= 0 || rawHeight % 2 != 0)
            return reject("icon image height " + std::to_string(rawHeight) + " is not twice a size");
        height /= 2;
    }
    if (width < 1 || width > kMaxImageSide || height < 1 || height > kMaxImageSide)
        return reject("size " + std::to_string(width) + " x " + std::to_string(height) + " is out of range");
    if (planes != 1) return reject("plane count " + std::to_string(planes) + " is not 1");
    if (bits != 8 && bits != 24 && bits != 32)
        return reject(std::to_string(bits) + " bits per pixel are not supported (8, 24 or 32)");
    const bool packed = compression == kPackedIndices && bits == 8;
    if (compression != kUncompressed && !packed)
        return reject("compression " + std::to_string(compression) + " is not supported");

    // A count of zero means a full table at 8 bits but no table at 24 or 32 bits. A 40-byte header
    // with 256 entries puts the pixels at byte 40 + 1024 = 1064.
    const std::uint32_t tableEntries = colorsUsed == 0 && bits == 8 ? 256u : colorsUsed;
    if (tableEntries > 256) return reject("color table of " + std::to_string(tableEntries) + " entries exceeds 256");
    const std::uint64_t tableEnd = headerSize + 4ull * tableEntries;
    if (tableEnd > bytes.size())
        return reject("color table of " + std::to_string(tableEntries) + " entries ends at byte " +
                      std::to_string(tableEnd) + ", past the " + std::to_string(bytes.size()) + " bytes");
    // Rows are padded to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 is
    // 4 words, so 16 bytes.
    const std::uint64_t rowBytes = (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4;
    const std::uint64_t pixelBytes = rowBytes * static_cast<std::uint64_t>(height);
    std::vector<std::uint8_t> unpacked;
    std::span<const std::uint8_t> rows;
    if (packed) {
        if (tableEnd + imageSize > bytes.size())
            return reject("packed rows of " + std::to_string(imageSize) + " bytes after byte " +
                          std::to_string(tableEnd) + " end past the " + std::to_string(bytes.size()) + " bytes");
        // The coded rows include their padding, so the result has the same layout as uncompressed
        // rows.
        auto decoded = unpackIndices(bytes.subspan(static_cast<std::size_t>(tableEnd), imageSize),
                                     static_cast<std::size_t>(pixelBytes), static_cast<std::size_t>(rowBytes));
        if (!decoded) return reject("packed rows of " + std::to_string(imageSize) + " bytes end before their pixels");
        unpacked = std::move(*decoded);
        // This is only a view, so unpacked is declared outside the branch to outlive the pixel
        // loop.
        rows = unpacked;
    } else {
        // Zero is accepted here as a size left unstated; the check against the real bytes follows
        // either way.
        if (imageSize != 0 && imageSize < pixelBytes)
            return reject("image size " + std::to_string(imageSize) + " is less than the " +
                          std::to_string(pixelBytes) + " bytes its rows need");
        if (tableEnd + pixelBytes > bytes.size())
            return reject("pixel rows need " + std::to_string(pixelBytes) + " bytes after byte " +
                          std::to_string(tableEnd) + ", only " + std::to_string(bytes.size() - tableEnd) +
                          " are there");
        rows = bytes.subspan(static_cast<std::size_t>(tableEnd), static_cast<std::size_t>(pixelBytes));
    }

    image.width = width;
    image.height = static_cast<std::int32_t>(height);
    for (std::uint32_t i = 0; i < tableEntries; ++i)
        image.colorTable.push_back(tableColor(bytes.subspan(headerSize + 4 * i, 4)));
    const auto count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    image.pixels.resize(count);
    if (bits == 8) image.indices.resize(count);
    for (std::int32_t y = 0; y < image.height; ++y) {
        // Rows are stored bottom-up unless the height was negative: of 3 rows, output row 0 comes
        // from stored row 2.
        const std::int32_t stored = topDown ? y : image.height - 1 - y;
        const std::span<const std::uint8_t> row =
            rows.subspan(static_cast<std::size_t>(rowBytes) * stored, static_cast<std::size_t>(rowBytes));
        for (std::int32_t x = 0; x < width; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * width + x;
            if (bits == 8) {
                const std::uint8_t index = row[x];
                // The table may hold fewer than 256 colors, so each index is checked before the
                // lookup. Padding bytes are never looked at.
                if (index >= tableEntries)
                    return reject("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") uses color " +
                                  std::to_string(index) + " of a " + std::to_string(tableEntries) + "-entry table");
                image.indices[at] = index;
                image.pixels[at] = image.colorTable[index];
            } else {
                // At 32 bits the step is 4 bytes but only 3 are used; the fourth is ignored.
                image.pixels[at] = tableColor(row.subspan(static_cast<std::size_t>(x) * (bits / 8), 3));
            }
        }
    }
    return image;
}

}  // namespace platform
