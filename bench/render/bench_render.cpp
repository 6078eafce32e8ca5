// Speed of frames drawn and presented to a headless window, each printed as a ratio of CPU time
// to a plain copy of one 240 x 320 frame measured in the same run: ticks where nothing changed
// (title screen, 7 x 7 and 14 x 14 games in play), a tick where one tile turned, and whole
// frames (a new 14 x 14 game of eight colors, a solved 7 x 7 game with the scaled banner, a
// solved 14 x 14 game of eight colors).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/frame_bench.h"
#include "bench/support/ratio_reporter.h"
#include "core/board.h"

namespace {

using bench_support::FrameChange;

void BM_PlainFrameCopy(benchmark::State& state) { bench_support::plainFrameCopy(state); }
BENCHMARK(BM_PlainFrameCopy);

void BM_UnchangedTitle(benchmark::State& state) {
    bench_support::renderFrames(state, core::Board{}, core::GameState::Idle);
}
BENCHMARK(BM_UnchangedTitle);

void BM_UnchangedPlaying7x7(benchmark::State& state) {
    bench_support::renderFrames(state, bench_support::playingBoard7x7(), core::GameState::Playing);
}
BENCHMARK(BM_UnchangedPlaying7x7);

void BM_UnchangedPlaying14x14EightColors(benchmark::State& state) {
    bench_support::renderFrames(state, bench_support::playingBoard14x14EightColors(), core::GameState::Playing);
}
BENCHMARK(BM_UnchangedPlaying14x14EightColors);

void BM_OneTileTurned14x14EightColors(benchmark::State& state) {
    bench_support::renderFrames(state, bench_support::playingBoard14x14EightColors(), core::GameState::Playing,
                                FrameChange::OneTileTurned);
}
BENCHMARK(BM_OneTileTurned14x14EightColors);

void BM_WholeNewGame14x14EightColors(benchmark::State& state) {
    bench_support::renderFrames(state, bench_support::playingBoard14x14EightColors(), core::GameState::Playing,
                                FrameChange::Everything);
}
BENCHMARK(BM_WholeNewGame14x14EightColors);

// Every edge white: all matched, so the grid, every half-sphere and the banner are drawn.
void BM_WholeSolved7x7(benchmark::State& state) {
    core::Board board;
    board.gridSide = 7;
    board.origin = core::gridOriginFor(7);
    board.rows.assign(7, std::vector<core::Tile>(7));
    bench_support::renderFrames(state, board, core::GameState::Solved, FrameChange::Everything);
}
BENCHMARK(BM_WholeSolved7x7);

// The largest board with all eight colors, every pair matched and every color on show, so
// the grid, every half-sphere with its mark and the banner are drawn.
void BM_WholeSolved14x14EightColors(benchmark::State& state) {
    core::Board board;
    board.gridSide = 14;
    board.origin = core::gridOriginFor(14);
    board.palette = {0, 1, 2, 3, 4, 5, 6, 7};
    board.rows.assign(14, std::vector<core::Tile>(14));
    // Edge colors from their place, so that neighbours agree: the vertical edge between
    // columns c and c + 1 of row r, and the horizontal one between rows r and r + 1.
    const auto vertical = [](std::int32_t c, std::int32_t r) { return (c + 3 * r) % 8; };
    const auto horizontal = [](std::int32_t c, std::int32_t r) { return (5 * c + r + 2) % 8; };
    for (std::int32_t r = 0; r < 14; ++r)
        for (std::int32_t c = 0; c < 14; ++c)
            board.at(c, r) = core::Tile{horizontal(c, r - 1), horizontal(c, r), vertical(c - 1, r), vertical(c, r)};
    bench_support::renderFrames(state, board, core::GameState::Solved, FrameChange::Everything);
}
BENCHMARK(BM_WholeSolved14x14EightColors);

}  // namespace

int main(int argc, char** argv) {
    const bench_support::FrameWindow window;
    return bench_support::runWithRatios(
        argc, argv, "BM_PlainFrameCopy",
        "CPU time relative to a plain copy of one 240 x 320 frame (targets: unchanged ticks within 0.1x, one tile "
        "turned on 14 x 14 within 1x, a whole new 14 x 14 game within 10x, a whole solved 7 x 7 frame within 4x):");
}
