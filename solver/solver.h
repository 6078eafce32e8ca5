// The exact solver behind Hint and Solve Puzzle: the turns that leave the fewest mismatches.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/board.h"

namespace solver {

using core::Board;
using core::GridCell;

// Bounds on the work of one solve. Within them the answer is exact; a bound that stops the
// search leaves the best arrangement found, marked as not proven.
struct SolveLimits {
    // Most partial arrangements the dynamic program keeps per tile; beyond it, the best ones.
    std::int64_t maxFrontierStates = 1 << 17;
    // Most partial arrangements the dynamic program may visit in all, over the whole board.
    std::int64_t maxTotalStates = 1 << 23;
    // Most partial arrangements per tile of the first run on a board without a perfect
    // arrangement, before the lower bound is brought in; 0: by the board's size.
    std::int64_t firstRunStates = 0;
    // Most branching decisions of the search for a perfect arrangement.
    std::int64_t maxSearchNodes = 200'000;
    // When the search must stop, whatever it has proven by then.
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
    // Most bytes the solve may take, the board's model and every table included; the state
    // limits shrink to fit. At least leastSolveBytes(side) for a board of that side.
    std::int64_t maxBytes = std::int64_t{512} << 20;
    // Ranks by the fewest quarter turns either way (a half turn counts two, three clockwise
    // count one) after the mismatches, in place of tiles turned and then clockwise turns.
    bool turnsEitherWay = false;
};

// The bytes a solve takes at the least on a board of this side, before any exact work.
std::int64_t leastSolveBytes(std::int32_t side);

// The arrangement chosen: the fewest mismatches, then the fewest tiles turned away from where
// they stand, then the fewest quarter turns.
struct SolveResult {
    std::vector<std::vector<std::int32_t>> turns;  // turns[r][c]: quarter turns, 0 to 3, for tile (c, r)
    std::int32_t mismatches = 0;                   // differing comparisons once the turns are made
    std::int32_t turnedTiles = 0;                  // tiles whose turns are not 0
    std::int32_t quarterTurns = 0;                 // sum of all turns
    // The whole ranking is exact: no arrangement has fewer mismatches, or as few with fewer
    // turned tiles or quarter turns. False when a bound stopped the search; the mismatches may
    // then still be the minimum (always so when they are 0), but that is not proven.
    bool proven = true;
    // No arrangement has fewer mismatches than this; equal to `mismatches` when proven.
    std::int32_t lowerBound = 0;
};

// Solves any board as it stands, with or without a perfect arrangement. Edge colors are 0 to 7.
SolveResult solveBoard(const Board& board, const SolveLimits& limits = {});

// Tiles that do not yet stand as the arrangement has them, in row-major order.
std::vector<GridCell> tilesToTurn(const SolveResult& result);

// The tile a hint should turn: among tilesToTurn, the one whose turns, made alone on the board
// as it stands, remove the most mismatches (the first in row-major order on a tie). None when
// every tile already stands as the arrangement has it.
std::optional<GridCell> chooseHintTile(const Board& board, const SolveResult& result);

// Turns one tile, or every tile, to the arrangement with rotateTile.
void applyTurns(Board& board, const SolveResult& result, GridCell tile);
void applyArrangement(Board& board, const SolveResult& result);

}  // namespace solver
