// Fuzzes drawing with one sequence of calls run on two sets of surfaces: one with the drawing
// caches off, so that every call draws at once, and one with them on (but for stretches turned
// off), where whole copies leave pixels owed, fills pay them off and presents skip rows already
// in place. Both must end with the same pixels, and no drawing object may stay alive.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/drawing/graphics.h"
#include "platform/drawing/graphics/caches.h"
#include "platform/drawing/graphics/views.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

using platform::Color;
using platform::Rect;

constexpr std::int32_t kWidth = 24;
constexpr std::int32_t kHeight = 16;
constexpr Rect kWhole{0, 0, kWidth, kHeight};
constexpr Color kKey = platform::rgb(255, 0, 255);
constexpr Color kColours[] = {kKey, platform::rgb(10, 20, 30), platform::rgb(200, 100, 0), platform::rgb(0, 0, 0),
                              platform::rgb(255, 255, 255), 0xFF102030u /* a high byte set */};

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool done() const { return at_ >= size_; }
    std::uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }
    Color colour() { return kColours[next() % std::size(kColours)]; }
    // Any rectangle near the surface: partly outside, empty or inverted too.
    Rect rect() {
        const std::int32_t left = next() % (kWidth + 8) - 4, top = next() % (kHeight + 8) - 4;
        return {left, top, left + next() % (kWidth + 4) - 2, top + next() % (kHeight + 4) - 2};
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// A memory surface with a bitmap of its own current, deleted with it.
struct Canvas {
    platform::Surface* surface = platform::createCompatibleSurface(nullptr);
    platform::Bitmap* bitmap = platform::createCompatibleBitmap(surface, kWidth, kHeight);
    platform::Bitmap* initial = platform::selectBitmap(surface, bitmap);
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    Canvas() = default;
    ~Canvas() {
        platform::selectBitmap(surface, initial);
        platform::deleteObject(bitmap);
        platform::deleteSurface(surface);
    }
    std::vector<Color> pixels() const {
        const platform::PixelView view = platform::handOutPixels(bitmap);
        std::vector<Color> out;
        for (std::int32_t y = 0; y < view.height; ++y)
            for (std::int32_t x = 0; x < view.width; ++x) out.push_back(view.at(x, y));
        return out;
    }
};

struct World {
    Canvas destination, source, sprite, reader;
    std::vector<Color> window = std::vector<Color>(kWidth * kHeight, 0);
    platform::Pen* pen = platform::createPen(platform::kPenSolid, 1, platform::rgb(0, 0, 255));
    platform::Brush* brush = platform::createSolidBrush(platform::rgb(0, 255, 0));
    const bool cached;  // drawn with the caches on, but for stretches turned off

    explicit World(bool withCaches) : cached(withCaches) {
        // A source with no key pixel (copied whole, it leaves pixels owed) and a sprite with some.
        for (std::int32_t y = 0; y < kHeight; y += 2)
            platform::fillSolid(source.surface, {0, y, kWidth, y + 2}, platform::rgb(20 * y, 7 * y, 90));
        platform::fillSolid(sprite.surface, kWhole, platform::rgb(120, 30, 60));
        for (std::int32_t i = 0; i < kWidth; i += 3) platform::fillSolid(sprite.surface, {i, i % kHeight, i + 2, kHeight}, kKey);
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World() {
        platform::deleteObject(pen);
        platform::deleteObject(brush);
    }

    platform::Surface* windowView() {
        return platform::createViewSurface({window.data(), kWidth, kHeight, kWidth});
    }

    void apply(std::uint8_t op, Input& in) {
        platform::Surface* dst = destination.surface;
        switch (op % 15) {
            case 0: platform::transparentCopy(dst, kWhole, source.surface, kWhole, kKey); break;
            case 1: platform::fillSolid(dst, in.rect(), in.colour()); break;
            case 2: {  // pen and brush of different colours: not one colour throughout
                platform::Pen* oldPen = platform::selectPen(dst, pen);
                platform::Brush* oldBrush = platform::selectBrush(dst, brush);
                const Rect r = in.rect();
                platform::fillRectangle(dst, r.left, r.top, r.right, r.bottom);
                platform::selectBrush(dst, oldBrush);
                platform::selectPen(dst, oldPen);
                break;
            }
            case 3: {  // unscaled
                const Rect r = in.rect();
                const std::int32_t sx = in.next() % kWidth - 2, sy = in.next() % kHeight - 2;
                platform::transparentCopy(dst, r, sprite.surface, {sx, sy, sx + r.width(), sy + r.height()}, kKey);
                break;
            }
            case 4: platform::transparentCopy(dst, in.rect(), sprite.surface, in.rect(), kKey); break;
            case 5: {
                const Rect r = in.rect();
                platform::blockCopy(dst, r.left, r.top, r.width(), r.height(), dst, in.next() % kWidth - 2,
                                    in.next() % kHeight - 2, platform::kCopySource);
                break;
            }
            case 6: platform::fillSolid(source.surface, in.rect(), in.colour()); break;
            case 7: platform::transparentCopy(source.surface, in.rect(), dst, in.rect(), in.colour()); break;
            case 8: {  // presented to a window's pixels
                platform::Surface* view = windowView();
                platform::blockCopy(view, 0, 0, kWidth, kHeight, dst, 0, 0, platform::kCopySource);
                platform::deleteSurface(view);
                break;
            }
            case 10: {  // the window's pixels drawn into by something else
                platform::Surface* view = windowView();
                platform::fillSolid(view, in.rect(), in.colour());
                platform::deleteSurface(view);
                break;
            }
            case 11: {  // or handed out and written
                platform::Surface* view = windowView();
                const platform::PixelView pixels = platform::handOutPixels(view);
                pixels.at(in.next() % kWidth, in.next() % kHeight) = in.colour() & 0x00FFFFFFu;
                platform::deleteSurface(view);
                break;
            }
            case 12:  // or replaced, as a resized window's are
                window.assign(window.size(), in.colour() & 0x00FFFFFFu);
                break;
            case 9: {  // the destination read scaled, by one of two mappings
                constexpr Rect kTo[] = {{1, 2, 23, 14}, {0, 0, 12, 8}};
                constexpr Rect kFrom[] = {kWhole, {3, 1, 13, 9}};
                platform::transparentCopy(reader.surface, kTo[in.next() % 2], dst, kFrom[in.next() % 2], kKey);
                break;
            }
            case 13:  // the caches turned off, or on again, partway
                if (cached) platform::setDrawingCaches(!platform::drawingCachesOn());
                break;
            default: platform::transparentCopy(dst, kWhole, source.surface, kWhole, in.colour()); break;
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const platform::LiveObjects before = platform::liveObjects();
    {
        // One world after the other: the other's presents would change the count of view changes
        // that lets a present skip rows.
        World drawnAtOnce(false), drawn(true);
        for (World* world : {&drawnAtOnce, &drawn}) {
            platform::setDrawingCaches(world->cached);
            Input in(data, size);
            while (!in.done()) world->apply(in.next(), in);
        }
        platform::setDrawingCaches(true);
        const std::vector<Color> expected = drawnAtOnce.destination.pixels(), got = drawn.destination.pixels();
        for (std::size_t i = 0; i < expected.size(); ++i)
            FUZZ_CHECK(expected[i] == got[i], "destination pixel (%zu, %zu): %06X drawn at once, %06X otherwise",
                       i % kWidth, i / kWidth, expected[i], got[i]);
        FUZZ_CHECK(drawnAtOnce.source.pixels() == drawn.source.pixels(), "the source's pixels differ");
        FUZZ_CHECK(drawnAtOnce.reader.pixels() == drawn.reader.pixels(), "the pixels read from the destination differ");
        FUZZ_CHECK(drawnAtOnce.window == drawn.window, "the presented pixels differ");
    }
    FUZZ_CHECK(platform::liveObjects() == before, "drawing objects left alive");
    return 0;
}
