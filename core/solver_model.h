// The solver's view of a board: every tile's distinct ways to stand and what each one costs.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/board.h"

namespace core::solver_detail {

// Lexicographic cost folded into one integer: mismatches first, then turned tiles, then
// quarter turns. The weights make each term outweigh everything after it.
using Cost = std::int64_t;

enum Side : std::uint8_t { Top = 0, Bottom = 1, Left = 2, Right = 3 };
inline constexpr Side opposite(Side s) { return static_cast<Side>(s ^ 1); }

// One distinct way a tile can stand: its edge colours by Side, and the fewest quarter turns
// that give them (a symmetric tile reaches the same edges with several turn counts).
struct Option {
    std::array<std::uint8_t, 4> edge{};
    std::uint8_t turns = 0;
};

struct TileOptions {
    std::array<Option, 4> option{};
    std::uint8_t count = 0;
    // optionsWithColour[side][colour]: bit set of the options showing that colour on that side.
    std::array<std::array<std::uint8_t, 4>, 4> optionsWithColour{};
};

struct Model {
    std::int32_t n = 0;
    std::vector<TileOptions> tiles;  // tile (c, r) at r * n + c
    Cost mismatchWeight = 0;
    Cost turnedWeight = 0;

    Cost turnCost(std::uint8_t turns) const { return turns == 0 ? 0 : turnedWeight + turns; }
    // The tile on the given side of tile t, or -1 outside the grid.
    std::int32_t neighbour(std::int32_t t, Side s) const;
};

Model buildModel(const Board& board);

// Bit set of all options of a tile.
inline std::uint8_t allOptions(const TileOptions& t) { return static_cast<std::uint8_t>((1u << t.count) - 1u); }

// Colours that the options in `domain` show on `side`, as a bit set.
std::uint8_t coloursOn(const TileOptions& t, std::uint8_t domain, Side side);
// Options whose colour on `side` is in the bit set `colours`.
std::uint8_t optionsShowing(const TileOptions& t, Side side, std::uint8_t colours);

}  // namespace core::solver_detail
