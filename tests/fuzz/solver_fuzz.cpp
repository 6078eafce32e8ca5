// Fuzzes the solver behind Hint and Solve Puzzle with arbitrary boards of side 1 to 5 and 1 to
// 8 colors: the arrangement it returns must be what it says (mismatches, tiles turned, quarter
// turns), the hint must be one of the tiles to turn, the bounded search of wide boards must
// rank the same, and on boards of side 3 or less a proven answer must equal the best of every
// arrangement, found by trying them all. A solve past its deadline or without memory for the
// exact program or the room for its runs must still answer, with a lower bound no higher than
// the minimum; the strips bound must stay at or below the minimum; dropping dominated options
// must keep the best arrangement within any sets; and the quick arrangement must end where no
// single turn lowers its cost.
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <vector>

#include "core/board.h"
#include "solver/dominance.h"
#include "solver/greedy.h"
#include "solver/model.h"
#include "solver/solver.h"
#include "solver/strip_bound.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/solver/best_within.h"

namespace {

constexpr std::int32_t kLargestTried = 3;  // 4^9 arrangements at most

using Cost = std::tuple<std::int32_t, std::int32_t, std::int32_t>;  // mismatches, tiles turned, quarter turns

core::Tile turnedBy(core::Tile t, std::int32_t quarterTurns) {
    for (std::int32_t i = 0; i < quarterTurns; ++i) t = core::Tile{t.left, t.right, t.bottom, t.top};
    return t;
}

core::Board arranged(const core::Board& board, const std::vector<std::vector<std::int32_t>>& turns) {
    core::Board result = board;
    for (std::int32_t r = 0; r < board.gridSide; ++r)
        for (std::int32_t c = 0; c < board.gridSide; ++c) result.at(c, r) = turnedBy(board.at(c, r), turns[r][c]);
    return result;
}

// The best cost over every arrangement, trying each tile's four turns.
Cost bestByTrying(const core::Board& board) {
    const std::int32_t n = board.gridSide;
    const auto tiles = static_cast<std::size_t>(n * n);
    std::vector<std::array<core::Tile, 4>> ways(tiles);
    for (std::size_t t = 0; t < tiles; ++t)
        for (std::int32_t q = 0; q < 4; ++q)
            ways[t][q] = turnedBy(board.at(static_cast<std::int32_t>(t) % n, static_cast<std::int32_t>(t) / n), q);
    std::vector<core::Tile> at(tiles);
    Cost best{1 << 30, 0, 0};
    for (std::uint32_t code = 0; code < (1u << (2 * tiles)); ++code) {
        std::int32_t turned = 0, quarters = 0, mismatches = 0;
        for (std::size_t t = 0; t < tiles; ++t) {
            const auto q = static_cast<std::int32_t>((code >> (2 * t)) & 3u);
            at[t] = ways[t][q];
            turned += q != 0 ? 1 : 0;
            quarters += q;
        }
        for (std::size_t t = 0; t < tiles; ++t) {
            const auto c = static_cast<std::int32_t>(t) % n;
            if (t >= static_cast<std::size_t>(n) && at[t].top != at[t - n].bottom) ++mismatches;
            if (c >= 1 && at[t].left != at[t - 1].right) ++mismatches;
        }
        const Cost cost{mismatches, turned, quarters};
        if (cost < best) best = cost;
    }
    return best;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::int32_t n = 1 + data[0] % 5;
    const std::int32_t colors = 1 + data[1] % 8;
    core::Board board;
    board.gridSide = n;
    board.origin = core::gridOriginFor(n);
    for (std::int32_t c = 0; c < colors; ++c) board.palette.push_back(c);
    board.rows.assign(n, std::vector<core::Tile>(n));
    std::size_t at = 2;
    for (auto& row : board.rows) {
        for (core::Tile& t : row) {
            // Two bits an edge for up to four colors, three (from two bytes) for more.
            std::uint32_t bits = at < size ? data[at++] : 0;
            const unsigned width = colors <= 4 ? 2 : 3;
            if (width == 3) bits |= static_cast<std::uint32_t>(at < size ? data[at++] : 0) << 8;
            const auto edge = [&](unsigned i) {
                return static_cast<core::EdgeColor>((bits >> (width * i)) & ((1u << width) - 1)) % colors;
            };
            t = core::Tile{edge(0), edge(1), edge(2), edge(3)};
        }
    }

    const solver::SolveResult result = solver::solveBoard(board);
    FUZZ_CHECK(result.turns.size() == static_cast<std::size_t>(n), "%zu rows of turns for side %d", result.turns.size(),
               n);
    std::int32_t turned = 0, quarters = 0;
    std::vector<core::GridCell> expectedToTurn;
    for (std::int32_t r = 0; r < n; ++r) {
        FUZZ_CHECK(result.turns[r].size() == static_cast<std::size_t>(n), "row %d has %zu turns", r,
                   result.turns[r].size());
        for (std::int32_t c = 0; c < n; ++c) {
            const std::int32_t q = result.turns[r][c];
            FUZZ_CHECK(q >= 0 && q <= 3, "tile (%d, %d) turns %d times", c, r, q);
            if (q != 0) expectedToTurn.push_back({c, r});
            turned += q != 0 ? 1 : 0;
            quarters += q;
        }
    }
    const core::Board solved = arranged(board, result.turns);
    FUZZ_CHECK(core::countMismatches(solved) == result.mismatches, "says %d mismatches, its arrangement has %d",
               result.mismatches, core::countMismatches(solved));
    FUZZ_CHECK(turned == result.turnedTiles && quarters == result.quarterTurns,
               "says %d tiles and %d quarter turns, its arrangement has %d and %d", result.turnedTiles,
               result.quarterTurns, turned, quarters);

    FUZZ_CHECK(solver::tilesToTurn(result) == expectedToTurn, "tilesToTurn is not the tiles with turns");
    const auto hint = solver::chooseHintTile(board, result);
    FUZZ_CHECK(hint.has_value() == !expectedToTurn.empty(), "a hint %s with %zu tiles to turn",
               hint ? "given" : "missing", expectedToTurn.size());
    if (hint) {
        core::Board hinted = board;
        solver::applyTurns(hinted, result, *hint);
        FUZZ_CHECK(hinted.at(hint->column, hint->row) == solved.at(hint->column, hint->row),
                   "the hinted tile (%d, %d) does not stand as the arrangement has it", hint->column, hint->row);
    }
    core::Board applied = board;
    solver::applyArrangement(applied, result);
    FUZZ_CHECK(applied == solved, "applyArrangement differs from the turns");

    // The bounded search, which takes over on wide boards, forced onto this one: the same
    // ranking, proven, with its lower bound at the mismatches.
    solver::SolveLimits bounded;
    bounded.firstRunStates = 1;
    const solver::SolveResult other = solver::solveBoard(board, bounded);
    FUZZ_CHECK(other.proven && result.proven, "an unproven answer on a side of %d", n);
    FUZZ_CHECK(other.mismatches == result.mismatches && other.turnedTiles == result.turnedTiles &&
                   other.quarterTurns == result.quarterTurns,
               "the bounded search ranks (%d, %d, %d), the frontier program (%d, %d, %d)", other.mismatches,
               other.turnedTiles, other.quarterTurns, result.mismatches, result.turnedTiles, result.quarterTurns);
    FUZZ_CHECK(other.lowerBound == other.mismatches && result.lowerBound == result.mismatches,
               "proven answers with lower bounds %d and %d below their mismatches %d", other.lowerBound,
               result.lowerBound, result.mismatches);

    // Cut short: past the deadline before it starts, with no memory for the exact program, or
    // with bounded runs too big for their room, which retry with the strips bound.
    solver::SolveLimits late;
    late.deadline = std::chrono::steady_clock::now();
    solver::SolveLimits cramped;
    cramped.maxBytes = 1;
    solver::SolveLimits roomless;
    roomless.firstRunStates = 1;
    roomless.maxFrontierStates = 2;
    for (const solver::SolveLimits& limits : {late, cramped, roomless}) {
        const solver::SolveResult cut = solver::solveBoard(board, limits);
        FUZZ_CHECK(core::countMismatches(arranged(board, cut.turns)) == cut.mismatches,
                   "a solve cut short says %d mismatches, its arrangement has another count", cut.mismatches);
        FUZZ_CHECK(cut.lowerBound <= result.mismatches && cut.mismatches >= result.mismatches,
                   "a solve cut short bounds %d and finds %d, the minimum is %d", cut.lowerBound, cut.mismatches,
                   result.mismatches);
        FUZZ_CHECK(!cut.proven || cut.mismatches == result.mismatches, "a solve cut short proves %d, not %d",
                   cut.mismatches, result.mismatches);
    }

    const solver::detail::Model model = solver::detail::buildModel(board);
    // The strips bound, alone and with any one tile held to the option the answer gives it,
    // never above the minimum.
    if (n >= 2) {
        std::vector<std::uint8_t> all;
        for (std::size_t t = 0; t < model.tiles.size(); ++t) all.push_back(solver::detail::allOptions(model.tiles[t]));
        solver::detail::StripBound strips(model);
        const double value = strips.raise(all, result.mismatches, 100);
        FUZZ_CHECK(value <= result.mismatches + 1e-6, "the strips bound %.3f is above the minimum %d", value,
                   result.mismatches);
        const std::vector<std::array<double, 4>> excess = strips.excess();
        for (std::size_t t = 0; t < model.tiles.size(); ++t) {
            const std::int32_t q = result.turns[t / static_cast<std::size_t>(n)][t % static_cast<std::size_t>(n)];
            std::uint8_t o = 0;
            while (o + 1 < model.tiles[t].count && model.tiles[t].option[o].turns != q) ++o;
            FUZZ_CHECK(value + excess[t][o] <= result.mismatches + 1e-6,
                       "the strips bound with tile %zu as the answer has it is %.3f, above the minimum %d", t,
                       value + excess[t][o], result.mismatches);
        }
    }
    if (n >= 2) {
        std::vector<std::uint8_t> choice =
            solver::detail::greedyArrangement(model, std::chrono::steady_clock::time_point::max());
        solver::detail::improveLocally(model, choice, std::chrono::steady_clock::time_point::max());
        const solver::detail::Cost settled = solver::detail::costOf(model, choice);
        for (std::size_t t = 0; t < choice.size(); ++t) {
            std::vector<std::uint8_t> single = choice;
            for (std::uint8_t o = 0; o < model.tiles[t].count; ++o) {
                single[t] = o;
                FUZZ_CHECK(solver::detail::costOf(model, single) >= settled,
                           "turning tile %zu alone improves the quick arrangement", t);
            }
        }
    }

    if (n <= kLargestTried) {
        // Dropping dominated options keeps the best arrangement within the sets, here narrowed
        // by the input's last bytes (the solves above drop them from every option).
        std::vector<std::uint8_t> sets(model.tiles.size());
        for (std::size_t t = 0; t < sets.size(); ++t) {
            const std::uint8_t all = solver::detail::allOptions(model.tiles[t]);
            const auto some = static_cast<std::uint8_t>(t < size ? all & data[size - 1 - t] : all);
            sets[t] = some != 0 ? some : all;
        }
        std::vector<std::uint8_t> kept = sets;
        solver::detail::dropDominated(model, kept);
        for (std::size_t t = 0; t < sets.size(); ++t)
            FUZZ_CHECK(kept[t] != 0 && (kept[t] & ~sets[t]) == 0, "dropping dominated options left tile %zu %u of %u",
                       t, kept[t], sets[t]);
        FUZZ_CHECK(bestWithin(model, kept) == bestWithin(model, sets),
                   "dropping dominated options lost the best arrangement within the sets");
        const Cost best = bestByTrying(board);
        FUZZ_CHECK(std::get<0>(best) <= result.mismatches, "trying all found fewer mismatches: %d < %d",
                   std::get<0>(best), result.mismatches);
        if (result.proven) {
            const Cost got{result.mismatches, result.turnedTiles, result.quarterTurns};
            FUZZ_CHECK(got == best, "proven (%d, %d, %d), best by trying all (%d, %d, %d)", result.mismatches,
                       result.turnedTiles, result.quarterTurns, std::get<0>(best), std::get<1>(best),
                       std::get<2>(best));
        }
    }
    return 0;
}
