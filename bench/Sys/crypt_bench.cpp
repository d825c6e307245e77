// SPDX-License-Identifier: MIT
// The encryption service against raw Botan doing the same work.
//
// 1 MB of text (German prose with umlauts and "€") through EnCryptString and
// DeCryptString, against Botan's Blowfish/CFB(8) keyed once plus the two
// base64 layers on the bytes (target: ratio at most 1.1).  Then 10 000 short
// values (up to 50 characters) through EnCryptString2, against raw Botan keyed
// once doing the same work per value (target: at most 1.1), and, for scale,
// with the key scheduled anew for every value, as an uncached cipher would.

#include "Sys/cmod_Crypt.h"
#include "Sys/crypt_keys.h"
#include "bench/common/ratio_report.h"
#include "util/windows1252.h"

#include <botan/base64.h>
#include <botan/cipher_mode.h>

#include <QCoreApplication>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kShortValues = 10'000;

QString megabyteOfText()
{
    // The sentence has 73 characters: 1,000,000 / 73 + 1 = 13,699 copies make 1,000,027, which
    // left() cuts to the exact million. Without the + 1 the text would fall short.
    const QString sentence = QStringLiteral("Die Honorarzone III für Gebäude kostet 1.234,56 € mehr; Größe äöü ÄÖÜ ß. ");
    // One ANSI byte per character, so the character count is the byte count.
    return sentence.repeated(1'000'000 / sentence.size() + 1).left(1'000'000);
}

QStringList shortValues()
{
    // The wanted length cycles from 1 to 50, but left() returns the whole text when asked for
    // more: i = 3 gives "Kenn", i = 49 the full 15 characters. The longest value has 17.
    QStringList values;
    for (int i = 0; i < kShortValues; ++i)
        values << QStringLiteral("Kennwort-%1-äöü").arg(i).left(1 + i % 50);
    return values;
}

// The result is base64 over the eight IV characters followed by the base64 of the ciphertext. CFB
// adds no padding, so 52 plain bytes stay 52, become 72 characters, 80 with the IV, and 108 after
// the outer layer.
std::string rawEncrypt(Botan::Cipher_Mode &mode, const std::string &plain)
{
    static const std::uint8_t iv[8] = {'1', '2', '3', '4', '5', '6', '7', '8'};
    Botan::secure_vector<std::uint8_t> data(plain.begin(), plain.end());
    // start() begins a new message with the IV but keeps the key schedule, which lets one keyed
    // mode serve many values. finish() then encrypts data in place.
    mode.start(iv, 8);
    mode.finish(data);
    const std::string inner = std::string(reinterpret_cast<const char *>(iv), 8) + Botan::base64_encode(data);
    return Botan::base64_encode(reinterpret_cast<const std::uint8_t *>(inner.data()), inner.size());
}

// Undoes rawEncrypt from the outside in. The input must come from there: with fewer than eight
// decoded bytes, inner.size() - 8 would wrap to a huge length.
std::string rawDecrypt(Botan::Cipher_Mode &mode, const std::string &encrypted)
{
    const auto inner = Botan::base64_decode(encrypted);
    auto data = Botan::base64_decode(reinterpret_cast<const char *>(inner.data()) + 8, inner.size() - 8);
    mode.start(inner.data(), 8);
    mode.finish(data);
    return std::string(data.begin(), data.end());
}

// The mode comes back keyed but without an IV, so each message still needs its own start(). The
// direction is fixed at creation, hence two modes for a round trip. Botan throws if its build
// lacks the cipher.
std::unique_ptr<Botan::Cipher_Mode> keyedMode(Botan::Cipher_Dir direction)
{
    auto mode = Botan::Cipher_Mode::create_or_throw("Blowfish/CFB(8)", direction);
    const QByteArray key = qz::cryptKeys().keyA;
    mode->set_key(reinterpret_cast<const std::uint8_t *>(key.constData()), key.size());
    return mode;
}

void oursEncrypt(benchmark::State &state)
{
    const QString text = megabyteOfText();
    const TQzCrypt crypt;
    for (auto _ : state)
        benchmark::DoNotOptimize(crypt.EnCryptString(text));
    // Throughput counts Windows-1252 bytes, the same measure as plain.size() in the baseline; a
    // UTF-16 count would double it. The conversion here lies outside the timed loop.
    state.SetBytesProcessed(state.iterations() * qz::toWindows1252(text).size());
}

void baselineEncrypt(benchmark::State &state)
{
    // Converted before the loop, so the baseline's time covers cipher and base64 alone, while
    // EnCryptString starts from the QString.
    const QByteArray bytes = qz::toWindows1252(megabyteOfText());
    const std::string plain(bytes.constData(), bytes.size());
    auto mode = keyedMode(Botan::ENCRYPTION);
    for (auto _ : state)
        benchmark::DoNotOptimize(rawEncrypt(*mode, plain));
    state.SetBytesProcessed(state.iterations() * plain.size());
}

void oursDecrypt(benchmark::State &state)
{
    const QString text = megabyteOfText();
    const TQzCrypt crypt;
    const QString encrypted = crypt.EnCryptString(text);
    // Checked once before timing. An error set here leaves the loop without iterations, so a
    // broken round trip shows up as an error and not as a fast time.
    if (crypt.DeCryptString(encrypted) != text)
        state.SkipWithError("round trip failed");
    for (auto _ : state)
        benchmark::DoNotOptimize(crypt.DeCryptString(encrypted));
    state.SetBytesProcessed(state.iterations() * qz::toWindows1252(text).size());
}

