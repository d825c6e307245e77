// SPDX-License-Identifier: MIT
// hoai-fee --hoai 2021: the fee from the current HOAI's Honorartafeln as a
// number, as a German derivation, as JSON and as a one-page PDF; the refusals
// for a zone the table lacks, an aK outside the table and wrong arguments.
#include "hoai_fee_run.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using feetest::CliRun;
using feetest::hoaiFee;
using feetest::shown;

// Runs the hoai-fee program as a user would and compares exit code, stdout and stderr with
// written-out results. Most commands are put together by a small helper that places the edition in
// front, and feetest::hoaiFee runs them. The exit codes form a contract across the tests: 0 for a
// result, 2 for input that is refused, 1 when a PDF cannot be produced. The PDF tests use a
// fixture with its own temporary directory and outside tools that turn the PDF back into text and
// images. Expected fees come from interpolating between two table rows and then applying the rate
// between the von and bis values.
QStringList hoai(const QStringList &args)
{
    return QStringList{QStringLiteral("--hoai"), QStringLiteral("2021")} + args;
}

TEST(HoaiFeeRanges, PrintsTheFeeAsAPlainNumber)
{
    // The rate p picks a point between von and bis: for 15005 and 18713 the span is 3708, so a
    // quarter gives 15005 + 927 = 15932 and three quarters give 15005 + 2781 = 17786. At aK 125000
    // the span is 4518, and 30 % of it, 1355.4, gives 19635.4. Names, fractions with point or
    // comma, and percentages must all lead to the same p, and the output carries no trailing
    // zeros.
    const struct {
        QStringList args;
        const char *out;
    } cases[] = {
        // § 35 row 5 (aK 100000), zone III: von 15005, bis 18713.
        {hoai({"35", "3", "100000", "--satz", "mittel"}), "16859\n"},
        {hoai({"35", "III", "100000", "--satz", "mittel"}), "16859\n"},
        {hoai({"35", "iii", "100000", "--satz", "Mittel"}), "16859\n"},
        {hoai({"35", "3", "100000"}), "15005\n"},   // no rate given: the Basissatz
        {hoai({"35", "3", "100000", "--satz", "basis"}), "15005\n"},
        {hoai({"35", "3", "100000", "--satz", "viertel"}), "15932\n"},
        {hoai({"35", "3", "100000", "--satz", "dreiviertel"}), "17786\n"},
        {hoai({"35", "3", "100000", "--satz", "oberer"}), "18713\n"},
        {hoai({"35", "3", "100000", "--satz", "0.5"}), "16859\n"},
        {hoai({"35", "3", "100000", "--satz", "0,5"}), "16859\n"},
        {hoai({"35", "3", "100000", "--satz", "50%"}), "16859\n"},
        {hoai({"35", "3", "100000", "--satz", "0"}), "15005\n"},
        {hoai({"35", "3", "100000", "--satz", "1"}), "18713\n"},
        {hoai({"35", "3", "100000", "--satz", "100%"}), "18713\n"},
        // Half-way between rows 5 and 6: von 18280, bis 22798.
        {hoai({"35", "3", "125000", "--satz", "mittel"}), "20539\n"},
        {hoai({"35", "3", "125000", "--satz", "30%"}), "19635.4\n"},
        // The options may stand anywhere.
        {{"--satz", "mittel", "35", "--hoai", "2021", "3", "100000"}, "16859\n"},
        // The ends of the tables belong to them.
        {hoai({"35", "1", "25000"}), "3120\n"},
        {hoai({"44", "V", "25000000", "--satz", "oberer"}), "1364201\n"},
        {hoai({"56", "3", "4000000", "--satz", "mittel"}), "618188.5\n"},
        {hoai({"56", "1", "5000"}), "2132\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(shown(c.args));
        const CliRun run = hoaiFee(c.args);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        // Compares the whole output, line end included, so a script can rely on getting the number
        // and nothing else.
        EXPECT_EQ(run.out, QString::fromLatin1(c.out));
        EXPECT_EQ(run.err, QString());
    }
}

// The phases, surcharges, Nebenkosten and Umsatzsteuer: the plain output is then the gross amount.
// § 35 row 9 (aK 500000), zone III: von 62900, bis 78449; Mittelsatz 70674.50.
TEST(HoaiFeeRanges, PhasesSurchargesCostsAndTaxGiveTheGrossAmount)
{
    // The fee is 62900 + 0.5 × 15549 = 70674.50. Phases 1 to 8 are rounded to cents one by one and
    // then added, which gives 69261.03; 98 % of the fee taken at once would be 69261.01. Umbau,
    // Nebenkosten and tax build on that sum in this order, so a change in rounding shows up in the
    // gross amount.
    const QStringList example{"35", "III", "500000", "--satz", "mittel", "--leistungsbild", "gebaeude", "--lph", "1-8"};
    // Rows without --ust expect the same 103849.99 as those with 19, so 19 % is the default as
    // soon as phases, surcharges or costs are asked for. A Leistungsbild with points alone does
    // not switch to the gross amount: that row still prints the plain fee 70674.5. Percentages may
    // carry a percent sign, while an amount of Nebenkosten is marked by the euro sign.
    const struct {
        QStringList args;
        const char *out;
    } cases[] = {
        {hoai(example + QStringList{"--umbau", "20", "--nebenkosten", "5", "--ust", "19"}), "103849.99\n"},
        {hoai(example + QStringList{"--umbau", "20%", "--nebenkosten", "5%", "--ust", "19 %"}), "103849.99\n"},
        {hoai(example + QStringList{"--umbau", "--nebenkosten", "5"}), "103849.99\n"},   // Umbau without a value: 20 %
        {hoai(example + QStringList{"--nebenkosten", "5", "--umbau"}), "103849.99\n"},
        {hoai(example + QStringList{"--umbau", "20", "--nebenkosten", "5", "--ust", "0"}), "87268.9\n"},
        {hoai({"35", "3", "500.000,00", "--satz", "0,5", "--leistungsbild", "Gebaeude", "--lph", "1-8", "--umbau", "20",
               "--nebenkosten", "5"}), "103849.99\n"},
        // Only the tax: every phase, each rounded on its own (70674.52 together, two cents above the fee), 19 %:
        // 13428.1588 → 13428.16.
        {hoai({"35", "3", "500000", "--satz", "mittel", "--leistungsbild", "gebaeude", "--ust", "19"}), "84102.68\n"},
        // Half of phase 5 (25 %) of 15005: 1875.625 → 1875.63; 19 %: 356.37.
        {hoai({"35", "3", "100000", "--leistungsbild", "gebaeude", "--lph", "5=50%"}), "2232\n"},
        // Phase 1 (2 %): 300.10, Nebenkosten as an amount 1500.50, 19 %: 342.11.
        {hoai({"35", "3", "100000", "--leistungsbild", "gebaeude", "--lph", "1", "--nebenkosten", "1.500,50€"}),
         "2142.71\n"},
        {hoai({"35", "3", "100000", "--leistungsbild", "gebaeude", "--lph", "1", "--nebenkosten", "1500.5 €"}),
         "2142.71\n"},
        // Phase 8 at 40 % of 15005 with 1-9 (100 % - 32 % + 40 % = 108 %): 16205.40, 19 %: 3079.03.
        {hoai({"35", "3", "100000", "--leistungsbild", "gebaeude", "--lph", "1-9,8=40"}), "19284.43\n"},
        // The zone from points: 4 + 6 + 5 + 4 + 3 + 2 = 24 points, zone III (19 to 26).
        {hoai({"35", "-", "500000", "--punkte", "4,6,5,4,3,2", "--leistungsbild", "gebaeude", "--satz", "mittel"}),
         "70674.5\n"},
        {hoai({"35", "-", "500000", "--punkte", "6,6,6,6,9,9", "--leistungsbild", "innenraeume"}), "88343\n"},
        // Geotechnik's parts a to c.
        {hoai({"1.3.4", "1", "50000", "--lph", "a-c", "--ust", "0"}), "789\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(shown(c.args));
        const CliRun run = hoaiFee(c.args);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, QString::fromLatin1(c.out));
        EXPECT_EQ(run.err, QString());
    }

    // The derivation of the full example, step by step.
    const CliRun explained =
        hoaiFee(hoai(example + QStringList{"--umbau", "20", "--nebenkosten", "5", "--ust", "19", "--explain"}));
    EXPECT_EQ(explained.exitCode, 0) << explained.err.toStdString();
    // Every expected text is compared together with the line end after it, so nothing may follow
    // it on its line. The amounts use the German notation and a real minus sign, which is why the
    // strings are read as UTF-8.
    for (const char *line : {
             "Leistungsbild Gebäude (§ 34 Abs. 3)",
             "Honorar = von + p × (bis − von) = 62.900,00 € + 0,5 × (78.449,00 € − 62.900,00 €) = 70.674,50 €",
             "LPH 1 Grundlagenermittlung: 2 % × 70.674,50 € = 1.413,49 €",
             "LPH 8 Objektüberwachung – Bauüberwachung und Dokumentation: 32 % × 70.674,50 € = 22.615,84 €",
             "Leistungsphasen zusammen = 1.413,49 € + 4.947,22 € + 10.601,18 € + 2.120,24 € + 17.668,63 € + 7.067,45 € "
             "+ 2.826,98 € + 22.615,84 € = 69.261,03 €",
             "Umbau-/Modernisierungszuschlag = 20 % × 69.261,03 € = 13.852,21 €",
             "Nebenkosten = 5 % × (69.261,03 € + 13.852,21 €) = 4.155,66 €",
             "Honorar netto = 69.261,03 € + 13.852,21 € + 4.155,66 € = 87.268,90 €",
             "Umsatzsteuer = 19 % × 87.268,90 € = 16.581,09 €",
             "Honorar brutto = 87.268,90 € + 16.581,09 € = 103.849,99 €"})
        EXPECT_TRUE(explained.out.contains(QString::fromUtf8(line) + u'\n')) << line << "\n" << explained.out.toStdString();
    // The zone argument is "-" here because the zone comes from the points; the derivation has to
    // show the sum and the range of points that led to zone III.
    const CliRun points = hoaiFee(
        hoai({"--explain", "35", "-", "500000", "--punkte", "4,6,5,4,3,2", "--leistungsbild", "gebaeude"}));
    EXPECT_TRUE(points.out.contains(QString::fromUtf8(
        "Bewertungspunkte: 4 + 6 + 5 + 4 + 3 + 2 = 24 Punkte: Honorarzone III (19 bis 26 Punkte, § 35 Abs. 6)\n")))
        << points.out.toStdString();
}

// Values the regulation does not allow: one German line, exit 2, nothing on stdout.
TEST(HoaiFeeRanges, ValuesOutsideTheRulesAreRefused)
{
    // These commands can be read without trouble, but their values break a rule of the fee
    // regulation. Several lie just past a limit: Umbau 34 where 33 is the maximum, 50,01 where it
    // is 50, 7 points where 6 are allowed, phase 8 at 50 % where the range ends at 48 %. Most
    // messages are given only as the part that names the rule.
    const struct {
        QStringList args;
        const char *message;
    } cases[] = {
        {hoai({"35", "3", "100000", "--lph", "1-8"}),
         "Die Honorartafel zu § 35 Abs. 1 HOAI 2021 – Gebäude und Innenräume dient den Leistungsbildern Gebäude und "
         "Innenräume: bitte mit --leistungsbild gebaeude|innenraeume eines davon wählen."},
        {hoai({"35", "3", "100000", "--umbau", "20"}), "--leistungsbild gebaeude|innenraeume"},
        {hoai({"35", "-", "100000", "--punkte", "4,6,5,4,3,2"}), "--leistungsbild gebaeude|innenraeume"},
        {hoai({"35", "3", "100000", "--leistungsbild", "gebaeude", "--umbau", "34"}),
         "Der Umbauzuschlag 34 % liegt über dem Höchstwert von 33 % für Gebäude (§ 36 Abs. 1)."},
        {hoai({"35", "3", "100000", "--leistungsbild", "innenraeume", "--umbau", "50,01"}), "Höchstwert von 50 %"},
        {hoai({"20", "1", "5000", "--umbau"}), "Für Flächennutzungsplan regelt die HOAI keinen Umbau"},
        {hoai({"35", "3", "100000", "--leistungsbild", "gebaeude", "--lph", "8=50"}),
         "50 % lässt die HOAI nicht zu (zulässig: 32 % bis 48 % nach § 12 Abs. 2)"},
        {hoai({"52", "3", "100000", "--lph", "5=45"}), "nach § 51 Abs. 4"},
        {hoai({"35", "-", "100000", "--leistungsbild", "gebaeude", "--punkte", "4,6,5,4,3"}),
         "Für Gebäude sind 6 Bewertungsmerkmale zu bewerten (§ 35 Abs. 6), angegeben sind 5."},
        {hoai({"35", "-", "100000", "--leistungsbild", "gebaeude", "--punkte", "7,0,0,0,0,0"}),
         "Das Bewertungsmerkmal 1 (Anforderungen an die Einbindung in die Umgebung) hat 0 bis 6 Punkte, angegeben sind 7."},
        {hoai({"56", "-", "100000", "--punkte", "1,2"}), "wird die Honorarzone nicht nach Punkten bestimmt"},
        {hoai({"56", "3", "100000", "--ust", "101"}), "Die Umsatzsteuer 101 % liegt nicht zwischen 0 und 100 %."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(shown(c.args));
        const CliRun run = hoaiFee(c.args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, QString());
        // Together with the prefix check this pins the refusal to a single line that names the
        // program, with nothing printed before or after it.
        EXPECT_EQ(run.err.count(u'\n'), 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("hoai-fee: "))) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
    }
}

TEST(HoaiFeeRanges, ExplainShowsTableRowsTInterpolationRateAndFormula)
{
    // The aK of 125000 lies half-way between rows 5 and 6, so von and bis are the means of the two
    // rows: 15005 and 21555 give 18280, 18713 and 26883 give 22798. The Mittelsatz then adds half
    // of 4518 and ends at 20539.
    const CliRun run = hoaiFee(hoai({"--explain", "35", "3", "125000", "--satz", "mittel"}));
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const char *const lines[] = {
        "Honorartafel zu § 35 Abs. 1 HOAI 2021 – Gebäude und Innenräume: 20 Zeilen, aK 25.000,00 € bis "
        "25.000.000,00 €, Honorarzonen I bis V",
        "Honorarzone III, aK 125.000,00 €",
        "untere Zeile 5: aK 100.000,00 €, von 15.005,00 €, bis 18.713,00 €",
        "obere Zeile 6: aK 150.000,00 €, von 21.555,00 €, bis 26.883,00 €",
        "t = (125.000,00 € − 100.000,00 €) / (150.000,00 € − 100.000,00 €) = 25.000,00 / 50.000,00 = 0,5",
        "von = 15.005,00 € + (21.555,00 € − 15.005,00 €) × 25.000,00 / 50.000,00 = 18.280,00 €",
        "bis = 18.713,00 € + (26.883,00 € − 18.713,00 €) × 25.000,00 / 50.000,00 = 22.798,00 €",
        "Satz: Mittelsatz, p = 0,5",
        "Honorar = von + p × (bis − von) = 18.280,00 € + 0,5 × (22.798,00 € − 18.280,00 €) = 20.539,00 €",
    };
    // The loop below only proves that each expected line is there. Comparing the count as well
    // makes an extra line fail; empty parts are skipped because the final line end would otherwise
    // add one.
    EXPECT_EQ(run.out.split(u'\n', Qt::SkipEmptyParts).size(), qsizetype(std::size(lines))) << run.out.toStdString();
    for (const char *line : lines)
        EXPECT_TRUE(run.out.contains(QString::fromUtf8(line) + u'\n')) << line << "\n" << run.out.toStdString();

    // At the last row both rows are that row; without --satz the Basissatz is named as such.
    const CliRun last = hoaiFee(hoai({"--explain", "56", "II", "4000000"}));
    EXPECT_EQ(last.exitCode, 0) << last.err.toStdString();
    // The aK equals the upper end of the § 56 table, so there is no next row to interpolate with,
    // and the fee at p = 0 is the von value of row 20 itself.
    for (const char *part : {"Zeile 20: aK 4.000.000,00 €, von 492.410,00 €, bis 578.046,00 €",
                             "ist der Wert der Zeile 20",
                             "Satz: Basissatz, p = 0 (kein Satz angegeben)", "= 492.410,00 €\n"})
        EXPECT_TRUE(last.out.contains(QString::fromUtf8(part))) << part << "\n" << last.out.toStdString();

    // A t that does not end is shown rounded with "≈"; the formula holds the exact fraction.
    const CliRun drift = hoaiFee(hoai({"--explain", "35", "3", "123456,78", "--satz", "0.3"}));
    EXPECT_EQ(drift.exitCode, 0) << drift.err.toStdString();
    // Here t is 23456.78 / 50000 = 0.4691356, which ends after seven places and so follows an
    // equals sign. It gives von = 15005 + 6550 × t = 18077.84 and bis = 18713 + 8170 × t =
    // 22545.84, and 30 % of the 4468 between them leads to 19418.24.
    for (const char *part : {"= 23.456,78 / 50.000,00 = 0,4691356\n",
                             "von = 15.005,00 € + (21.555,00 € − 15.005,00 €) × 23.456,78 / 50.000,00 = 18.077,84 €\n",
                             "bis = 18.713,00 € + (26.883,00 € − 18.713,00 €) × 23.456,78 / 50.000,00 = 22.545,84 €\n",
                             "= 18.077,84 € + 0,3 × (22.545,84 € − 18.077,84 €) = 19.418,24 €\n"})
        EXPECT_TRUE(drift.out.contains(QString::fromUtf8(part))) << part << "\n" << drift.out.toStdString();
    // The first two rows of § 44 are 25000 and 35000, so an aK of 30000 is 5000 of 10000 above the
    // lower one.
    const CliRun third = hoaiFee(hoai({"--explain", "44", "1", "30000"}));
    EXPECT_TRUE(third.out.contains(QString::fromUtf8("= 5.000,00 / 10.000,00 = 0,5"))) << third.out.toStdString();
    // The table of § 21 is entered by area, so the input has to be shown in hectares and without
    // the label aK or a euro sign.
    const CliRun ha = hoaiFee(hoai({"--explain", "21", "1", "2"}));
    EXPECT_TRUE(ha.out.contains(QString::fromUtf8("Honorarzone I, 2 ha\n"))) << ha.out.toStdString();
}

TEST(HoaiFeeRanges, JsonGivesOneObjectForScripts)
{
    // With t = 0.5 von is the mean of 4109 and 5331, 4720, and bis the mean of 4768 and 6186,
    // 5477. A quarter of the 757 between them is 189.25, hence the fee of 4909.25.
    const CliRun run = hoaiFee(hoai({"44", "II", "30000", "--satz", "viertel", "--format", "json"}));
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The object must stand on one line, so that a script reading line by line receives it whole.
    EXPECT_EQ(run.out.count(u'\n'), 1);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(run.out.toUtf8(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << run.out.toStdString();
    const QJsonObject o = document.object();
    // § 44 rows 1 (25000: zone II 4109, 4768) and 2 (35000: 5331, 6186), t = 0.5.
    EXPECT_EQ(o.value("edition").toInt(), 2021);
    EXPECT_EQ(o.value("table").toInt(), 44);
    EXPECT_EQ(o.value("zone").toInt(), 2);
    EXPECT_EQ(o.value("aK").toDouble(), 30000);
    EXPECT_EQ(o.value("rate").toDouble(), 0.25);
    EXPECT_EQ(o.value("von").toDouble(), 4720);
    EXPECT_EQ(o.value("bis").toDouble(), 5477);
    EXPECT_EQ(o.value("fee").toDouble(), 4909.25);
    EXPECT_EQ(o.value("t").toDouble(), 0.5);
    // The default handed to toBool is the opposite of the expected value, so an object without
    // this key fails here instead of passing by accident. The lookup outside the table further
    // down does the same with false.
    EXPECT_EQ(o.value("outside_table").toBool(true), false);
    const QJsonArray rows = o.value("rows").toArray();
    // Fatal, because the checks below read both elements by index.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).toObject().value("row").toInt(), 1);
    EXPECT_EQ(rows.at(0).toObject().value("aK").toDouble(), 25000);
    EXPECT_EQ(rows.at(0).toObject().value("von").toDouble(), 4109);
    EXPECT_EQ(rows.at(1).toObject().value("row").toInt(), 2);
    EXPECT_EQ(rows.at(1).toObject().value("bis").toDouble(), 6186);

    // With phases and the later options: every key, money in cents.
    const CliRun full = hoaiFee(hoai({"35", "III", "500000", "--satz", "mittel", "--leistungsbild", "gebaeude", "--lph",
                                      "1-8", "--umbau", "20", "--nebenkosten", "5", "--ust", "19", "--format", "json"}));
    EXPECT_EQ(full.exitCode, 0) << full.err.toStdString();
    const QJsonObject f = QJsonDocument::fromJson(full.out.toUtf8()).object();
    for (const char *key : {"edition", "table", "title", "leistungsbild", "zone", "aK", "rate", "von", "bis", "fee",
                            "outside_table", "rows", "phases", "phases_percent", "phases_amount", "umbau_percent", "umbau",
                            "nebenkosten", "net", "ust_percent", "ust", "gross"})
        EXPECT_TRUE(f.contains(QLatin1String(key))) << key << " " << full.out.toStdString();
    EXPECT_EQ(f.value("leistungsbild").toString(), QString::fromUtf8("Gebäude"));
    EXPECT_EQ(f.value("fee").toDouble(), 70674.5);
    // Phases 1 to 9 make 100 %; leaving out phase 9 with its 2 % gives 98.
    EXPECT_EQ(f.value("phases_percent").toDouble(), 98);
    // This is the sum of the eight rounded phase amounts, two cents more than 98 % of the fee in
    // one step.
    EXPECT_EQ(f.value("phases_amount").toDouble(), 69261.03);
    EXPECT_EQ(f.value("umbau_percent").toDouble(), 20);
    EXPECT_EQ(f.value("umbau").toDouble(), 13852.21);
    EXPECT_EQ(f.value("nebenkosten").toDouble(), 4155.66);
    EXPECT_EQ(f.value("net").toDouble(), 87268.9);
    EXPECT_EQ(f.value("ust_percent").toDouble(), 19);
    EXPECT_EQ(f.value("ust").toDouble(), 16581.09);
    EXPECT_EQ(f.value("gross").toDouble(), 103849.99);
    const QJsonArray phases = f.value("phases").toArray();
    // The array counts from 0 while the phases count from 1, so at(7) below is LPH 8.
    ASSERT_EQ(phases.size(), 8);
    EXPECT_EQ(phases.at(0).toObject().value("lph").toInt(), 1);
    EXPECT_EQ(phases.at(0).toObject().value("name").toString(), QStringLiteral("Grundlagenermittlung"));
    EXPECT_EQ(phases.at(0).toObject().value("percent").toDouble(), 2);
    EXPECT_EQ(phases.at(0).toObject().value("amount").toDouble(), 1413.49);
    EXPECT_EQ(phases.at(7).toObject().value("amount").toDouble(), 22615.84);
    // Without them, no phase keys.
    EXPECT_FALSE(o.contains(QStringLiteral("phases")));
    // The first command asked for no phases or later options, so these keys have to be absent
    // altogether, not present with null or zero.
    EXPECT_FALSE(o.contains(QStringLiteral("gross")));

    // The table by its number in Anlage 1; the key in its unit.
    const CliRun anlage = hoaiFee(hoai({"1.4.8.1", "1", "20", "--format", "json"}));
    EXPECT_EQ(anlage.exitCode, 0) << anlage.err.toStdString();
    const QJsonObject a = QJsonDocument::fromJson(anlage.out.toUtf8()).object();
    EXPECT_EQ(a.value("table").toString(), QStringLiteral("1.4.8.1"));
    EXPECT_EQ(a.value("key").toString(), QStringLiteral("VE"));
    EXPECT_EQ(a.value("fee").toDouble(), 953);

    // Outside the table the object says so, without a fee, and the exit code is 2.
    const CliRun outside = hoaiFee(hoai({"44", "II", "20000", "--format", "json"}));
    // The aK of 20000 is below the first row of § 44, 25000. The command still prints its JSON
    // object, unlike the plain output, which stays empty when it refuses an aK.
    EXPECT_EQ(outside.exitCode, 2);
    const QJsonObject o2 = QJsonDocument::fromJson(outside.out.toUtf8()).object();
    EXPECT_EQ(o2.value("outside_table").toBool(false), true) << outside.out.toStdString();
    // isNull() is true for a JSON null but not for an absent key, so the object must contain "fee"
    // with the value null.
    EXPECT_TRUE(o2.value("fee").isNull());
    EXPECT_TRUE(o2.value("rows").toArray().isEmpty());
    EXPECT_EQ(outside.err.count(u'\n'), 1) << outside.err.toStdString();
}

// A zone the table lacks and an aK outside it: one German line on stderr, exit 2,
// nothing on stdout; --explain still prints the table and the inputs.
TEST(HoaiFeeRanges, OutsideTheTableOrZoneIsReportedNotClamped)
{
    // The values sit right outside the ends of the tables: 24999 and 25000001 by one euro for §
    // 35, 4999.99 and 4000000.01 by one cent for § 56. Zero and negative values get a message of
    // their own, because they are no valid input at all rather than an aK the table does not
    // reach. A leading minus, as in -1 or -100000, has to be read as a value and not as an option.
    const struct {
        QStringList args;
        const char *message;
    } cases[] = {
        {hoai({"35", "3", "24999"}), "Die Honorartafel zu § 35 Abs. 1 HOAI 2021 – Gebäude und Innenräume gibt für "
                                     "aK 24.999,00 € keinen Orientierungswert an (sie reicht von 25.000,00 € bis "
                                     "25.000.000,00 €); das Honorar ist zu vereinbaren."},
        {hoai({"35", "3", "0"}), "aK 0,00 € ist keine Eingabe für die Honorartafel zu § 35 Abs. 1"},
        {hoai({"35", "3", "0,00"}), "der Wert muss größer als 0 sein"},
        {hoai({"35", "3", "-100000"}), "aK −100.000,00 € ist keine Eingabe"},
        {hoai({"35", "3", "25000001"}), "für aK 25.000.001,00 € keinen Orientierungswert"},
        {hoai({"56", "1", "4999.99"}), "(sie reicht von 5.000,00 € bis 4.000.000,00 €)"},
        {hoai({"56", "1", "4000000.01"}), "keinen Orientierungswert"},
        {hoai({"21", "1", "0,25"}), "für 0,25 ha keinen Orientierungswert"},
        {hoai({"56", "4", "100000"}), "hat keine Honorarzone IV (nur I bis III)"},
        {hoai({"56", "V", "100000"}), "keine Honorarzone V"},
        {hoai({"35", "0", "100000"}), "keine Honorarzone 0"},
        {hoai({"35", "6", "100000"}), "keine Honorarzone 6"},
        {hoai({"35", "-1", "100000"}), "keine Honorarzone -1"},
        {hoai({"44", "6", "1"}), "keine Honorarzone 6"},   // the zone is checked first
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(shown(c.args));
        const CliRun run = hoaiFee(c.args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, QString());
        EXPECT_EQ(run.err.count(u'\n'), 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("hoai-fee: "))) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
        // An aK outside the table must not be described with this phrase or with § 7; the message
        // speaks of the Orientierungswert the table does not give.
        EXPECT_FALSE(run.err.contains(QString::fromUtf8("frei vereinbar"))) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains(QString::fromUtf8("§ 7"))) << run.err.toStdString();

        // The same command with --explain must keep the exit code and the exact error line. Only
        // stdout changes: it shows the table and the inputs but never reaches a line with a fee
        // formula.
        const CliRun explained = hoaiFee(c.args + QStringList{QStringLiteral("--explain")});
        EXPECT_EQ(explained.exitCode, 2);
        EXPECT_EQ(explained.err, run.err);
        EXPECT_TRUE(explained.out.startsWith(QStringLiteral("Honorartafel zu "))) << explained.out.toStdString();
        EXPECT_TRUE(explained.out.contains(QStringLiteral("Honorarzone "))) << explained.out.toStdString();
        EXPECT_FALSE(explained.out.contains(QStringLiteral("Honorar ="))) << explained.out.toStdString();
    }
    // The reason for the refusal is part of the derivation as well, so a reader of stdout alone
    // learns why it stops.
    const CliRun below = hoaiFee(hoai({"--explain", "35", "3", "20000"}));
    EXPECT_TRUE(below.out.contains(QString::fromUtf8("gibt für aK 20.000,00 € keinen Orientierungswert an")))
        << below.out.toStdString();
}

TEST(HoaiFeeRanges, WrongArgumentsGiveOneUsageLineAndExitTwo)
{
    // In these commands the arguments themselves are wrong: a count that does not fit, an unknown
    // word, an option given twice or without its value, or options that exclude each other, such
    // as JSON with --explain or points beside a fixed zone. Numbers follow a narrow grammar:
    // 4999.99 has a decimal point and 500.000,00 has thousands dots with a decimal comma, but
    // 1.234.567 has two dots and no comma, 12.34,5 has a wrong group, and 1e5 is not accepted
    // either.
    const QStringList cases[] = {
        {"--hoai"},
        {"--hoai", "2021"},
        {"--hoai", "2013", "35", "3", "100000"},
        {"--hoai", "", "35", "3", "100000"},
        {"--hoai", "2021", "--hoai", "2021", "35", "3", "100000"},
        hoai({"35", "3"}),
        hoai({"35", "3", "100000", "1"}),
        hoai({"34", "3", "100000"}),
        hoai({"035x", "3", "100000"}),
        hoai({"§35", "3", "100000"}),
        hoai({"99999999999", "3", "100000"}),
        hoai({"35", "VI", "100000"}),
        hoai({"35", "x", "100000"}),
        hoai({"35", "1.5", "100000"}),
        hoai({"35", "99999999999", "100000"}),
        hoai({"35", "3", "abc"}),
        hoai({"35", "3", "nan"}),
        hoai({"35", "3", "inf"}),
        hoai({"35", "3", ""}),
        hoai({"35", "3", "100000", "--satz"}),
        hoai({"35", "3", "100000", "--satz", "halb"}),
        hoai({"35", "3", "100000", "--satz", ""}),
        hoai({"35", "3", "100000", "--satz", "1.5"}),
        hoai({"35", "3", "100000", "--satz", "150%"}),
        hoai({"35", "3", "100000", "--satz", "-0.1"}),
        hoai({"35", "3", "100000", "--satz", "nan"}),
        hoai({"35", "3", "100000", "--satz", "%"}),
        hoai({"35", "3", "100000", "--satz", "mittel", "--satz", "basis"}),
        hoai({"35", "3", "100000", "--format", "xml"}),
        hoai({"35", "3", "100000", "--format", "json", "--explain"}),
        hoai({"35", "3", "100000", "--pdf", "x.pdf"}),
        hoai({"35", "3", "100000", "--explain", "--pdf"}),
        hoai({"35", "3", "100000", "--explain", "--pdf", ""}),
        hoai({"35", "3", "100000", "--bogus"}),
        hoai({"35", "3", "1.234.567"}),
        hoai({"35", "3", "12.34,5"}),
        hoai({"35", "3", "1e5"}),
        hoai({"35", "3", "100000,1234567"}),
        hoai({"35", "3", "1234567890123"}),
        hoai({"1.2", "3", "100000"}),
        hoai({"35", "-", "100000"}),
        hoai({"35", "3", "100000", "--punkte", "1,2,3,4,5,6"}),
        hoai({"35", "-", "100000", "--punkte", "1,x"}),
        hoai({"35", "3", "100000", "--leistungsbild", "garten"}),
        hoai({"56", "3", "100000", "--leistungsbild", "gebaeude"}),
        hoai({"56", "3", "100000", "--lph"}),
        hoai({"56", "3", "100000", "--lph", "1-10"}),
        hoai({"56", "3", "100000", "--lph", "1,1"}),
        hoai({"56", "3", "100000", "--lph", "8=x"}),
        hoai({"56", "3", "100000", "--umbau", "zwanzig"}),
        hoai({"56", "3", "100000", "--umbau", "20", "--umbau", "10"}),
        hoai({"56", "3", "100000", "--nebenkosten", "5x"}),
        hoai({"56", "3", "100000", "--nebenkosten", "12,345€"}),
        hoai({"56", "3", "100000", "--ust", "neunzehn"}),
        hoai({"56", "3", "100000", "--ust"}),
    };
    for (const QStringList &args : cases)
        feetest::expectUsageError(args);
    // One of the commands names x.pdf without asking for a derivation. The name is relative to the
    // working directory of the test, so a file found there would mean the program wrote before it
    // had checked its arguments.
    EXPECT_FALSE(QFile::exists(QStringLiteral("x.pdf")));
}

// --help stands anywhere in a --hoai command, as its other options do.
TEST(HoaiFeeRanges, HelpAnywhereInTheCommandPrintsTheHelp)
{
    // The plain --help serves as the reference, so the comparison holds in whatever language the
    // test environment selects.
    const CliRun first = hoaiFee({QStringLiteral("--help")});
    ASSERT_EQ(first.exitCode, 0);
    // The positions cover help right after the edition with no further arguments, the short form
    // at the end, and --help in the middle of the values with the edition behind it.
    for (const QStringList &args : {hoai({"--help"}), hoai({"35", "3", "100000", "-h"}),
                                    QStringList{"35", "--help", "--hoai", "2021", "3", "100000"}}) {
        SCOPED_TRACE(shown(args));
        const CliRun run = hoaiFee(args);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.out, first.out);
        EXPECT_EQ(run.err, QString());
    }
}

