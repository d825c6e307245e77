// SPDX-License-Identifier: MIT
// The Honorarermittlung against a model of its own, computed here from the
// files in data/fee-tables/hoai2021/: every table's rows and one cent (or one
// hundredth of a hectare or VE) either side, every zone, the named rates and
// random keys and rates; the phases, surcharges, Nebenkosten and Umsatzsteuer
// with their rounding; the zone from points; the numbers as typed; the inputs
// that are refused; and the derivation, whose every formula recomputes from
// the numbers it prints.
#include "app/fee_calculation.h"
#include "app/fee_range_lookup.h"
#include "fee_table_csv.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <string>

namespace {

using qz::Cents;
using qz::FeeCalculation;
using qz::FeeOutcome;
using qz::FeePartInput;
using qz::FeeRangeTable;
using qz::kMicro;

// --- The model: plain integer arithmetic on the files' numbers ---

// n / d rounded half up, both not negative.
__int128 half(__int128 n, __int128 d)
{
    // Doubling both sides adds one half before the integer division cuts off: 5/10 gives 20/20 =
    // 1, 4/10 gives 18/20 = 0. The division cuts toward zero, so a negative n would round wrongly.
    // The products need 128 bits as cents are multiplied by millionths.
    return (2 * n + d) / (2 * d);
}

// With inside false the amounts stay 0 and mean nothing; expectFee then compares only the outcome.
struct ModelFee {
    bool inside = false;
    Cents von = 0, bis = 0, fee = 0;
};

// Keys in hundredths, fees in cents, the rate in millionths.
ModelFee modelFee(const QList<QList<double>> &csv, int zone, qint64 keyHundredths, qint64 rateMicros)
{
    ModelFee m;
    // The file's numbers arrive as doubles, and a double times 100 can lie just below the whole
    // number. Rounding here, not truncating, keeps that cent, and from this point on the model
    // uses integers only.
    const auto key = [&](qsizetype r) { return qint64(std::llround(csv.at(r).at(0) * 100)); };
    const auto cell = [&](qsizetype r, int column) { return qint64(std::llround(csv.at(r).at(column) * 100)); };
    // Both ends belong to the table: the first and the last key themselves still give a fee.
    if (keyHundredths < key(0) || keyHundredths > key(csv.size() - 1))
        return m;
    m.inside = true;
    // Finds the last row whose key does not exceed the wanted one, which relies on the rows rising
    // by key. The check above guarantees that row 0 qualifies.
    qsizetype lower = 0;
    for (qsizetype r = 0; r < csv.size(); ++r)
        if (key(r) <= keyHundredths)
            lower = r;
    const auto at = [&](int column) -> Cents {
        // The last row is reached only when the key equals its key; there is no following row to
        // interpolate with, so its cell is the value.
        if (lower == csv.size() - 1)
            return cell(lower, column);
        // For aK 123456.78 in § 35, zone III, n is 2345678 and d is 5000000. The von cells differ
        // by 655000 cents, so 307283.8 rounds to 307284 and von becomes 1500500 + 307284 =
        // 1807784.
        const __int128 low = cell(lower, column), high = cell(lower + 1, column);
        const __int128 n = keyHundredths - key(lower), d = key(lower + 1) - key(lower);
        // The columns never fall, so the difference is not negative.
        return Cents(low + half((high - low) * n, d));
    };
    // Column 0 holds the key, followed by a von and bis pair for each zone, so zone 1 reads
    // columns 1 and 2 and zone 3 reads columns 5 and 6.
    m.von = at(2 * zone - 1);
    m.bis = at(2 * zone);
    // The fee starts from von and bis as already rounded to cents, not from the exact
    // interpolation, so that it can be recomputed from the printed amounts. With 1807784, 2254584
    // and rate 0.3 it is 1807784 + 134040 = 1941824.
    m.fee = m.von + Cents(half(__int128(m.bis - m.von) * rateMicros, kMicro));
    return m;
}

QString csvPath(const FeeRangeTable &table)
{
    return feetest::hoai2021TableDir() + QStringLiteral("/HOAI2021_%1.csv").arg(feetest::fileStem(table.id));
}

std::string label(const FeeRangeTable &table)
{
    return std::string("table ") + table.id;
}

// Builds the smallest input that gives a fee. The key is in millionths here, while the model takes
// hundredths. The rate counts as given even when left at 0, which makes the fee equal to von. Only
// a pointer to the table is kept, so the table must outlive the input.
FeePartInput request(const FeeRangeTable &table, int zone, qint64 keyMicros, qint64 rateMicros = 0)
{
    FeePartInput in;
    in.table = &table;
    in.zone = zone;
    in.keyMicros = keyMicros;
    in.rateMicros = rateMicros;
    in.rateGiven = true;
    return in;
}

// Throws for an unknown id because ASSERT macros need a function returning void; gtest reports the
// exception as a failure of the running case.
const FeeRangeTable &table(const char *id)
{
    const FeeRangeTable *found = qz::findFeeRangeTable(2021, QLatin1String(id));
    if (!found)
        throw std::runtime_error(std::string("no table ") + id);
    return *found;
}

// Runs the model and the calculation on the same request and compares them. A failed ASSERT leaves
// only this helper, so the calling loops go on with the next key, and the key, zone and rate in
// the message tell which one failed.
void expectFee(const FeeRangeTable &t, const QList<QList<double>> &csv, int zone, qint64 keyHundredths, qint64 rate)
{
    const ModelFee m = modelFee(csv, zone, keyHundredths, rate);
    // One hundredth is 10000 millionths: key 12345678, meaning 123456.78, becomes 123456780000.
    const FeeCalculation c = FeeCalculation::compute({request(t, zone, keyHundredths * 10000, rate)});
    const FeeOutcome expected = m.inside ? FeeOutcome::Fee : FeeOutcome::OutsideTable;
    ASSERT_EQ(c.outcome(), expected) << "key/100 " << keyHundredths << " zone " << zone << " rate " << rate;
    if (!m.inside)
        return;
    const qz::FeePart &p = c.parts.first();
    EXPECT_EQ(p.von, m.von) << "key/100 " << keyHundredths << " zone " << zone;
    EXPECT_EQ(p.bis, m.bis) << "key/100 " << keyHundredths << " zone " << zone;
    EXPECT_EQ(p.fee, m.fee) << "key/100 " << keyHundredths << " zone " << zone << " rate " << rate;
    // No phases, surcharge or Nebenkosten were requested, so the net amount is the bare fee.
    EXPECT_EQ(c.net, m.fee);
}

// Every row, one hundredth either side, every zone, the named rates.
TEST(FeeCalculation, EveryRowAndOneCentEitherSideAgainstTheModel)
{
    for (const FeeRangeTable &t : qz::feeRangeTables()) {
        SCOPED_TRACE(label(t));
        const QList<QList<double>> csv = feetest::readRangeCsv(csvPath(t));
        // The row count is compared first, so that a row missing from the program's table is
        // reported as such and not as a series of wrong fees.
        ASSERT_EQ(csv.size(), t.rows);
        for (qsizetype r = 0; r < csv.size(); ++r) {
            const qint64 key = std::llround(csv.at(r).at(0) * 100);
            // One hundredth below the first row and one above the last fall outside the table and
            // check its limits. Around the inner rows the neighbours check that interpolation
            // switches to the right pair of rows.
            for (int z = 1; z <= t.zones; ++z)
                for (const qz::NamedRate &rate : qz::kNamedRates)
                    for (qint64 k : {key - 1, key, key + 1})
                        expectFee(t, csv, z, k, std::llround(rate.rate * kMicro));
        }
    }
}

// Covers keys between the rows and rates other than the named ones, 400 draws for each table, with
// first and last key both possible.
TEST(FeeCalculation, RandomKeysAndRatesAgainstTheModel)
{
    QRandomGenerator random(20210101);   // fixed seed: a failure can be repeated
    for (const FeeRangeTable &t : qz::feeRangeTables()) {
        SCOPED_TRACE(label(t));
        const QList<QList<double>> csv = feetest::readRangeCsv(csvPath(t));
        const qint64 first = std::llround(csv.first().at(0) * 100), last = std::llround(csv.last().at(0) * 100);
        for (int i = 0; i < 400; ++i) {
            // The range is drawn as a double because it can exceed an int: § 35 ends at
            // 25,000,000.00 €, which is 2,500,000,000 hundredths. The upper bound is exclusive and
            // the cast cuts off, hence the + 1 to reach the last key.
            const qint64 key = first + qint64(random.bounded(double(last - first + 1)));
            const int zone = 1 + int(random.bounded(t.zones));
            // The + 1 makes the rate 1, the Höchstsatz end of the range, a possible draw.
            const qint64 rate = random.bounded(kMicro + 1);
            expectFee(t, csv, zone, key, rate);
        }
    }
}

// The case of binary drift: 19418.2380816 before, now the cents.
TEST(FeeCalculation, WorkedExamples)
{
    // The key is 123456.78 € in millionths, the rate 0.3.
    const FeeCalculation a = FeeCalculation::compute({request(table("35"), 3, 123456780000, 300000)});
    ASSERT_EQ(a.outcome(), FeeOutcome::Fee);
    // t = 23456.78 / 50000; von 15005 + 6550 t = 18077.8378 → 18077.84; bis 18713 + 8170 t = 22545.8378 → 22545.84;
    // fee 18077.84 + 0.3 × 4468.00 = 19418.24.
    EXPECT_EQ(a.parts.first().von, 1807784);
    EXPECT_EQ(a.parts.first().bis, 2254584);
    EXPECT_EQ(a.parts.first().fee, 1941824);

    // § 35 Gebäude, zone III, aK 500.000 €, Mittelsatz, LPH 1-8, Umbau 20 %, Nebenkosten 5 %, USt 19 %.
    FeePartInput in = request(table("35"), 3, 500000 * kMicro, kMicro / 2);
    in.profile = qz::findServiceProfile(table("35"), u"gebaeude");
    ASSERT_EQ(in.profile, 0);
    ASSERT_TRUE(qz::parsePhaseList(u"1-8", *table("35").profiles[0], in.phases).isEmpty());
    in.phasesGiven = true;
    in.surcharge = true;
    // Percentages are millionths of a percent, so 20 % is 20 × kMicro, whereas the rate above is a
    // fraction, with kMicro / 2 for 0.5. Mixing the two scales is off by a factor of 100.
    in.surchargeMicros = 20 * kMicro;
    in.nebenkosten = qz::NebenkostenKind::Percent;
    in.nebenkostenMicros = 5 * kMicro;
    const FeeCalculation b = FeeCalculation::compute({in});
    ASSERT_EQ(b.outcome(), FeeOutcome::Fee) << b.message().toStdString();
    const qz::FeePart &p = b.parts.first();
    EXPECT_EQ(p.von, 6290000);
    EXPECT_EQ(p.bis, 7844900);
    EXPECT_EQ(p.fee, 7067450);   // 62900 + 0.5 × 15549 = 70674.50
    const Cents phases[] = {141349, 494722, 1060118, 212024, 1766863, 706745, 282698, 2261584};
    ASSERT_EQ(p.phases.size(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(p.phases.at(i).amount, phases[i]) << "LPH " << i + 1;
    // The sum of the phases as rounded one by one. Phases 1-8 make 98 %, and 98 % of 70674.50 at
    // once would be 69261.01, two cents less, because phases 2 to 5 each end on half a cent and
    // round up.
    EXPECT_EQ(p.phasesAmount, 6926103);
    EXPECT_EQ(p.surcharge, 1385221);     // 20 % of 69261.03 = 13852.206
    EXPECT_EQ(p.nebenkosten, 415566);    // 5 % of 83113.24 = 4155.662
    EXPECT_EQ(b.net, 8726890);
    EXPECT_EQ(b.vat, 1658109);           // 19 % of 87268.90 = 16581.091
    EXPECT_EQ(b.gross, 10384999);
}

// --- Leistungsphasen, surcharges, Nebenkosten, Umsatzsteuer ---

struct PhaseFile {
    QString profile;
    QString table;
    QString lph;
    // Millionths of a percent, so a file entry of 7 becomes 7000000.
    qint64 percentMicros;
};

// Reads the phases in the order of the file, which the callers keep when they compare results.
// Percentages are expected to be whole numbers: toInt gives 0 for anything else.
QList<PhaseFile> readPhaseFile()
{
    QList<PhaseFile> phases;
    QFile file(feetest::hoai2021TableDir() + QStringLiteral("/Leistungsphasen.csv"));
    // EXPECT is used as the function returns a value. If the file cannot be opened the list is
    // empty, and the caller's comparison with phaseCount stops the case.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // Starts at 1 to pass over the header line.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList f = lines.at(i).split(u';');
        phases.append({f.at(0), f.at(2), f.at(3), qint64(f.at(5).toInt()) * kMicro});
    }
    return phases;
}

// Every Leistungsbild of every table, a random set of phases at the file's
// percentages, a random surcharge within its limit, Nebenkosten as a
// percentage or an amount, and the Umsatzsteuer: each step against the model.
TEST(FeeCalculation, PhasesSurchargesAndCostsAgainstTheModel)
{
    const QList<PhaseFile> file = readPhaseFile();
    QRandomGenerator random(8);
    for (const FeeRangeTable &t : qz::feeRangeTables()) {
        const QList<QList<double>> csv = feetest::readRangeCsv(csvPath(t));
        for (int p = 0; p < t.profileCount; ++p) {
            const qz::ServiceProfile &profile = *t.profiles[p];
            SCOPED_TRACE(label(t) + " " + profile.name);
            QList<PhaseFile> phases;
            for (const PhaseFile &f : file)
                if (f.profile == QString::fromUtf8(profile.name))
                    phases.append(f);
            // Ensures that the file and the program know the same number of phases for this
            // Leistungsbild before any are picked; it also means phases.first() below has an
            // element when the profile has phases.
            ASSERT_EQ(phases.size(), profile.phaseCount);
            // Empty where no surcharge is regulated; then none is drawn below, since the
            // calculation would refuse it.
            const std::optional<qz::SurchargeLimit> limit = qz::surchargeLimit(t, profile);
            for (int i = 0; i < 40; ++i) {
                const qint64 first = std::llround(csv.first().at(0) * 100), last = std::llround(csv.last().at(0) * 100);
                const qint64 key = first + qint64(random.bounded(double(last - first + 1)));
                const int zone = 1 + int(random.bounded(t.zones));
                const qint64 rate = random.bounded(kMicro + 1);
                FeePartInput in = request(t, zone, key * 10000, rate);
                in.profile = p;
                in.phasesGiven = true;
                // Kept in step with in.phases, in the same order, so that the resulting lines can
                // be compared by index.
                QList<PhaseFile> chosen;
                for (const PhaseFile &f : phases)
                    if (random.bounded(2)) {
                        chosen.append(f);
                        in.phases.append(qz::PhaseOrder{f.lph, std::nullopt, 100 * kMicro});
                    }
                // The random draw can leave out every phase, so the first one is then ordered to
                // have something to calculate.
                if (chosen.isEmpty()) {
                    chosen.append(phases.first());
                    in.phases.append(qz::PhaseOrder{phases.first().lph, std::nullopt, 100 * kMicro});
                }
                qint64 surcharge = 0;
                if (limit && random.bounded(2)) {
                    // Drawn in steps of a thousandth of a percent, the limit included: for 33 %
                    // the draw runs from 0 to 33000, times 1000.
                    surcharge = random.bounded(limit->maxMicros / 1000 + 1) * 1000;
                    in.surcharge = true;
                    in.surchargeMicros = surcharge;
                }
                const bool asAmount = random.bounded(2);
                // An amount is in cents, up to 4,999.99 €; a percentage runs from 0 to 15 % in
                // steps of a thousandth. The same variable holds either, so asAmount must decide
                // every later use of it.
                const qint64 costs = asAmount ? random.bounded(500000) : random.bounded(15 * 1000 + 1) * 1000;
                in.nebenkosten = asAmount ? qz::NebenkostenKind::Amount : qz::NebenkostenKind::Percent;
                (asAmount ? in.nebenkostenAmount : in.nebenkostenMicros) = costs;
                // Half the runs use 19 %, the others 0 to 20 % in steps of a hundredth of a
                // percent.
                const qint64 vat = random.bounded(2) ? 19 * kMicro : random.bounded(20 * 100 + 1) * 10000;

                const FeeCalculation c = FeeCalculation::compute({in}, vat);
                ASSERT_EQ(c.outcome(), FeeOutcome::Fee) << c.message().toStdString();
                const ModelFee m = modelFee(csv, zone, key, rate);
                const qz::FeePart &part = c.parts.first();
                ASSERT_EQ(part.fee, m.fee);
                ASSERT_EQ(part.phases.size(), chosen.size());
                Cents sum = 0;
                for (qsizetype k = 0; k < chosen.size(); ++k) {
                    // Each phase is rounded to cents before it is added, so the sum may differ by
                    // some cents from the summed percentage of the fee. The divisor is 100 ×
                    // kMicro because the percentage is in millionths of a percent.
                    const Cents amount = Cents(half(__int128(m.fee) * chosen.at(k).percentMicros, 100 * kMicro));
                    EXPECT_EQ(part.phases.at(k).lph, chosen.at(k).lph);
                    EXPECT_EQ(part.phases.at(k).amount, amount) << "LPH " << chosen.at(k).lph.toStdString();
                    sum += amount;
                }
                EXPECT_EQ(part.phasesAmount, sum);
                // The surcharge is taken from the rounded sum of the ordered phases, not from the
                // full fee.
                const Cents umbau = Cents(half(__int128(sum) * surcharge, 100 * kMicro));
                EXPECT_EQ(part.surcharge, umbau);
                // Nenbenkosten given as a percentage are taken from the phases plus the surcharge;
                // an amount is used as it is. Taking the steps in another order would change the
                // base and so the cents.
                const Cents nk = asAmount ? costs : Cents(half(__int128(sum + umbau) * costs, 100 * kMicro));
                EXPECT_EQ(part.nebenkosten, nk);
                const Cents net = sum + umbau + nk;
                EXPECT_EQ(c.net, net);
                EXPECT_EQ(c.vat, Cents(half(__int128(net) * vat, 100 * kMicro)));
                EXPECT_EQ(c.gross, c.net + c.vat);
            }
        }
    }
}

// Agreed percentages where a rule allows them, parts of a phase, and those refused.
TEST(FeeCalculation, AgreedPercentagesAndPartsOfAPhase)
{
    // The table gives the limits on both sides of what a rule allows: for § 35, phase 8, 48 passes
    // and 48.01 is refused, and for § 56, phase 5, only the two values 18 and 14 pass while 16
    // between them does not.
    const struct {
        const char *table;
        const char *profile;
        const char *lph;
        bool accepted;
        const char *rule;   // accepted: the rule named; refused: part of the message
    } cases[] = {
        {"35", "gebaeude", "8=40", true, "§ 12 Abs. 2"},
        {"35", "gebaeude", "8=48", true, "§ 12 Abs. 2"},
        {"35", "gebaeude", "8=48.01", false, "32 % bis 48 % nach § 12 Abs. 2"},
        {"35", "gebaeude", "8=31", false, "zulässig: 32 % bis 48 %"},
        {"35", "gebaeude", "5=30", false, "keinen anderen Prozentsatz"},
        {"35", "gebaeude", "8=32", true, ""},   // the file's own percentage needs no rule
        {"35", "innenraeume", "8=48", true, "§ 12 Abs. 2"},
        {"56", "", "8=52.5", true, "§ 12 Abs. 2"},
        {"56", "", "5=18", true, "§ 55 Abs. 2"},
        {"56", "", "5=14", true, "§ 55 Abs. 2"},
        {"56", "", "5=16", false, "18 % nach § 55 Abs. 2, 14 % nach § 55 Abs. 2"},
        {"44", "", "4=6", true, "§ 43 Abs. 3"},
        {"44", "", "4=8", true, "§ 43 Abs. 3"},
        {"44", "", "4=9", false, "5 % bis 8 % nach § 43 Abs. 3"},
        {"44", "", "5=35", true, "§ 43 Abs. 3"},
        {"44", "", "5=14", false, "15 % bis 35 %"},
        {"44", "", "2=10", true, "§ 43 Abs. 2"},
        {"52", "", "5=30", true, "§ 51 Abs. 2"},
        {"52", "", "5=20", true, "§ 51 Abs. 3"},
        {"52", "", "5=43.5", true, "§ 51 Abs. 4"},
        {"52", "", "5=45", false, "40 % bis 44 % nach § 51 Abs. 4"},
        {"52", "", "4=20", false, "keinen anderen Prozentsatz"},
        {"1.4.8.2", "", "4=45", true, "Anlage 1 Nr. 1.4.7 Abs. 4"},
        {"1.4.8.2", "", "4=63", false, "45 % bis 62 %"},
        {"20", "", "1=50", false, "keinen anderen Prozentsatz"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + c.profile + " " + c.lph);
        const FeeRangeTable &t = table(c.table);
        // The key of the third row, counted from 1, is used so that the key lies within whichever
        // table the row names.
        FeePartInput in = request(t, 1, std::llround(t.aK(3) * kMicro));
        // An empty name stands for the table's first Leistungsbild.
        in.profile = *c.profile ? qz::findServiceProfile(t, QString::fromLatin1(c.profile)) : 0;
        ASSERT_GE(in.profile, 0);
        // The text must parse even in the rows that are refused: whether a percentage is allowed
        // is decided by compute, not by the parser.
        ASSERT_EQ(qz::parsePhaseList(QString::fromLatin1(c.lph), *t.profiles[in.profile], in.phases), QString());
        in.phasesGiven = true;
        const FeeCalculation calc = FeeCalculation::compute({in});
        if (!c.accepted) {
            EXPECT_EQ(calc.outcome(), FeeOutcome::Refused);
            EXPECT_TRUE(calc.message().contains(QString::fromUtf8(c.rule))) << calc.message().toStdString();
            continue;
        }
        ASSERT_EQ(calc.outcome(), FeeOutcome::Fee) << calc.message().toStdString();
        const qz::PhaseLine &line = calc.parts.first().phases.first();
        // The rule is compared as a whole, so a percentage equal to the file's own must leave it
        // empty.
        EXPECT_EQ(line.rule, QString::fromUtf8(c.rule));
        EXPECT_EQ(line.amount, qz::roundHalfUp(__int128(calc.parts.first().fee) * line.percentMicros, 100 * kMicro));
    }

    // Half of phase 5 (25 % of the fee, § 8 Abs. 2) and phase 8 at 40 %, with the other phases 1-9.
    const FeeRangeTable &t = table("35");
    FeePartInput in = request(t, 3, 100000 * kMicro);
    in.profile = 0;
    // A single phase with its own percentage or share overrides the one from the range and keeps
    // its place, so nine phases remain, with phase 5 at index 4 and phase 8 at index 7.
    ASSERT_EQ(qz::parsePhaseList(u"1-9,8=40,5=50%", *t.profiles[0], in.phases), QString());
    in.phasesGiven = true;
    const FeeCalculation calc = FeeCalculation::compute({in});
    ASSERT_EQ(calc.outcome(), FeeOutcome::Fee) << calc.message().toStdString();
    const qz::FeePart &p = calc.parts.first();
    ASSERT_EQ(p.phases.size(), 9);
    EXPECT_EQ(p.fee, 1500500);
    EXPECT_EQ(p.phases.at(4).amount, 187563);   // 15005 × 25 % × 50 % = 1875.625
    EXPECT_EQ(p.phases.at(7).amount, 600200);   // 15005 × 40 %
    // Phase 5 drops from 25 % to 12.5 % and phase 8 rises from 32 % to 40 %, which makes 95.5 % in
    // all.
    EXPECT_DOUBLE_EQ(p.phasesPercent(), 100 - 12.5 + 8);
}

// A comma separates phases and a point is the decimal sign. Ranges must rise and stay within the
// Leistungsbild. Naming a phase twice is refused, except that a single entry with a percentage or
// share may change a phase from a range: "1-9,8=40" passes, "1-3,2" and "8=40,8=45" do not.
TEST(FeeCalculation, PhaseListsAsTyped)
{
    const qz::ServiceProfile &gebaeude = *table("35").profiles[0];
    const qz::ServiceProfile &geotechnik = *table("1.3.4").profiles[0];
    const struct {
        const qz::ServiceProfile *profile;
        const char *text;
        const char *phases;   // "lph[=agreed][/share]" joined by blanks; empty: refused
        const char *message;
    } cases[] = {
        {&gebaeude, "1-8", "1 2 3 4 5 6 7 8", ""},
        {&gebaeude, "1,2,3,5", "1 2 3 5", ""},
        {&gebaeude, " 9 , 1 ", "9 1", ""},
        {&gebaeude, "1-9,8=40", "1 2 3 4 5 6 7 8=40 9", ""},
        {&gebaeude, "5=50%", "5/50", ""},
        {&gebaeude, "8=40.5", "8=40.5", ""},
        {&gebaeude, "8=40,5", "", "„5“"},   // the comma separates phases: 5 after 8=40 is phase 5 (taken? no): see below
        {&geotechnik, "a-c", "a b c", ""},
        {&geotechnik, "B", "b", ""},
        {&gebaeude, "", "", "leer"},
        {&gebaeude, "0", "", "„0“ ist keine Leistungsphase (Gebäude hat die Leistungsphasen 1,2,3,4,5,6,7,8,9)"},
        {&gebaeude, "10", "", "keine Leistungsphase"},
        {&gebaeude, "8-1", "", "kein Bereich"},
        {&gebaeude, "1-10", "", "kein Bereich"},
        {&gebaeude, "1,1", "", "doppelt"},
        {&gebaeude, "1-3,2", "", "doppelt"},
        {&gebaeude, "1-3=20", "", "nicht für einen Bereich"},
        {&gebaeude, "8=", "", "keine Zahl"},
        {&gebaeude, "8=x", "", "keine Zahl"},
        {&gebaeude, "8=0", "", "über 0"},
        {&gebaeude, "8=101", "", "höchstens 100"},
        {&gebaeude, "5=150%", "", "höchstens 100"},
        {&gebaeude, "8=40,8=45", "", "doppelt"},
        {&gebaeude, "a", "", "keine Leistungsphase"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        QList<qz::PhaseOrder> orders;
        const QString error = qz::parsePhaseList(QString::fromUtf8(c.text), *c.profile, orders);
        if (QByteArray(c.text) == "8=40,5") {
            // "8=40,5" is phase 8 at 40 % and phase 5: accepted, and the help asks for a point.
            EXPECT_EQ(error, QString());
            continue;
        }
        // An empty phases column marks a refused text, for which the message column holds a
        // fragment of the expected error.
        if (!*c.phases) {
            EXPECT_FALSE(error.isEmpty());
            EXPECT_TRUE(error.contains(QString::fromUtf8(c.message))) << error.toStdString();
            continue;
        }
        ASSERT_EQ(error, QString());
        // Writes the parsed orders back in the notation of the phases column, leaving out a share
        // of 100 %, so "5=50%" shows as "5/50" and "8=40.5" as itself. The order as typed is kept:
        // " 9 , 1 " shows as "9 1".
        QStringList shown;
        for (const qz::PhaseOrder &o : orders) {
            QString s = o.lph;
            if (o.agreedMicros)
                s += u'=' + qz::plainDecimal(*o.agreedMicros);
            if (o.shareMicros != 100 * kMicro)
                s += u'/' + qz::plainDecimal(o.shareMicros);
            shown.append(s);
        }
        EXPECT_EQ(shown.join(u' '), QString::fromUtf8(c.phases));
    }
}

TEST(FeeCalculation, SurchargeLimitsPerLeistungsbild)
{
    const struct {
        const char *table;
        const char *profile;
        int maxPercent;   // 0: no surcharge is regulated
        const char *provision;
    } cases[] = {
        {"35", "gebaeude", 33, "§ 36 Abs. 1"},  {"35", "innenraeume", 50, "§ 36 Abs. 2"},
        {"40", "", 33, "§ 40 Abs. 6"},          {"44", "", 33, "§ 44 Abs. 6"},
        {"48", "", 33, "§ 48 Abs. 6"},          {"52", "", 50, "§ 52 Abs. 4"},
        {"56", "", 50, "§ 56 Abs. 5"},          {"1.2.3", "", 33, "Anlage 1 Nr. 1.2.3 Abs. 3"},
        {"1.2.4", "", 33, "Anlage 1 Nr. 1.2.4 Abs. 4"}, {"1.2.5", "", 33, "Anlage 1 Nr. 1.2.5 Abs. 4"},
        {"20", "", 0, ""}, {"21", "", 0, ""}, {"28", "", 0, ""}, {"32", "", 0, ""},
        {"1.1.2", "", 0, ""}, {"1.3.4", "", 0, ""}, {"1.4.8.1", "", 0, ""}, {"1.4.8.2", "", 0, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + c.profile);
        const FeeRangeTable &t = table(c.table);
        // The second row's key, valid in the table at hand, as only the surcharge is to decide the
        // outcome.
        FeePartInput in = request(t, 1, std::llround(t.aK(2) * kMicro));
        in.profile = *c.profile ? qz::findServiceProfile(t, QString::fromLatin1(c.profile)) : 0;
        ASSERT_GE(in.profile, 0);
        in.surcharge = true;
        // Without a value: 20 % (§ 6 Abs. 2), where a range is regulated.
        FeeCalculation calc = FeeCalculation::compute({in});
        if (!c.maxPercent) {
            EXPECT_EQ(calc.outcome(), FeeOutcome::Refused);
            EXPECT_TRUE(calc.message().contains(QStringLiteral("regelt die HOAI keinen Umbau"))) << calc.message().toStdString();
            continue;
        }
        ASSERT_EQ(calc.outcome(), FeeOutcome::Fee) << calc.message().toStdString();
        EXPECT_EQ(calc.parts.first().surchargeMicros, 20 * kMicro);
        // Both ends of the range are accepted, an explicit 0 as well, which must not be replaced
        // by the 20 % used when no value is given.
        for (const qint64 percent : {qint64(0), c.maxPercent * kMicro}) {
            in.surchargeMicros = percent;
            calc = FeeCalculation::compute({in});
            EXPECT_EQ(calc.outcome(), FeeOutcome::Fee) << percent;
        }
        // A millionth of a percent above the limit, the smallest step the input can express, must
        // already be refused.
        in.surchargeMicros = c.maxPercent * kMicro + 1;
        calc = FeeCalculation::compute({in});
        EXPECT_EQ(calc.outcome(), FeeOutcome::Refused);
        EXPECT_TRUE(calc.message().contains(QStringLiteral("über dem Höchstwert von %1 %").arg(c.maxPercent)))
            << calc.message().toStdString();
        EXPECT_TRUE(calc.message().contains(QString::fromUtf8(c.provision))) << calc.message().toStdString();
    }
}

// --- The zone from points ---

struct ZoneLine {
    int min;
    int max;
};

// Both lists keep the order of the file; a zone's number is its index in zones plus one.
struct PointRules {
    QList<ZoneLine> criteria;
    QList<ZoneLine> zones;
};

// Zonen-Punkte.csv read the plain way: an empty "von" is 0.
QMap<QString, PointRules> readPointRules()
{
    // Keyed by the name of the Leistungsbild in the first column, which has to equal the profile's
    // name for the lookup in the test below.
    QMap<QString, PointRules> rules;
    QFile file(feetest::hoai2021TableDir() + QStringLiteral("/Zonen-Punkte.csv"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList f = lines.at(i).split(u';');
        // The limits are both inclusive, as the loops below use them.
        const ZoneLine range{f.at(5).toInt(), f.at(6).toInt()};
        if (f.at(2) == QLatin1String("Bewertungsmerkmal"))
            rules[f.at(0)].criteria.append(range);
        else if (f.at(2) == QLatin1String("Honorarzone"))
            rules[f.at(0)].zones.append(range);
    }
    return rules;
}

// Every sum of points each Leistungsbild can reach gives the zone the file's
// ranges give; a Merkmal outside its range and a wrong count are refused.
TEST(FeeCalculation, ZoneFromPointsForEverySum)
{
    const QMap<QString, PointRules> rules = readPointRules();
    int profilesWithPoints = 0;
    for (const FeeRangeTable &t : qz::feeRangeTables())
        for (int p = 0; p < t.profileCount; ++p) {
            const qz::ServiceProfile &profile = *t.profiles[p];
            const QString name = QString::fromUtf8(profile.name);
            SCOPED_TRACE(label(t) + " " + profile.name);
            // Zone 0 does not exist in a table, so a fee can come out only if the zone is really
            // taken from the points.
            FeePartInput in = request(t, 0, std::llround(t.aK(1) * kMicro));
            in.zoneFromPoints = true;
            in.profile = p;
            if (!rules.contains(name)) {
                // A Leistungsbild that the file does not list must have no Merkmale in the program
                // either, and points given for it are refused.
                EXPECT_EQ(profile.criterionCount, 0);
                in.points = {1};
                EXPECT_EQ(FeeCalculation::compute({in}).outcome(), FeeOutcome::Refused);
                continue;
            }
            ++profilesWithPoints;
            const PointRules &r = rules.value(name);
            ASSERT_EQ(profile.criterionCount, r.criteria.size());
            // The lowest and highest sums that the Merkmale can reach together; sums beyond these
            // cannot be built from permitted points.
            int low = 0, high = 0;
            for (const ZoneLine &c : r.criteria) {
                low += c.min;
                high += c.max;
            }
            for (int sum = low; sum <= high; ++sum) {
                // Points that add up to sum: each Merkmal filled up in turn.
                in.points.clear();
                // What is left above the minimum is handed out from the first Merkmal on. With,
                // say, ranges 1-5 and 1-10 and sum 8, rest is 6: the first gets 1 + 4 = 5, the
                // second 1 + 2 = 3.
                int rest = sum - low;
                for (const ZoneLine &c : r.criteria) {
                    const int extra = std::min(rest, c.max - c.min);
                    in.points.append(c.min + extra);
                    rest -= extra;
                }
                // Stays 0 when no range holds the sum, so a gap in the file's zones shows up as a
                // mismatch instead of passing unnoticed.
                int zone = 0;
                for (qsizetype z = 0; z < r.zones.size(); ++z)
                    if (sum >= r.zones.at(z).min && sum <= r.zones.at(z).max)
                        zone = int(z + 1);
                const FeeCalculation calc = FeeCalculation::compute({in});
                ASSERT_EQ(calc.outcome(), FeeOutcome::Fee) << sum << ": " << calc.message().toStdString();
                EXPECT_EQ(calc.parts.first().zone, zone) << sum;
                EXPECT_EQ(calc.parts.first().pointsSum, sum);
            }
            // One point above a Merkmal's maximum, or one Merkmal too few or too many.
            in.points.clear();
            for (const ZoneLine &c : r.criteria)
                in.points.append(c.max);
            // Only the last Merkmal exceeds its maximum; the message has to name the points given
            // for it.
            in.points.last() += 1;
            FeeCalculation calc = FeeCalculation::compute({in});
            EXPECT_EQ(calc.outcome(), FeeOutcome::Refused);
            EXPECT_TRUE(calc.message().contains(QStringLiteral("angegeben sind %1").arg(in.points.last()))) << calc.message().toStdString();
            // Removing one entry leaves one too few. The two zeros appended after that make one
            // too many, as the first of them only fills the gap.
            in.points.removeLast();
            EXPECT_EQ(FeeCalculation::compute({in}).outcome(), FeeOutcome::Refused);
            in.points.append(0);
            in.points.append(0);
            EXPECT_EQ(FeeCalculation::compute({in}).outcome(), FeeOutcome::Refused);
        }
    // A name in the file that no profile bears lowers this count, so a differing spelling does not
    // silently skip its points.
    EXPECT_EQ(profilesWithPoints, rules.size());
}

// --- Several Leistungsbilder, refused inputs, the derivation ---

TEST(FeeCalculation, SeveralLeistungsbilderWithATotal)
{
    // Only § 35 needs its Leistungsbild set, as it serves two. The other two parts leave it open,
    // and the profile must still be found, since it is dereferenced below.
    FeePartInput building = request(table("35"), 3, 500000 * kMicro, kMicro / 2);
    building.profile = 0;
    FeePartInput structure = request(table("52"), 3, 200000 * kMicro, 0);
    FeePartInput services = request(table("56"), 2, 150000 * kMicro, kMicro / 4);
    // No value is given, so the surcharge is the 20 % that applies by default.
    services.surcharge = true;
    const FeeCalculation calc = FeeCalculation::compute({building, structure, services}, 19 * kMicro);
    ASSERT_EQ(calc.outcome(), FeeOutcome::Fee) << calc.message().toStdString();
    Cents net = 0;
    for (const qz::FeePart &part : calc.parts) {
        EXPECT_TRUE(part.withPhases);   // every phase when none are given
        EXPECT_EQ(part.phases.size(), part.profile()->phaseCount);
        Cents sum = 0;
        for (const qz::PhaseLine &line : part.phases)
            sum += line.amount;
        EXPECT_EQ(part.phasesAmount, sum);
        EXPECT_EQ(part.net, part.phasesAmount + part.surcharge + part.nebenkosten);
        net += part.net;
    }
    EXPECT_GT(calc.parts.at(2).surcharge, 0);
    EXPECT_EQ(calc.net, net);
    // The Umsatzsteuer is calculated once on the total; rounding it for each part and adding up
    // could give other cents.
    EXPECT_EQ(calc.vat, qz::roundHalfUp(__int128(net) * 19, 100));
    EXPECT_EQ(calc.gross, calc.net + calc.vat);
    EXPECT_TRUE(calc.derivation().contains(QStringLiteral("Summe netto = %1 + %2 + %3 = %4")
                                               .arg(qz::germanEuros(calc.parts.at(0).net), qz::germanEuros(calc.parts.at(1).net),
                                                    qz::germanEuros(calc.parts.at(2).net), qz::germanEuros(calc.net))));
    // One part outside its table: no total.
    structure.keyMicros = 1 * kMicro;
    const FeeCalculation outside = FeeCalculation::compute({building, structure});
    EXPECT_EQ(outside.outcome(), FeeOutcome::OutsideTable);
    EXPECT_EQ(outside.gross, 0);
}

TEST(FeeCalculation, RefusedInputsAndTheOutsideMessage)
{
    const FeeRangeTable &t35 = table("35");
    // Refused stands for an input that makes no sense for the table, OutsideTable for a proper
    // value that the table does not cover. One cent is 10000 millionths, so 25000 × kMicro - 10000
    // is 24,999.99 €.
    const struct {
        const char *what;
        FeePartInput input;
        FeeOutcome outcome;
        const char *message;
    } cases[] = {
        {"aK 0", request(t35, 3, 0), FeeOutcome::Refused, "aK 0,00 € ist keine Eingabe für die Honorartafel"},
        {"aK below 0", request(t35, 3, -5 * kMicro), FeeOutcome::Refused, "der Wert muss größer als 0 sein"},
        {"aK just below the table", request(t35, 3, 25000 * kMicro - 10000), FeeOutcome::OutsideTable,
         "Die Honorartafel zu § 35 Abs. 1 HOAI 2021 – Gebäude und Innenräume gibt für aK 24.999,99 € keinen "
         "Orientierungswert an (sie reicht von 25.000,00 € bis 25.000.000,00 €); das Honorar ist zu vereinbaren."},
        {"aK just above the table", request(t35, 3, 25000000 * kMicro + 10000), FeeOutcome::OutsideTable,
         "für aK 25.000.000,01 € keinen Orientierungswert"},
        {"hectares below the table", request(table("21"), 1, kMicro / 4), FeeOutcome::OutsideTable,
         "gibt für 0,25 ha keinen Orientierungswert an (sie reicht von 0,5 ha bis 100 ha)"},
        {"zone 0", request(t35, 0, 100000 * kMicro), FeeOutcome::Refused, "hat keine Honorarzone 0 (nur I bis V)"},
        {"zone IV in three zones", request(table("56"), 4, 100000 * kMicro), FeeOutcome::Refused,
         "hat keine Honorarzone IV (nur I bis III)"},
        {"rate above 1", request(t35, 3, 100000 * kMicro, kMicro + 1), FeeOutcome::Refused, "nicht zwischen 0 und 1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const FeeCalculation calc = FeeCalculation::compute({c.input});
        EXPECT_EQ(calc.outcome(), c.outcome);
        EXPECT_TRUE(calc.message().contains(QString::fromUtf8(c.message))) << calc.message().toStdString();
        // The wording is checked for refused inputs too: no message may call the fee freely
        // negotiable or cite § 7.
        EXPECT_FALSE(calc.message().contains(QStringLiteral("frei vereinbar")));
        EXPECT_FALSE(calc.message().contains(QStringLiteral("§ 7")));
    }
    // § 35 serves two Leistungsbilder: phases need a choice.
    FeePartInput phases = request(t35, 3, 100000 * kMicro);
    // A surcharge alone is enough to need phases, although phasesGiven is not set, and so to need
    // the Leistungsbild.
    phases.surcharge = true;
    const FeeCalculation missing = FeeCalculation::compute({phases});
    EXPECT_EQ(missing.outcome(), FeeOutcome::ProfileMissing);
    EXPECT_TRUE(missing.message().contains(QStringLiteral("Gebäude und Innenräume"))) << missing.message().toStdString();
    // Umsatzsteuer beyond 100 %.
    FeePartInput vat = request(t35, 3, 100000 * kMicro);
    vat.profile = 0;
    // Exactly 100 % is still accepted; one millionth of a percent more is refused.
    EXPECT_EQ(FeeCalculation::compute({vat}, 100 * kMicro, true).outcome(), FeeOutcome::Fee);
    const FeeCalculation tooMuch = FeeCalculation::compute({vat}, 100 * kMicro + 1, true);
    EXPECT_EQ(tooMuch.outcome(), FeeOutcome::Refused);
    EXPECT_TRUE(tooMuch.message().contains(QStringLiteral("Die Umsatzsteuer"))) << tooMuch.message().toStdString();
}

// Each printed "a + b = c", "p × a = c" and interpolation recomputes from the printed numbers.
QList<qint64> amountsIn(const QString &text)
{
    // Takes amounts with two decimals followed by the euro sign; keys in hectares or VE and
    // percentages are left out. Without its separators the number is in cents: "19.418,24 €" gives
    // 1941824. A sign in front is not captured.
    static const QRegularExpression money(QStringLiteral("([0-9.]+,[0-9]{2}) €"));
    QList<qint64> cents;
    for (const QRegularExpressionMatch &m : money.globalMatch(text)) {
        QString digits = m.captured(1);
        digits.remove(u'.').remove(u',');
        cents.append(digits.toLongLong());
    }
    return cents;
}

// A number as the derivation prints it: German, the points group thousands.
qint64 germanMicros(QString text)
{
    // The points have to go first, because readDecimal takes a single point without a comma as the
    // decimal point and would read "50.000" as 50. A whole number then gets a closing comma, so it
    // becomes "50000,".
    text.remove(u'.');
    if (!text.contains(u','))
        text += u',';
    qint64 micros = 0;
    EXPECT_EQ(qz::readDecimal(text, micros), qz::DecimalRead::Ok) << text.toStdString();
    return micros;
}

TEST(FeeCalculation, EveryPrintedFormulaGivesThePrintedCents)
{
    QRandomGenerator random(77);
    // The groups after the name are the lower value, the upper value, the distance from the lower
    // key, the distance between the keys and the result. The lower value repeated in the brackets
    // is matched but not captured.
    static const QRegularExpression interpolation(
        QStringLiteral("^(von|bis) = ([0-9.,]+) € \\+ \\(([0-9.,]+) € − [0-9.,]+ €\\) × ([0-9.,]+) / ([0-9.,]+) = ([0-9.,]+) €$"));
    static const QRegularExpression fee(
        QStringLiteral("^Honorar = von \\+ p × \\(bis − von\\) = ([0-9.,]+) € \\+ ([0-9,]+) × \\(([0-9.,]+) € − [0-9.,]+ €\\) = ([0-9.,]+) €$"));
    // Not anchored at the start, so it fits any line that ends in a percentage of an amount,
    // whatever caption stands before it.
    static const QRegularExpression percentOf(QStringLiteral("= ([0-9,]+) % × ([0-9.,]+) € = ([0-9.,]+) €$"));
    int checked = 0;
    for (const FeeRangeTable &t : qz::feeRangeTables()) {
        const qint64 first = std::llround(t.aK(1) * 100), last = std::llround(t.aK(t.rows) * 100);
        for (int i = 0; i < 60; ++i) {
            // Rates are drawn in steps of a thousandth, from 0 to 1 inclusive, and the key in
            // hundredths is scaled to millionths.
            FeePartInput in = request(t, 1 + int(random.bounded(t.zones)),
                                      (first + qint64(random.bounded(double(last - first + 1)))) * 10000,
                                      random.bounded(1001) * 1000);
            in.profile = 0;
            in.phasesGiven = false;
            in.nebenkosten = qz::NebenkostenKind::Percent;
            // From 0 to 9.9 % in steps of a tenth.
            in.nebenkostenMicros = random.bounded(100) * 100000;
            const FeeCalculation calc = FeeCalculation::compute({in}, 19 * kMicro, true);
            ASSERT_EQ(calc.outcome(), FeeOutcome::Fee);
            for (const QString &line : calc.derivation()) {
                SCOPED_TRACE(line.toStdString());
                const QList<qint64> amounts = amountsIn(line);
                if (const auto m = interpolation.match(line); m.hasMatch()) {
                    // The captures stop before the euro sign, which amountsIn needs to recognise
                    // an amount, so it is added again.
                    const qint64 low = amountsIn(m.captured(2) + QStringLiteral(" €")).first();
                    const qint64 high = amountsIn(m.captured(3) + QStringLiteral(" €")).first();
                    const qint64 result = amountsIn(m.captured(6) + QStringLiteral(" €")).first();
                    // Both distances are read in millionths, so the scale cancels out and the same
                    // check works for euros, hectares and VE; the result is in cents.
                    EXPECT_EQ(low + half(__int128(high - low) * germanMicros(m.captured(4)), germanMicros(m.captured(5))), result);
                    ++checked;
                } else if (const auto f = fee.match(line); f.hasMatch()) {
                    const qint64 von = amountsIn(f.captured(1) + QStringLiteral(" €")).first();
                    const qint64 bis = amountsIn(f.captured(3) + QStringLiteral(" €")).first();
                    // p is a fraction in millionths, hence kMicro as the divisor and not 100 ×
                    // kMicro as for a percentage.
                    EXPECT_EQ(von + half(__int128(bis - von) * germanMicros(f.captured(2)), kMicro),
                              amountsIn(f.captured(4) + QStringLiteral(" €")).first());
                    ++checked;
                } else if (const auto p = percentOf.match(line); p.hasMatch() && !line.contains(u'(')) {
                    // The last two amounts on the line are the base and the result. Lines with a
                    // bracket are left out of this branch.
                    EXPECT_EQ(half(__int128(amounts.at(amounts.size() - 2)) * germanMicros(p.captured(1)), 100 * kMicro),
                              amounts.last());
                    ++checked;
                } else if (line.contains(QStringLiteral(" + ")) && !line.contains(u'×') && amounts.size() >= 3) {
                    // In a plain sum everything before the last amount is added up and must give
                    // the last one; fewer than three amounts cannot be such a sum.
                    qint64 sum = 0;
                    for (qsizetype k = 0; k + 1 < amounts.size(); ++k)
                        sum += amounts.at(k);
                    EXPECT_EQ(sum, amounts.last());
                    ++checked;
                }
            }
        }
    }
    // If the wording of the derivation changed, the patterns would no longer match and the loop
    // would pass without comparing anything. At least 7201 checked formulas are required to rule
    // that out.
    EXPECT_GT(checked, 20 * 60 * 6);
}

// --- The numbers as typed ---

TEST(FeeDecimal, ReadsGermanAndPlainNumbers)
{
    // With a comma, points may only group thousands in threes, so "123.456,78" passes and
    // "12.34,5" does not; without one, a single point is the decimal point. A seventh decimal is
    // accepted only if it is 0. Twelve digits before the comma fit, thirteen are too large:
    // thirteen nines in millionths would exceed a qint64.
    const struct {
        const char *text;
        qz::DecimalRead read;
        qint64 micros;
    } cases[] = {
        {"123.456,78", qz::DecimalRead::Ok, 123456780000},
        {"123456,78", qz::DecimalRead::Ok, 123456780000},
        {"123456.78", qz::DecimalRead::Ok, 123456780000},
        {"1.234.567,5", qz::DecimalRead::Ok, 1234567500000},
        {"123.456", qz::DecimalRead::Ok, 123456000},   // without a comma the point is the decimal point
        {" 500000 ", qz::DecimalRead::Ok, 500000 * kMicro},
        {"0,5", qz::DecimalRead::Ok, 500000},
        {",5", qz::DecimalRead::Ok, 500000},
        {"5.", qz::DecimalRead::Ok, 5 * kMicro},
        {"0", qz::DecimalRead::Ok, 0},
        {"1,1234560", qz::DecimalRead::Ok, 1123456},
        {"1,1234567", qz::DecimalRead::TooManyDecimals, 0},
        {"1234567890123", qz::DecimalRead::TooLarge, 0},
        {"999999999999", qz::DecimalRead::Ok, 999999999999 * kMicro},
        {"1.234.567", qz::DecimalRead::NotANumber, 0},
        {"12.34,5", qz::DecimalRead::NotANumber, 0},
        {"1.2345,5", qz::DecimalRead::NotANumber, 0},
        {".123,5", qz::DecimalRead::NotANumber, 0},
        {"1,2,3", qz::DecimalRead::NotANumber, 0},
        {"", qz::DecimalRead::NotANumber, 0},
        {",", qz::DecimalRead::NotANumber, 0},
        {"-5", qz::DecimalRead::NotANumber, 0},
        {"+5", qz::DecimalRead::NotANumber, 0},
        {"1e5", qz::DecimalRead::NotANumber, 0},
        {"nan", qz::DecimalRead::NotANumber, 0},
        {"12 345", qz::DecimalRead::NotANumber, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // Starts at -1 so that a reader reporting Ok without storing a value fails, also in the
        // row for "0".
        qint64 micros = -1;
        EXPECT_EQ(qz::readDecimal(QString::fromLatin1(c.text), micros), c.read);
        if (c.read == qz::DecimalRead::Ok) {
            EXPECT_EQ(micros, c.micros);
        }
    }
    // The percent sign and the blank before it are optional, and comma and point both work as the
    // decimal sign.
    for (const auto &[text, micros] : {std::pair{"20", 20 * kMicro}, {"20%", 20 * kMicro}, {"20 %", 20 * kMicro},
                                       {"20,5", 20500000}, {"20.5%", 20500000}}) {
        qint64 read = 0;
        EXPECT_EQ(qz::readPercent(QString::fromLatin1(text), read), qz::DecimalRead::Ok) << text;
        EXPECT_EQ(read, micros) << text;
    }
    EXPECT_EQ(qz::germanEuros(1941824), QStringLiteral("19.418,24 €"));
    EXPECT_EQ(qz::germanEuros(5), QStringLiteral("0,05 €"));
    EXPECT_EQ(qz::germanEuros(100000000000), QStringLiteral("1.000.000.000,00 €"));
    EXPECT_EQ(qz::plainEuros(1941824), QStringLiteral("19418.24"));
    // The plain form drops zeros at the end, and the point too when no cents remain, unlike the
    // German form with its fixed two decimals.
    EXPECT_EQ(qz::plainEuros(1963540), QStringLiteral("19635.4"));
    EXPECT_EQ(qz::plainEuros(1685900), QStringLiteral("16859"));
    EXPECT_EQ(qz::germanPercent(20500000), QStringLiteral("20,5 %"));
    EXPECT_EQ(qz::roundHalfUp(5, 10), 1);
    EXPECT_EQ(qz::roundHalfUp(4, 10), 0);
    // A half goes up toward the larger number, also below zero: -0.5 gives 0 and -0.6 gives -1.
    // The model's half is not meant for negative values, so these are checked by fixed numbers.
    EXPECT_EQ(qz::roundHalfUp(-5, 10), 0);
    EXPECT_EQ(qz::roundHalfUp(-6, 10), -1);
}

} // namespace
