// A console reporter that also prints each benchmark's CPU time as a multiple of a base
// benchmark's, measured in the same run, with the machine's load beside them; with
// --benchmark_repetitions, from the medians and from the fastest repetitions (which other work
// on a shared machine disturbs least). CPU time, not wall time: on a loaded machine the wall
// clock measures the machine's other work as well.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench_support {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // `base` names the benchmark function the others are divided by; `heading` is printed
    // above the ratios.
    RatioReporter(std::string base, std::string heading);
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    std::string base_;
    std::string heading_;
    std::map<std::string, std::vector<double>> seconds_;
};

// The machine's load average over the last minute, as /proc/loadavg gives it, or "unknown".
std::string loadAverage();

// Runs the benchmarks named on the command line with a RatioReporter, five repetitions of each
// in random order unless the command line says otherwise; main's whole body.
int runWithRatios(int argc, char** argv, const std::string& base, const std::string& heading);

}  // namespace bench_support
