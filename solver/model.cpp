// Builds the solver's view of a board: distinct options per tile and the cost weights.
#include "solver/model.h"

namespace solver::detail {

namespace {

// Where each Side's color comes from after 0 to 3 quarter turns clockwise: a turn moves the
// left color to the top, the top to the right, the right to the bottom, the bottom to the left.
constexpr std::uint8_t kSourceSide[4][4] = {{0, 1, 2, 3}, {2, 3, 1, 0}, {1, 0, 3, 2}, {3, 2, 0, 1}};

TileOptions optionsOf(const Tile& tile) {
    const std::uint8_t edges[4] = {static_cast<std::uint8_t>(tile.top), static_cast<std::uint8_t>(tile.bottom),
                                   static_cast<std::uint8_t>(tile.left), static_cast<std::uint8_t>(tile.right)};
    TileOptions result;
    for (std::uint8_t turns = 0; turns < 4; ++turns) {
        Option o;
        o.turns = turns;
        for (std::uint8_t s = 0; s < 4; ++s) o.edge[s] = edges[kSourceSide[turns][s]];
        bool seen = false;
        for (std::uint8_t i = 0; i < result.count; ++i) seen = seen || result.option[i].edge == o.edge;
        if (seen) continue;
        for (std::uint8_t s = 0; s < 4; ++s)
            result.colorBits[s] |= 1u << (8 * result.count + o.edge[s]);
        result.option[result.count++] = o;
    }
    return result;
}

}  // namespace

Model buildModel(const Board& board) {
    Model m;
    m.n = board.gridSide;
    const Cost tiles = static_cast<Cost>(m.n) * m.n;
    m.turnedWeight = 3 * tiles + 1;                   // more than all quarter turns together
    m.mismatchWeight = m.turnedWeight * (tiles + 1);  // more than all turn costs together
    m.tiles.reserve(static_cast<std::size_t>(tiles));
    for (std::int32_t r = 0; r < m.n; ++r) {
        for (std::int32_t c = 0; c < m.n; ++c) {
            const Tile& tile = board.at(c, r);
            m.beyondFourColors = m.beyondFourColors || tile.top > 3 || tile.bottom > 3 || tile.left > 3 || tile.right > 3;
            TileOptions t = optionsOf(tile);
            t.sidesInside = static_cast<std::uint8_t>((r > 0 ? 1u << Top : 0u) | (r + 1 < m.n ? 1u << Bottom : 0u) |
                                                      (c > 0 ? 1u << Left : 0u) | (c + 1 < m.n ? 1u << Right : 0u));
            m.tiles.push_back(t);
        }
    }
    return m;
}

}  // namespace solver::detail
