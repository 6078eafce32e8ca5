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
#include <limits>
#include <optional>

#include "solver/bound.h"
#include "solver/dominance.h"
#include "solver/frontier.h"
#include "solver/greedy.h"
#include "solver/model.h"
#include "solver/search.h"
#include "solver/strip_bound.h"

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

enum class GroupsOutcome { Perfect, NoneExists, Unknown };

// Solves every group of undecided tiles for a perfect arrangement with the fewest turns.
// NoneExists when some group has none; Unknown when the bounds or the deadline stopped the
// search for one. Clears `proven` when a group's tie-break was not completed within the bounds.
// `choice` holds an option from every tile's set whatever the outcome.
GroupsOutcome arrangeGroupsPerfectly(const Model& model, std::vector<std::uint8_t>& domains,
                                     std::vector<std::uint8_t>& choice, const SolveLimits& limits,
                                     std::int64_t frontierBytes, bool& proven) {
    for (std::size_t t = 0; t < domains.size(); ++t)
        choice[t] = static_cast<std::uint8_t>(std::countr_zero(domains[t]));
    std::vector<std::int32_t> label;
    for (const Region& group : freeGroups(model, domains, label)) {
        FrontierBounds bounds;
        bounds.maxLayerStates = limits.maxFrontierStates;
        bounds.maxTotalStates = limits.maxTotalStates;
        bounds.allowMismatches = false;
        bounds.deadline = limits.deadline;
        bounds.maxBytes = frontierBytes;
        const FrontierResult best = solveRegion(model, group, choice, bounds);
        if (best.feasible) {
            for (std::size_t k = 0; k < group.cells.size(); ++k) choice[group.cells[k]] = best.choice[k];
            proven = proven && best.exact;
            continue;
        }
        if (best.exact) return GroupsOutcome::NoneExists;
        // Too many partial arrangements to keep: look for any perfect one instead.
        const PerfectStatus found = searchGroup(model, domains, group.cells, limits.maxSearchNodes, limits.deadline);
        if (found == PerfectStatus::NoneExists) return GroupsOutcome::NoneExists;
        if (found == PerfectStatus::GaveUp) return GroupsOutcome::Unknown;
        for (const std::int32_t t : group.cells) choice[t] = static_cast<std::uint8_t>(std::countr_zero(domains[t]));
        proven = false;
    }
    return GroupsOutcome::Perfect;
}

struct WholeBoard {
    bool proven = false;
    std::int32_t lowerBound = 0;  // no arrangement has fewer mismatches
};

// Keeps a found arrangement, whole or cut short by the deadline, when it ranks better than the
// one held.
void keepBetter(const Model& model, std::vector<std::uint8_t>& choice, const FrontierResult& found) {
    if ((found.feasible || found.timedOut) && found.choice.size() == choice.size() &&
        costOf(model, found.choice) < costOf(model, choice))
        choice = found.choice;
}

