// Building a new puzzle, and seeding the random source it draws from once per run.
#pragma once

#include <cstdint>

#include "core/board.h"
#include "core/local_clock.h"
#include "core/random_source.h"

namespace core {

// Up to this many colors the Palette is drawn from the first four alone.
inline constexpr std::int32_t kClassicColorCount = 4;

// Builds an n x n puzzle with `colors` distinct colors into `board`, drawing from `source`:
// the Palette first (candidates d mod 4 for up to four colors, d mod 8 for more), then the tiles row by row, each tile built to match the tiles above and
// to its left and then turned 0 to 2 quarter turns, and GridOrigin last. The tiles take
// 3n^2 + 2n draws after the Palette's. Undoing every tile's turns gives a fully matched
// board, so every puzzle can be solved.
// Refuses n < 0 and colors outside 1 to 8: returns false and leaves board and source alone.
// Any n >= 0 whose tiles fit in memory is accepted; n = 0 gives a board without tiles.
[[nodiscard]] bool dealBoard(Board& board, RandomSource& source, std::int32_t n, std::int32_t colors);

// A new game: dealBoard, dealt again from the next draws for as long as a board of side 2 or
// more with 2 or more colors comes out with nothing mismatched, so no game is won before its
// first tap. Smaller boards and a single color are dealt once: no turn could unsolve them.
[[nodiscard]] bool newGame(Board& board, RandomSource& source, std::int32_t n, std::int32_t colors);

// The same on the run's board and source. Does not touch GameState.
[[nodiscard]] bool newGame(std::int32_t n, std::int32_t colors);

// The first seed taken from the clock: day of month + hour + minute + second + milliseconds.
std::uint32_t clockSeed(const LocalDateTime& now);

// Seeds `source` with clockSeed of the clock's reading, draws d and seeds again with d mod 22,
// so a run follows one of 22 sequences of draws.
void seedRandomSource(RandomSource& source, const LocalClock& clock);

// The same on the run's source with the machine's clock; once per run, before any game.
void seedRandomSource();

}  // namespace core
