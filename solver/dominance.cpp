// Dominated options, dropped tile by tile from a queue of the tiles whose neighbours narrowed.
#include "solver/dominance.h"

#include <array>

namespace solver::detail {

namespace {

// The most option `a` can lose against option `b` on one side, over the colors the neighbour
// there can show: 1 when it can show b's color and not a's, 0 when a and b agree or some color
// meets neither, -1 when it can show only a's color.
int worstLossOnSide(std::uint8_t colorA, std::uint8_t colorB, std::uint8_t neighbourColors) {
    if (colorA == colorB) return 0;
    if ((neighbourColors >> colorB) & 1u) return 1;
    return neighbourColors == (1u << colorA) ? -1 : 0;
}

}  // namespace

std::int64_t dropDominated(const Model& model, std::vector<std::uint8_t>& allowed,
                           std::chrono::steady_clock::time_point deadline) {
    const auto tiles = static_cast<std::int32_t>(model.tiles.size());
    // A ring of the tiles to look at, each in it at most once, all of them at first.
    std::vector<std::int32_t> ring(static_cast<std::size_t>(tiles));
    std::vector<std::uint8_t> queued(static_cast<std::size_t>(tiles), 1);
    for (std::int32_t t = 0; t < tiles; ++t) ring[static_cast<std::size_t>(t)] = t;
    std::size_t head = 0, waiting = ring.size();
    std::int64_t dropped = 0, looked = 0;
    while (waiting > 0) {
        if (++looked % 4096 == 0 && std::chrono::steady_clock::now() > deadline) break;
        const std::int32_t t = ring[head];
        head = (head + 1) % ring.size();
        --waiting;
        queued[static_cast<std::size_t>(t)] = 0;
        const TileOptions& tile = model.tiles[static_cast<std::size_t>(t)];
        std::uint8_t& domain = allowed[static_cast<std::size_t>(t)];
        if (!undecided(domain)) continue;
        std::array<std::uint8_t, 4> seen{};  // the colors each neighbour can show this tile
        std::array<bool, 4> inside{};
        for (std::uint8_t s = 0; s < 4; ++s) {
            const std::int32_t nb = model.neighbour(t, static_cast<Side>(s));
            inside[s] = nb >= 0;
            if (inside[s])
                seen[s] = colorsOn(model.tiles[static_cast<std::size_t>(nb)], allowed[static_cast<std::size_t>(nb)],
                                   opposite(static_cast<Side>(s)));
        }
        const std::uint8_t before = domain;
        for (std::uint8_t b = 0; b < tile.count; ++b) {
            if (!((domain >> b) & 1u)) continue;
            for (std::uint8_t a = 0; a < tile.count; ++a) {
                if (a == b || !((domain >> a) & 1u)) continue;
                int loss = 0;
                for (std::uint8_t s = 0; s < 4; ++s)
                    if (inside[s]) loss += worstLossOnSide(tile.option[a].edge[s], tile.option[b].edge[s], seen[s]);
                const Cost worse = loss * model.mismatchWeight + model.turnCost(tile.option[a].turns) -
                                   model.turnCost(tile.option[b].turns);
                if (worse <= 0) {
                    domain = static_cast<std::uint8_t>(domain & ~(1u << b));
                    ++dropped;
                    break;
                }
            }
        }
        if (domain == before) continue;
        for (std::uint8_t s = 0; s < 4; ++s) {
            const std::int32_t nb = model.neighbour(t, static_cast<Side>(s));
            if (nb < 0 || queued[static_cast<std::size_t>(nb)]) continue;
            queued[static_cast<std::size_t>(nb)] = 1;
            ring[(head + waiting) % ring.size()] = nb;
            ++waiting;
        }
    }
    return dropped;
}

}  // namespace solver::detail
