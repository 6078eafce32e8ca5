// Speed of the par, worked out when a game is dealt: median and worst CPU time per board over
// 200 dealt games of 14 x 14 with eight colors and of 7 x 7 with four, beside the ordinary
// solve (Hint's) of the same boards, which the ratios divide by. A board's time is its fastest
// over the iterations, so that the worst figure is the slowest board and not a moment when
// the machine was busy. The found counter is the share of boards given a par (all of them).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/support/cpu_time.h"
#include "bench/support/ratio_reporter.h"
#include "core/generator.h"
#include "core/random_source.h"
#include "solver/par.h"

namespace {

using bench_support::threadCpuMicros;

std::vector<core::Board> dealtPool(std::int32_t n, std::int32_t colors) {
    core::SeededRandomSource source(static_cast<std::uint32_t>(2500 + 10 * n + colors));
    std::vector<core::Board> pool(200);
    for (core::Board& b : pool) (void)core::newGame(b, source, n, colors);
    return pool;
}

// Times `work` on every board of the pool; the counters are per board, in microseconds.
template <class Work>
void timePool(benchmark::State& state, Work work) {
    const std::vector<core::Board> pool =
        dealtPool(static_cast<std::int32_t>(state.range(0)), static_cast<std::int32_t>(state.range(1)));
    std::vector<double> fastest(pool.size(), 1e300);
    std::size_t found = 0;
    for (auto _ : state) {
        found = 0;
        for (std::size_t i = 0; i < pool.size(); ++i) {
            const double start = threadCpuMicros();
            const bool ok = work(pool[i]);
            fastest[i] = std::min(fastest[i], threadCpuMicros() - start);
            found += ok;
        }
    }
    std::sort(fastest.begin(), fastest.end());
    state.counters["median_us"] = fastest[fastest.size() / 2];
    state.counters["worst_us"] = fastest.back();
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(pool.size());
}

void BM_SolveDealtBoards(benchmark::State& state) {
    timePool(state, [](const core::Board& b) { return solver::solveBoard(b).mismatches == 0; });
}

void BM_ParOfDealtBoards(benchmark::State& state) {
    timePool(state, [](const core::Board& b) { return solver::parOf(b).has_value(); });
}

BENCHMARK(BM_SolveDealtBoards)
    ->Args({14, 8})
    ->Args({7, 4})
    ->ArgNames({"n", "colors"})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParOfDealtBoards)
    ->Args({14, 8})
    ->Args({7, 4})
    ->ArgNames({"n", "colors"})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench_support::runWithRatios(argc, argv, "BM_SolveDealtBoards",
                                        "par against the ordinary solve of the same dealt boards");
}
