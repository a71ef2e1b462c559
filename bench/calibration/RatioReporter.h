#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Console output plus, at the end, the time of each measured benchmark over its reference
// measured in the same run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
    }

    // Prints "name / reference = ratio (goal ...)" for each pair; false when one is missing.
    bool PrintRatios(const std::vector<std::pair<std::string, std::string>> &pairs, double goal) const
    {
        bool complete = true;
        for (const auto &[measured, reference] : pairs) {
            const auto m = m_times.find(measured);
            const auto r = m_times.find(reference);
            if (m == m_times.end() || r == m_times.end() || r->second <= 0) {
                std::printf("%s / %s: not measured\n", measured.c_str(), reference.c_str());
                complete = false;
                continue;
            }
            const double ratio = m->second / r->second;
            std::printf("%s / %s = %.2f (goal within %.1fx: %s)\n", measured.c_str(), reference.c_str(), ratio,
                        goal, ratio <= goal ? "met" : "NOT met");
        }
        return complete;
    }

private:
    std::map<std::string, double> m_times;
};
