// The strips bound: each strip of rows solved by a dynamic program over its columns, whose
// step from one column to the next replaces one row's option at a time (4 x 16 work per row
// instead of 16 x 16), and subgradient steps on the multipliers with Polyak's
// step length towards a known arrangement's mismatches.
#include "solver/strip_bound.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "solver/greedy.h"

namespace solver::detail {

namespace {

// Marks an option that is not allowed. Sums keep it infinite, so such states drop out of each
// minimum without a test of their own.
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kHorizontalWeight = 0.5;  // a horizontal pair counts half in each cut

// values[s] for every state s of `rows` digits (two bits each) becomes the least, over the
// digit `row` of s, of values with that digit at p plus cost[p][digit of s].
void replaceDigit(double* values, std::size_t states, int row, const double (&cost)[4][4]) {
    // Changing digit `row` by one moves the state by 4^row. For row 1 the step is 4, so base 2
    // covers states 2, 6, 10 and 14, and bases 4 to 15 are skipped.
    const std::size_t step = std::size_t{1} << (2 * row);
    for (std::size_t base = 0; base < states; ++base) {
        if ((base >> (2 * row)) & 3u) continue;  // one pass per group of four states differing in `row`
        // The four old values are copied out first because the loop below overwrites them in place
        // while each new value still needs all four.
        const double v[4] = {values[base], values[base + step], values[base + 2 * step], values[base + 3 * step]};
        for (std::size_t o = 0; o < 4; ++o) {
            double best = v[0] + cost[0][o];
            for (std::size_t p = 1; p < 4; ++p) best = std::min(best, v[p] + cost[p][o]);
            values[base + o * step] = best;
        }
    }
}

// The digit at `row` is the option of the strip's tile in that row. State 6 is binary 01 10: the
// upper tile takes option 2, the lower one option 1.
unsigned digit(std::size_t state, int row) { return static_cast<unsigned>(state >> (2 * row)) & 3u; }

}  // namespace

StripBound::StripBound(const Model& model)
    : model_(model),
      lambda_{std::vector<std::array<double, 4>>(model.tiles.size()),
              std::vector<std::array<double, 16>>(model.tiles.size())},
      choice_(model.tiles.size()) {
    // With n = 5 the first cut has rows 0-1, 2-3 and 4, the second rows 0, 1-2 and 3-4. Vertical
    // pair 0-1 is then inside a strip of the first cut only, pair 1-2 of the second only, so each
    // can count in full.
    const std::int32_t n = model.n;
    for (std::int32_t first = 0; first < n; first += kHeight)
        strips_.push_back({first, std::min(kHeight, n - first), 0});
    // Row 0 gets a strip of its own so that its tiles have a copy in the second cut too; without
    // it their multipliers would not cancel.
    strips_.push_back({0, 1, 1});
    for (std::int32_t first = 1; first < n; first += kHeight)
        strips_.push_back({first, std::min(kHeight, n - first), 1});
    // Room for n columns of 16 states. Strips of one row use 4 states per column, packed at the
    // front of the same tables.
    const std::size_t cells = static_cast<std::size_t>(n) << (2 * kHeight);
    forward_.resize(cells);
    backward_.resize(cells);
    unary_.resize(cells);
}

std::int64_t StripBound::bytes(std::int64_t tiles, std::int64_t side) {
    // Multipliers of tiles and pairs with their best copy and the one started from, the choices
    // per cut, the last allowed sets; per column and state the forward, backward and unary
    // values.
    return tiles *
               static_cast<std::int64_t>(3 * sizeof(std::array<double, 4>) + 3 * sizeof(std::array<double, 16>) + 3) +
           3 * side * (std::int64_t{1} << (2 * kHeight)) * static_cast<std::int64_t>(sizeof(double));
}

// Fills forward_ from left to right, takes the least value of the last column, and walks back to
// record this cut's choices. The tables are shared by all strips, so whoever reads them must do so
// before the next strip is solved.
double StripBound::solveStrip(const Strip& strip, const std::vector<std::uint8_t>& allowed, bool withBackward) {
    const std::int32_t n = model_.n;
    const std::size_t states = std::size_t{1} << (2 * strip.rows);
    // An arrangement gives both copies of a tile the same option, so the opposite signs cancel and
    // only its mismatches remain. That is why the sum of the minima cannot exceed them.
    const double sign = strip.cut == 0 ? 1.0 : -1.0;
    double verticalCost[kHeight][4][4];  // by row: [option above][option below]
    const auto tileAt = [&](std::int32_t row, std::int32_t column) {
        return static_cast<std::size_t>((strip.firstRow + row) * n + column);
    };
    // Unary values: multipliers and the vertical pairs inside the column.
    for (std::int32_t c = 0; c < n; ++c) {
        double* u = &unary_[static_cast<std::size_t>(c) * states];
        for (int i = 0; i + 1 < strip.rows; ++i) {
            const TileOptions& above = model_.tiles[tileAt(i, c)];
            const TileOptions& below = model_.tiles[tileAt(i + 1, c)];
            // Option numbers at or past a tile's count are not compared and cost 0 here; `own`
            // below makes their states infinite.
            for (std::uint8_t p = 0; p < 4; ++p)
                for (std::uint8_t o = 0; o < 4; ++o)
                    verticalCost[i][p][o] =
                        p < above.count && o < below.count && above.option[p].edge[Bottom] != below.option[o].edge[Top]
                            ? 1.0
                            : 0.0;
        }
        double own[4][4];  // by row and option: the multiplier, or infinity when not allowed
        for (int i = 0; i < strip.rows; ++i) {
            const std::size_t t = tileAt(i, c);
            for (std::uint8_t o = 0; o < 4; ++o)
                own[i][o] = (allowed[t] >> o) & 1u && o < model_.tiles[t].count ? sign * lambda_.tile[t][o] : kInfinity;
        }
        for (std::size_t s = 0; s < states; ++s) {
            double v = 0;
            for (int i = 0; i < strip.rows; ++i) v += own[i][digit(s, i)];
            for (int i = 0; i + 1 < strip.rows; ++i) v += verticalCost[i][digit(s, i)][digit(s, i + 1)];
            u[s] = v;
        }
    }
    // The horizontal pairs' costs between columns c and c + 1, row by row.
    const auto horizontal = [&](std::int32_t c, int i, double(&cost)[4][4]) {
        // The right neighbour is t + 1, so c may be at most n - 2. Pair multipliers are stored as
        // 4 * left option + right option, the same layout raise() uses.
        const std::size_t t = tileAt(i, c);
        const TileOptions& left = model_.tiles[t];
        const TileOptions& right = model_.tiles[t + 1];
        const std::array<double, 16>& pair = lambda_.pair[t];
        for (std::uint8_t p = 0; p < 4; ++p)
            for (std::uint8_t o = 0; o < 4; ++o)
                cost[p][o] =
                    (p < left.count && o < right.count && left.option[p].edge[Right] != right.option[o].edge[Left]
                         ? kHorizontalWeight
                         : 0.0) +
                    sign * pair[4 * p + o];
    };
    double cost[4][4];
    std::copy_n(unary_.begin(), states, forward_.begin());
    for (std::int32_t c = 1; c < n; ++c) {
        double* f = &forward_[static_cast<std::size_t>(c) * states];
        // Starts from the previous column's values and swaps in one row at a time: after row 0 the
        // state mixes the new option of row 0 with the old one of row 1. This works because
        // horizontal costs add up row by row.
        std::copy_n(f - states, states, f);
        for (int i = 0; i < strip.rows; ++i) {
            horizontal(c - 1, i, cost);
            replaceDigit(f, states, i, cost);
        }
        const double* u = &unary_[static_cast<std::size_t>(c) * states];
        // forward_ now holds the least cost of columns 0 to c with column c in state s, that
        // column's unary value included.
        for (std::size_t s = 0; s < states; ++s) f[s] += u[s];
    }
    const double* last = &forward_[static_cast<std::size_t>(n - 1) * states];
    std::size_t state = static_cast<std::size_t>(std::min_element(last, last + states) - last);
    const double least = last[state];
    // The argmin, column by column from the last.
    for (std::int32_t c = n - 1;; --c) {
        for (int i = 0; i < strip.rows; ++i)
            choice_[tileAt(i, c)][static_cast<std::size_t>(strip.cut)] = static_cast<std::uint8_t>(digit(state, i));
        if (c == 0) break;
        // Predecessors are not stored but found again here, at the cost of one pass over the
        // states per column.
        double costs[4][4][4];
        for (int i = 0; i < strip.rows; ++i) horizontal(c - 1, i, costs[i]);
        const double* f = &forward_[static_cast<std::size_t>(c - 1) * states];
        std::size_t before = 0;
        double best = kInfinity;
        for (std::size_t p = 0; p < states; ++p) {
            double v = f[p];
            // The unary value of the current column is left out: it is the same for every
            // predecessor and cannot change which one is least.
            for (int i = 0; i < strip.rows; ++i) v += costs[i][digit(p, i)][digit(state, i)];
            if (v < best) {
                best = v;
                before = p;
            }
        }
        state = before;
    }
    if (withBackward) {
        // Going right to left, the digit being replaced is the right tile's option and the new one
        // the left tile's, so the cost table must be turned around for replaceDigit.
        double transposed[4][4];
        std::copy_n(unary_.begin() + static_cast<std::ptrdiff_t>((n - 1) * states), states,
                    backward_.begin() + static_cast<std::ptrdiff_t>((n - 1) * states));
        // The test lowers c before the body runs, so the columns handled are n - 2 down to 0. Each
        // ends with the least cost of columns c to n - 1, its own unary value included.
        for (std::int32_t c = n - 1; c-- > 0;) {
            double* b = &backward_[static_cast<std::size_t>(c) * states];
            std::copy_n(b + states, states, b);
            for (int i = 0; i < strip.rows; ++i) {
                horizontal(c, i, cost);
                for (int p = 0; p < 4; ++p)
                    for (int o = 0; o < 4; ++o) transposed[o][p] = cost[p][o];
                replaceDigit(b, states, i, transposed);
            }
            const double* u = &unary_[static_cast<std::size_t>(c) * states];
            for (std::size_t s = 0; s < states; ++s) b[s] += u[s];
        }
    }
    return least;
}

// Sums the strips' minima and leaves the choices of both cuts in choice_. When `complete` comes
// back false the sum covers only some strips and is no bound, since multipliers can make the other
// minima negative.
double StripBound::evaluate(const std::vector<std::uint8_t>& allowed, std::chrono::steady_clock::time_point deadline,
                            bool& complete) {
    constexpr std::int64_t kWorkBetweenClockReads = std::int64_t{1} << 18;  // state updates, across passes
    double total = 0;
    complete = true;
    for (const Strip& strip : strips_) {
        // The count carries over between calls. A strip of two rows on 20 columns adds 20 * 16 =
        // 320, so about 820 such strips pass between clock reads, and the deadline can be overrun
        // by that much work.
        if ((sinceClock_ += static_cast<std::int64_t>(model_.n) << (2 * strip.rows)) >= kWorkBetweenClockReads) {
            sinceClock_ = 0;
            if (std::chrono::steady_clock::now() > deadline) {
                complete = false;
                return total;
            }
        }
        total += solveStrip(strip, allowed, false);
    }
    return total;
}

double StripBound::raise(const std::vector<std::uint8_t>& allowed, std::int32_t upperBound, int mostSteps,
                         std::chrono::steady_clock::time_point deadline, std::vector<std::uint8_t>* arrangement) {
    constexpr int kStepsBetweenArrangements = 8;
    // Kept for excess(), which solves the strips again under the same sets.
    allowedLast_ = allowed;
    for (std::size_t t = 0; t < allowed.size(); ++t)
        if ((allowed[t] & allOptions(model_.tiles[t])) == 0) return kInfinity;
    if (model_.n <= 1) return 0;
    bool complete = true;
    // Multipliers of a parent bound are a bound too; only a cut-short first pass is none.
    const Multipliers start = lambda_;
    double best = evaluate(allowed, deadline, complete);
    // Without one full pass the only bound at hand is 0, which holds because mismatches cannot be
    // negative. The next call then starts from zero multipliers.
    if (!complete) {
        std::fill(lambda_.tile.begin(), lambda_.tile.end(), std::array<double, 4>{});
        std::fill(lambda_.pair.begin(), lambda_.pair.end(), std::array<double, 16>{});
        return 0;
    }
    Multipliers bestMultipliers = start;
    double factor = 1.0, value = best;
    // The distance from the arrangement's mismatches to the given target is kept as better ones
    // turn up: with a target of 13 and 12 mismatches held, finding 10 moves the target to 11.
    const std::int32_t aimAbove = arrangement != nullptr ? upperBound - mismatchesOf(model_, *arrangement) : 0;
    std::vector<std::uint8_t> candidate;
    const auto tryArrangement = [&] {
        candidate.resize(choice_.size());
        // The first cut's choices are within `allowed`, as options outside it cost infinity.
        for (std::size_t t = 0; t < choice_.size(); ++t) candidate[t] = choice_[t][0];
        improveLocally(model_, candidate, deadline, &allowed);
        if (costOf(model_, candidate) >= costOf(model_, *arrangement)) return;
        *arrangement = candidate;
        // The loop below reads upperBound again at each step, so a better arrangement both
        // shortens the steps and can end them sooner.
        upperBound = mismatchesOf(model_, candidate) + aimAbove;
    };
    // The steps without a gain before the step length is halved: 20 for mostSteps = 2000, and
    // never under 8.
    const int patience = std::max(8, mostSteps / 100);
    int stale = 0;
    // Starts at 1 because the evaluation above counts as the first step.
    for (int step = 1; step < mostSteps; ++step) {
        // Mismatches are whole numbers, so a bound of 11.2 already proves 12. The 1e-6 keeps a
        // rounding error such as 11.0000001 from doing the same. The factor falls below 1e-3 at
        // its tenth halving.
        if (std::ceil(best - 1e-6) >= upperBound || factor < 1e-3) break;
        // The subgradient: +1 where the first cut chose a tile's option or a pair's options and
        // the second did not, -1 the other way.
        const auto pairOf = [&](std::size_t t, std::size_t cut) { return 4u * choice_[t][cut] + choice_[t + 1][cut]; };
        const auto n = static_cast<std::size_t>(model_.n);
        std::int32_t apart = 0;
        // The test on t % n leaves out the last column, whose tiles have no right neighbour.
        for (std::size_t t = 0; t < choice_.size(); ++t)
            apart += (choice_[t][0] != choice_[t][1]) + (t % n + 1 < n && pairOf(t, 0) != pairOf(t, 1));
        // When both cuts agree everywhere, their common choice is an arrangement whose mismatches
        // equal the current value, so no multipliers can raise the bound further.
        if (apart == 0) break;
        // Each difference adds one +1 and one -1 to the subgradient, so its squared length is 2 *
        // apart. With target 12, value 9, 6 differences and factor 1, the step is 3 / 12 = 0.25.
        const double length = factor * std::max(upperBound - value, 0.5) / (2.0 * apart);
        for (std::size_t t = 0; t < choice_.size(); ++t) {
            if (choice_[t][0] != choice_[t][1]) {
                // Each cut's own choice becomes dearer and the other cut's choice cheaper by the
                // same length, which draws the two copies together.
                lambda_.tile[t][choice_[t][0]] += length;
                lambda_.tile[t][choice_[t][1]] -= length;
            }
            if (t % n + 1 < n && pairOf(t, 0) != pairOf(t, 1)) {
                lambda_.pair[t][pairOf(t, 0)] += length;
                lambda_.pair[t][pairOf(t, 1)] -= length;
            }
        }
        value = evaluate(allowed, deadline, complete);
        // A pass cut short is dropped; the best bound so far came from a full pass and still
        // holds.
        if (!complete) break;
        if (arrangement != nullptr && step % kStepsBetweenArrangements == 0) tryArrangement();
        // A step may lower the value, so the best one is kept with its multipliers. Gains within
        // 1e-9 are taken as rounding and count as stale.
        if (value > best + 1e-9) {
            best = value;
            bestMultipliers = lambda_;
            stale = 0;
        } else if (++stale >= patience) {
            factor /= 2;
            stale = 0;
        }
    }
    // Puts back the multipliers that gave the returned bound, so that excess() and the next
    // raise() start from them and not from the last step tried.
    lambda_ = std::move(bestMultipliers);
    return best;
}

// Solves every strip once more in both directions, without a deadline, and overwrites choice_ and
// the shared tables on the way.
std::vector<std::array<double, 4>> StripBound::excess() {
    std::vector<std::array<double, 4>> rise(model_.tiles.size(), std::array<double, 4>{});
    // Before the first raise(), or on a board of one tile, no rise is known and zeros rule nothing
    // out.
    if (allowedLast_.size() != model_.tiles.size() || model_.n <= 1) return rise;
    const std::int32_t n = model_.n;
    for (const Strip& strip : strips_) {
        const double least = solveStrip(strip, allowedLast_, true);
        const std::size_t states = std::size_t{1} << (2 * strip.rows);
        for (std::int32_t c = 0; c < n; ++c) {
            const std::size_t at = static_cast<std::size_t>(c) * states;
            double best[4][4];
            for (auto& row : best) std::fill(std::begin(row), std::end(row), kInfinity);
            for (std::size_t s = 0; s < states; ++s) {
                // Skipped because infinity minus infinity below would give NaN.
                if (unary_[at + s] == kInfinity) continue;
                // Both tables include the column's unary value, so one is taken off: 3 forward, 4
                // backward and 1 unary make 6 for the best path through this state.
                const double through = forward_[at + s] + backward_[at + s] - unary_[at + s];
                for (int i = 0; i < strip.rows; ++i) {
                    double& b = best[i][digit(s, i)];
                    b = std::min(b, through);
                }
            }
            for (int i = 0; i < strip.rows; ++i) {
                const auto t = static_cast<std::size_t>((strip.firstRow + i) * n + c);
                // A tile lies in one strip of each cut and the strips are minimised separately, so
                // its two rises add up. With a bound of 9.4 and a total rise of 2.8, the option
                // needs at least 12.2, so no arrangement with 12 mismatches uses it.
                for (std::uint8_t o = 0; o < 4; ++o) rise[t][o] += best[i][o] - least;
            }
        }
    }
    return rise;
}

}  // namespace solver::detail
