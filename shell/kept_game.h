// The game in play as it is kept between runs: the board as dealt and as it stands, the moves
// that can be taken back and made again, the time played, whether Hint or Solve Puzzle helped,
// and the par. Read back only when every part agrees with the others.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/board.h"
#include "core/history.h"

namespace shell {

// What the shell knows of the game in play beyond its board and moves.
struct PlayRecord {
    std::uint64_t elapsedMs = 0;      // time played, only while the game was in front
    bool helped = false;              // Hint or Solve Puzzle turned a tile
    std::optional<std::int32_t> par;  // the fewest quarter turns that solve the dealt board
    bool won = false;                 // it was won (and counted) before a move took it back
    friend bool operator==(const PlayRecord&, const PlayRecord&) = default;
};

struct KeptGame {
    core::Board board;  // as it stands; the dealt board is it with every move done taken back
    core::History history;
    PlayRecord play;
};

// Moves made and not taken back: each tap, key turn, hint, solve or start over is one.
std::int32_t movesDone(const core::History& history);

std::string formatKeptGame(const KeptGame& game);
// None, with *why set to a few words, for a text that is not a whole, consistent game of a
// playable size.
std::optional<KeptGame> readKeptGame(std::string_view text, std::string* why);

}  // namespace shell
