// The rows-and-columns Lagrangian bound: exact chains (one small dynamic program per row and
// per column) and subgradient steps on the multipliers, with Polyak's step length towards the
// known arrangement's mismatches, halved whenever the bound stops rising.
#include "solver/bound.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace solver::detail {

namespace {

using Values = std::array<double, 4>;         // one per option
using ByColor = std::array<double, kColors>;  // one per color
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kZeroOne[2] = {0.0, 1.0};  // a mismatch bit as a cost

// One row or one column: its tiles in order, the side each shows the next one, the side that
// meets it, and the sign the multipliers take in it.
struct Chain {
    std::vector<std::int32_t> tiles;
    Side out = Right, in = Left;
    double sign = 1;
    // Bit 4p + o of link[k] set when tile k at option p and tile k + 1 at option o mismatch.
    std::vector<std::uint16_t> link;
    std::vector<std::uint8_t> options;  // by tile, the bit set of the options it may take
};

class Chains {
public:
    Chains(const Model& model, const std::vector<std::uint8_t>* allowed)
        : model_(model), lambda_(model.tiles.size(), Values{}) {
        const std::int32_t n = model.n;
        for (std::int32_t line = 0; line < n; ++line) {
            Chain row, column;
            column.out = Bottom;
            column.in = Top;
            column.sign = -1;
            for (std::int32_t k = 0; k < n; ++k) {
                row.tiles.push_back(line * n + k);
                column.tiles.push_back(k * n + line);
            }
            chains_.push_back(std::move(row));
            chains_.push_back(std::move(column));
        }
        for (Chain& chain : chains_) {
            for (const std::int32_t t : chain.tiles) {
                const std::uint8_t all = allOptions(model.tiles[static_cast<std::size_t>(t)]);
                chain.options.push_back(allowed != nullptr ? (*allowed)[static_cast<std::size_t>(t)] & all : all);
            }
            for (std::size_t k = 0; k + 1 < chain.tiles.size(); ++k) {
                const TileOptions& here = model.tiles[static_cast<std::size_t>(chain.tiles[k])];
                const TileOptions& next = model.tiles[static_cast<std::size_t>(chain.tiles[k + 1])];
                std::uint16_t& link = chain.link.emplace_back();
                for (std::uint8_t p = 0; p < here.count; ++p)
                    for (std::uint8_t o = 0; o < next.count; ++o)
                        if (here.option[p].edge[chain.out] != next.option[o].edge[chain.in])
                            link = static_cast<std::uint16_t>(link | 1u << (4 * p + o));
            }
        }
        choice_.assign(chains_.size(), std::vector<std::uint8_t>(static_cast<std::size_t>(n)));
        forward_.resize(static_cast<std::size_t>(n));
        from_.resize(static_cast<std::size_t>(n));
    }

    // Sum of every chain's minimum under the current multipliers; choice_ holds each argmin.
    // Past the deadline it stops and gives the sum of the chains solved so far, with `complete`
    // cleared: a lower bound only while every multiplier is 0.
    double evaluate(std::chrono::steady_clock::time_point deadline, bool& complete) {
        constexpr std::size_t kTilesBetweenClockReads = 1 << 14;
        double total = 0;
        complete = true;
        for (std::size_t i = 0; i < chains_.size(); ++i) {
            if ((sinceClock_ += chains_[i].tiles.size()) >= kTilesBetweenClockReads) {
                sinceClock_ = 0;
                if (std::chrono::steady_clock::now() > deadline) {
                    complete = false;
                    return total;
                }
            }
            total += solveForward(chains_[i], choice_[i]);
        }
        return total;
    }

    // How many tiles the rows and the columns place differently.
    std::int32_t disagreements() const {
        std::int32_t count = 0;
        for (std::size_t line = 0; line < choice_.size(); line += 2)
            for (std::size_t k = 0; k < choice_[line].size(); ++k)
                count += choice_[line][k] != columnChoice(line / 2, k);
        return count;
    }
    void step(double length) {
        for (std::size_t line = 0; line < choice_.size(); line += 2) {
            for (std::size_t k = 0; k < choice_[line].size(); ++k) {
                const std::uint8_t inRow = choice_[line][k], inColumn = columnChoice(line / 2, k);
                if (inRow == inColumn) continue;
                Values& l = lambda_[static_cast<std::size_t>(chains_[line].tiles[k])];
                l[inRow] += length;
                l[inColumn] -= length;
            }
        }
    }

