#pragma once

// The benchmarks' report: the console output, then the time of each measured benchmark against
// its reference measured in the same run.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

struct BenchRatio {
    std::string ours;
    std::string reference;
    std::string goal;               // e.g. "at most 2"
    bool referenceOverOurs = false; // print reference time / our time (a speed) instead of ours / reference
    bool cpu = false;               // compare the CPU times instead of the real times
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override;

    // Real (or CPU) time per iteration in seconds, by the benchmark's whole name
    // ("BM_Open/1000/min_time:0.500"), by its function name and arguments ("BM_Open/1000") or by
    // its function name alone, which stands for the last of its runs; with repetitions the median
    // stands for a run. Negative when the benchmark did not run.
    double Seconds(const std::string &name, bool cpu = false) const;

    // "ratio ours: ours / reference = 1.23 (goal: ...)" for each pair both sides of which ran.
    void PrintRatios(const std::vector<BenchRatio> &ratios) const;

private:
    std::map<std::string, double> m_seconds;
    std::map<std::string, double> m_cpuSeconds;
};

// Runs the benchmarks named on the command line (all by default), then prints the ratios.
int RunWithRatios(int argc, char **argv, const std::vector<BenchRatio> &ratios);
