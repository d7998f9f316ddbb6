// The benchmarks' summary: each figure beside its floor (the least that the same work costs done
// directly) and their ratio, one line each, after the usual console report.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

// Keeps each run's time per iteration (the median where a benchmark repeats).
class Summary : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred)
                continue;
            if (r.run_type == Run::RT_Iteration)
                times[r.benchmark_name()] = r.GetAdjustedRealTime();
            else if (r.aggregate_name == "median")
                times[r.run_name.str()] = r.GetAdjustedRealTime();
        }
    }
    std::map<std::string, double> times;
};

// One line of the summary: what is measured, the benchmark that does it and the one that is its
// floor, by their names as Google Benchmark reports them.
struct Ratio {
    const char* what;
    const char* measured;
    const char* floor;
};

// Runs the benchmarks given on the command line and prints the ratios. Returns main's result.
inline int runWithRatios(int argc, char** argv, const std::vector<Ratio>& ratios, const char* measuredTitle = "ms",
                         const char* floorTitle = "floor ms")
{
    benchmark::Initialize(&argc, argv);
    Summary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    benchmark::Shutdown();
    std::printf("\n%-46s %12s %12s %8s\n", "", measuredTitle, floorTitle, "ratio");
    for (const Ratio& r : ratios) {
        const auto measured = summary.times.find(r.measured);
        const auto floor = summary.times.find(r.floor);
        if (measured == summary.times.end() || floor == summary.times.end())
            continue;
        std::printf("%-46s %12.2f %12.2f %8.2f\n", r.what, measured->second, floor->second,
                    measured->second / floor->second);
    }
    std::fflush(stdout);
    return 0;
}

}  // namespace bench
