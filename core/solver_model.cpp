// Builds the solver's view of a board: distinct options per tile and the cost weights.
#include "core/solver_model.h"

namespace core::solver_detail {

namespace {

Option optionAfterTurns(const Tile& tile, std::uint8_t turns) {
    Tile t = tile;
    for (std::uint8_t k = 0; k < turns; ++k) t = Tile{t.left, t.right, t.bottom, t.top};
    return Option{{static_cast<std::uint8_t>(t.top), static_cast<std::uint8_t>(t.bottom),
                   static_cast<std::uint8_t>(t.left), static_cast<std::uint8_t>(t.right)},
                  turns};
}

TileOptions optionsOf(const Tile& tile) {
    TileOptions result;
    for (std::uint8_t turns = 0; turns < 4; ++turns) {
        const Option o = optionAfterTurns(tile, turns);
        bool seen = false;
        for (std::uint8_t i = 0; i < result.count; ++i) seen = seen || result.option[i].edge == o.edge;
        if (!seen) result.option[result.count++] = o;
    }
    for (std::uint8_t i = 0; i < result.count; ++i)
        for (std::uint8_t s = 0; s < 4; ++s)
            result.optionsWithColour[s][result.option[i].edge[s]] |= static_cast<std::uint8_t>(1u << i);
    return result;
}

}  // namespace

std::int32_t Model::neighbour(std::int32_t t, Side s) const {
    const std::int32_t c = t % n;
    const std::int32_t r = t / n;
    switch (s) {
        case Top: return r > 0 ? t - n : -1;
        case Bottom: return r + 1 < n ? t + n : -1;
        case Left: return c > 0 ? t - 1 : -1;
        case Right: return c + 1 < n ? t + 1 : -1;
    }
    return -1;
}

Model buildModel(const Board& board) {
    Model m;
    m.n = board.gridSide;
    const Cost tiles = static_cast<Cost>(m.n) * m.n;
    m.turnedWeight = 3 * tiles + 1;                   // more than all quarter turns together
    m.mismatchWeight = m.turnedWeight * (tiles + 1);  // more than all turn costs together
    m.tiles.reserve(static_cast<std::size_t>(tiles));
    for (std::int32_t r = 0; r < m.n; ++r)
        for (std::int32_t c = 0; c < m.n; ++c) m.tiles.push_back(optionsOf(board.at(c, r)));
    return m;
}

std::uint8_t coloursOn(const TileOptions& t, std::uint8_t domain, Side side) {
    std::uint8_t colours = 0;
    for (std::uint8_t i = 0; i < t.count; ++i)
        if (domain & (1u << i)) colours |= static_cast<std::uint8_t>(1u << t.option[i].edge[side]);
    return colours;
}

std::uint8_t optionsShowing(const TileOptions& t, Side side, std::uint8_t colours) {
    std::uint8_t options = 0;
    for (std::uint8_t c = 0; c < 4; ++c)
        if (colours & (1u << c)) options |= t.optionsWithColour[side][c];
    return options;
}

}  // namespace core::solver_detail
