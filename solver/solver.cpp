// The solver's strategy: propagation first, then an exact frontier program on what is left.
//
// Cost. An arrangement is ranked by (mismatches, tiles turned, quarter turns), folded into
// one integer whose weights make each term outweigh all that follow. A symmetric tile reaches
// the same edges by several turn counts; it is given each distinct way to stand once, with the
// fewest turns that give it, so symmetry neither multiplies the work nor costs needless turns.
//
// 1. Propagation (solver_search.cpp). Arc consistency narrows every tile's set of options to
//    those whose edges can meet some option of each neighbour. Every perfect arrangement keeps
//    to what is left, and a tile left without options proves there is none. On a board that
//    has a perfect arrangement the tiles are tied so tightly that this decides most of them
//    outright: all of them with four colors nearly always, seven in eight with two.
// 2. The tiles still undecided fall into groups of touching tiles, independent of each other
//    because every tile around a group is decided and agrees with all its options. Each group
//    is solved exactly by the frontier program (solver_frontier.cpp) restricted to matching
//    edges, which finds its fewest turned tiles and quarter turns, or proves it has no perfect
//    arrangement. A group too big for the program's bounds is searched instead, depth first
//    with propagation after every decision, for any perfect arrangement (tie-break unproven).
//    This is what keeps two-color boards fast: one search over the whole board would back up
//    across unrelated groups, while each group alone is small.
// 3. No perfect arrangement. The frontier program over the whole board finds the exact
//    minimum. It keeps only the frontiers that partial arrangements reach and drops those that
//    another one beats whatever follows, so a 7 x 7 board with 4 colors stays within a few
//    thousand states per tile. Wider boards would not fit: there a quick beam of the program
//    gives an arrangement to beat, the rows-and-columns Lagrangian bound (solver_bound.cpp)
//    bounds what every partial arrangement can still come to, and the program runs again
//    keeping only those that can end within a limit, the limit rising from the bound until a
//    run finds an arrangement, which is then the best one. On random 12 x 12 boards the
//    bound, rounded up, is the minimum or one below it.
//    When the states would still not fit, or time runs out, the best arrangement found is
//    given, marked unproven, with the limit reached as its proven lower bound.
#include "solver/solver.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "solver/bound.h"
#include "solver/frontier.h"
#include "solver/model.h"
#include "solver/search.h"

