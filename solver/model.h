// The solver's view of a board: every tile's distinct ways to stand and what each one costs.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/board.h"

namespace solver::detail {

using core::Board;
using core::GridCell;
using core::kEdgeColors;
using core::Tile;

// Lexicographic cost folded into one integer: mismatches first, then turned tiles, then
// quarter turns. The weights make each term outweigh everything after it.
using Cost = std::int64_t;

enum Side : std::uint8_t { Top = 0, Bottom = 1, Left = 2, Right = 3 };
inline constexpr Side opposite(Side s) { return static_cast<Side>(s ^ 1); }

// One distinct way a tile can stand: its edge colors by Side, and the fewest quarter turns
// that give them (a symmetric tile reaches the same edges with several turn counts).
struct Option {
    std::array<std::uint8_t, 4> edge{};
    std::uint8_t turns = 0;
};

struct TileOptions {
    std::array<Option, 4> option{};
    std::uint8_t count = 0;
    // colorBits[side]: bits 8i to 8i + 7 hold option i's color on that side, one bit per color.
    std::array<std::uint32_t, 4> colorBits{};
};

// Edge colors are 0 to kColors - 1.
inline constexpr auto kColors = static_cast<std::size_t>(kEdgeColors);

// The tiles of a board, two bytes each: the code of its four edge colors, three bits each, into
// one table of the options of every tile there can be, and in the top four bits the sides on
// which it has a neighbour. A board of millions of tiles takes a few megabytes.
class Tiles {
public:
    static constexpr unsigned kSidesShift = 12;
    const TileOptions& operator[](std::size_t t) const { return (*table_)[code_[t] & kEdgesMask]; }
    std::size_t size() const { return code_.size(); }
    bool inside(std::size_t t, unsigned side) const { return (code_[t] >> (kSidesShift + side)) & 1u; }
    void reserve(std::size_t count) { code_.reserve(count); }
    void push_back(std::uint16_t code) { code_.push_back(code); }
    void setTable(const std::vector<TileOptions>* table) { table_ = table; }

private:
    static constexpr unsigned kEdgesMask = (1u << kSidesShift) - 1;
    const std::vector<TileOptions>* table_ = nullptr;
    std::vector<std::uint16_t> code_;
};

struct Model {
    std::int32_t n = 0;
    Tiles tiles;  // tile (c, r) at r * n + c
    Cost mismatchWeight = 0;
    Cost turnedWeight = 0;
    bool beyondFourColors = false;  // some edge shows a color above 3
    // Turns cost the fewest quarter turns either way, min(t, 4 - t), and turned tiles nothing.
    bool turnsEitherWay = false;

    Cost turnCost(std::uint8_t turns) const {
        if (turnsEitherWay) return turns <= 2 ? turns : 4 - turns;
        return turns == 0 ? 0 : turnedWeight + turns;
    }
    // The tile on the given side of tile t, or -1 outside the grid.
    std::int32_t neighbour(std::int32_t t, Side s) const {
        if (!tiles.inside(static_cast<std::size_t>(t), s)) return -1;
        const std::int32_t step[4] = {-n, n, -1, 1};
        return t + step[s];
    }
};

// An option's turns are the fewest clockwise ones, so min(t, 4 - t) of them is also the fewest
// either way: a symmetric tile's other turn counts lie at least as far from 0.
Model buildModel(const Board& board, bool turnsEitherWay = false);

// Bit set of all options of a tile.
inline std::uint8_t allOptions(const TileOptions& t) { return static_cast<std::uint8_t>((1u << t.count) - 1u); }

// Colors that the options in `domain` show on `side`, as a bit set.
inline std::uint8_t colorsOn(const TileOptions& t, std::uint8_t domain, Side side) {
    static constexpr std::array<std::uint32_t, 16> kBytes = [] {
        std::array<std::uint32_t, 16> bytes{};
        for (unsigned d = 0; d < 16; ++d)
            for (unsigned i = 0; i < 4; ++i)
                if (d & (1u << i)) bytes[d] |= 0xFFu << (8 * i);
        return bytes;
    }();
    std::uint32_t v = t.colorBits[side] & kBytes[domain];
    v |= v >> 16;
    v |= v >> 8;
    return static_cast<std::uint8_t>(v & 0xFFu);
}

// Options whose color on `side` is in the bit set `colors`.
inline std::uint8_t optionsShowing(const TileOptions& t, Side side, std::uint8_t colors) {
    std::uint32_t v = t.colorBits[side] & (colors * 0x01010101u);  // byte i non-zero: option i shows one
    v |= v >> 4;
    v |= v >> 2;
    v |= v >> 1;
    v &= 0x01010101u;
    return static_cast<std::uint8_t>((v | (v >> 7) | (v >> 14) | (v >> 21)) & 0xFu);
}

// Whether a bit set holds more than one option.
inline bool undecided(std::uint8_t domain) { return (domain & (domain - 1)) != 0; }

}  // namespace solver::detail
