/*
 * Stores the times of each reported run in seconds while the console output goes on as usual, then
 * divides pairs of them. RunWithRatios sets the order: ReportRuns fills the two maps during the
 * run, and PrintRatios reads them through Seconds afterwards.
 */
#include "support/RatioReporter.h"

#include <cstdio>

void RatioReporter::ReportRuns(const std::vector<Run> &runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run &run : runs) {
        if (run.error_occurred)
            continue;
        std::string name = run.benchmark_name();
        if (run.run_type == Run::RT_Aggregate) {
            if (run.aggregate_name != "median")
                continue;
            // The aggregate's name carries a suffix, so "BM_Open/1000_median" is stored as
            // "BM_Open/1000" and replaces the single repetitions reported before it.
            name = name.substr(0, name.size() - std::string("_median").size());
        } else if (run.iterations <= 0) {
            continue;
        }
        // The adjusted times are in the benchmark's own unit; 250 microseconds divided by 1e6
        // gives 0.00025 s, so benchmarks with different units can be compared.
        const double unit = benchmark::GetTimeUnitMultiplier(run.time_unit);
        std::vector<std::string> keys = {name, run.run_name.function_name};
        if (!run.run_name.args.empty())
            keys.push_back(run.run_name.function_name + "/" + run.run_name.args);
        // A later run overwrites an earlier one under the same key, which is why the bare function
        // name stands for the last run.
        for (const std::string &key : keys) {
            m_seconds[key] = run.GetAdjustedRealTime() / unit;
            m_cpuSeconds[key] = run.GetAdjustedCPUTime() / unit;
        }
    }
}

double RatioReporter::Seconds(const std::string &name, bool cpu) const
{
    const auto &times = cpu ? m_cpuSeconds : m_seconds;
    const auto it = times.find(name);
    return it == times.end() ? -1 : it->second;
}

void RatioReporter::PrintRatios(const std::vector<BenchRatio> &ratios) const
{
    std::printf("\n");
    for (const BenchRatio &r : ratios) {
        const double ours = Seconds(r.ours, r.cpu);
        const double reference = Seconds(r.reference, r.cpu);
        // Catches the -1 of a missing name and also a zero time, which could not be a divisor.
        if (ours <= 0 || reference <= 0) {
            std::printf("ratio %s: %s / %s not measured\n", r.ours.c_str(), r.ours.c_str(), r.reference.c_str());
            continue;
        }
        // With ours at 2 s and the reference at 6 s this prints 3.00, the other branch 0.33.
        if (r.referenceOverOurs)
            std::printf("ratio %s: %s / %s = %.2f (goal: %s)\n", r.ours.c_str(), r.reference.c_str(), r.ours.c_str(),
                        reference / ours, r.goal.c_str());
        else
            std::printf("ratio %s: %s / %s = %.2f%s (goal: %s)\n", r.ours.c_str(), r.ours.c_str(), r.reference.c_str(),
                        ours / reference, r.cpu ? " in CPU time" : "", r.goal.c_str());
    }
}

int RunWithRatios(int argc, char **argv, const std::vector<BenchRatio> &ratios)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios(ratios);
    benchmark::Shutdown();
    return 0;
}
