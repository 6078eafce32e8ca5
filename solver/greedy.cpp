// Greedy placement in row order and single-tile descent, both linear in the board per pass.
#include "solver/greedy.h"

#include <limits>

namespace solver::detail {

namespace {

// What tile t costs at option o against the neighbours on the sides in `sides`, as they stand.
Cost localCost(const Model& model, const std::vector<std::uint8_t>& choice, std::int32_t t, std::uint8_t o,
               std::uint8_t sides) {
    const Option& here = model.tiles[static_cast<std::size_t>(t)].option[o];
    Cost cost = model.turnCost(here.turns);
    for (std::uint8_t s = 0; s < 4; ++s) {
        // Bit s of `sides` stands for Side s, so a caller can leave out neighbours that should not
        // count.
        if (!(sides & (1u << s))) continue;
        const std::int32_t nb = model.neighbour(t, static_cast<Side>(s));
        // A negative index means the board ends on this side, and the border costs nothing.
        if (nb < 0) continue;
        const auto at = static_cast<std::size_t>(nb);
        if (here.edge[s] != model.tiles[at].option[choice[at]].edge[opposite(static_cast<Side>(s))])
            cost += model.mismatchWeight;
    }
    return cost;
}

// The cheapest option of tile t among those in the bit set `options` against those neighbours;
// the first on a tie.
std::uint8_t cheapestOption(const Model& model, const std::vector<std::uint8_t>& choice, std::int32_t t,
                            std::uint8_t sides, std::uint8_t options) {
    // The set must hold at least one option below the tile's count. Otherwise 0 comes back
    // although it is not in the set.
    std::uint8_t best = 0;
    Cost bestCost = std::numeric_limits<Cost>::max();
    for (std::uint8_t o = 0; o < model.tiles[static_cast<std::size_t>(t)].count; ++o) {
        if (!((options >> o) & 1u)) continue;
        const Cost c = localCost(model, choice, t, o, sides);
        if (c < bestCost) {
            best = o;
            bestCost = c;
        }
    }
    return best;
}

}  // namespace

std::vector<std::uint8_t> greedyArrangement(const Model& model, std::chrono::steady_clock::time_point deadline) {
    const auto n = static_cast<std::size_t>(model.n);
    // Option 0 is the tile unturned, since optionsOf adds zero turns first. Rows not reached
    // before the deadline keep it, so the result is a complete arrangement even when cut short.
    std::vector<std::uint8_t> choice(model.tiles.size(), 0);
    for (std::size_t r = 0, t = 0; r < n; ++r) {
        if (r % 64 == 0 && std::chrono::steady_clock::now() > deadline) break;
        for (std::size_t c = 0; c < n; ++c, ++t) {
            const TileOptions& tile = model.tiles[t];
            // -1 marks a missing neighbour, which no edge color equals as they are unsigned. Only
            // tiles already placed are looked at; the right and lower sides are left to the tiles
            // that come later.
            const int above = r > 0 ? model.tiles[t - n].option[choice[t - n]].edge[Bottom] : -1;
            const int left = c > 0 ? model.tiles[t - 1].option[choice[t - 1]].edge[Right] : -1;
            Cost bestCost = std::numeric_limits<Cost>::max();
            for (std::uint8_t o = 0; o < tile.count; ++o) {
                const Option& option = tile.option[o];
                const int misses = (above >= 0 && option.edge[Top] != above) + (left >= 0 && option.edge[Left] != left);
                // The weight exceeds all turn costs together, so fewer misses win first and turns
                // only decide between equals. On a 2 by 2 board without turnsEitherWay it is 13 *
                // 5 = 65.
                const Cost cost = misses * model.mismatchWeight + model.turnCost(option.turns);
                if (cost < bestCost) {
                    bestCost = cost;
                    choice[t] = o;
                }
            }
        }
    }
    return choice;
}

void improveLocally(const Model& model, std::vector<std::uint8_t>& choice,
                    std::chrono::steady_clock::time_point deadline, const std::vector<std::uint8_t>* allowed) {
    constexpr std::uint8_t kAllSides = 0xF;
    constexpr std::size_t kVisitsBetweenClockReads = 1 << 14;
    std::vector<std::int32_t> pending(choice.size());
    // Set exactly while a tile waits in `pending`. This keeps `count` within the ring's size, so a
    // new entry cannot overwrite a waiting one.
    std::vector<std::uint8_t> queued(choice.size(), 1);
    for (std::size_t t = 0; t < choice.size(); ++t) pending[t] = static_cast<std::int32_t>(t);
    // A ring of tiles to look at again: each tile is in it at most once.
    std::size_t head = 0, count = pending.size(), visits = 0;
    while (count > 0) {
        if (++visits % kVisitsBetweenClockReads == 0 && std::chrono::steady_clock::now() > deadline) return;
        const std::int32_t t = pending[head];
        head = (head + 1) % pending.size();
        --count;
        // Cleared before the tile is looked at, so that a later change beside it can queue it
        // again.
        queued[static_cast<std::size_t>(t)] = 0;
        const std::uint8_t best = cheapestOption(model, choice, t, kAllSides,
                                                 allowed != nullptr ? (*allowed)[static_cast<std::size_t>(t)] : 0xF);
        auto& current = choice[static_cast<std::size_t>(t)];
        // Only a strictly lower cost is taken. Moving on a tie could swap between equal
        // arrangements forever.
        if (best == current ||
            localCost(model, choice, t, best, kAllSides) >= localCost(model, choice, t, current, kAllSides))
            continue;
        current = best;
        // A turn changes only what the adjoining tiles see, so they alone need another look; t
        // itself already has its cheapest option.
        for (std::uint8_t s = 0; s < 4; ++s) {
            const std::int32_t nb = model.neighbour(t, static_cast<Side>(s));
            if (nb < 0 || queued[static_cast<std::size_t>(nb)]) continue;
            queued[static_cast<std::size_t>(nb)] = 1;
            // The slot just past the last waiting tile, wrapped around: with 9 slots, head 7 and
            // count 4 it is 11 % 9 = 2.
            pending[(head + count) % pending.size()] = nb;
            ++count;
        }
    }
}

std::int32_t mismatchesOf(const Model& model, const std::vector<std::uint8_t>& choice) {
    const auto n = static_cast<std::size_t>(model.n);
    const auto edge = [&](std::size_t t, Side s) { return model.tiles[t].option[choice[t]].edge[s]; };
    std::int32_t count = 0;
    for (std::size_t r = 0, t = 0; r < n; ++r) {
        for (std::size_t c = 0; c < n; ++c, ++t) {
            // Each shared edge is counted once, from the tile on its left or above it, so a 3 by 3
            // board compares 12 pairs.
            if (c + 1 < n) count += edge(t, Right) != edge(t + 1, Left);
            if (r + 1 < n) count += edge(t, Bottom) != edge(t + n, Top);
        }
    }
    return count;
}

Cost costOf(const Model& model, const std::vector<std::uint8_t>& choice) {
    // Summing localCost over the tiles with all sides would count each mismatch twice, once from
    // either tile.
    Cost cost = mismatchesOf(model, choice) * model.mismatchWeight;
    for (std::size_t t = 0; t < choice.size(); ++t) cost += model.turnCost(model.tiles[t].option[choice[t]].turns);
    return cost;
}

}  // namespace solver::detail