// The whole board, which has no perfect arrangement (or none was found in time); `choice`
// holds the best arrangement known and `known` what is proven. The frontier program first runs
// with little room: on small boards that is exact at once. Otherwise the better of its answer
// and the one held is the arrangement to beat, and the program runs again with the
// rows-and-columns bound (solver_bound.h), which drops every partial arrangement and every
// option of a tile that cannot end within `limit` mismatches, for limits rising from the bound:
// the first run that finds an arrangement has found the best one, and each run that finds none
// proves one more mismatch. When a run outgrows its room, a beam ranked by cost and bound
// together looks for a better arrangement.
// Every step stops at the deadline with the best found by then; with a deadline, the quick run
// and the bound each take a share of the time left, so that every step has some.
WholeBoard solveWholeBoard(const Model& model, std::vector<std::uint8_t>& choice, const SolveLimits& limits,
                           std::int64_t bytes, std::int32_t known) {  // bytes 0: no cap
    constexpr std::int64_t kGuidedBeam = 4096;
    // Steps of the bound: enough for the boards a first bounded run proves, then many more for
    // those where it outgrows its room, and for all boards from kThoroughFromSide on (on random
    // 20 x 20 boards with four colours 5,000 steps take the bound 0.1 to 0.4 higher than 400,
    // and within 0.06 of where 10,000 take it).
    constexpr int kQuickBoundSteps = 400, kThoroughBoundSteps = 5000;
    // From this side on the quick bound's runs at the minimum mostly outgrow their room and are
    // run again after the thorough one: on random 20 x 20 and 24 x 24 boards with four colours,
    // the thorough one first took the median CPU time to 0.71 and 0.58 of what it was. Beyond
    // kThoroughUpToSide no run was seen proven, and within a time limit the quick steps reach a
    // higher bound in the time they are given (on random boards in 1 s: 951 against 944 at
    // 40 x 40, 5,850 against 5,654 at 100 x 100).
    constexpr std::int32_t kThoroughFromSide = 18, kThoroughUpToSide = 32;
    // The strips bound's steps, aimed a few mismatches above the arrangement held: a nearer aim
    // stops short of where it rules out most options.
    constexpr int kStripSteps = 2000, kStripAim = 10;
    // Its steps again over the options left within a limit, from the multipliers it reached.
    constexpr int kStripRefineSteps = 500;
    // Up to this side the first bounded run nearly always proves the answer on its own, sooner
    // than the strips bound would be taken; beyond, it is taken when a trial run outgrows its
    // room, up to the side past which its steps would take many seconds (1 s at 32 a side, four
    // times that at 64) for runs that could not end anyway.
    constexpr std::int32_t kStripsFromSide = 16, kStripsToSide = 64;
    // The page deals boards of at most 14 a side, whose runs fit their room, and leaves the
    // strips bound out of its module to keep within its weight (KELVARO_STRIPS_BOUND=0).
    constexpr bool kWithStrips = KELVARO_STRIPS_BOUND != 0;
    constexpr std::int64_t kTrialStates = std::int64_t{1} << 21;
    // Words of frontier times tiles times the first run's room past which it would take a
    // second or more, and would not beat the quick arrangement held by enough to pay for it.
    constexpr std::int64_t kMostFirstRunWork = std::int64_t{1} << 24;
    // Words of frontier times tiles past which no bounded run could end in reasonable time, so
    // that the bound's tables would not pay for themselves.
    constexpr std::int64_t kMostBoundedRunWork = std::int64_t{1} << 20;
    using Clock = std::chrono::steady_clock;
    const auto tiles = static_cast<std::int64_t>(model.tiles.size());
    const std::int64_t budget = bytes > 0 ? bytes : std::numeric_limits<std::int64_t>::max() / 4;
    const auto late = [&] { return Clock::now() > limits.deadline; };
    const auto shareOfTimeLeft = [&](int parts) {
        if (limits.deadline == Clock::time_point::max()) return limits.deadline;
        const Clock::time_point now = Clock::now();
        return now + (limits.deadline - now) / parts;
    };
    // Room for the first run: enough to be exact on the playable sizes, a quick beam beyond.
    const std::int64_t firstRoom = limits.firstRunStates > 0 ? limits.firstRunStates : model.n <= 8 ? 4096 : 64;
    const std::int64_t frontierWords = (2 * (model.n + 1) + 63) / 64;
    const bool firstRunPays =
        tiles * std::min(limits.maxFrontierStates, firstRoom) * frontierWords <= kMostFirstRunWork;
    // The bound's tables pay only where a bounded run can follow; elsewhere its value alone.
    const bool withTables =
        rowColumnBoundBytes(tiles, true) <= budget / 2 && tiles * frontierWords <= kMostBoundedRunWork;
    std::vector<std::int32_t> label;
    Region all;
    if (firstRunPays || withTables) {
        label.assign(model.tiles.size(), 0);
        all.label = &label;
        for (std::size_t t = 0; t < model.tiles.size(); ++t) {
            all.cells.push_back(static_cast<std::int32_t>(t));
            all.allowed.push_back(allOptions(model.tiles[t]));
        }
        dropDominated(model, all.allowed, limits.deadline);
    }
    if (firstRunPays) {
        FrontierBounds first;
        first.maxLayerStates = std::min(limits.maxFrontierStates, firstRoom);
        first.maxTotalStates = limits.maxTotalStates;
        first.deadline = model.n <= 8 ? limits.deadline : shareOfTimeLeft(3);
        first.maxBytes = bytes;
        const FrontierResult quick = solveRegion(model, all, choice, first);
        if (quick.exact) {
            choice = quick.choice;
            return {true, mismatchesOf(model, choice)};
        }
        keepBetter(model, choice, quick);
    }
    if (late() || rowColumnBoundBytes(tiles, false) > budget) return {false, known};
    const std::int32_t held = mismatchesOf(model, choice);
    bool refined = withTables && model.n >= kThoroughFromSide && model.n <= kThoroughUpToSide;
    RowColumnBound bound = rowColumnBound(model, held, withTables ? shareOfTimeLeft(2) : limits.deadline, withTables,
                                          refined ? kThoroughBoundSteps : kQuickBoundSteps);
    known = std::min(held, std::max(known, static_cast<std::int32_t>(std::max(0.0, std::ceil(bound.value - 1e-6)))));
    if (bound.excess.empty()) return {false, known};

    FrontierBounds bounded;
    bounded.maxLayerStates = limits.maxFrontierStates;
    bounded.maxTotalStates = limits.maxTotalStates;
    bounded.deadline = limits.deadline;
    bounded.maxBytes = bytes > 0 ? bytes - rowColumnBoundBytes(tiles, true) : 0;
    bounded.future = &bound.future;
    const auto guidedBeam = [&] {
        bounded.maxLayerStates = std::min(limits.maxFrontierStates, kGuidedBeam);
        bounded.upperBound = costOf(model, choice);
        keepBetter(model, choice, solveRegion(model, all, choice, bounded));
        bounded.maxLayerStates = limits.maxFrontierStates;
    };
    double stripValue = 0;
    std::vector<std::array<double, 4>> stripExcess;  // empty until the strips bound is taken
    RowColumnBound narrowed;                         // rows and columns within what the strips leave
    std::int32_t limit = known;
    std::optional<StripBound> strips;
    const auto takeStrips = [&] {
        if (!kWithStrips || model.n > kStripsToSide || StripBound::bytes(tiles, model.n) > budget / 4) return;
        strips.emplace(model);
        stripValue = strips->raise(all.allowed, held + kStripAim, kStripSteps, shareOfTimeLeft(2), &choice);
        stripExcess = strips->excess();
        if (bytes > 0)
            bounded.maxBytes -= StripBound::bytes(tiles, model.n) + rowColumnBoundBytes(tiles, true) +
                                static_cast<std::int64_t>(tiles * 32);
        limit = std::min(held, std::max(limit, static_cast<std::int32_t>(std::ceil(stripValue - 1e-6))));
    };
    // Where the strips bound can be taken, the runs first get a small room (2^21 states in all):
    // on most random 32 x 32 boards with two colours a run within it proves the answer sooner
    // than the strips bound is taken (median 1.1 s instead of 2.8 s); on 20 x 20 and 24 x 24
    // with four colours it soon outgrows it, and then the strips bound is taken and the same
    // limit tried again in full room (0.4 s more at the median; 2^19 states gave the time back
    // there and took it at 32 a side).
    bool trial = kWithStrips && withTables && model.n > kStripsFromSide && model.n <= kStripsToSide;
    if (trial) bounded.maxTotalStates = std::min(limits.maxTotalStates, kTrialStates);
    while (limit <= held) {
        if (late()) return {false, limit};
        if (std::ceil(bound.value - 1e-6) > limit) {  // the refined bound alone proves one more
            ++limit;
            continue;
        }
        Region within = all;
        bool someOption = true;
        for (std::size_t t = 0; t < model.tiles.size(); ++t) {
            for (std::uint8_t o = 0; o < model.tiles[t].count; ++o)
                if (bound.value + bound.excess[t][o] > limit + 1e-6 ||
                    (!stripExcess.empty() && stripValue + stripExcess[t][o] > limit + 1e-6))
                    within.allowed[t] &= static_cast<std::uint8_t>(~(1u << o));
            someOption = someOption && within.allowed[t] != 0;
        }
        if (!someOption) {  // some tile has no option within the limit
            ++limit;
            continue;
        }
        if (kWithStrips && strips) {
            // The strips again over what is left, from where their multipliers stand: the
            // narrower sets take them higher, which rules out more. The options ruled out tighten
            // the rows and columns too, for this limit: their bound again on what is left, which
            // may rule out more and bounds each partial arrangement closer.
            const double value = strips->raise(within.allowed, limit + 1, kStripRefineSteps, limits.deadline);
            if (std::ceil(value - 1e-6) > limit) {
                ++limit;
                continue;
            }
            const std::vector<std::array<double, 4>> excess = strips->excess();
            for (std::size_t t = 0; t < model.tiles.size(); ++t)
                for (std::uint8_t o = 0; o < model.tiles[t].count; ++o)
                    if (value + excess[t][o] > limit + 1e-6) within.allowed[t] &= static_cast<std::uint8_t>(~(1u << o));
            narrowed = rowColumnBound(model, limit + 1, limits.deadline, true, kThoroughBoundSteps, &within.allowed);
            if (narrowed.excess.empty()) return {false, limit};  // cut short by the clock in its first pass
            if (std::ceil(narrowed.value - 1e-6) > limit) {
                ++limit;
                continue;
            }
            for (std::size_t t = 0; t < model.tiles.size(); ++t)
                for (std::uint8_t o = 0; o < model.tiles[t].count; ++o)
                    if (narrowed.value + narrowed.excess[t][o] > limit + 1e-6)
                        within.allowed[t] &= static_cast<std::uint8_t>(~(1u << o));
            bounded.future = &narrowed.future;
        }
        dropDominated(model, within.allowed, limits.deadline);  // the narrower sets let more go
        // Within the limit, and no dearer than the arrangement held when that is within it too,
        // so that its turns prune as well.
        bounded.upperBound = (limit + 1) * model.mismatchWeight - 1;
        if (mismatchesOf(model, choice) <= limit)
            bounded.upperBound = std::min(bounded.upperBound, costOf(model, choice));
        const FrontierResult best = solveRegion(model, within, choice, bounded);
        if (best.exact && best.feasible) {
            choice = best.choice;
            return {true, limit};
        }
        if (best.exact) {  // none within the limit: one more mismatch proven
            ++limit;
            continue;
        }
        keepBetter(model, choice, best);
        if (best.timedOut) return {false, limit};
        if (trial) {
            trial = false;
            bounded.maxTotalStates = limits.maxTotalStates;
            takeStrips();
            continue;
        }
        if (mismatchesOf(model, choice) > limit) guidedBeam();
        if (refined || late()) return {false, limit};
        // The run outgrew its room: once, the strips bound, which holds every 2 x 2 block, rules
        // out the options it can, the bound on rows and columns is taken further, and the same
        // limit is tried again with both.
        refined = true;
        if (stripExcess.empty()) takeStrips();
        bound = rowColumnBound(model, mismatchesOf(model, choice), limits.deadline, true, kThoroughBoundSteps);
    }
    return {false, held};  // not reached: the last limit keeps the held arrangement
}

