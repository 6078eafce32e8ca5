// Frontier program: tiles are placed one at a time in row-major order, and a partial
// arrangement is remembered only by what the tiles still to come can see of it, the frontier:
// the bottom colour of the last placed tile of every column and the right colour of the last
// placed tile. Partial arrangements with the same frontier have the same futures, so only the
// cheapest is kept. Only frontiers that some partial arrangement reaches are stored, which are
// far fewer than all colourings: a tile shows at most as many colours on a side as it has
// distinct colours. A slot whose next tile lies outside the region is cleared, so frontiers
// that differ only there merge. Frontiers of up to 18 bits index a direct table; longer ones
// go through a hash table.
#include "core/solver_frontier.h"

#include <algorithm>
#include <bit>
#include <numeric>

namespace core::solver_detail {

namespace {

using Word = std::uint64_t;

constexpr int kDirectBits = 18;

// The partial arrangements of one layer: flat frontier keys, their costs and how each was reached.
struct Layer {
    std::size_t words = 1;
    std::vector<Word> keys;
    std::vector<Cost> cost;
    std::vector<std::int32_t> parent;
    std::vector<std::uint8_t> option;

    std::size_t size() const { return cost.size(); }
    const Word* key(std::size_t i) const { return keys.data() + i * words; }
    std::int32_t add(const Word* k, Cost c) {
        for (std::size_t w = 0; w < words; ++w) keys.push_back(k[w]);
        cost.push_back(c);
        parent.push_back(-1);
        option.push_back(0);
        return static_cast<std::int32_t>(cost.size() - 1);
    }
    void clear() {
        keys.clear();
        cost.clear();
        parent.clear();
        option.clear();
    }
};

// Direct table from a short frontier to its position in the layer being built.
class DirectIndex {
public:
    explicit DirectIndex(int bits) : slots_(std::size_t{1} << bits, -1) {}
    void reset(const Layer& stale, std::size_t /*expected*/) {
        for (const Word k : stale.keys) slots_[k] = -1;
    }
    std::pair<std::int32_t, bool> findOrAdd(Layer& layer, const Word* key, Cost cost) {
        std::int32_t& slot = slots_[key[0]];
        if (slot >= 0) return {slot, false};
        slot = layer.add(key, cost);
        return {slot, true};
    }

private:
    std::vector<std::int32_t> slots_;
};

// Open-addressing hash table (Fibonacci hashing, linear probing) for longer frontiers.
class HashIndex {
public:
    void reset(const Layer& /*stale*/, std::size_t expected) {
        std::size_t capacity = 64;
        while (capacity < 2 * expected) capacity *= 2;
        if (slots_.size() != capacity) slots_.assign(capacity, -1);
        else std::fill(slots_.begin(), slots_.end(), -1);
        shift_ = 64 - std::countr_zero(capacity);
        used_ = 0;
    }

    std::pair<std::int32_t, bool> findOrAdd(Layer& layer, const Word* key, Cost cost) {
        if (2 * (used_ + 1) > slots_.size()) grow(layer);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = home(key, layer.words);; i = (i + 1) & mask) {
            const std::int32_t at = slots_[i];
            if (at < 0) {
                slots_[i] = layer.add(key, cost);
                ++used_;
                return {slots_[i], true};
            }
            if (same(key, layer.key(static_cast<std::size_t>(at)), layer.words)) return {at, false};
        }
    }

private:
    static bool same(const Word* a, const Word* b, std::size_t words) {
        for (std::size_t w = 0; w < words; ++w)
            if (a[w] != b[w]) return false;
        return true;
    }

    std::size_t home(const Word* key, std::size_t words) const {
        std::uint64_t h = 0;
        for (std::size_t w = 0; w < words; ++w) h = (h ^ key[w]) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(h >> shift_);
    }

    void grow(const Layer& layer) {
        slots_.assign(slots_.size() * 2, -1);
        shift_ = 64 - std::countr_zero(slots_.size());
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = 0; at < layer.size(); ++at) {
            std::size_t i = home(layer.key(at), layer.words);
            while (slots_[i] >= 0) i = (i + 1) & mask;
            slots_[i] = static_cast<std::int32_t>(at);
        }
    }

    std::vector<std::int32_t> slots_;
    std::size_t used_ = 0;
    int shift_ = 58;
};

// One way to place a region cell: the option, the colours it shows the frontier, what it
// writes into the frontier, and its turn cost plus its mismatches with fixed neighbours.
struct Move {
    std::uint8_t option = 0;
    // Mismatches with the frontier, 2 bits for each (colour above) * 4 + (colour before).
    std::uint32_t mismatchBits = 0;
    Word slotBits = 0;
    Word rightBits = 0;
    Cost baseCost = 0;
};