namespace solver {

namespace {

using namespace detail;

// Labels the groups of touching tiles that still have a choice; returns one region per group.
std::vector<Region> freeGroups(const Model& model, const std::vector<std::uint8_t>& domains,
                               std::vector<std::int32_t>& label) {
    const auto tiles = static_cast<std::int32_t>(domains.size());
    label.assign(domains.size(), -1);
    std::vector<Region> groups;
    std::vector<std::int32_t> pending;
    for (std::int32_t start = 0; start < tiles; ++start) {
        if (label[start] >= 0 || !undecided(domains[start])) continue;
        Region group;
        group.label = &label;
        group.id = static_cast<std::int32_t>(groups.size());
        label[start] = group.id;
        pending.push_back(start);
        while (!pending.empty()) {
            const std::int32_t t = pending.back();
            pending.pop_back();
            group.cells.push_back(t);
            for (std::uint8_t s = 0; s < 4; ++s) {
                const std::int32_t nb = model.neighbour(t, static_cast<Side>(s));
                if (nb < 0 || label[nb] >= 0 || !undecided(domains[nb])) continue;
                label[nb] = group.id;
                pending.push_back(nb);
            }
        }
        std::sort(group.cells.begin(), group.cells.end());
        for (const std::int32_t t : group.cells) group.allowed.push_back(domains[t]);
        groups.push_back(std::move(group));
    }
    return groups;
}

// Solves every group of undecided tiles for a perfect arrangement with the fewest turns.
// Returns false when some group has none (or the bounds stopped the search for one); clears
// `proven` when a group's tie-break was not completed within the bounds.
bool arrangeGroupsPerfectly(const Model& model, std::vector<std::uint8_t>& domains,
                            std::vector<std::uint8_t>& choice, const SolveLimits& limits, bool& proven) {
    for (std::size_t t = 0; t < domains.size(); ++t)
        choice[t] = static_cast<std::uint8_t>(std::countr_zero(domains[t]));
    std::vector<std::int32_t> label;
    for (const Region& group : freeGroups(model, domains, label)) {
        FrontierBounds bounds;
        bounds.maxLayerStates = limits.maxFrontierStates;
        bounds.maxTotalStates = limits.maxTotalStates;
        bounds.allowMismatches = false;
        bounds.deadline = limits.deadline;
        const FrontierResult best = solveRegion(model, group, choice, bounds);
        if (best.feasible) {
            for (std::size_t k = 0; k < group.cells.size(); ++k) choice[group.cells[k]] = best.choice[k];
            proven = proven && best.exact;
            continue;
        }
        if (best.exact) return false;  // this group has no perfect arrangement
        // Too many partial arrangements to keep: look for any perfect one instead.
        if (searchGroup(model, domains, group.cells, limits.maxSearchNodes, limits.deadline) != PerfectStatus::Found) return false;
        for (const std::int32_t t : group.cells) choice[t] = static_cast<std::uint8_t>(std::countr_zero(domains[t]));
        proven = false;
    }
    return true;
}

std::int32_t mismatchesOf(const Model& model, const std::vector<std::uint8_t>& choice) {
    std::int32_t count = 0;
    for (std::size_t t = 0; t < choice.size(); ++t) {
        const Option& here = model.tiles[t].option[choice[t]];
        for (const Side s : {Bottom, Right}) {
            const std::int32_t nb = model.neighbour(static_cast<std::int32_t>(t), s);
            if (nb >= 0) count += here.edge[s] != model.tiles[static_cast<std::size_t>(nb)].option[choice[static_cast<std::size_t>(nb)]].edge[opposite(s)];
        }
    }
    return count;
}

// The folded cost of an arrangement: its mismatches, then turned tiles, then quarter turns.
Cost costOf(const Model& model, const std::vector<std::uint8_t>& choice) {
    Cost cost = mismatchesOf(model, choice) * model.mismatchWeight;
    for (std::size_t t = 0; t < choice.size(); ++t) cost += model.turnCost(model.tiles[t].option[choice[t]].turns);
    return cost;
}

struct WholeBoard {
    bool proven = false;
    std::int32_t lowerBound = 0;  // no arrangement has fewer mismatches
};

// The whole board, which has no perfect arrangement. The frontier program first runs with
// little room: on small boards that is exact at once. Otherwise its answer is the arrangement
// to beat, and the program runs again with the rows-and-columns bound (solver_bound.h), which
// drops every partial arrangement and every option of a tile that cannot end within `limit`
// mismatches, for limits rising from the bound: the first run that finds an arrangement has
// found the best one, and each run that finds none proves one more mismatch.
WholeBoard solveWholeBoard(const Model& model, std::vector<std::uint8_t>& choice, const SolveLimits& limits) {
    constexpr std::int64_t kGuidedBeam = 4096;
    // Room for the first run: enough to be exact on the playable sizes, a quick beam beyond.
    const std::int64_t firstRoom = limits.firstRunStates > 0 ? limits.firstRunStates : model.n <= 8 ? 4096 : 64;
    std::vector<std::int32_t> label(model.tiles.size(), 0);
    Region all;
    all.label = &label;
    for (std::size_t t = 0; t < model.tiles.size(); ++t) {
        all.cells.push_back(static_cast<std::int32_t>(t));
        all.allowed.push_back(allOptions(model.tiles[t]));
    }
    FrontierBounds first;
    first.maxLayerStates = std::min(limits.maxFrontierStates, firstRoom);
    first.maxTotalStates = limits.maxTotalStates;
    first.deadline = limits.deadline;
    const FrontierResult quick = solveRegion(model, all, choice, first);
    choice = quick.choice;
    const std::int32_t known = mismatchesOf(model, choice);
    if (quick.exact) return {true, known};

    const RowColumnBound bound = rowColumnBound(model, known);
    for (auto limit = static_cast<std::int32_t>(std::max(0.0, std::ceil(bound.value - 1e-6))); limit <= known; ++limit) {
        if (std::chrono::steady_clock::now() > limits.deadline) return {false, limit};
        Region within = all;
        bool someOption = true;
        for (std::size_t t = 0; t < model.tiles.size(); ++t) {
            for (std::uint8_t o = 0; o < model.tiles[t].count; ++o)
                if (bound.value + bound.excess[t][o] > limit + 1e-6) within.allowed[t] &= static_cast<std::uint8_t>(~(1u << o));
            someOption = someOption && within.allowed[t] != 0;
        }
        if (!someOption) continue;  // some tile has no option within the limit
        FrontierBounds bounded;
        bounded.maxLayerStates = limits.maxFrontierStates;
        bounded.maxTotalStates = limits.maxTotalStates;
        bounded.deadline = limits.deadline;
        bounded.future = &bound.future;
        bounded.upperBound = (limit + 1) * model.mismatchWeight - 1;
        const FrontierResult best = solveRegion(model, within, choice, bounded);
        if (best.exact && best.feasible) {
            choice = best.choice;
            return {true, limit};
        }
        if (best.exact) continue;
        // Too many partial arrangements within the limit: the best arrangement findable in
        // the time left, by a beam ranked by cost and bound together.
        bounded.maxLayerStates = std::min(limits.maxFrontierStates, kGuidedBeam);
        bounded.upperBound = quick.cost;
        const FrontierResult guided = solveRegion(model, all, choice, bounded);
        for (const FrontierResult* found : {&best, &guided})
            if (found->feasible && found->cost < costOf(model, choice)) choice = found->choice;
        return {false, limit};
    }
    return {false, known};  // not reached: the last limit keeps the known arrangement
}

}  // namespace

SolveResult solveBoard(const Board& board, const SolveLimits& limits) {
    SolveResult result;
    const std::int32_t n = std::max(board.gridSide, 0);
    result.turns.assign(static_cast<std::size_t>(n), std::vector<std::int32_t>(static_cast<std::size_t>(n), 0));
    if (n <= 1) return result;

    const Model model = buildModel(board);
    std::vector<std::uint8_t> choice(model.tiles.size(), 0);
    std::vector<std::uint8_t> domains = fullDomains(model);
    result.proven = true;
    const bool perfect = propagateAll(model, domains) &&
                         arrangeGroupsPerfectly(model, domains, choice, limits, result.proven);
    if (!perfect) {
        const WholeBoard whole = solveWholeBoard(model, choice, limits);
        result.proven = whole.proven;
        result.lowerBound = whole.lowerBound;
    }

    Board turned = board;
    for (std::int32_t r = 0; r < n; ++r) {
        for (std::int32_t c = 0; c < n; ++c) {
            const std::int32_t turns = model.tiles[static_cast<std::size_t>(r * n + c)].option[choice[r * n + c]].turns;
            result.turns[r][c] = turns;
            result.turnedTiles += turns > 0 ? 1 : 0;
            result.quarterTurns += turns;
            for (std::int32_t k = 0; k < turns; ++k) rotateTile(turned, c, r);
        }
    }
    result.mismatches = countMismatches(turned);
    if (result.proven) result.lowerBound = result.mismatches;
    return result;
}

std::vector<GridCell> tilesToTurn(const SolveResult& result) {
    std::vector<GridCell> tiles;
    for (std::size_t r = 0; r < result.turns.size(); ++r)
        for (std::size_t c = 0; c < result.turns[r].size(); ++c)
            if (result.turns[r][c] != 0)
                tiles.push_back({static_cast<std::int32_t>(c), static_cast<std::int32_t>(r)});
    return tiles;
}

namespace {

// Mismatches between tile (c, r) and its four neighbours as the board stands.
std::int32_t mismatchesAround(const Board& board, std::int32_t c, std::int32_t r) {
    const std::int32_t n = board.gridSide;
    const Tile& t = board.at(c, r);
    std::int32_t count = 0;
    if (r > 0) count += t.top != board.at(c, r - 1).bottom ? 1 : 0;
    if (r + 1 < n) count += t.bottom != board.at(c, r + 1).top ? 1 : 0;
    if (c > 0) count += t.left != board.at(c - 1, r).right ? 1 : 0;
    if (c + 1 < n) count += t.right != board.at(c + 1, r).left ? 1 : 0;
    return count;
}

}  // namespace

std::optional<GridCell> chooseHintTile(const Board& board, const SolveResult& result) {
    std::optional<GridCell> best;
    std::int32_t bestGain = 0;
    Board trial = board;
    for (const GridCell& p : tilesToTurn(result)) {
        const std::int32_t before = mismatchesAround(trial, p.column, p.row);
        applyTurns(trial, result, p);
        const std::int32_t gain = before - mismatchesAround(trial, p.column, p.row);
        trial.at(p.column, p.row) = board.at(p.column, p.row);
        if (!best || gain > bestGain) {
            best = p;
            bestGain = gain;
        }
    }
    return best;
}

void applyTurns(Board& board, const SolveResult& result, GridCell tile) {
    for (std::int32_t k = 0; k < result.turns[tile.row][tile.column]; ++k) rotateTile(board, tile.column, tile.row);
}

void applyArrangement(Board& board, const SolveResult& result) {
    for (const GridCell& p : tilesToTurn(result)) applyTurns(board, result, p);
}

}  // namespace solver