// --- The PDF of a derivation ---

class HoaiFeePdf : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test works with paths in
    // a directory that could not be created.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Only builds the name and creates nothing, which lets a test name a file in a folder that
    // does not exist.
    QString path(const char *name) const { return dir.filePath(QLatin1String(name)); }

    // Returns an empty string when the tool is not on the PATH and records a failure that names
    // the package. The test does not stop here, so callers have to check for the empty result.
    static QString tool(const char *name)
    {
        QString found = QStandardPaths::findExecutable(QLatin1String(name));
        if (found.isEmpty())
            ADD_FAILURE() << name << " is missing: scripts/install-deps.sh installs it (poppler-utils)";
        return found;
    }

    // Returns the exit code of the tool, or -1 when it is not found or does not finish within 30
    // seconds. Callers compare with 0, which covers all of these cases, and out is filled only
    // after the tool has finished.
    static int runTool(const char *name, const QStringList &args, QByteArray *out = nullptr)
    {
        const QString program = tool(name);
        if (program.isEmpty())
            return -1;
        QProcess process;
        process.start(program, args);
        if (!process.waitForFinished(30000))
            return -1;
        if (out)
            *out = process.readAllStandardOutput();
        return process.exitCode();
    }

    // GoogleTest builds a new fixture for each test, so every test starts with an empty directory,
    // and QTemporaryDir deletes it with its contents when the fixture is destroyed.
    QTemporaryDir dir;
};

