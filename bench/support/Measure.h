#pragma once
// Timing a benchmark step, and the command line of the benchmarks that run on several thread
// counts.

#include <functional>
#include <vector>

namespace tabulon::bench {

// The best time of a step over its rounds, and the most resident memory one round added.
struct Timing {
    double bestMs = 1e300;
    long peakGrowthKiB = 0;
};

// Runs the step once and folds its time and memory into t.
void measure(Timing& t, const std::function<void()>& step);

// "[--threads 1,2,4,8,0] [records...]": the thread counts (0: the scan's own choice) default to
// 1, 2, 4, 8, 0 and the file sizes to 100000 and 1000000.
struct SizesAndThreads {
    std::vector<int> sizes;
    std::vector<int> threads;
};
SizesAndThreads parseSizesAndThreads(int argc, char** argv);

} // namespace tabulon::bench
