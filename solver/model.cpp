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
        for (std::uint8_t s = 0; s < 4; ++s) result.colorBits[s] |= 1u << (8 * result.count + o.edge[s]);
        result.option[result.count++] = o;
    }
    return result;
}

// A tile's four edge colors as one number, three bits each.
unsigned edgeCode(const Tile& tile) {
    return static_cast<unsigned>(tile.top | tile.bottom << 3 | tile.left << 6 | tile.right << 9);
}

// The options of every tile there can be, by the code of its edges.
const std::vector<TileOptions>& optionsByEdges() {
    static const std::vector<TileOptions> table = [] {
        std::vector<TileOptions> options(std::size_t{1} << 12);
        for (std::size_t code = 0; code < options.size(); ++code) {
            const auto edge = [&](unsigned i) { return static_cast<core::EdgeColor>((code >> (3 * i)) & 7u); };
            options[code] = optionsOf(Tile{edge(0), edge(1), edge(2), edge(3)});
        }
        return options;
    }();
    return table;
}

}  // namespace

Model buildModel(const Board& board, bool turnsEitherWay) {
    Model m;
    m.n = board.gridSide;
    m.turnsEitherWay = turnsEitherWay;
    const Cost tiles = static_cast<Cost>(m.n) * m.n;
    if (turnsEitherWay) {
        m.mismatchWeight = 2 * tiles + 1;  // more than all turns either way together
    } else {
        m.turnedWeight = 3 * tiles + 1;                   // more than all quarter turns together
        m.mismatchWeight = m.turnedWeight * (tiles + 1);  // more than all turn costs together
    }
    m.tiles.reserve(static_cast<std::size_t>(tiles));
    m.tiles.setTable(&optionsByEdges());
    for (std::int32_t r = 0; r < m.n; ++r) {
        for (std::int32_t c = 0; c < m.n; ++c) {
            const Tile& tile = board.at(c, r);
            m.beyondFourColors =
                m.beyondFourColors || tile.top > 3 || tile.bottom > 3 || tile.left > 3 || tile.right > 3;
            const unsigned sides = (r > 0 ? 1u << Top : 0u) | (r + 1 < m.n ? 1u << Bottom : 0u) |
                                   (c > 0 ? 1u << Left : 0u) | (c + 1 < m.n ? 1u << Right : 0u);
            m.tiles.push_back(static_cast<std::uint16_t>(edgeCode(tile) | sides << Tiles::kSidesShift));
        }
    }
    return m;
}

}  // namespace solver::detail