// The share of pixels that are not white, over the whole page and its upper quarter.
struct Ink {
    // A fraction between 0 and 1 of all pixels of the page.
    double page = 0;
    // Relative to the upper quarter alone, so it can be compared directly with the share of the
    // page: evenly spread ink gives about the same value in both.
    double top = 0;
};

// Counts pixels with a gray value below 200 of 255, so pale edges of smoothed letters are left
// out. For an image of 400 × 600 pixels with 2400 dark ones, 1200 of them in the first 150 rows,
// the result is 2400 / 240000 = 0.01 for the page and 1200 / 60000 = 0.02 for the top. The image
// must not be empty, or the shares are divided by zero; the tests assert that it has loaded.
Ink inkOf(const QImage &image)
{
    qsizetype dark = 0, darkTop = 0;
    const int topRows = image.height() / 4;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 200) {
                ++dark;
                if (y < topRows)
                    ++darkTop;
            }
    // The cast comes before the multiplication, so the product and the divisions below are done in
    // floating point; integer division would turn nearly every share into 0.
    const double pixels = double(image.width()) * image.height();
    return {dark / pixels, darkTop / (pixels / 4)};
}

TEST_F(HoaiFeePdf, WritesOneGermanPageThatIsNotBlank)
{
    const QString pdf = path("Herleitung.pdf");
    // The same input as in the test of the derivation on stdout, so the PDF can be held against
    // amounts already known: 18280, 22798 and 20539.
    const CliRun run = hoaiFee(hoai({"--explain", "35", "3", "125000", "--satz", "mittel", "--pdf", pdf}));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QString::fromUtf8("= 20.539,00 €\n")));   // stdout still has the derivation
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5) == "%PDF-");

    // The text: title, edition and paragraph, inputs, rows, interpolation, rate, fee, date.
    QByteArray text;
    // The final "-" makes pdftotext write to stdout, where runTool collects it, and -layout keeps
    // the words of a line side by side as they stand on the page.
    ASSERT_EQ(runTool("pdftotext", {QStringLiteral("-layout"), pdf, QStringLiteral("-")}, &text), 0);
    const QString content = QString::fromUtf8(text);
    for (const char *part : {"Honorarermittlung nach HOAI 2021", "§ 35 Abs. 1 HOAI 2021 – Gebäude und Innenräume",
                             "125.000,00 €", "Honorarzone", "III", "Mittelsatz (p = 0,5)", "100.000,00 €",
                             "150.000,00 €", "15.005,00 €", "26.883,00 €", "= 0,5", "= 18.280,00 €",
                             "= 22.798,00 €", "Honorar: 20.539,00 €"})
        EXPECT_TRUE(content.contains(QString::fromUtf8(part))) << part << "\n" << content.toStdString();
    // Only the form of the date is tested, since its value changes with the day of the run.
    EXPECT_TRUE(content.contains(QRegularExpression(QStringLiteral("Erstellt am \\d\\d\\.\\d\\d\\.\\d{4}"))))
        << content.toStdString();

    // Rendered: exactly one page, with ink on it and the title at the top.
    const QString prefix = path("seite");
    // At 50 dots per inch an A4 page is about 413 × 585 pixels, which is plenty for measuring ink
    // and quick to walk through pixel by pixel. pdftoppm appends the page number to the prefix, so
    // the files are found by pattern below.
    ASSERT_EQ(runTool("pdftoppm", {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("50"), pdf, prefix}), 0);
    const QStringList pages = QDir(dir.path()).entryList({QStringLiteral("seite*.png")}, QDir::Files);
    ASSERT_EQ(pages.size(), 1) << pages.join(u' ').toStdString();
    const QImage image(dir.filePath(pages.first()));
    // An unreadable image would have no pixels, and inkOf would divide by zero.
    ASSERT_FALSE(image.isNull());
    EXPECT_LT(image.width(), image.height());   // A4 portrait
    const Ink ink = inkOf(image);
    // The bounds are wide because fonts differ between machines: under 0.5 % the page is
    // practically blank, over 50 % it is covered by something other than text.
    EXPECT_GT(ink.page, 0.005) << ink.page;
    EXPECT_LT(ink.page, 0.5) << ink.page;
    EXPECT_GT(ink.top, ink.page) << "the derivation starts at the top of the page";

    // Kept for a person to look at.
    const QString outputDir = QStringLiteral(QZ_BINARY_DIR) + "/test-output";
    QDir().mkpath(outputDir);
    // QFile::copy does not overwrite an existing file, so the image of an earlier run has to go
    // first or the copy would fail.
    QFile::remove(outputDir + "/hoai2021_herleitung.png");
    EXPECT_TRUE(QFile::copy(dir.filePath(pages.first()), outputDir + "/hoai2021_herleitung.png"));
}

