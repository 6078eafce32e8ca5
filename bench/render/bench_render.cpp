// Speed of whole frames (title, a 7 x 7 game in play, a solved 7 x 7 game), each drawn and
// presented to a headless window, printed as a ratio to a plain copy of one 240 x 320 frame
// measured in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/board.h"
#include "core/generator.h"
#include "core/random_source.h"
#include "platform/graphics.h"
#include "platform/headless/headless_backend.h"
#include "platform/window.h"
#include "render/renderer.h"
#include "resources/embedded.h"

namespace render {
namespace {

constexpr std::int32_t kPixels = platform::kScreenWidth * platform::kScreenHeight;

platform::WindowHandle benchWindow = 0;

void BM_PlainFrameCopy(benchmark::State& state) {
    std::vector<platform::Color> from(kPixels, 1), to(kPixels);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(platform::Color));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainFrameCopy);

void runFrames(benchmark::State& state, const core::Board& board, core::GameState gameState) {
    core::theGame().board = board;
    core::theGame().state = gameState;
    for (auto _ : state) {
        renderFrame(benchWindow);
        benchmark::ClobberMemory();
    }
    if (core::theGame().state != gameState) state.SkipWithError("the frame changed the game's state");
}

void BM_RenderIdle(benchmark::State& state) { runFrames(state, core::Board{}, core::GameState::Idle); }
BENCHMARK(BM_RenderIdle);

void BM_RenderPlaying7x7(benchmark::State& state) {
    core::SeededRandomSource source(7);
    core::Board board;
    if (!core::newGame(board, source, 7, 4) || core::isSolved(board)) state.SkipWithError("no unsolved 7 x 7 board");
    runFrames(state, board, core::GameState::Playing);
}
BENCHMARK(BM_RenderPlaying7x7);

// Every edge white: all matched, so the grid, every half-sphere and the banner are drawn.
void BM_RenderSolved7x7(benchmark::State& state) {
    core::Board board;
    board.gridSide = 7;
    board.origin = core::gridOriginFor(7);
    board.rows.assign(7, std::vector<core::Tile>(7));
    runFrames(state, board, core::GameState::Solved);
}
BENCHMARK(BM_RenderSolved7x7);

// Prints each frame's time as a multiple of the plain copy's, after the usual table; with
// --benchmark_repetitions, from the median of the repetitions.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration) seconds_[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto base = seconds_.find("BM_PlainFrameCopy");
        if (base == seconds_.end()) return;
        const double baseTime = median(base->second);
        std::printf("\nTime relative to a plain copy of one %d x %d frame (target: solved 7 x 7 within 5x):\n",
                    platform::kScreenWidth, platform::kScreenHeight);
        for (auto& [name, times] : seconds_) std::printf("  %-22s %6.2fx\n", name.c_str(), median(times) / baseTime);
    }

private:
    static double median(std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }
    std::map<std::string, std::vector<double>> seconds_;
};

}  // namespace
}  // namespace render

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    platform::HeadlessBackend backend;
    platform::installBackend(&backend);
    platform::WindowClass windowClass;
    windowClass.procedure = platform::defaultEventProc;
    windowClass.className = u"RenderBench";
    platform::defineWindowClass(windowClass);
    render::benchWindow = platform::createWindow(0, u"RenderBench", u"Kelvaro", platform::style::Visible, 0, 26, 240, 294,
                                                 0, 0, 0, nullptr);
    render::loadGraphics(kelvaroResources());
    render::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    render::releaseGraphics();
    benchmark::Shutdown();
    return 0;
}
