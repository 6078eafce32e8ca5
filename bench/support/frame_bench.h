// Frames of the renderer on a headless window, for the benchmarks that measure frames or read
// other figures against one.
#pragma once

#include <benchmark/benchmark.h>

#include "core/board.h"

namespace bench_support {

// The headless backend, a window like the main window's and the loaded graphics, for the
// life of the object.
class FrameWindow {
public:
    FrameWindow();
    ~FrameWindow();
    FrameWindow(const FrameWindow&) = delete;
    FrameWindow& operator=(const FrameWindow&) = delete;
};

// A plain copy of one 240 x 320 frame: the unit the frame benchmarks are read in.
void plainFrameCopy(benchmark::State& state);
// What changes between the frames a benchmark draws.
enum class FrameChange {
    Nothing,        // the same state again: an idle tick
    OneTileTurned,  // tile (c, r) turned a quarter turn, a different tile every frame
    Everything,     // the whole frame drawn anew, as after a new game
};
// Draws and presents frames of the board in the state; a FrameWindow must exist.
void renderFrames(benchmark::State& state, const core::Board& board, core::GameState gameState,
                  FrameChange change = FrameChange::Nothing);
// A generated 7 x 7 game with four colors, not solved.
core::Board playingBoard7x7();
// A generated 14 x 14 game with all eight colors, not solved.
core::Board playingBoard14x14EightColors();

}  // namespace bench_support