// The bytes the solver itself takes besides the frontier program and the bound: the model, the
// option sets, three arrangements (held, found, compared), the labels of groups, the queue of
// the quick arrangement's improvement, with its marks (dropping dominated options later takes
// a queue and marks of the same size), and the answer's turns.
std::int64_t solverBytes(std::int64_t tiles, std::int64_t side) {
    const auto perTile =
        static_cast<std::int64_t>(sizeof(std::uint16_t) + 4 * sizeof(std::uint8_t) + 3 * sizeof(std::int32_t) + 1);
    return tiles * perTile + side * 64 + (std::int64_t{1} << 20);
}

}  // namespace

std::int64_t leastSolveBytes(std::int32_t side) {
    const std::int64_t n = std::max(side, 0);
    return solverBytes(n * n, n);
}

SolveResult solveBoard(const Board& board, const SolveLimits& limits) {
    SolveResult result;
    const std::int32_t n = std::max(board.gridSide, 0);
    result.turns.assign(static_cast<std::size_t>(n), std::vector<std::int32_t>(static_cast<std::size_t>(n), 0));
    if (n <= 1) return result;

    const Model model = buildModel(board, limits.turnsEitherWay);
    // What the frontier program and the bound may take; 0: no cap but the state limits.
    const std::int64_t workBytes =
        limits.maxBytes > 0
            ? std::max<std::int64_t>(limits.maxBytes - solverBytes(static_cast<std::int64_t>(model.tiles.size()), n), 1)
            : 0;
    std::vector<std::uint8_t> choice(model.tiles.size(), 0);
    std::vector<std::uint8_t> domains = fullDomains(model);
    result.proven = true;
    bool perfect = false;
    std::int32_t known = 1;  // at least one mismatch, unless a perfect arrangement may exist
    if (propagateAll(model, domains)) {
        const GroupsOutcome groups = arrangeGroupsPerfectly(model, domains, choice, limits, workBytes, result.proven);
        perfect = groups == GroupsOutcome::Perfect;
        if (groups == GroupsOutcome::Unknown) known = 0;
    } else {
        choice = greedyArrangement(model, limits.deadline);
    }
    if (!perfect) {
        domains = {};
        improveLocally(model, choice, limits.deadline);
        const WholeBoard whole = solveWholeBoard(model, choice, limits, workBytes, known);
        result.proven = whole.proven;
        result.lowerBound = whole.lowerBound;
    }

    for (std::int32_t r = 0; r < n; ++r) {
        for (std::int32_t c = 0; c < n; ++c) {
            const std::int32_t turns = model.tiles[static_cast<std::size_t>(r * n + c)].option[choice[r * n + c]].turns;
            result.turns[r][c] = turns;
            result.turnedTiles += turns > 0 ? 1 : 0;
            result.quarterTurns += turns;
        }
    }
    result.mismatches = mismatchesOf(model, choice);
    if (result.proven) result.lowerBound = result.mismatches;
    return result;
}

std::vector<GridCell> tilesToTurn(const SolveResult& result) {
    std::vector<GridCell> tiles;
    for (std::size_t r = 0; r < result.turns.size(); ++r)
        for (std::size_t c = 0; c < result.turns[r].size(); ++c)
            if (result.turns[r][c] != 0) tiles.push_back({static_cast<std::int32_t>(c), static_cast<std::int32_t>(r)});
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
