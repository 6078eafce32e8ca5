// Frontier program: tiles are placed one at a time, row by row (or column by column when the
// region is wider than tall), and a partial arrangement is remembered only by what the tiles
// still to come can see of it, the frontier: the color the last placed tile of every line
// shows the next one, and the color the last placed tile shows the tile placed after it.
// Partial arrangements with the same frontier have the same futures, so only the cheapest is
// kept. Only frontiers that some partial arrangement reaches are stored, far fewer than all
// colorings, and a frontier that another one beats whatever follows is dropped (dropBeaten).
// A slot whose next tile lies outside the region is cleared, so frontiers that differ only
// there merge. Short frontiers index a direct table; longer ones go through a hash table.
#include "solver/frontier.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <memory>
#include <numeric>
#include <type_traits>

namespace solver::detail {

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
    std::vector<double> future;  // the future bound's mismatches, kept only when one is given
    bool bounded = false;

    std::size_t size() const { return cost.size(); }
    const Word* key(std::size_t i) const { return keys.data() + i * words; }
    std::int32_t add(const Word* k, Cost c) {
        for (std::size_t w = 0; w < words; ++w) keys.push_back(k[w]);
        cost.push_back(c);
        parent.push_back(-1);
        option.push_back(0);
        if (bounded) future.push_back(0);
        return static_cast<std::int32_t>(cost.size() - 1);
    }
    void clear() {
        keys.clear();
        cost.clear();
        parent.clear();
        option.clear();
        future.clear();
    }
};

// Direct table from a short frontier to its position in the layer being built. Its slots,
// up to a megabyte, are borrowed from a few tables kept per thread and given back after, so
// that solving board after board does not take fresh pages from the system each time: freed,
// tables this big go back to it (the allocator trims the heap under them), and the next board
// pays a page fault per 4 KiB to fill them again, more than the solve itself on a 7 x 7 board.
class DirectIndex {
public:
    // A slot holds its frontier's position in the layer plus one, so that empty is 0 and the
    // table, up to a megabyte for every region solved, is emptied by one zeroing pass.
    explicit DirectIndex(int bits) : slots_(borrow()) {
        slots_.clear();
        slots_.resize(std::size_t{1} << bits);
    }
    ~DirectIndex() {
        if (spare().size() < kKept) spare().push_back(std::move(slots_));
    }
    DirectIndex(const DirectIndex&) = delete;
    DirectIndex& operator=(const DirectIndex&) = delete;

    void reset(const Layer& stale, std::size_t /*expected*/) {
        for (const Word k : stale.keys) slots_[static_cast<std::size_t>(k)] = 0;
    }
    std::pair<std::int32_t, bool> findOrAdd(Layer& layer, const Word* key, Cost cost) {
        std::int32_t& slot = slots_[static_cast<std::size_t>(key[0])];
        if (slot > 0) return {slot - 1, false};
        const std::int32_t at = layer.add(key, cost);
        slot = at + 1;
        return {at, true};
    }

private:
    static constexpr std::size_t kKept = 2;  // a program uses two at once
    static std::vector<std::vector<std::int32_t>>& spare() {
        thread_local std::vector<std::vector<std::int32_t>> tables;
        return tables;
    }
    static std::vector<std::int32_t> borrow() {
        if (spare().empty()) return {};
        std::vector<std::int32_t> table = std::move(spare().back());
        spare().pop_back();
        return table;
    }

    std::vector<std::int32_t> slots_;
};

