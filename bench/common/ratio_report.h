#pragma once
// SPDX-License-Identifier: MIT
// What the benchmark executables share for their summaries: a console reporter
// that also keeps each benchmark's times, so that our code and its baseline can be
// set side by side after the runs, the printing of a ratio with its target and
// verdict, and the run of the registered benchmarks.
//
// Every benchmark runs several times (5 unless --benchmark_repetitions or
// QZ_BENCH_REPETITIONS says otherwise); a summary takes the median of the
// repetitions and shows their spread (lowest and highest).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qz::bench {

// The repetitions of one benchmark: their median, lowest and highest time.
struct Sample {
    double median = 0;
    double low = 0;
    double high = 0;
    int runs = 0;
};

inline Sample sampleOf(std::vector<double> times)
{
    Sample s;
    if (times.empty())
        return s;
    std::sort(times.begin(), times.end());
    const std::size_t n = times.size();
    s.median = n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
    s.low = times.front();
    s.high = times.back();
    s.runs = int(n);
    return s;
}

// Shows the aggregates of repeated runs (every run when there is only one) and
// keeps each benchmark's real time per repetition, in the unit it was registered
// with, under its registered name ("lookup/034", without the "/iterations:20"
// that a fixed count adds).  Failed runs are not kept.
class TimesReporter : public benchmark::ConsoleReporter {
public:
    TimesReporter() = default;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        std::vector<Run> shown;
        bool aggregates = false;
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Aggregate)
                aggregates = true;
            if (run.error_occurred || run.run_type != Run::RT_Iteration)
                continue;
            m_times[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
        }
        for (const Run &run : runs) {
            if (!aggregates || run.run_type == Run::RT_Aggregate || run.error_occurred)
                shown.push_back(run);
        }
        if (!shown.empty())
            ConsoleReporter::ReportRuns(shown);
    }

    // The median time of the named benchmark; nothing when it did not run or failed.
    std::optional<double> time(const std::string &name) const
    {
        const std::optional<Sample> s = sample(name);
        return s ? std::optional<double>(s->median) : std::nullopt;
    }

    std::optional<Sample> sample(const std::string &name) const
    {
        const auto it = m_times.find(name);
        if (it == m_times.end() || it->second.empty())
            return std::nullopt;
        return sampleOf(it->second);
    }

    // Our code's time against its baseline's (medians).
    struct Pair {
        double ours;
        double base;
        Sample oursSample;
        Sample baseSample;
        double ratio() const { return ours / base; }
        // The ratio's spread: best of ours against worst of the baseline and back.
        double lowRatio() const { return oursSample.low / baseSample.high; }
        double highRatio() const { return oursSample.high / baseSample.low; }
    };
    // Both times, when both benchmarks ran.
    std::optional<Pair> pair(const std::string &ours, const std::string &base) const
    {
        const std::optional<Sample> o = sample(ours);
        const std::optional<Sample> b = sample(base);
        if (!o || !b)
            return std::nullopt;
        return Pair{o->median, b->median, *o, *b};
    }

    // Counts the verdicts printed through printRatio/printLimit.
    int missed = 0;
    int met = 0;

private:
    std::map<std::string, std::vector<double>> m_times;
};

// "ok" when the ratio meets its target (at most), else "MISSED".
inline const char *verdict(double ratio, double target)
{
    return ratio <= target ? "ok" : "MISSED";
}

// One summary line: both medians with their spread, the ratio of the medians
// with its spread, the target and the verdict; "not run" when either is missing.
inline void printRatio(TimesReporter &times, const std::string &label, const std::string &ours,
                       const std::string &base, double target, const char *unit)
{
    const auto p = times.pair(ours, base);
    if (!p) {
        std::printf("  %-40s not run\n", label.c_str());
        return;
    }
    const double ratio = p->ratio();
    (ratio <= target ? times.met : times.missed) += 1;
    std::printf("  %-40s %9.3f %s [%.3f..%.3f] vs %9.3f %s [%.3f..%.3f]: ratio %.2f [%.2f..%.2f] (target <= %.2f) %s\n",
                label.c_str(), p->ours, unit, p->oursSample.low, p->oursSample.high, p->base, unit, p->baseSample.low,
                p->baseSample.high, ratio, p->lowRatio(), p->highRatio(), target, verdict(ratio, target));
}

// One summary line for a time with an absolute limit.
inline void printLimit(TimesReporter &times, const std::string &label, const std::string &name, double limit,
                       const char *unit)
{
    const auto s = times.sample(name);
    if (!s) {
        std::printf("  %-40s not run\n", label.c_str());
        return;
    }
    (s->median <= limit ? times.met : times.missed) += 1;
    std::printf("  %-40s %9.3f %s [%.3f..%.3f] (target <= %.3f %s) %s\n", label.c_str(), s->median, unit, s->low,
                s->high, limit, unit, verdict(s->median, limit));
}

// The last line of a summary: how many targets were met (summaries that print
// their verdicts themselves count none).
inline void printVerdicts(const TimesReporter &times)
{
    if (times.met + times.missed > 0)
        std::printf("targets: %d met, %d MISSED\n", times.met, times.missed);
}

// The command line with the default number of repetitions added when none is given.
inline std::vector<char *> withRepetitions(int argc, char **argv)
{
    static std::string repetitions;
    std::vector<char *> args(argv, argv + argc);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0)
            return args;
    }
    const char *env = std::getenv("QZ_BENCH_REPETITIONS");
    repetitions = std::string("--benchmark_repetitions=") + (env && *env ? env : "5");
    args.push_back(repetitions.data());
    return args;
}

// Runs the registered benchmarks through the reporter, then the summary and the
// count of verdicts.  1 without running anything when the command line holds an
// argument Google Benchmark does not know.
inline int runBenchmarks(int argc, char **argv, TimesReporter &reporter, const std::function<void()> &summary)
{
    std::vector<char *> args = withRepetitions(argc, argv);
    int count = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    summary();
    printVerdicts(reporter);
    std::fflush(stdout);
    benchmark::Shutdown();
    return 0;
}

} // namespace qz::bench