    std::vector<Values>& multipliers() { return lambda_; }

    // The tables of RowColumnBound for the current multipliers.
    void tables(RowColumnBound& bound) {
        const std::int32_t n = model_.n;
        const auto tiles = model_.tiles.size();
        std::vector<ByColor> rowRight(tiles), columnBelow(tiles);
        std::vector<double> rowMin(static_cast<std::size_t>(n)), columnMin(static_cast<std::size_t>(n));
        bound.excess.assign(tiles, Values{});
        std::vector<Values> backward(static_cast<std::size_t>(n));
        for (std::size_t i = 0; i < chains_.size(); ++i) {
            const Chain& chain = chains_[i];
            const double least = solveForward(chain, choice_[i]);
            solveBackward(chain, backward);
            (i % 2 == 0 ? rowMin : columnMin)[i / 2] = least;
            std::vector<ByColor>& next = i % 2 == 0 ? rowRight : columnBelow;
            for (std::size_t k = 0; k < chain.tiles.size(); ++k) {
                const auto t = static_cast<std::size_t>(chain.tiles[k]);
                const TileOptions& tile = model_.tiles[t];
                for (std::uint8_t o = 0; o < tile.count; ++o)
                    bound.excess[t][o] += forward_[k][o] + backward[k][o] - unary(chain, t, o) - least;
                ByColor& seen = next[t];
                seen.fill(0);
                if (k + 1 == chain.tiles.size()) continue;
                const TileOptions& after = model_.tiles[static_cast<std::size_t>(chain.tiles[k + 1])];
                for (std::size_t color = 0; color < kColors; ++color) {
                    double best = kInfinity;
                    for (std::uint8_t o = 0; o < after.count; ++o)
                        best =
                            std::min(best, (after.option[o].edge[chain.in] != color ? 1.0 : 0.0) + backward[k + 1][o]);
                    seen[color] = best;
                }
            }
        }
        FutureBound& future = bound.future;
        future.start = bound.value;
        future.gain.assign(tiles, Values{});
        future.above.assign(tiles, ByColor{});
        future.left.assign(tiles, ByColor{});
        for (std::size_t t = 0; t < tiles; ++t) {
            const std::size_t r = t / static_cast<std::size_t>(n), c = t % static_cast<std::size_t>(n);
            const TileOptions& tile = model_.tiles[t];
            for (std::uint8_t o = 0; o < tile.count; ++o)
                future.gain[t][o] =
                    columnBelow[t][tile.option[o].edge[Bottom]] + rowRight[t][tile.option[o].edge[Right]];
            if (r > 0)
                future.above[t] = columnBelow[t - static_cast<std::size_t>(n)];
            else
                future.above[t].fill(columnMin[c]);
            if (c > 0)
                future.left[t] = rowRight[t - 1];
            else
                future.left[t].fill(rowMin[r]);
        }
    }

private:
    std::uint8_t columnChoice(std::size_t column, std::size_t row) const { return choice_[2 * row + 1][column]; }

    double unary(const Chain& chain, std::size_t t, std::uint8_t o) const { return chain.sign * lambda_[t][o]; }

    // forward_[k][o]: the least the chain's first k + 1 tiles cost with tile k at option o.
    // Both run over all four options of every tile, those a tile lacks held at infinity, so that
    // the loops have fixed bounds.
    double solveForward(const Chain& chain, std::vector<std::uint8_t>& choice) {
        const std::size_t m = chain.tiles.size();
        for (std::size_t k = 0; k < m; ++k) {
            const auto t = static_cast<std::size_t>(chain.tiles[k]);
            const std::uint8_t options = chain.options[k];
            for (std::uint8_t o = 0; o < 4; ++o) {
                double best = 0;
                std::uint8_t via = 0;
                if (k > 0) {
                    const unsigned link = chain.link[k - 1] >> o;  // bit 4p: option p before mismatches o
                    best = forward_[k - 1][0] + kZeroOne[link & 1u];
                    for (std::uint8_t p = 1; p < 4; ++p) {
                        const double v = forward_[k - 1][p] + kZeroOne[(link >> (4 * p)) & 1u];
                        if (v < best) {
                            best = v;
                            via = p;
                        }
                    }
                }
                forward_[k][o] = (options >> o) & 1u ? best + unary(chain, t, o) : kInfinity;
                from_[k][o] = via;
            }
        }
        std::uint8_t last = 0;
        for (std::uint8_t o = 1; o < 4; ++o)
            if (forward_[m - 1][o] < forward_[m - 1][last]) last = o;
        const double least = forward_[m - 1][last];
        for (std::size_t k = m; k-- > 0;) {
            choice[k] = last;
            last = from_[k][last];
        }
        return least;
    }