// Open-addressing hash table (Fibonacci hashing, linear probing) for longer frontiers.
class HashIndex {
public:
    void reset(const Layer& /*stale*/, std::size_t expected) {
        std::size_t capacity = 64;
        while (capacity < 2 * expected) capacity *= 2;
        if (slots_.size() != capacity)
            slots_.assign(capacity, -1);
        else
            std::fill(slots_.begin(), slots_.end(), -1);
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

// Every layer's parents and options, one layer after another, to read the arrangement back at
// the end. Kept in blocks of a fixed size, so that growing never holds two copies at once and
// the memory taken stays what the states need.
class ParentLog {
public:
    std::size_t size() const { return size_; }
    void append(const std::vector<std::int32_t>& parents, const std::vector<std::uint8_t>& options) {
        for (std::size_t i = 0; i < parents.size();) {
            if (size_ % kBlock == 0) blocks_.push_back(std::unique_ptr<Block>(new Block));  // left unset
            Block& block = *blocks_.back();
            const std::size_t at = size_ % kBlock, count = std::min(kBlock - at, parents.size() - i);
            std::copy_n(parents.begin() + static_cast<std::ptrdiff_t>(i), count,
                        block.parent.begin() + static_cast<std::ptrdiff_t>(at));
            std::copy_n(options.begin() + static_cast<std::ptrdiff_t>(i), count,
                        block.option.begin() + static_cast<std::ptrdiff_t>(at));
            i += count;
            size_ += count;
        }
    }
    std::int32_t parent(std::size_t i) const { return blocks_[i / kBlock]->parent[i % kBlock]; }
    std::uint8_t option(std::size_t i) const { return blocks_[i / kBlock]->option[i % kBlock]; }

private:
    static constexpr std::size_t kBlock = 4096;
    struct Block {
        std::array<std::int32_t, kBlock> parent;
        std::array<std::uint8_t, kBlock> option;
    };
    std::vector<std::unique_ptr<Block>> blocks_;
    std::size_t size_ = 0;
};

// States of a layer carried forward between two readings of the clock.
constexpr std::size_t kStatesBetweenClockReads = 1 << 14;

// The states per layer kept for the layers after one cut for room, while there is room for them.
constexpr std::int64_t kLeastRoomAfterACut = 64;

// What a partial arrangement kept costs in the log of parents.
constexpr std::int64_t kLoggedBytesPerState = 5;

// A generous count of the bytes one state of a layer's room takes while the layer is built: the
// state itself in the current layer, and for each of its four moves one in the next layer and
// one among the siblings (vectors grown by doubling, so twice over), with their slots in the two
// hash tables and the scratch of dropBeaten and keepCheapest.
std::int64_t layerBytesPerState(std::size_t words, bool bounded) {
    const auto state = static_cast<std::int64_t>(words * sizeof(Word) + sizeof(Cost) + sizeof(std::int32_t) + 1 +
                                                 (bounded ? sizeof(double) : 0));
    return state + 4 * (2 * 2 * state + 2 * 16 + 16);
}

// One way to place a region cell: the option, the colors it shows the frontier, what it
// writes into the frontier, and its turn cost plus its mismatches with fixed neighbours.
struct Move {
    std::uint8_t option = 0;
    // Bit c set: a frontier color c in the line's slot (or the chain slot) mismatches.
    std::uint8_t slotMisses = 0;
    std::uint8_t chainMisses = 0;
    // With slots of 2 bits, both as one table: 2 bits for each slot color * 4 + chain color.
    std::uint32_t mismatchBits = 0;
    Word slotBits = 0;
    Word chainBits = 0;
    Cost baseCost = 0;
};

// What the program needs to know of one region cell.
struct CellPlan {
    bool slotInRegion = false, chainInRegion = false;  // whether it meets the frontier there
    std::size_t slotWord = 0, chainWord = 0;           // where its line's slot and the chain slot lie
    unsigned slotShift = 0, chainShift = 0;
    std::uint8_t moveCount = 0;
    std::array<Move, 4> moves{};
    // The least base cost (turns and mismatches with fixed neighbours) the cells placed after
    // this one add, each taking its cheapest move: partial costs are held to the upper bound
    // less it, so that a known arrangement's turns prune too.
    Cost laterBase = 0;
    // The future bound's change: gain[move] - above[slot color] - left[chain color].
    std::array<double, 4> futureGain{};
    std::array<double, kColors> futureAbove{}, futureLeft{};
};

// Bits of one frontier slot: 2 while every color is below 4, else 4, so a slot never
// straddles two words.
unsigned slotWidthFor(const Model& model) { return model.beyondFourColors ? 4 : 2; }

// The order of placement: row by row, each row left to right; or, when the region is wider
// than tall, transposed: column by column, each column top to bottom. Either way the frontier
// has one slot per line across the region plus the chain slot of the last placed tile.
struct Sweep {
    bool transposed = false;
    std::int32_t firstLine = 0;  // first column (or row, transposed) of the region
    std::int32_t lines = 0;
    Side slotIn = Top, slotOut = Bottom, chainIn = Left, chainOut = Right;

    std::int32_t line(std::int32_t t, std::int32_t n) const { return (transposed ? t / n : t % n) - firstLine; }
};

Sweep sweepFor(const std::vector<std::int32_t>& cells, std::int32_t n) {
    std::int32_t firstColumn = n, lastColumn = 0, firstRow = n, lastRow = 0;
    for (const std::int32_t t : cells) {
        firstColumn = std::min(firstColumn, t % n);
        lastColumn = std::max(lastColumn, t % n);
        firstRow = std::min(firstRow, t / n);
        lastRow = std::max(lastRow, t / n);
    }
    Sweep sweep;
    sweep.transposed = lastRow - firstRow < lastColumn - firstColumn;
    if (sweep.transposed) {
        sweep.firstLine = firstRow;
        sweep.lines = lastRow - firstRow + 1;
        sweep.slotIn = Left;
        sweep.slotOut = Right;
        sweep.chainIn = Top;
        sweep.chainOut = Bottom;
    } else {
        sweep.firstLine = firstColumn;
        sweep.lines = lastColumn - firstColumn + 1;
    }
    return sweep;
}

// Plans the cells in the sweep's order; order[k] is the region index of the k-th cell placed.
// Empty when the deadline passes first.
std::vector<CellPlan> planCells(const Model& model, const Region& region, const std::vector<std::size_t>& order,
                                const Sweep& sweep, const std::vector<std::uint8_t>& fixedChoice,
                                const FrontierBounds& bounds, unsigned slotWidth) {
    const auto inRegion = [&](std::int32_t t) { return t >= 0 && (*region.label)[t] == region.id; };
    const auto chainBit = static_cast<unsigned>(slotWidth * static_cast<unsigned>(sweep.lines));
    std::vector<CellPlan> plans(order.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        if (k % 4096 == 0 && std::chrono::steady_clock::now() > bounds.deadline) return {};
        const std::int32_t t = region.cells[order[k]];
        const TileOptions& tile = model.tiles[t];
        CellPlan& p = plans[k];
        const auto slotBit = slotWidth * static_cast<unsigned>(sweep.line(t, model.n));
        p.slotWord = slotBit / 64;
        p.slotShift = slotBit % 64;
        p.chainWord = chainBit / 64;
        p.chainShift = chainBit % 64;
        p.slotInRegion = inRegion(model.neighbour(t, sweep.slotIn));
        p.chainInRegion = inRegion(model.neighbour(t, sweep.chainIn));
        const bool slotOutInRegion = inRegion(model.neighbour(t, sweep.slotOut));
        const bool chainOutInRegion = inRegion(model.neighbour(t, sweep.chainOut));
        for (std::uint8_t o = 0; o < tile.count; ++o) {
            if (!(region.allowed[order[k]] & (1u << o))) continue;
            const Option& option = tile.option[o];
            std::int32_t fixedMismatches = 0;
            for (std::uint8_t s = 0; s < 4; ++s) {
                const auto side = static_cast<Side>(s);
                const std::int32_t nb = model.neighbour(t, side);
                if (nb < 0 || inRegion(nb)) continue;
                const Option& other = model.tiles[nb].option[fixedChoice[nb]];
                fixedMismatches += option.edge[s] != other.edge[opposite(side)] ? 1 : 0;
            }
            if (fixedMismatches > 0 && !bounds.allowMismatches) continue;
            Move& m = p.moves[p.moveCount++];
            m.option = o;
            // Every color but the edge's own mismatches it; nothing does outside the region.
            const auto missing = [](bool inside, std::uint8_t edge) {
                return inside ? static_cast<std::uint8_t>(~(1u << edge)) : std::uint8_t{0};
            };
            m.slotMisses = missing(p.slotInRegion, option.edge[sweep.slotIn]);
            m.chainMisses = missing(p.chainInRegion, option.edge[sweep.chainIn]);
            for (unsigned above = 0; slotWidth == 2 && above < 4; ++above)
                for (unsigned left = 0; left < 4; ++left)
                    m.mismatchBits |= (((m.slotMisses >> above) & 1u) + ((m.chainMisses >> left) & 1u))
                                      << (2 * (above * 4 + left));
            m.slotBits = Word{slotOutInRegion ? option.edge[sweep.slotOut] : std::uint8_t{0}} << p.slotShift;
            m.chainBits = Word{chainOutInRegion ? option.edge[sweep.chainOut] : std::uint8_t{0}} << p.chainShift;
            m.baseCost = model.turnCost(option.turns) + fixedMismatches * model.mismatchWeight;
            if (bounds.future != nullptr)
                p.futureGain[p.moveCount - 1u] = bounds.future->gain[static_cast<std::size_t>(t)][o];
        }
        if (bounds.future != nullptr) {
            p.futureAbove = bounds.future->above[static_cast<std::size_t>(t)];
            p.futureLeft = bounds.future->left[static_cast<std::size_t>(t)];
        }
    }
    Cost later = 0;
    for (std::size_t k = plans.size(); k-- > 0;) {
        plans[k].laterBase = later;
        Cost cheapest = std::numeric_limits<Cost>::max();
        for (std::uint8_t i = 0; i < plans[k].moveCount; ++i) cheapest = std::min(cheapest, plans[k].moves[i].baseCost);
        if (plans[k].moveCount > 0) later += cheapest;
    }
    return plans;
}

// Slots in which two one-word frontiers differ.
template <unsigned SlotWidth>
unsigned slotsApart(Word a, Word b) {
    Word x = a ^ b;
    if constexpr (SlotWidth == 2) {
        x = (x | (x >> 1)) & 0x5555555555555555ull;  // one bit per differing slot
    } else {
        x |= x >> 2;
        x = (x | (x >> 1)) & 0x1111111111111111ull;
    }
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<unsigned>((x * 0x0101010101010101ull) >> 56);
}

// Drops the partial arrangements that another one beats whatever comes next: a slot in which
// two frontiers differ can cost at most one mismatch more later, so a frontier is beaten by a
// cheaper one whose cost plus one mismatch per differing slot is no more. Each frontier is
// checked against the cheapest few of the layer and against the cheapest of its siblings, the
// frontiers equal to it outside the slots just written (siblingMask keeps the others). What
// is beaten by a dropped one is beaten by what beat that one, so an optimum always survives.
template <unsigned SlotWidth, class Index>
void dropBeaten(Layer& layer, Cost mismatchWeight, Word siblingMask, Index& siblingIndex, Layer& siblings) {
    constexpr std::size_t kReferences = 4;
    constexpr Cost kNone = std::numeric_limits<Cost>::max();
    if (layer.size() <= 4 * kReferences) return;
    std::array<Word, kReferences> refKey{};
    std::array<Cost, kReferences> refCost{};
    refCost.fill(kNone);
    siblingIndex.reset(siblings, layer.size());
    siblings.clear();
    std::vector<std::int32_t> family(layer.size());
    std::vector<Word> familyBest;
    for (std::size_t s = 0; s < layer.size(); ++s) {
        Cost c = layer.cost[s];
        Word k = layer.keys[s];
        for (std::size_t r = 0; r < kReferences; ++r) {  // the cheapest few, cheapest first
            if (c < refCost[r]) {
                std::swap(c, refCost[r]);
                std::swap(k, refKey[r]);
            }
        }
        const Word sibling = layer.keys[s] & siblingMask;
        const auto [at, added] = siblingIndex.findOrAdd(siblings, &sibling, layer.cost[s]);
        family[s] = at;
        if (added)
            familyBest.push_back(layer.keys[s]);
        else if (layer.cost[s] < siblings.cost[at]) {
            siblings.cost[at] = layer.cost[s];
            familyBest[static_cast<std::size_t>(at)] = layer.keys[s];
        }
    }
    const auto beats = [&](Word by, Cost byCost, Word key, Cost cost) {
        return by != key && byCost + slotsApart<SlotWidth>(by, key) * mismatchWeight <= cost;
    };
    std::size_t kept = 0;
    for (std::size_t s = 0; s < layer.size(); ++s) {
        const Word key = layer.keys[s];
        const Cost cost = layer.cost[s];
        const auto f = static_cast<std::size_t>(family[s]);
        bool beaten = beats(familyBest[f], siblings.cost[f], key, cost);
        for (std::size_t r = 0; r < kReferences && !beaten; ++r) beaten = beats(refKey[r], refCost[r], key, cost);
        if (beaten) continue;
        layer.keys[kept] = key;
        layer.cost[kept] = cost;
        layer.parent[kept] = layer.parent[s];
        layer.option[kept] = layer.option[s];
        if (layer.bounded) layer.future[kept] = layer.future[s];
        ++kept;
    }
    layer.keys.resize(kept);
    layer.cost.resize(kept);
    layer.parent.resize(kept);
    layer.option.resize(kept);
    if (layer.bounded) layer.future.resize(kept);
}

// Keeps the `keep` partial arrangements of a layer that are cheapest with the future bound added.
void keepCheapest(Layer& layer, std::size_t keep, Cost mismatchWeight) {
    std::vector<std::int32_t> order(layer.size());
    std::iota(order.begin(), order.end(), 0);
    const auto rank = [&](std::int32_t i) {
        return static_cast<double>(layer.cost[i]) +
               (layer.bounded ? layer.future[i] * static_cast<double>(mismatchWeight) : 0.0);
    };
    std::nth_element(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(keep), order.end(),
                     [&](std::int32_t a, std::int32_t b) { return rank(a) < rank(b); });
    order.resize(keep);
    Layer kept;
    kept.words = layer.words;
    kept.bounded = layer.bounded;
    for (const std::int32_t i : order) {
        const std::int32_t at = kept.add(layer.key(static_cast<std::size_t>(i)), layer.cost[i]);
        kept.parent[at] = layer.parent[i];
        kept.option[at] = layer.option[i];
        if (kept.bounded) kept.future[at] = layer.future[i];
    }
    layer = std::move(kept);
}

// The options of the cheapest partial arrangement of `layer`, the last of the first `placed`
// cells, read back through the log; cells after them are marked kNotPlaced. Returns its cost.
constexpr std::uint8_t kNotPlaced = 0xFF;
Cost readBack(const Layer& layer, const ParentLog& log, const std::vector<std::size_t>& layerStart, std::size_t placed,
              std::vector<std::uint8_t>& choice) {
    std::size_t best = 0;
    for (std::size_t s = 1; s < layer.size(); ++s)
        if (layer.cost[s] < layer.cost[best]) best = s;
    choice.assign(layerStart.size(), kNotPlaced);
    auto at = best;
    for (std::size_t k = placed; k-- > 0;) {
        choice[k] = log.option(layerStart[k] + at);
        at = static_cast<std::size_t>(log.parent(layerStart[k] + at));
    }
    return layer.cost[best];
}

// The layers of the program; Words is the frontier's length in words when fixed at compile
// time (0: given at run time); Bounded: whether a future bound is given; SlotWidth: the bits of
// a slot.
template <std::size_t Words, bool Bounded, unsigned SlotWidth, class Index>
FrontierResult runLayers(const Model& model, const std::vector<CellPlan>& plans, std::size_t runtimeWords, Index& index,
                         Index& siblingIndex, const FrontierBounds& bounds) {
    constexpr unsigned slotWidth = SlotWidth;
    const std::size_t words = Words != 0 ? Words : runtimeWords;
    FrontierResult result;
    ParentLog log;
    std::vector<std::size_t> layerStart(plans.size());
    Layer current, next, siblings;
    current.words = next.words = siblings.words = words;
    std::vector<Word> longKey(Words != 0 ? 0 : words, 0);
    Word shortKey[Words != 0 ? Words : 1] = {};
    Word* const key = Words != 0 ? shortKey : longKey.data();
    constexpr bool bounded = Bounded;
    current.bounded = next.bounded = bounded;
    current.add(key, 0);
    if (bounded) current.future[0] = bounds.future->start;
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
        const std::size_t slotWord = plan.slotWord, chainWord = plan.chainWord;
        const unsigned slotShift = plan.slotShift, chainShift = plan.chainShift;
        constexpr Word slotMask = (Word{1} << slotWidth) - 1;
        const Word clearSlot = ~(slotMask << slotShift);
        const Word clearChain = ~(slotMask << chainShift);
        index.reset(current, current.size() * moveCount);
        next.clear();
        for (std::size_t s = 0; s < current.size(); ++s) {
            // A layer may hold millions of states: the clock is read within it too.
            if (s % kStatesBetweenClockReads == kStatesBetweenClockReads - 1 &&
                std::chrono::steady_clock::now() > bounds.deadline) {
                result.timedOut = true;
                if (k > 0) readBack(current, log, layerStart, k, result.choice);
                return result;
            }
            const Word* from = current.key(s);
            const Cost reached = current.cost[s];
            const Word kept = from[0] & clearSlot & clearChain;  // used with one-word frontiers
            const auto slotColor = static_cast<unsigned>((from[slotWord] >> slotShift) & slotMask);
            const auto chainColor = static_cast<unsigned>((from[chainWord] >> chainShift) & slotMask);
            const double future =
                bounded ? current.future[s] - plan.futureAbove[slotColor] - plan.futureLeft[chainColor] : 0.0;
            for (std::uint8_t i = 0; i < moveCount; ++i) {
                const Move& m = moves[i];
                Cost mismatches = 0;
                if constexpr (slotWidth == 2)
                    mismatches = static_cast<Cost>((m.mismatchBits >> (2 * (slotColor * 4 + chainColor))) & 3u);
                else
                    mismatches =
                        static_cast<Cost>(((m.slotMisses >> slotColor) & 1u) + ((m.chainMisses >> chainColor) & 1u));
                if (mismatches > 0 && !allowMismatches) continue;
                const Cost cost = reached + m.baseCost + mismatches * mismatchWeight;
                double later = 0;  // mismatches still to come at least
                if constexpr (bounded) {
                    later = future + plan.futureGain[i];
                    if (cost + static_cast<Cost>(std::ceil(later - 1e-6)) * mismatchWeight >
                        upperBound - plan.laterBase)
                        continue;
                } else if (cost > upperBound - plan.laterBase)
                    continue;
                Word single = 0;  // a one-word frontier stays in a register
                const Word* written = key;
                if constexpr (Words == 1) {
                    single = kept | m.slotBits | m.chainBits;
                    written = &single;
                } else {
                    for (std::size_t w = 0; w < words; ++w) key[w] = from[w];
                    key[slotWord] = (key[slotWord] & clearSlot) | m.slotBits;
                    key[chainWord] = (key[chainWord] & clearChain) | m.chainBits;
                }
                const auto [at, added] = index.findOrAdd(next, written, cost);
                if (added && bounded)
                    next.future[static_cast<std::size_t>(at)] = later;  // the same for the same frontier
                if (added || cost < next.cost[at]) {
                    next.cost[at] = cost;
                    next.parent[at] = static_cast<std::int32_t>(s);
                    next.option[at] = m.option;
                }
            }
        }
        if constexpr (Words == 1) {
            if (allowMismatches) {     // without mismatches allowed, a differing slot may forbid a future
                index.reset(next, 0);  // the index holds every key added: clear it before the layer shrinks
                dropBeaten<slotWidth>(next, mismatchWeight, clearSlot & clearChain, siblingIndex, siblings);
            }
        }
        if (next.size() == 0) {  // no arrangement within the bounds; proven so only when exact
            result.exact = exact;
            return result;
        }
        const auto remaining = static_cast<std::int64_t>(plans.size() - k);
        // The clock is read every 16 tiles, and at every tile once layers are big enough to take a
        // while; past the deadline the run stops with the cheapest partial arrangement placed so
        // far, the cells after it left to the caller.
        if ((k % 16 == 0 || next.size() > 1024) && std::chrono::steady_clock::now() > bounds.deadline) {
            result.timedOut = true;
            if (k > 0) readBack(current, log, layerStart, k, result.choice);
            return result;
        }
        // A layer may take all the states left but a small beam for each layer after it, so that
        // a run whose layers fit in all stays exact however they are spread (shared out evenly,
        // the widest middle layers were cut while the total had room to spare).
        const std::int64_t left = bounds.maxTotalStates - used, kept = (remaining - 1) * kLeastRoomAfterACut;
        const std::int64_t room = std::min(bounds.maxLayerStates,
                                           std::max<std::int64_t>(1, left > 2 * kept ? left - kept : left / remaining));
        if (static_cast<std::int64_t>(next.size()) > room) {
            index.reset(next, 0);
            keepCheapest(next, static_cast<std::size_t>(room), mismatchWeight);
            exact = false;
        }
        used += static_cast<std::int64_t>(next.size());
        layerStart[k] = log.size();
        log.append(next.parent, next.option);
        std::swap(current, next);
    }

    result.feasible = true;
    result.exact = exact;
    result.cost = readBack(current, log, layerStart, plans.size(), result.choice);
    return result;
}

}  // namespace

