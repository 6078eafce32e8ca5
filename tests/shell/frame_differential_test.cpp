// The program's screens after every action and every tick, drawn as the program draws them
// (each tick only what changed), against the same run with every frame drawn whole: taps, key
// turns and the cursor, Hint, Solve, undo, redo, restart, marks on and off, New Game at every
// size, dialogs opened and closed, menus opened over the grid, focus lost and regained and the
// window resized, in random order.
#include <gtest/gtest.h>

#include <random>

#include "tests/fuzz/frame_differential.h"

namespace {

TEST(FrameDifferential, EveryScreenEqualsTheWholeRedrawOfTheSameState) {
    for (const std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        const auto outcome = frame_differential::compareRuns([seed] {
            auto random = std::make_shared<std::mt19937>(seed);
            auto left = std::make_shared<int>(400);
            return frame_differential::Choices{
                [random](std::uint32_t n) { return static_cast<std::uint32_t>((*random)() % n); },
                [left] { return (*left)-- <= 0; }};
        });
        EXPECT_TRUE(outcome.same) << outcome.difference;
        EXPECT_GT(outcome.screens, 400);
    }
}

}  // namespace
