// Runs a program's benchmarks and prints how their times stand to one another.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

// Two benchmarks by name, and how many times as long the first may take.
struct Ratio {
    std::string measured;
    std::string reference;
    double limit;
};

// Keeps each benchmark's best repetition, since other load on the machine only ever adds time.
class BestTimes : public benchmark::ConsoleReporter {
public:
    BestTimes() : ConsoleReporter(OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            anyFailed |= run.error_occurred;
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            const double time = run.real_accumulated_time / static_cast<double>(run.iterations);
            double& best = seconds.try_emplace(run.run_name.function_name, time).first->second;
            best = std::min(best, time);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, double> seconds;
    bool anyFailed = false;
};

// The whole of a benchmark program's main function, once the benchmarks are registered. It fails when one of them did,
// or a limit was missed.
inline int RunAndPrintRatios(int argc, char** argv, const std::vector<Ratio>& ratios)
{
    std::string interleave = "--benchmark_enable_random_interleaving=true"; // so that all meet the same load
    std::vector arguments(argv, argv + argc);
    arguments.push_back(interleave.data());
    int count = argc + 1;
    benchmark::Initialize(&count, arguments.data());
    BestTimes times;
    benchmark::RunSpecifiedBenchmarks(&times);
    benchmark::Shutdown();

    bool holds = !times.anyFailed;
    std::printf("\n");
    for (const auto& [measured, reference, limit] : ratios) {
        if (!times.seconds.contains(measured) || !times.seconds.contains(reference))
            continue;
        const double ratio = times.seconds[measured] / times.seconds[reference];
        std::printf("%s / %s: %.3f (at most %g)%s\n", measured.c_str(), reference.c_str(), ratio, limit,
                    ratio > limit ? " MISSED" : "");
        holds &= ratio <= limit;
    }
    return holds ? EXIT_SUCCESS : EXIT_FAILURE;
}