FrontierResult solveRegion(const Model& model, const Region& region, const std::vector<std::uint8_t>& fixedChoice,
                           const FrontierBounds& bounds) {
    if (region.cells.empty()) {
        FrontierResult empty;
        empty.feasible = empty.exact = true;
        return empty;
    }
    const Sweep sweep = sweepFor(region.cells, model.n);
    std::vector<std::size_t> order(region.cells.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    if (sweep.transposed) {
        const std::int32_t n = model.n;
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            const std::int32_t ta = region.cells[a], tb = region.cells[b];
            return ta % n != tb % n ? ta % n < tb % n : ta < tb;
        });
    }
    const unsigned slotWidth = slotWidthFor(model);
    const int bits = static_cast<int>(slotWidth) * (sweep.lines + 1);
    const auto words = static_cast<std::size_t>(bits + 63) / 64;
    FrontierBounds room = bounds;
    if (bounds.maxBytes > 0) {
        // Half the bytes for the plans and the layers, half for the log of parents.
        const std::int64_t perCell = sizeof(CellPlan) + sizeof(std::size_t) + 2;
        const std::int64_t perLayerState = layerBytesPerState(words, bounds.future != nullptr);
        const std::int64_t forLayers = bounds.maxBytes / 2 - perCell * static_cast<std::int64_t>(order.size());
        room.maxLayerStates = std::min(room.maxLayerStates, forLayers / perLayerState);
        room.maxTotalStates = std::min(room.maxTotalStates, bounds.maxBytes / 2 / kLoggedBytesPerState);
        // Not even one state a tile: no run, nothing found and nothing proven.
        if (forLayers < perLayerState || room.maxTotalStates < static_cast<std::int64_t>(order.size())) return {};
    }
    const std::vector<CellPlan> plans = planCells(model, region, order, sweep, fixedChoice, bounds, slotWidth);
    if (plans.empty()) {  // the deadline passed while planning
        FrontierResult late;
        late.timedOut = true;
        return late;
    }
    // The program compiled for the frontier's length (one word or more), the future bound and
    // the slots' width.
    const auto run = [&](auto& index, auto& siblingIndex, auto oneWord) {
        constexpr std::size_t kWords = decltype(oneWord)::value ? 1 : 0;
        const auto with = [&](auto bounded, auto width) {
            return runLayers<kWords, decltype(bounded)::value, decltype(width)::value>(model, plans, words, index,
                                                                                       siblingIndex, room);
        };
        using Two = std::integral_constant<unsigned, 2>;
        using Four = std::integral_constant<unsigned, 4>;
        if (bounds.future != nullptr)
            return slotWidth == 2 ? with(std::true_type{}, Two{}) : with(std::true_type{}, Four{});
        return slotWidth == 2 ? with(std::false_type{}, Two{}) : with(std::false_type{}, Four{});
    };
    FrontierResult result;
    // A direct table pays only while it is small beside the work: large regions, short frontiers.
    if (bits <= kDirectBits && (std::size_t{1} << bits) <= 2048 * plans.size()) {
        DirectIndex index(bits), siblingIndex(bits);
        result = run(index, siblingIndex, std::true_type{});
    } else if (bits <= 64) {
        HashIndex index, siblingIndex;
        result = run(index, siblingIndex, std::true_type{});
    } else {
        HashIndex index, siblingIndex;
        result = run(index, siblingIndex, std::false_type{});
    }
    if (!result.choice.empty()) {  // back from the order of placement to the region's order
        std::vector<std::uint8_t> choice(order.size());
        for (std::size_t k = 0; k < order.size(); ++k) {
            const std::uint8_t placed = result.choice[k];
            choice[order[k]] =
                placed != kNotPlaced ? placed : fixedChoice[static_cast<std::size_t>(region.cells[order[k]])];
        }
        result.choice = std::move(choice);
    }
    return result;
}

}  // namespace solver::detail
