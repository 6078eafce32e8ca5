// The player's record per grid size and color count: games started, games won without Hint or
// Solve Puzzle, the best time and the fewest moves of those wins, the fewest moves over par,
// and the current and the longest run of such wins.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

struct SizeRecord {
    std::int32_t side = 0;
    std::int32_t colors = 0;
    std::int64_t started = 0;
    std::int64_t wins = 0;  // won without Hint or Solve Puzzle
    std::optional<std::int64_t> bestTimeMs;
    std::optional<std::int64_t> fewestMoves;
    std::optional<std::int64_t> bestOverPar;  // moves beyond the par, in the wins with a par
    std::int64_t currentRun = 0;              // wins since the last game helped or given up
    std::int64_t longestRun = 0;
    friend bool operator==(const SizeRecord&, const SizeRecord&) = default;
};

struct Statistics {
    std::vector<SizeRecord> sizes;  // by side, then colors
    friend bool operator==(const Statistics&, const Statistics&) = default;
};

// The record of a size, made empty when there is none yet.
SizeRecord& recordFor(Statistics& statistics, std::int32_t side, std::int32_t colors);

// A game of this size begins.
void countStarted(Statistics& statistics, std::int32_t side, std::int32_t colors);
// A game is won: a win of its own when nothing helped; a helped one ends the run.
void countWon(Statistics& statistics, std::int32_t side, std::int32_t colors, bool helped, std::int64_t timeMs,
              std::int64_t moves, std::optional<std::int32_t> par);
// A game in play is given up for a new one: the run ends.
void countAbandoned(Statistics& statistics, std::int32_t side, std::int32_t colors);

std::string formatStatistics(const Statistics& statistics);
// None, with *why set, for a text that is not a whole record.
std::optional<Statistics> readStatistics(std::string_view text, std::string* why);

}  // namespace shell