// The full example: its pages rendered, the totals printed on them.
TEST_F(HoaiFeePdf, CarriesThePhasesAndTotals)
{
    const QString pdf = path("Honorar.pdf");
    // The command of the full example again, so the PDF has to show the same amounts as the plain,
    // explained and JSON output, down to the gross 103.849,99 €.
    const CliRun run = hoaiFee(hoai({"--explain", "35", "III", "500000", "--satz", "mittel", "--leistungsbild", "gebaeude",
                                     "--lph", "1-8", "--umbau", "20", "--nebenkosten", "5", "--ust", "19", "--pdf", pdf}));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    QByteArray text;
    // Run without -layout, unlike above: the text is searched as one stream, and the replacement
    // below turns each run of blanks and line ends into one space.
    ASSERT_EQ(runTool("pdftotext", {pdf, QStringLiteral("-")}, &text), 0);
    // Lines the page breaks are joined again.
    const QString content = QString::fromUtf8(text).replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    for (const char *part : {"Leistungsbild", "Gebäude", "500.000,00 €", "Mittelsatz (p = 0,5)", "= 70.674,50 €",
                             "1.413,49 €", "22.615,84 €", "= 69.261,03 €", "13.852,21 €", "4.155,66 €", "87.268,90 €",
                             "16.581,09 €", "Honorar brutto: 103.849,99 €"})
        EXPECT_TRUE(content.contains(QString::fromUtf8(part))) << part << "\n" << content.toStdString();

    const QString prefix = path("seite");
    ASSERT_EQ(runTool("pdftoppm", {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("50"), pdf, prefix}), 0);
    // Sorted by name, so that the index used for the copies follows the order of the pages.
    const QStringList pages = QDir(dir.path()).entryList({QStringLiteral("seite*.png")}, QDir::Files, QDir::Name);
    QByteArray info;
    // pdfinfo reads the number of pages from the document itself, which gives a count independent
    // of the images that were rendered.
    ASSERT_EQ(runTool("pdfinfo", {pdf}, &info), 0);
    const QRegularExpressionMatch count = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(info));
    ASSERT_TRUE(count.hasMatch()) << info.toStdString();
    EXPECT_EQ(pages.size(), count.captured(1).toInt());
    ASSERT_GE(pages.size(), 1);
    // The length may vary with the fonts, so a range of one to three pages is accepted instead of
    // a fixed number.
    EXPECT_LE(pages.size(), 3);
    for (const QString &page : pages) {
        const QImage image(dir.filePath(page));
        ASSERT_FALSE(image.isNull());
        EXPECT_LT(image.width(), image.height());
        // The limit is lower than for the single page above, because the last page may carry only
        // a few lines.
        EXPECT_GT(inkOf(image).page, 0.002) << page.toStdString();
    }
    const QString outputDir = QStringLiteral(QZ_BINARY_DIR) + "/test-output";
    QDir().mkpath(outputDir);
    for (int i = 0; i < pages.size(); ++i) {
        const QString target = outputDir + QStringLiteral("/hoai2021_honorar_%1.png").arg(i + 1);
        QFile::remove(target);
        EXPECT_TRUE(QFile::copy(dir.filePath(pages.at(i)), target));
    }
}

