// Speed of the solver: median and worst time per board over pools of generated (solvable)
// boards and of boards with every edge drawn at random (mostly without a perfect arrangement),
// for the playable sizes, and over generated boards far beyond them.
//
// Each benchmark solves its whole pool once per iteration and times every board in CPU time; a
// board's time is its fastest over the iterations, so that the worst figure is the slowest board and
// not a moment when the machine was busy. Counters: median_us and worst_us per board,
// no_perfect (share of boards with at least one mismatch left) and unproven (share where a
// bound stopped the search).
//
// The solver tool, kelvaro-solve, is timed as a whole process (start, reading the board's text,
// solving, writing the turns, exit: the child's user and system CPU time) beside the in-process
// solve of the same board.
//
// Hint (the solve and the choice of its tile) is timed on 7 x 7 and 14 x 14 games of two, four
// and eight colors.
//
// One frame of renderFrame (a 7 x 7 game in play, drawn and presented) is measured in the same
// run, to read the solver's times against.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "bench/support/cpu_time.h"
#include "bench/support/frame_bench.h"
#include "bench/support/ratio_reporter.h"
#include "core/generator.h"
#include "core/random_source.h"
#include "solver/solver.h"
#include "solver/tool/board_text.h"

namespace {

using bench_support::threadCpuMicros;
using core::Board;

std::vector<Board> generatedPool(std::int32_t n, std::int32_t colors, std::size_t count) {
    core::SeededRandomSource source(static_cast<std::uint32_t>(1000 * n + colors));
    std::vector<Board> pool(count);
    for (Board& b : pool) (void)core::newGame(b, source, n, colors);
    return pool;
}

std::vector<Board> randomPool(std::int32_t n, std::int32_t colors, std::size_t count) {
    std::mt19937 rng(static_cast<std::uint32_t>(77 * n + colors));
    std::uniform_int_distribution<core::EdgeColor> color(0, colors - 1);
    std::vector<Board> pool(count);
    for (Board& b : pool) {
        b.gridSide = n;
        b.rows.assign(static_cast<std::size_t>(n), std::vector<core::Tile>(static_cast<std::size_t>(n)));
        for (auto& row : b.rows)
            for (core::Tile& t : row) t = core::Tile{color(rng), color(rng), color(rng), color(rng)};
    }
    return pool;
}

void solvePool(benchmark::State& state, const std::vector<Board>& pool) {
    std::vector<double> fastest(pool.size(), 1e300);
    std::size_t noPerfect = 0, unproven = 0;
    for (auto _ : state) {
        noPerfect = unproven = 0;
        for (std::size_t i = 0; i < pool.size(); ++i) {
            const double start = threadCpuMicros();
            const solver::SolveResult r = solver::solveBoard(pool[i]);
            const double took = threadCpuMicros() - start;
            benchmark::DoNotOptimize(r.turns.data());
            fastest[i] = std::min(fastest[i], took);
            noPerfect += r.mismatches > 0;
            unproven += !r.proven;
        }
    }
    std::vector<double> sorted = fastest;
    std::sort(sorted.begin(), sorted.end());
    state.counters["median_us"] = sorted[sorted.size() / 2];
    state.counters["worst_us"] = sorted.back();
    state.counters["no_perfect"] = static_cast<double>(noPerfect) / static_cast<double>(pool.size());
    state.counters["unproven"] = static_cast<double>(unproven) / static_cast<double>(pool.size());
}

void playableSizes(benchmark::internal::Benchmark* b) {
    for (std::int64_t n = 2; n <= 7; ++n)
        for (std::int64_t colors = 2; colors <= 4; ++colors) b->Args({n, colors});
}

void BM_GeneratedBoards(benchmark::State& state) {
    const auto n = static_cast<std::int32_t>(state.range(0));
    const auto colors = static_cast<std::int32_t>(state.range(1));
    solvePool(state, generatedPool(n, colors, 300));
}
BENCHMARK(BM_GeneratedBoards)
    ->Apply(playableSizes)
    ->ArgNames({"n", "colors"})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

void BM_RandomBoards(benchmark::State& state) {
    const auto n = static_cast<std::int32_t>(state.range(0));
    const auto colors = static_cast<std::int32_t>(state.range(1));
    solvePool(state, randomPool(n, colors, 300));
}
BENCHMARK(BM_RandomBoards)
    ->Apply(playableSizes)
    ->ArgNames({"n", "colors"})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// What the Hint command does: solve the board as it stands and choose the tile to turn, over
// generated games; on 7 x 7, the largest board of the original sizes, and on 14 x 14, the largest.
void BM_Hint(benchmark::State& state) {
    const auto n = static_cast<std::int32_t>(state.range(0));
    const auto colors = static_cast<std::int32_t>(state.range(1));
    const std::vector<Board> pool = generatedPool(n, colors, 200);
    std::vector<double> fastest(pool.size(), 1e300);
    for (auto _ : state) {
        for (std::size_t i = 0; i < pool.size(); ++i) {
            const double start = threadCpuMicros();
            const solver::SolveResult r = solver::solveBoard(pool[i]);
            const auto tile = solver::chooseHintTile(pool[i], r);
            const double took = threadCpuMicros() - start;
            benchmark::DoNotOptimize(tile);
            fastest[i] = std::min(fastest[i], took);
        }
    }
    std::sort(fastest.begin(), fastest.end());
    state.counters["median_us"] = fastest[fastest.size() / 2];
    state.counters["worst_us"] = fastest.back();
}
BENCHMARK(BM_Hint)
    ->ArgsProduct({{7, 14}, {2, 4, 8}})
    ->ArgNames({"n", "colors"})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

void BM_LargeGeneratedBoards(benchmark::State& state) {
    const auto n = static_cast<std::int32_t>(state.range(0));
    const auto colors = static_cast<std::int32_t>(state.range(1));
    solvePool(state, generatedPool(n, colors, n >= 100 ? 8 : 30));
}
BENCHMARK(BM_LargeGeneratedBoards)
    ->ArgsProduct({{10, 20, 50, 100, 200}, {1, 2, 3, 4}})
    ->ArgNames({"n", "colors"})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// Runs the tool on a file, its answer going to /dev/null; the CPU time it took (user and
// system) in milliseconds when it exits with 0.
std::optional<double> runTool(const std::string& path) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::string tool = KELVARO_SOLVE_TOOL, file = path;
    char* argv[] = {tool.data(), file.data(), nullptr};
    pid_t pid = 0;
    const bool started = posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv, nullptr) == 0;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    if (!started || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    auto millis = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    return millis(usage.ru_utime) + millis(usage.ru_stime);
}