// What the program needs to know of one region cell.
struct CellPlan {
    bool topInRegion = false, leftInRegion = false;  // whether it meets the frontier there
    std::size_t slotWord = 0, rightWord = 0;  // where its column's slot and the right slot lie
    unsigned slotShift = 0, rightShift = 0;
    std::uint8_t moveCount = 0;
    std::array<Move, 4> moves{};
};

std::vector<CellPlan> planCells(const Model& model, const Region& region,
                                const std::vector<std::uint8_t>& fixedChoice, std::int32_t firstColumn,
                                std::int32_t rightSlot, bool allowMismatches) {
    const auto inRegion = [&](std::int32_t t) { return t >= 0 && (*region.label)[t] == region.id; };
    const auto rightBit = static_cast<unsigned>(2 * rightSlot);
    std::vector<CellPlan> plans(region.cells.size());
    for (std::size_t k = 0; k < region.cells.size(); ++k) {
        const std::int32_t t = region.cells[k];
        const TileOptions& tile = model.tiles[t];
        CellPlan& p = plans[k];
        const auto slotBit = static_cast<unsigned>(2 * (t % model.n - firstColumn));
        p.slotWord = slotBit / 64;
        p.slotShift = slotBit % 64;
        p.rightWord = rightBit / 64;
        p.rightShift = rightBit % 64;
        p.topInRegion = inRegion(model.neighbour(t, Top));
        p.leftInRegion = inRegion(model.neighbour(t, Left));
        const bool bottomInRegion = inRegion(model.neighbour(t, Bottom));
        const bool rightInRegion = inRegion(model.neighbour(t, Right));
        for (std::uint8_t o = 0; o < tile.count; ++o) {
            if (!(region.allowed[k] & (1u << o))) continue;
            const Option& option = tile.option[o];
            std::int32_t fixedMismatches = 0;
            for (std::uint8_t s = 0; s < 4; ++s) {
                const auto side = static_cast<Side>(s);
                const std::int32_t nb = model.neighbour(t, side);
                if (nb < 0 || inRegion(nb)) continue;
                const Option& other = model.tiles[nb].option[fixedChoice[nb]];
                fixedMismatches += option.edge[s] != other.edge[opposite(side)] ? 1 : 0;
            }
            if (fixedMismatches > 0 && !allowMismatches) continue;
            Move& m = p.moves[p.moveCount++];
            m.option = o;
            for (unsigned above = 0; above < 4; ++above) {
                for (unsigned before = 0; before < 4; ++before) {
                    const unsigned mismatches = (p.topInRegion && option.edge[Top] != above ? 1u : 0u) +
                                                (p.leftInRegion && option.edge[Left] != before ? 1u : 0u);
                    m.mismatchBits |= mismatches << (2 * (above * 4 + before));
                }
            }
            m.slotBits = Word{bottomInRegion ? option.edge[Bottom] : std::uint8_t{0}} << p.slotShift;
            m.rightBits = Word{rightInRegion ? option.edge[Right] : std::uint8_t{0}} << p.rightShift;
            m.baseCost = model.turnCost(option.turns) + fixedMismatches * model.mismatchWeight;
        }
    }
    return plans;
}

// Keeps the `keep` cheapest partial arrangements of a layer.
void keepCheapest(Layer& layer, std::size_t keep) {
    std::vector<std::int32_t> order(layer.size());
    std::iota(order.begin(), order.end(), 0);
    std::nth_element(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(keep), order.end(),
                     [&](std::int32_t a, std::int32_t b) { return layer.cost[a] < layer.cost[b]; });
    order.resize(keep);
    Layer kept;
    kept.words = layer.words;
    for (const std::int32_t i : order) {
        const std::int32_t at = kept.add(layer.key(static_cast<std::size_t>(i)), layer.cost[i]);
        kept.parent[at] = layer.parent[i];
        kept.option[at] = layer.option[i];
    }
    layer = std::move(kept);
}