// The file is replaced in one step, and only when there is a derivation to write.
TEST_F(HoaiFeePdf, ReplacesTheFileOnlyOnSuccess)
{
    const QString pdf = path("alt.pdf");
    {
        // The inner block closes the file before the program runs, so the old content has reached
        // the disk by then.
        QFile old(pdf);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("alter Inhalt");
    }
    // Opens the file anew at each call, since the program may have put another file in its place.
    // A file that cannot be opened yields an empty array, so a deleted file also fails the
    // comparison with the old content.
    const auto content = [&pdf] {
        QFile file(pdf);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };

    // One command has an aK below the first row, 1000 against 25000, the other a zone § 56 does
    // not have. Neither leads to a fee, so the existing file must stay as it was, byte for byte.
    for (const QStringList &args : {hoai({"--explain", "35", "3", "1000", "--pdf", pdf}),
                                    hoai({"--explain", "56", "4", "100000", "--pdf", pdf})}) {
        SCOPED_TRACE(shown(args));
        EXPECT_EQ(hoaiFee(args).exitCode, 2);
        EXPECT_EQ(content(), QByteArray("alter Inhalt"));
    }

    const CliRun failed = hoaiFee(hoai({"--explain", "35", "3", "100000", "--pdf", path("fehlt/x.pdf")}));
    // Exit code 1 instead of 2: the input is valid and only the writing fails, because the folder
    // is not there. The program must not create that folder by itself.
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_EQ(failed.err.count(u'\n'), 1) << failed.err.toStdString();
    EXPECT_TRUE(failed.err.contains(QStringLiteral("kann nicht geschrieben werden: den Ordner gibt es nicht")))
        << failed.err.toStdString();
    EXPECT_FALSE(QFile::exists(path("fehlt/x.pdf")));

    EXPECT_EQ(hoaiFee(hoai({"--explain", "35", "3", "100000", "--pdf", pdf})).exitCode, 0);
    EXPECT_TRUE(content().startsWith("%PDF-"));
    // The list has to match exactly, so a file left over from writing would show up as a second
    // entry.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("alt.pdf")});   // no temporary left
}