// Counters: in_process_ms (solveBoard alone), whole_process_ms (the tool run on the board's
// file, its answer thrown away) and their ratio, each the fastest of the iterations in CPU time.
void BM_ToolWholeProcess(benchmark::State& state) {
    const auto n = static_cast<std::int32_t>(state.range(0));
    const Board board = generatedPool(n, 2, 1).front();
    const std::string path = "/tmp/kelvaro_bench_board_" + std::to_string(n) + ".txt";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    const std::string text = solve_tool::formatBoardText(board);
    if (file == nullptr || std::fwrite(text.data(), 1, text.size(), file) != text.size() || std::fclose(file) != 0) {
        state.SkipWithError("cannot write the board's file");
        return;
    }
    double inProcess = 1e300, wholeProcess = 1e300;
    for (auto _ : state) {
        const double start = threadCpuMicros();
        const solver::SolveResult r = solver::solveBoard(board);
        benchmark::DoNotOptimize(r.turns.data());
        inProcess = std::min(inProcess, (threadCpuMicros() - start) / 1e3);
        const std::optional<double> tool = runTool(path);
        if (!tool) {
            state.SkipWithError("kelvaro-solve failed");
            break;
        }
        wholeProcess = std::min(wholeProcess, *tool);
    }
    std::remove(path.c_str());
    state.counters["in_process_ms"] = inProcess;
    state.counters["whole_process_ms"] = wholeProcess;
    state.counters["ratio"] = wholeProcess / inProcess;
}
BENCHMARK(BM_ToolWholeProcess)->Arg(200)->Arg(2000)->ArgName("n")->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

void BM_RenderFramePlaying7x7(benchmark::State& state) {
    bench_support::renderFrames(state, bench_support::playingBoard7x7(), core::GameState::Playing,
                                bench_support::FrameChange::Everything);
}
BENCHMARK(BM_RenderFramePlaying7x7)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    const bench_support::FrameWindow window;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The load at the end, beside the one the heading gave at the start.
    std::printf("CPU time of this process and of the tool; machine load average %s\n",
                bench_support::loadAverage().c_str());
    return 0;
}
