// The CPU time of the calling thread, for benchmarks that time single boards within an
// iteration: CPU time, not wall time, so that other work on a shared machine does not count.
#pragma once

#include <time.h>

namespace bench_support {

inline double threadCpuMicros() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

}  // namespace bench_support