// Qt Gui and the window system behind it are loaded for a PDF only, so a
// lookup binds none of their libraries when it starts.
TEST_F(HoaiFeePdf, TheProgramNeedsNoLibraryOfQtGuiOrTheWindowSystem)
{
    QProcess ldd;
    // ldd also lists the libraries that other libraries pull in, so an indirect dependency on Qt
    // Gui is found as well.
    ldd.start(QStringLiteral("ldd"), {QStringLiteral(QZ_HOAI_FEE)});
    ASSERT_TRUE(ldd.waitForFinished(30000));
    ASSERT_EQ(ldd.exitCode(), 0);
    const QString libraries = QString::fromLocal8Bit(ldd.readAllStandardOutput());
    // A positive check first: with an empty or unusable listing, all the checks for absence below
    // would pass without proving anything.
    ASSERT_TRUE(libraries.contains(QLatin1String("libQt6Core"))) << libraries.toStdString();
    for (const char *library : {"libQt6Gui", "libX11", "libxcb", "libxkbcommon", "libGL", "libEGL", "libfontconfig",
                                "libfreetype", "libharfbuzz", "libpng"}) {
        SCOPED_TRACE(library);
        EXPECT_FALSE(libraries.contains(QLatin1String(library))) << libraries.toStdString();
    }
}

