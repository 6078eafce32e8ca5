// Words for a screen reader saying what the last frame changed: a game begun (its size and
// colors), each move with the mismatches left, the tile under the cursor with its edge colors,
// Hint's tile, the marks switched, the win with its time and moves. The host reads them out.
#pragma once

#include <cstdint>
#include <string>

#include "core/board.h"
#include "core/history.h"
#include "render/renderer.h"

namespace shell {

// What a frame showed, as far as the words tell of it.
struct HeardGame {
    bool any = false;              // false before the first frame
    std::uint32_t gamesBegun = 0;  // ShellContext::gamesBegun when it showed
    core::GameState state = core::GameState::Idle;
    core::Board board;
    core::History history;
    render::FrameView view;
    std::uint64_t elapsedMs = 0;
};

// The run's game and view as they stand.
HeardGame gameAsShown();

// The words for the change from `before` to `now`; "" when nothing they tell of changed.
std::u16string wordsForChange(const HeardGame& before, const HeardGame& now);

// After every frame: hands the host the words for what changed since the last frame.
void announceChanges();

}  // namespace shell
