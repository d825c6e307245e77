#pragma once
// What the benchmark executables share for their summaries: a console reporter
// that also keeps each benchmark's time, so that our code and its baseline can be
// set side by side after the runs, and the run of the registered benchmarks.

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qz::bench {

// Prints the runs as usual and keeps each benchmark's real time, in the unit it
// was registered with, under its registered name ("lookup/034", without the
// "/iterations:20" that a fixed count adds).  A plain run stands for itself; with
// --benchmark_repetitions the named aggregate ("mean" or "median") stands for
// the repeated runs.  Failed runs are not kept.
class TimesReporter : public benchmark::ConsoleReporter {
public:
    explicit TimesReporter(std::string aggregate = "mean") : m_aggregate(std::move(aggregate)) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // A benchmark's aggregates come after its runs, so the aggregate has the last word.
        for (const Run &run : runs) {
            if (run.error_occurred)
                continue;
            if (run.run_type == Run::RT_Iteration
                || (run.run_type == Run::RT_Aggregate && run.aggregate_name == m_aggregate))
                m_times[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }

    // The time of the named benchmark; nothing when it did not run or failed.
    std::optional<double> time(const std::string &name) const
    {
        const auto it = m_times.find(name);
        return it == m_times.end() ? std::nullopt : std::optional<double>(it->second);
    }

    // Our code's time against its baseline's.
    struct Pair {
        double ours;
        double base;
        double ratio() const { return ours / base; }
    };
    // Both times, when both benchmarks ran.
    std::optional<Pair> pair(const std::string &ours, const std::string &base) const
    {
        const std::optional<double> o = time(ours);
        const std::optional<double> b = time(base);
        if (!o || !b)
            return std::nullopt;
        return Pair{*o, *b};
    }

private:
    std::string m_aggregate;
    std::map<std::string, double> m_times;
};

// "ok" when the ratio meets its target (at most), else "MISSED".
inline const char *verdict(double ratio, double target)
{
    return ratio <= target ? "ok" : "MISSED";
}

// Runs the registered benchmarks through the reporter, then the summary.  1 without
// running anything when the command line holds an argument Google Benchmark does
// not know.
inline int runBenchmarks(int argc, char **argv, TimesReporter &reporter, const std::function<void()> &summary)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    summary();
    benchmark::Shutdown();
    return 0;
}

} // namespace qz::bench