// The program finds its PDF module by the path relative to its own folder, as
// an installation places it; without the module the lookups still work and
// --pdf is refused in one German line, the derivation on stdout and no file written.
TEST_F(HoaiFeePdf, TheModuleIsFoundBesideTheProgramAndItsAbsenceIsNamed)
{
    const QString builtProgram = QStringLiteral(QZ_HOAI_FEE);
    // The path from the folder of the built program to the module. With a program in build/cli and
    // a module in build/lib, for example, it would start with ../lib, and the test applies the
    // same path to the copied program.
    const QString relativeModule = QFileInfo(builtProgram).dir().relativeFilePath(QStringLiteral(QZ_HOAI_FEE_PDF_MODULE));
    // QFile::copy does not create folders, so the target folder has to exist before the program is
    // copied into it.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("prefix/bin")));
    const QString program = path("prefix/bin/hoai-fee");
    ASSERT_TRUE(QFile::copy(builtProgram, program));
    // cleanPath resolves the ".." parts. The later comparison of the error line needs the path in
    // this form, because the program is expected to name the module that way.
    const QString module = QDir::cleanPath(QFileInfo(program).dir().filePath(relativeModule));
    // A relative path that climbs too far would leave the prefix folder, and the copy of the
    // module further down would then land outside it.
    ASSERT_TRUE(module.startsWith(path("prefix/"))) << module.toStdString();

    // The older table lookup works without the module too: 27782.5 is half-way between 25565 and
    // 30000, and the mean of the zone 1 fees 2182 and 2558 is 2370.
    const CliRun lookup = hoaiFee({QStringLiteral("034"), QStringLiteral("1"), QStringLiteral("27782.5")}, program);
    EXPECT_EQ(lookup.exitCode, 0);
    EXPECT_EQ(lookup.out, QStringLiteral("2370\n"));
    const CliRun fee = hoaiFee(hoai({"35", "3", "100000", "--satz", "mittel"}), program);
    EXPECT_EQ(fee.exitCode, 0);
    EXPECT_EQ(fee.out, QStringLiteral("16859\n"));

    const QString pdf = path("Herleitung.pdf");
    const QStringList args = hoai({"--explain", "35", "3", "100000", "--pdf", pdf});
    // The module has not been copied yet, so the PDF is refused with exit code 1, although the
    // derivation itself succeeds.
    const CliRun refused = hoaiFee(args, program);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err, QStringLiteral("hoai-fee: Das PDF kann nicht erzeugt werden: Das Modul %1 lässt sich "
                                          "nicht laden.\n").arg(module));
    // Compared with a run of the built program without --pdf, so the failed PDF must not change or
    // shorten the derivation.
    EXPECT_EQ(refused.out, hoaiFee(hoai({"--explain", "35", "3", "100000"})).out);
    EXPECT_FALSE(QFile::exists(pdf));

    // Putting the module at the path named in the error line is the only change before the same
    // command runs again, so its success shows that this is the place the program looks in.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(module).path()));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QZ_HOAI_FEE_PDF_MODULE), module));
    const CliRun written = hoaiFee(args, program);
    EXPECT_EQ(written.exitCode, 0) << written.err.toStdString();
    EXPECT_EQ(written.err, QString());
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("%PDF-"));
}

} // namespace
