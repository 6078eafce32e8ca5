// Ratios of benchmark times to a base benchmark of the same run.
#include "bench/support/ratio_reporter.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace bench_support {
namespace {

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

}  // namespace

std::string loadAverage() {
    std::ifstream file("/proc/loadavg");
    std::string first;
    return file >> first ? first : "unknown";
}

RatioReporter::RatioReporter(std::string base, std::string heading)
    : base_(std::move(base)), heading_(std::move(heading)) {}

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs)
        if (run.run_type == Run::RT_Iteration)
            seconds_[run.run_name.function_name].push_back(run.cpu_accumulated_time /
                                                           static_cast<double>(run.iterations));
    ConsoleReporter::ReportRuns(runs);
}

void RatioReporter::Finalize() {
    ConsoleReporter::Finalize();
    const auto base = seconds_.find(base_);
    if (base == seconds_.end()) return;
    const double baseTime = median(base->second), baseFastest = fastest(base->second);
    std::printf("\n%s\nCPU time of this process, machine load average %s\n  %-36s %7s %9s %12s\n", heading_.c_str(),
                loadAverage().c_str(), "", "median", "fastest", "median CPU");
    for (auto& [name, times] : seconds_)
        std::printf("  %-36s %6.3fx %8.3fx %9.2f us\n", name.c_str(), median(times) / baseTime,
                    fastest(times) / baseFastest, median(times) * 1e6);
}

int runWithRatios(int argc, char** argv, const std::string& base, const std::string& heading) {
    // Repetitions of every benchmark in random order, so that the base and the others sample the
    // same moments of a shared machine; flags given on the command line come later and win.
    std::vector<char*> args(argv, argv + argc);
    std::string interleaved = "--benchmark_enable_random_interleaving=true", repeated = "--benchmark_repetitions=5";
    args.insert(args.begin() + 1, {interleaved.data(), repeated.data()});
    args.push_back(nullptr);
    argc = static_cast<int>(args.size()) - 1;
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter(base, heading);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench_support
