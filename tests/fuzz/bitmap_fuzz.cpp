// Fuzzes the bitmap decoder with arbitrary bytes, directly (plain and icon images) and through
// bitmap and icon resources of a module registered for the fuzzer; a malformed image must be
// refused with a reason, a decoded one must be consistent, and no bitmap may stay alive.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/drawing/graphics.h"
#include "platform/drawing/resources.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

constexpr std::int32_t kBitmapId = 1;
constexpr std::int32_t kIconId = 2;
constexpr std::int32_t kIconGroupId = 3;

// One 32 x 32 image of 24 bits per pixel, held by icon resource kIconId.
constexpr std::array<std::uint8_t, 20> kIconGroup = {0, 0, 1,  0, 1, 0, 32, 32, 0,       0,
                                                     1, 0, 24, 0, 0, 0, 0,  0,  kIconId, 0};

// The module's table points at each input in turn; registered once, it outlives every use.
std::array<platform::ResourceEntry, 3>& fuzzTable() {
    static std::array<platform::ResourceEntry, 3> table = {{
        {platform::ResourceType::Bitmap, kBitmapId, nullptr, 0},
        {platform::ResourceType::Icon, kIconId, nullptr, 0},
        {platform::ResourceType::IconGroup, kIconGroupId, kIconGroup.data(), kIconGroup.size()},
    }};
    return table;
}

platform::Instance fuzzModule() {
    static const platform::Instance instance = platform::registerModule(fuzzTable());
    return instance;
}

void checkDecoded(std::span<const std::uint8_t> bytes, bool iconImage) {
    std::string error;
    const auto image = platform::decodeBitmap(bytes, &error, iconImage);
    if (!image) {
        FUZZ_CHECK(!error.empty(), "a refused %s of %zu bytes gives no reason", iconImage ? "icon" : "bitmap",
                   bytes.size());
        return;
    }
    FUZZ_CHECK(image->width >= 1 && image->width <= platform::kMaxImageSide && image->height >= 1 &&
                   image->height <= platform::kMaxImageSide,
               "decoded size %d x %d", image->width, image->height);
    const auto count = static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height);
    FUZZ_CHECK(image->pixels.size() == count, "%zu pixels for %zu", image->pixels.size(), count);
    FUZZ_CHECK(image->colorTable.size() <= 256, "color table of %zu entries", image->colorTable.size());
    FUZZ_CHECK(image->indices.empty() || image->indices.size() == count, "%zu indices for %zu pixels",
               image->indices.size(), count);
    for (std::size_t i = 0; i < image->indices.size(); ++i) {
        FUZZ_CHECK(image->indices[i] < image->colorTable.size(), "index %u beyond a %zu-entry table", image->indices[i],
                   image->colorTable.size());
        FUZZ_CHECK(image->pixels[i] == image->colorTable[image->indices[i]], "pixel %zu is not its table color", i);
    }
}

void checkLoaded(platform::Bitmap* bitmap, const std::string& error) {
    if (bitmap == nullptr) {
        FUZZ_CHECK(!error.empty(), "a refused resource gives no reason");
        return;
    }
    const platform::PixelView view = platform::handOutPixels(bitmap);
    FUZZ_CHECK(view.pixels != nullptr && view.width >= 1 && view.height >= 1, "loaded bitmap has no pixels");
    FUZZ_CHECK(platform::deleteObject(bitmap), "a loaded bitmap cannot be deleted");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    checkDecoded(bytes, false);
    checkDecoded(bytes, true);

    const platform::Instance module = fuzzModule();
    for (platform::ResourceEntry& entry : fuzzTable()) {
        if (entry.type == platform::ResourceType::IconGroup) continue;
        entry.data = data;
        entry.size = static_cast<std::uint32_t>(size);
    }
    const platform::LiveObjects before = platform::liveObjects();
    std::string error;
    checkLoaded(platform::loadBitmap(module, kBitmapId, &error), error);
    error.clear();
    checkLoaded(platform::loadIcon(module, kIconGroupId, 32, &error), error);
    FUZZ_CHECK(platform::liveObjects() == before, "bitmaps left alive");
    return 0;
}