    // backward[k][o]: the least the chain's tiles from k on cost with tile k at option o.
    void solveBackward(const Chain& chain, std::vector<Values>& backward) const {
        for (std::size_t k = chain.tiles.size(); k-- > 0;) {
            const auto t = static_cast<std::size_t>(chain.tiles[k]);
            const std::uint8_t options = chain.options[k];
            for (std::uint8_t o = 0; o < 4; ++o) {
                double best = 0;
                if (k + 1 < chain.tiles.size()) {
                    const unsigned link = chain.link[k] >> (4 * o);  // bit p: option p after mismatches o
                    best = kInfinity;
                    for (std::uint8_t p = 0; p < 4; ++p)
                        best = std::min(best, backward[k + 1][p] + kZeroOne[(link >> p) & 1u]);
                }
                backward[k][o] = (options >> o) & 1u ? best + unary(chain, t, o) : kInfinity;
            }
        }
    }

    const Model& model_;
    std::vector<Chain> chains_;
    std::vector<Values> lambda_;
    std::vector<std::vector<std::uint8_t>> choice_;  // by chain: rows at even, columns at odd places
    std::vector<Values> forward_;
    std::vector<std::array<std::uint8_t, 4>> from_;
    // Chain tiles solved since the clock was last read, over passes: a small board's pass is
    // shorter than the reads' interval, and its thousands of steps must read it too.
    std::size_t sinceClock_ = 0;
};

}  // namespace

RowColumnBound rowColumnBound(const Model& model, std::int32_t upperBound,
                              std::chrono::steady_clock::time_point deadline, bool withTables, int mostSteps,
                              const std::vector<std::uint8_t>* allowed) {
    const int patience = std::max(8, mostSteps / 100);  // steps without a rise before the step length is halved
    Chains chains(model, allowed);
    RowColumnBound bound;
    bool complete = true;
    double best = chains.evaluate(deadline, complete);  // every multiplier 0: a bound even if cut short
    if (!complete) {
        bound.value = best;
        return bound;
    }
    double factor = 1.0, value = best;
    std::vector<Values> bestMultipliers = chains.multipliers();
    int stale = 0;
    for (int step = 1; step < mostSteps; ++step) {
        const std::int32_t apart = chains.disagreements();
        if (apart == 0 || std::ceil(best - 1e-6) >= upperBound || factor < 1e-3) break;
        chains.step(factor * (upperBound - value) / (2.0 * apart));
        value = chains.evaluate(deadline, complete);
        if (!complete) break;
        if (value > best + 1e-9) {
            best = value;
            bestMultipliers = chains.multipliers();
            stale = 0;
        } else if (++stale >= patience) {
            factor /= 2;
            stale = 0;
        }
    }
    chains.multipliers() = std::move(bestMultipliers);
    bound.value = best;
    if (!withTables) return bound;
    bound.value = chains.evaluate(std::chrono::steady_clock::time_point::max(), complete);
    chains.tables(bound);
    return bound;
}

std::int64_t rowColumnBoundBytes(std::int64_t tiles, bool withTables) {
    // Multipliers and their best copy, the chains' tiles, links, option sets and chosen
    // options; then the excess and future tables, with the two tables by color built on the way.
    const std::int64_t perTile = 2 * sizeof(Values) + 2 * sizeof(std::int32_t) + 2 * sizeof(std::uint16_t) + 2 + 2 +
                                 (withTables ? 2 * sizeof(Values) + 4 * sizeof(ByColor) : 0);
    return tiles * perTile;
}

}  // namespace solver::detail
