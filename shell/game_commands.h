// Hint and Solve Puzzle: the solver's best arrangement, one tile or the whole board at once.
#pragma once

#include <cstdint>

#include "platform/drawing/types.h"

namespace shell {

// Clears the hint's highlight once it has been shown for about a second. Draws nothing.
inline constexpr std::uint32_t kHintTimer = 2;
inline constexpr std::uint32_t kHintShowMs = 1000;

// While Playing: turns one tile that differs from the best arrangement (preferring one whose
// turn removes a mismatch) and highlights it; says so when every tile stands right already.
void giveHint(platform::WindowHandle window);
// While Playing: turns every tile to the best arrangement; says so when it still mismatches.
void solvePuzzle(platform::WindowHandle window);
// The main window's timer events other than the render timer's.
void onGameTimer(platform::WindowHandle window, std::uint32_t timerId);

}  // namespace shell
