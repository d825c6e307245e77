// SPDX-License-Identifier: MIT
// The fee lookups against a plain std::upper_bound + interpolation over the
// same table, and the table generator over the five shipped files.  After the
// runs a summary prints each lookup's time as a ratio of its baseline
// (target: at most 1.5) and the generator's time per run (target: at most 5 ms).
//
// The amounts are 1 million per table, log-uniform from half the first row's
// aK to 1.2 times the last row's (fee tables grow geometrically, so this visits
// every row and both ends), with random zones 1 to Z; fixed seed.

#include "app/frm_Kalkora_fees.h"
#include "app/frm_Kalkora_generator.h"
#include "bench/common/ratio_report.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kAmounts = 1'000'000;

struct Inputs {
    std::vector<double> aK;
    std::vector<int> zone;
};

template <std::size_t N, std::size_t C>
Inputs makeInputs(const double (&table)[N][C], unsigned seed)
{
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> logAmount(std::log(table[0][0] / 2), std::log(table[N - 1][0] * 1.2));
    std::uniform_int_distribution<int> zone(1, int(C) - 1);
    Inputs inputs;
    inputs.aK.reserve(kAmounts);
    inputs.zone.reserve(kAmounts);
    for (std::size_t i = 0; i < kAmounts; ++i) {
        inputs.aK.push_back(std::exp(logAmount(random)));
        inputs.zone.push_back(zone(random));
    }
    return inputs;
}

// The baseline: the textbook lookup with no zone clamping.
template <std::size_t N, std::size_t C>
double baselineFee(const double (&table)[N][C], int zone, double aK)
{
    const auto above = std::upper_bound(std::begin(table), std::end(table), aK,
                                        [](double value, const double (&row)[C]) { return value < row[0]; });
    if (above == std::begin(table))
        return table[0][zone];
    if (above == std::end(table))
        return table[N - 1][zone];
    const double(&high)[C] = *above;
    const double(&low)[C] = *(above - 1);
    const double t = (aK - low[0]) / (high[0] - low[0]);
    return low[zone] + (high[zone] - low[zone]) * t;
}

template <double (*Lookup)(int, double)>
void runLookup(benchmark::State &state, const Inputs &inputs)
{
    for (auto _ : state) {
        double sum = 0;
        for (std::size_t i = 0; i < kAmounts; ++i)
            sum += Lookup(inputs.zone[i], inputs.aK[i]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(kAmounts));
}

template <std::size_t N, std::size_t C>
void runBaseline(benchmark::State &state, const double (&table)[N][C], const Inputs &inputs)
{
    for (auto _ : state) {
        double sum = 0;
        for (std::size_t i = 0; i < kAmounts; ++i)
            sum += baselineFee(table, inputs.zone[i], inputs.aK[i]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(kAmounts));
}

template <double (*Lookup)(int, double), std::size_t N, std::size_t C>
void registerTable(const char *name, const double (&table)[N][C], unsigned seed)
{
    static const Inputs inputs = makeInputs(table, seed);
    benchmark::RegisterBenchmark((std::string("lookup/") + name).c_str(),
                                 [](benchmark::State &state) { runLookup<Lookup>(state, inputs); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("baseline/") + name).c_str(),
                                 [&table](benchmark::State &state) { runBaseline(state, table, inputs); })
        ->Unit(benchmark::kMillisecond);
}

void runGenerator(benchmark::State &state)
{
    QTemporaryDir dir;
    const QDir shipped(QStringLiteral(QZ_SOURCE_DIR "/data/fee-tables"));
    for (const qz::FeeTableInput &input : qz::kFeeTableInputs) {
        const QString name = qz::feeTableFileName(input);
        if (!QFile::copy(shipped.filePath(name), dir.filePath(name))) {
            state.SkipWithError("cannot copy the shipped table files");
            return;
        }
    }
    for (auto _ : state) {
        const QString error = qz::generateFeeTableSource(dir.path());
        if (!error.isEmpty()) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
    }
}

void printSummary(const qz::bench::TimesReporter &times)
{
    // Times are in ms, the unit every benchmark here is registered with.
    std::printf("\nsummary\n");
    for (const char *name : {"034", "043", "054", "207", "AHO"}) {
        const auto p = times.pair(std::string("lookup/") + name, std::string("baseline/") + name);
        if (!p)
            continue;
        const double ratio = p->ratio();
        std::printf("  GetHonorarsatz%s: %.2f ns per lookup, baseline %.2f ns, ratio %.2f (target <= 1.5) %s\n",
                    name, p->ours / kAmounts * 1e6, p->base / kAmounts * 1e6, ratio,
                    qz::bench::verdict(ratio, 1.5));
    }
    if (const auto generator = times.time("generator/shipped-files"))
        std::printf("  generator over the five shipped files: %.3f ms per run (target <= 5 ms) %s\n",
                    *generator, qz::bench::verdict(*generator, 5.0));
}

} // namespace

int main(int argc, char **argv)
{
    registerTable<GetHonorarsatz034>("034", HS034, 34);
    registerTable<GetHonorarsatz043>("043", HS043, 43);
    registerTable<GetHonorarsatz054>("054", HS054, 54);
    registerTable<GetHonorarsatz207>("207", HS207, 207);
    registerTable<GetHonorarsatzAHO>("AHO", HSAHO, 99);
    benchmark::RegisterBenchmark("generator/shipped-files", runGenerator)->Unit(benchmark::kMillisecond);

    qz::bench::TimesReporter times;
    return qz::bench::runBenchmarks(argc, argv, times, [&] { printSummary(times); });
}
