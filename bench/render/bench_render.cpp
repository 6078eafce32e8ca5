// Speed of whole frames (title, a 7 x 7 game in play, a solved 7 x 7 game), each drawn and
// presented to a headless window, printed as a ratio to a plain copy of one 240 x 320 frame
// measured in the same run.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/frame_bench.h"
#include "bench/support/ratio_reporter.h"
#include "core/board.h"

namespace {

void BM_PlainFrameCopy(benchmark::State& state) { bench_support::plainFrameCopy(state); }
BENCHMARK(BM_PlainFrameCopy);

void BM_RenderIdle(benchmark::State& state) {
    bench_support::renderFrames(state, core::Board{}, core::GameState::Idle);
}
BENCHMARK(BM_RenderIdle);

void BM_RenderPlaying7x7(benchmark::State& state) {
    bench_support::renderFrames(state, bench_support::playingBoard7x7(), core::GameState::Playing);
}
BENCHMARK(BM_RenderPlaying7x7);

// Every edge white: all matched, so the grid, every half-sphere and the banner are drawn.
void BM_RenderSolved7x7(benchmark::State& state) {
    core::Board board;
    board.gridSide = 7;
    board.origin = core::gridOriginFor(7);
    board.rows.assign(7, std::vector<core::Tile>(7));
    bench_support::renderFrames(state, board, core::GameState::Solved);
}
BENCHMARK(BM_RenderSolved7x7);

}  // namespace

int main(int argc, char** argv) {
    const bench_support::FrameWindow window;
    return bench_support::runWithRatios(argc, argv, "BM_PlainFrameCopy",
                                        "Time relative to a plain copy of one 240 x 320 frame (target: solved 7 x 7 "
                                        "within 5x):");
}
