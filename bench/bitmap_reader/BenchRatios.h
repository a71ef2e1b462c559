#pragma once

// Runs the registered benchmarks and prints, for each pair, the time of one against the other
// measured in the same run.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

struct BenchRatio {
    std::string ours;
    std::string reference;
    std::string goal; // e.g. "reference / ours >= 0.8"
    bool referenceOverOurs = false; // print reference time / our time (a speed) instead of ours / reference
    bool cpu = false;               // compare the CPU times instead of the real times
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            std::string name = r.benchmark_name();
            if (r.run_type == Run::RT_Aggregate) {
                // With repetitions the median stands for the benchmark.
                if (r.aggregate_name != "median")
                    continue;
                name = name.substr(0, name.size() - std::string("_median").size());
            } else if (r.iterations <= 0) {
                continue;
            }
            m_seconds[name.substr(0, name.find('/'))] = r.GetAdjustedRealTime();
            m_cpuSeconds[name.substr(0, name.find('/'))] = r.GetAdjustedCPUTime();
        }
    }
    double Time(const std::string &name, bool cpu = false) const
    {
        const auto &times = cpu ? m_cpuSeconds : m_seconds;
        const auto it = times.find(name);
        return it == times.end() ? -1 : it->second;
    }

private:
    std::map<std::string, double> m_seconds;
    std::map<std::string, double> m_cpuSeconds;
};

inline int RunWithRatios(int argc, char **argv, const std::vector<BenchRatio> &ratios)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    for (const BenchRatio &r : ratios) {
        const double ours = reporter.Time(r.ours, r.cpu), ref = reporter.Time(r.reference, r.cpu);
        if (ours <= 0 || ref <= 0)
            continue;
        if (r.referenceOverOurs)
            std::printf("ratio %s: %s / %s = %.2f (goal: %s)\n", r.ours.c_str(), r.reference.c_str(), r.ours.c_str(),
                        ref / ours, r.goal.c_str());
        else
            std::printf("ratio %s: %s / %s = %.2f%s (goal: %s)\n", r.ours.c_str(), r.ours.c_str(), r.reference.c_str(),
                        ours / ref, r.cpu ? " in CPU time" : "", r.goal.c_str());
    }
    benchmark::Shutdown();
    return 0;
}