// The layers of the program; Words is the frontier's length in words when fixed at compile
// time (0: given at run time).
template <std::size_t Words, class Index>
FrontierResult runLayers(const Model& model, const std::vector<CellPlan>& plans, std::size_t runtimeWords, Index& index,
                         const FrontierBounds& bounds) {
    const std::size_t words = Words != 0 ? Words : runtimeWords;
    FrontierResult result;
    // Every layer's parents and options are kept, one layer after another, to read the
    // arrangement back at the end.
    std::vector<std::int32_t> parents;
    std::vector<std::uint8_t> options;
    std::vector<std::size_t> layerStart(plans.size());
    Layer current, next;
    current.words = next.words = words;
    std::vector<Word> longKey(Words != 0 ? 0 : words, 0);
    Word shortKey[Words != 0 ? Words : 1] = {};
    Word* const key = Words != 0 ? shortKey : longKey.data();
    current.add(key, 0);
    std::int64_t used = 0;
    bool exact = true;
    const bool allowMismatches = bounds.allowMismatches;
    const Cost upperBound = bounds.upperBound;
    const Cost mismatchWeight = model.mismatchWeight;

    for (std::size_t k = 0; k < plans.size(); ++k) {
        // Locals, so that the stores into the keys cannot make the compiler reload them.
        const CellPlan& plan = plans[k];
        const std::array<Move, 4> moves = plan.moves;
        const std::uint8_t moveCount = plan.moveCount;
        const std::size_t slotWord = plan.slotWord, rightWord = plan.rightWord;
        const unsigned slotShift = plan.slotShift, rightShift = plan.rightShift;
        const Word clearSlot = ~(Word{3} << slotShift);
        const Word clearRight = ~(Word{3} << rightShift);
        index.reset(current, current.size() * moveCount);
        next.clear();
        for (std::size_t s = 0; s < current.size(); ++s) {
            const Word* from = current.key(s);
            const Cost reached = current.cost[s];
            const auto seen = static_cast<unsigned>(2 * (((from[slotWord] >> slotShift) & 3u) * 4 +
                                                         ((from[rightWord] >> rightShift) & 3u)));
            for (std::uint8_t i = 0; i < moveCount; ++i) {
                const Move& m = moves[i];
                const auto mismatches = static_cast<Cost>((m.mismatchBits >> seen) & 3u);
                if (mismatches > 0 && !allowMismatches) continue;
                const Cost cost = reached + m.baseCost + mismatches * mismatchWeight;
                if (cost > upperBound) continue;
                for (std::size_t w = 0; w < words; ++w) key[w] = from[w];
                key[slotWord] = (key[slotWord] & clearSlot) | m.slotBits;
                key[rightWord] = (key[rightWord] & clearRight) | m.rightBits;
                const auto [at, added] = index.findOrAdd(next, key, cost);
                if (added || cost < next.cost[at]) {
                    next.cost[at] = cost;
                    next.parent[at] = static_cast<std::int32_t>(s);
                    next.option[at] = m.option;
                }
            }
        }
        if (next.size() == 0) {  // no arrangement within the bounds; proven so only when exact
            result.exact = exact;
            return result;
        }
        const auto remaining = static_cast<std::int64_t>(plans.size() - k);
        const std::int64_t room = std::min(bounds.maxLayerStates,
                                           std::max<std::int64_t>(1, (bounds.maxTotalStates - used) / remaining));
        if (static_cast<std::int64_t>(next.size()) > room) {
            index.reset(next, 0);
            keepCheapest(next, static_cast<std::size_t>(room));
            exact = false;
        }
        used += static_cast<std::int64_t>(next.size());
        layerStart[k] = parents.size();
        parents.insert(parents.end(), next.parent.begin(), next.parent.end());
        options.insert(options.end(), next.option.begin(), next.option.end());
        std::swap(current, next);
    }

    std::size_t best = 0;
    for (std::size_t s = 1; s < current.size(); ++s)
        if (current.cost[s] < current.cost[best]) best = s;
    result.feasible = true;
    result.exact = exact;
    result.cost = current.cost[best];
    result.choice.assign(plans.size(), 0);
    auto at = static_cast<std::size_t>(best);
    for (std::size_t k = plans.size(); k-- > 0;) {
        result.choice[k] = options[layerStart[k] + at];
        at = static_cast<std::size_t>(parents[layerStart[k] + at]);
    }
    return result;
}

}  // namespace

FrontierResult solveRegion(const Model& model, const Region& region,
                           const std::vector<std::uint8_t>& fixedChoice, const FrontierBounds& bounds) {
    if (region.cells.empty()) {
        FrontierResult empty;
        empty.feasible = empty.exact = true;
        return empty;
    }
    std::int32_t firstColumn = model.n, lastColumn = 0;
    for (const std::int32_t t : region.cells) {
        firstColumn = std::min(firstColumn, t % model.n);
        lastColumn = std::max(lastColumn, t % model.n);
    }
    const std::int32_t rightSlot = lastColumn - firstColumn + 1;
    const int bits = 2 * (rightSlot + 1);
    const std::vector<CellPlan> plans =
        planCells(model, region, fixedChoice, firstColumn, rightSlot, bounds.allowMismatches);
    if (bits <= kDirectBits) {
        DirectIndex index(bits);
        return runLayers<1>(model, plans, 1, index, bounds);
    }
    HashIndex index;
    if (bits <= 64) return runLayers<1>(model, plans, 1, index, bounds);
    return runLayers<0>(model, plans, static_cast<std::size_t>(bits + 63) / 64, index, bounds);
}

}  // namespace core::solver_detail
