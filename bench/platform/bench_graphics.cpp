// Speed of the block copy and the transparent copy on a 240 x 320 surface, each printed as a
// ratio to a plain memory copy of the same number of pixels measured in the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench/support/ratio_reporter.h"
#include "platform/drawing/graphics.h"

namespace platform {
namespace {

constexpr std::int32_t kWidth = 240;
constexpr std::int32_t kHeight = 320;
constexpr Color kKey = rgb(255, 0, 255);

// A memory surface with a bitmap of its own, filled with a pattern in which about a third of
// the pixels are the key colour, in runs, as in the title and banner images.
struct Image {
    Image(std::int32_t width, std::int32_t height)
        : surface(createCompatibleSurface(nullptr)), bitmap(createCompatibleBitmap(surface, width, height)) {
        selectBitmap(surface, bitmap);
        const PixelView p = handOutPixels(surface);
        for (std::int32_t y = 0; y < height; ++y)
            for (std::int32_t x = 0; x < width; ++x)
                p.at(x, y) = ((x / 7 + y / 5) % 3 == 0)
                                 ? kKey
                                 : rgb(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), 40);
    }
    ~Image() {
        deleteSurface(surface);
        deleteObject(bitmap);
    }
    Surface* surface;
    Bitmap* bitmap;
};

void setPixels(benchmark::State& state) { state.SetItemsProcessed(state.iterations() * kWidth * kHeight); }

void BM_MemoryCopy(benchmark::State& state) {
    std::vector<Color> from(kWidth * kHeight, 1), to(kWidth * kHeight);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(Color));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    setPixels(state);
}
BENCHMARK(BM_MemoryCopy);

void BM_BlockCopy(benchmark::State& state) {
    Image from(kWidth, kHeight), to(kWidth, kHeight);
    for (auto _ : state) {
        blockCopy(to.surface, 0, 0, kWidth, kHeight, from.surface, 0, 0, kCopySource);
        benchmark::ClobberMemory();
    }
    setPixels(state);
}
BENCHMARK(BM_BlockCopy);

void BM_TransparentCopy(benchmark::State& state) {
    Image from(kWidth, kHeight), to(kWidth, kHeight);
    for (auto _ : state) {
        transparentCopy(to.surface, {0, 0, kWidth, kHeight}, from.surface, {0, 0, kWidth, kHeight}, kKey);
        benchmark::ClobberMemory();
    }
    setPixels(state);
}
BENCHMARK(BM_TransparentCopy);

// Scaled to fill the whole surface, as the win banner is drawn: 200 x 78 stretched to 240 x 320.
void BM_TransparentCopyScaled(benchmark::State& state) {
    Image from(200, 78), to(kWidth, kHeight);
    for (auto _ : state) {
        transparentCopy(to.surface, {0, 0, kWidth, kHeight}, from.surface, {0, 0, 200, 78}, kKey);
        benchmark::ClobberMemory();
    }
    setPixels(state);
}
BENCHMARK(BM_TransparentCopyScaled);

// The small pieces a game frame is made of, each call timed on its own: the 196 half-spheres
// of a 7 x 7 grid (20 x 10 and 10 x 20 keyed copies from a 20 x 20 image) and its 49 squares and
// frame lines (a 30 x 30 rectangle, then 30 x 1 and 1 x 30 lines, pen and brush of one colour).
constexpr std::int32_t kGridSide = 7;
constexpr std::int32_t kCell = 30;
constexpr Point kGridOrigin{15, 55};

void BM_HalfSphereCopies(benchmark::State& state) {
    Image sphere(20, 20), to(kWidth, kHeight);
    const Rect halves[][2] = {{{5, 0, 25, 10}, {0, 10, 20, 20}},
                              {{5, 20, 25, 30}, {0, 0, 20, 10}},
                              {{0, 5, 10, 25}, {10, 0, 20, 20}},
                              {{20, 5, 30, 25}, {0, 0, 10, 20}}};
    for (auto _ : state) {
        for (std::int32_t tile = 0; tile < kGridSide * kGridSide; ++tile) {
            const std::int32_t x = kGridOrigin.x + kCell * (tile % kGridSide),
                               y = kGridOrigin.y + kCell * (tile / kGridSide);
            for (const auto& [d, s] : halves)
                transparentCopy(to.surface, {d.left + x, d.top + y, d.right + x, d.bottom + y}, sphere.surface, s,
                                kKey);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kGridSide * kGridSide * 4);
}
BENCHMARK(BM_HalfSphereCopies);

void BM_TileSquaresAndLines(benchmark::State& state) {
    Image to(kWidth, kHeight);
    Pen* pen = createPen(kPenSolid, 0, rgb(90, 90, 90));
    Brush* brush = createSolidBrush(rgb(90, 90, 90));
    Pen* oldPen = selectPen(to.surface, pen);
    Brush* oldBrush = selectBrush(to.surface, brush);
    for (auto _ : state) {
        for (std::int32_t tile = 0; tile < kGridSide * kGridSide; ++tile) {
            const std::int32_t x = kGridOrigin.x + kCell * (tile % kGridSide),
                               y = kGridOrigin.y + kCell * (tile / kGridSide);
            fillRectangle(to.surface, x, y, x + kCell, y + kCell);
            fillRectangle(to.surface, x, y, x + kCell, y + 1);
            fillRectangle(to.surface, x, y, x + 1, y + kCell);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kGridSide * kGridSide * 3);
    selectBrush(to.surface, oldBrush);
    selectPen(to.surface, oldPen);
    deleteObject(brush);
    deleteObject(pen);
}
BENCHMARK(BM_TileSquaresAndLines);

}  // namespace
}  // namespace platform

int main(int argc, char** argv) {
    return bench_support::runWithRatios(argc, argv, "BM_MemoryCopy",
                                        "Time relative to a memory copy of " +
                                            std::to_string(platform::kWidth * platform::kHeight) +
                                            " pixels (targets: block copy 1.5, transparent copies 3.0):");
}