void baselineDecrypt(benchmark::State &state)
{
    const QByteArray bytes = qz::toWindows1252(megabyteOfText());
    const std::string plain(bytes.constData(), bytes.size());
    auto encryption = keyedMode(Botan::ENCRYPTION);
    auto decryption = keyedMode(Botan::DECRYPTION);
    // Encrypted by the raw code itself, so this baseline does not depend on TQzCrypt's output
    // format.
    const std::string encrypted = rawEncrypt(*encryption, plain);
    if (rawDecrypt(*decryption, encrypted) != plain)
        state.SkipWithError("round trip failed");
    for (auto _ : state)
        benchmark::DoNotOptimize(rawDecrypt(*decryption, encrypted));
    state.SetBytesProcessed(state.iterations() * plain.size());
}

void oursShortValues(benchmark::State &state)
{
    const QStringList values = shortValues();
    const TQzCrypt crypt;
    for (auto _ : state)
        for (const QString &value : values)
            benchmark::DoNotOptimize(crypt.EnCryptString2(value));
    // Items are single values, so the reported rate is values per second, not passes over the
    // list.
    state.SetItemsProcessed(state.iterations() * values.size());
}

// The 52-character plain texts EnCryptString2 encrypts, through one keyed mode.
void keyedOnceShortValues(benchmark::State &state)
{
    const QStringList values = shortValues();
    auto mode = keyedMode(Botan::ENCRYPTION);
    for (auto _ : state)
        for (const QString &value : values) {
            // Unlike in the 1 MB baselines, conversion and padding are timed here, because they
            // are part of the work per value.
            const QByteArray bytes = qz::toWindows1252(value);
            // Sevens fill the left side up to 52 bytes: "Kenn" gets 48 of them. The values must
            // not exceed 52 bytes, or the count would wrap; the longest here has 17.
            const std::string plain = std::string(52 - bytes.size(), '7') + std::string(bytes.constData(), bytes.size());
            benchmark::DoNotOptimize(rawEncrypt(*mode, plain));
        }
    state.SetItemsProcessed(state.iterations() * values.size());
}

// The same 52-character plain texts, but a new key schedule per value.
void uncachedShortValues(benchmark::State &state)
{
    const QStringList values = shortValues();
    // Fetched once outside the loop, so that looking up the key does not count towards the cost of
    // scheduling it.
    const QByteArray key = qz::cryptKeys().keyA;
    for (auto _ : state)
        for (const QString &value : values) {
            const QByteArray bytes = qz::toWindows1252(value);
            const std::string plain = std::string(52 - bytes.size(), '7') + std::string(bytes.constData(), bytes.size());
            // Both creating the mode and set_key() run per value, so the difference from
            // keyedOnceShortValues is the price of not keeping a keyed mode.
            auto mode = Botan::Cipher_Mode::create_or_throw("Blowfish/CFB(8)", Botan::ENCRYPTION);
            mode->set_key(reinterpret_cast<const std::uint8_t *>(key.constData()), key.size());
            benchmark::DoNotOptimize(rawEncrypt(*mode, plain));
        }
    state.SetItemsProcessed(state.iterations() * values.size());
}

// Times in ms, medians of the repetitions.
void printSummary(qz::bench::TimesReporter &times)
{
    // The names looked up below must match those registered in main() letter for letter, since
    // they are how the times are found.
    std::printf("\nsummary (ms; median [lowest..highest] of the repetitions)\n");
    for (const char *name : {"encrypt", "decrypt"})
        qz::bench::printRatio(times, std::string(name) + " 1 MB vs raw Botan", std::string(name) + "/ours/1MB",
                              std::string(name) + "/botan/1MB", 1.1, "ms");
    qz::bench::printRatio(times, "10000 short values vs Botan keyed once", "EnCryptString2/ours/10000",
                          "EnCryptString2/botan-keyed-once/10000", 1.1, "ms");
    // p->ours is the time in ms for the whole list, so * 1000 / 10,000 gives microseconds per
    // value: 20 ms would print as 2.00 us each. The base stays a total, and base / ours is the
    // speed-up.
    if (const auto p = times.pair("EnCryptString2/ours/10000", "EnCryptString2/new-key-schedule-each/10000"))
        std::printf("  10000 short values: %.2f us each; with a new key schedule each %.2f ms: %.1fx faster (no target)\n",
                    p->ours * 1000 / kShortValues, p->base, p->base / p->ours);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Must come before the benchmarks first ask for keys, so that a key file on the machine does
    // not influence the run.
    qz::setCryptKeyFilePath(QStringLiteral("/nonexistent/qz-bench-keys.ini"));  // the built-in passphrases
    // Registered in milliseconds like the others, because printSummary labels and converts the
    // times as ms.
    benchmark::RegisterBenchmark("encrypt/ours/1MB", oursEncrypt)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("encrypt/botan/1MB", baselineEncrypt)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("decrypt/ours/1MB", oursDecrypt)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("decrypt/botan/1MB", baselineDecrypt)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("EnCryptString2/ours/10000", oursShortValues)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("EnCryptString2/botan-keyed-once/10000", keyedOnceShortValues)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("EnCryptString2/new-key-schedule-each/10000", uncachedShortValues)
        ->Unit(benchmark::kMillisecond);

    // Lives in main() because the summary callback refers to it and reads the times collected
    // during the run.
    qz::bench::TimesReporter times;
    return qz::bench::runBenchmarks(argc, argv, times, [&] { printSummary(times); });
}
