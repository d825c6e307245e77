// SPDX-License-Identifier: MIT
// hoai-fee --hoai 2021: the fee from the current HOAI's Honorartafeln as a
// number, as a German derivation, as JSON and as a one-page PDF; the refusals
// for a zone the table lacks, an aK outside the table and wrong arguments.
#include "hoai_fee_run.h"

#include <QDir>
#include <QFile>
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

QStringList hoai(const QStringList &args)
{
    return QStringList{QStringLiteral("--hoai"), QStringLiteral("2021")} + args;
}

TEST(HoaiFeeRanges, PrintsTheFeeAsAPlainNumber)
{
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
        EXPECT_EQ(run.out, QString::fromLatin1(c.out));
        EXPECT_EQ(run.err, QString());
    }
}

TEST(HoaiFeeRanges, ExplainShowsTableRowsTInterpolationRateAndFormula)
{
    const CliRun run = hoaiFee(hoai({"--explain", "35", "3", "125000", "--satz", "mittel"}));
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const char *const lines[] = {
        "Honorartafel zu § 35 Abs. 1 HOAI 2021 – Gebäude und Innenräume: 20 Zeilen, aK 25000 bis 25000000, "
        "Honorarzonen I bis V",
        "Honorarzone III, aK 125000",
        "untere Zeile 5: aK 100000, von 15005, bis 18713",
        "obere Zeile 6: aK 150000, von 21555, bis 26883",
        "t = (125000 - 100000) / (150000 - 100000) = 0.5",
        "von = 15005 + (21555 - 15005) * 0.5 = 18280",
        "bis = 18713 + (26883 - 18713) * 0.5 = 22798",
        "Satz: Mittelsatz, p = 0.5",
        "Honorar = von + p * (bis - von) = 18280 + 0.5 * (22798 - 18280) = 20539",
    };
    EXPECT_EQ(run.out.split(u'\n', Qt::SkipEmptyParts).size(), qsizetype(std::size(lines))) << run.out.toStdString();
    for (const char *line : lines)
        EXPECT_TRUE(run.out.contains(QString::fromUtf8(line) + u'\n')) << line << "\n" << run.out.toStdString();

    // At the last row both rows are that row; without --satz the Basissatz is named as such.
    const CliRun last = hoaiFee(hoai({"--explain", "56", "II", "4000000"}));
    EXPECT_EQ(last.exitCode, 0) << last.err.toStdString();
    for (const char *part : {"Zeile 20: aK 4000000, von 492410, bis 578046", "t = 0",
                             "Satz: Basissatz, p = 0 (kein Satz angegeben)", "= 492410\n"})
        EXPECT_TRUE(last.out.contains(QString::fromUtf8(part))) << part << "\n" << last.out.toStdString();
}

TEST(HoaiFeeRanges, JsonGivesOneObjectForScripts)
{
    const CliRun run = hoaiFee(hoai({"44", "II", "30000", "--satz", "viertel", "--format", "json"}));
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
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
    EXPECT_EQ(o.value("outside_table").toBool(true), false);
    const QJsonArray rows = o.value("rows").toArray();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).toObject().value("row").toInt(), 1);
    EXPECT_EQ(rows.at(0).toObject().value("aK").toDouble(), 25000);
    EXPECT_EQ(rows.at(0).toObject().value("von").toDouble(), 4109);
    EXPECT_EQ(rows.at(1).toObject().value("row").toInt(), 2);
    EXPECT_EQ(rows.at(1).toObject().value("bis").toDouble(), 6186);

    // Outside the table the object says so, without a fee, and the exit code is 2.
    const CliRun outside = hoaiFee(hoai({"44", "II", "20000", "--format", "json"}));
    EXPECT_EQ(outside.exitCode, 2);
    const QJsonObject o2 = QJsonDocument::fromJson(outside.out.toUtf8()).object();
    EXPECT_EQ(o2.value("outside_table").toBool(false), true) << outside.out.toStdString();
    EXPECT_TRUE(o2.value("fee").isNull());
    EXPECT_TRUE(o2.value("rows").toArray().isEmpty());
    EXPECT_EQ(outside.err.count(u'\n'), 1) << outside.err.toStdString();
}

// A zone the table lacks and an aK outside it: one German line on stderr, exit 2,
// nothing on stdout; --explain still prints the table and the inputs.
TEST(HoaiFeeRanges, OutsideTheTableOrZoneIsReportedNotClamped)
{
    const struct {
        QStringList args;
        const char *message;
    } cases[] = {
        {hoai({"35", "3", "24999"}), "aK 24999 liegt außerhalb der Honorartafel zu § 35 Abs. 1"},
        {hoai({"35", "3", "0"}), "frei vereinbar"},
        {hoai({"35", "3", "-100000"}), "außerhalb"},
        {hoai({"35", "3", "25000001"}), "aK 25000001 liegt außerhalb"},
        {hoai({"56", "1", "4999.99"}), "(aK 5000 bis 4000000)"},
        {hoai({"56", "1", "4000000.01"}), "außerhalb"},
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

        const CliRun explained = hoaiFee(c.args + QStringList{QStringLiteral("--explain")});
        EXPECT_EQ(explained.exitCode, 2);
        EXPECT_EQ(explained.err, run.err);
        EXPECT_TRUE(explained.out.startsWith(QStringLiteral("Honorartafel zu "))) << explained.out.toStdString();
        EXPECT_TRUE(explained.out.contains(QStringLiteral("Honorarzone "))) << explained.out.toStdString();
        EXPECT_FALSE(explained.out.contains(QStringLiteral("Honorar ="))) << explained.out.toStdString();
    }
    const CliRun below = hoaiFee(hoai({"--explain", "35", "3", "20000"}));
    EXPECT_TRUE(below.out.contains(QStringLiteral("aK 20000 liegt unter der ersten Zeile der Tafel: außerhalb der Tafel")))
        << below.out.toStdString();
}

TEST(HoaiFeeRanges, WrongArgumentsGiveOneUsageLineAndExitTwo)
{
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
    };
    for (const QStringList &args : cases)
        feetest::expectUsageError(args);
    EXPECT_FALSE(QFile::exists(QStringLiteral("x.pdf")));
}

// --help stands anywhere in a --hoai command, as its other options do.
TEST(HoaiFeeRanges, HelpAnywhereInTheCommandPrintsTheHelp)
{
    const CliRun first = hoaiFee({QStringLiteral("--help")});
    ASSERT_EQ(first.exitCode, 0);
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
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString path(const char *name) const { return dir.filePath(QLatin1String(name)); }

    static QString tool(const char *name)
    {
        QString found = QStandardPaths::findExecutable(QLatin1String(name));
        if (found.isEmpty())
            ADD_FAILURE() << name << " is missing: scripts/install-deps.sh installs it (poppler-utils)";
        return found;
    }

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

    QTemporaryDir dir;
};

// The share of pixels that are not white, over the whole page and its upper quarter.
struct Ink {
    double page = 0;
    double top = 0;
};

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
    const double pixels = double(image.width()) * image.height();
    return {dark / pixels, darkTop / (pixels / 4)};
}

TEST_F(HoaiFeePdf, WritesOneGermanPageThatIsNotBlank)
{
    const QString pdf = path("Herleitung.pdf");
    const CliRun run = hoaiFee(hoai({"--explain", "35", "3", "125000", "--satz", "mittel", "--pdf", pdf}));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("= 20539\n")));   // stdout still has the derivation
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5) == "%PDF-");

    // The text: title, edition and paragraph, inputs, rows, interpolation, rate, fee, date.
    QByteArray text;
    ASSERT_EQ(runTool("pdftotext", {QStringLiteral("-layout"), pdf, QStringLiteral("-")}, &text), 0);
    const QString content = QString::fromUtf8(text);
    for (const char *part : {"Honorarermittlung nach HOAI 2021", "§ 35 Abs. 1 HOAI 2021 – Gebäude und Innenräume",
                             "125.000,00 €", "Honorarzone", "III", "Mittelsatz (p = 0,5)", "100.000,00 €",
                             "150.000,00 €", "15.005,00 €", "26.883,00 €", "= 0,5", "= 18.280,00 €",
                             "= 22.798,00 €", "Honorar: 20.539,00 €"})
        EXPECT_TRUE(content.contains(QString::fromUtf8(part))) << part << "\n" << content.toStdString();
    EXPECT_TRUE(content.contains(QRegularExpression(QStringLiteral("Erstellt am \\d\\d\\.\\d\\d\\.\\d{4}"))))
        << content.toStdString();

    // Rendered: exactly one page, with ink on it and the title at the top.
    const QString prefix = path("seite");
    ASSERT_EQ(runTool("pdftoppm", {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("50"), pdf, prefix}), 0);
    const QStringList pages = QDir(dir.path()).entryList({QStringLiteral("seite*.png")}, QDir::Files);
    ASSERT_EQ(pages.size(), 1) << pages.join(u' ').toStdString();
    const QImage image(dir.filePath(pages.first()));
    ASSERT_FALSE(image.isNull());
    EXPECT_LT(image.width(), image.height());   // A4 portrait
    const Ink ink = inkOf(image);
    EXPECT_GT(ink.page, 0.005) << ink.page;
    EXPECT_LT(ink.page, 0.5) << ink.page;
    EXPECT_GT(ink.top, ink.page) << "the derivation starts at the top of the page";

    // Kept for a person to look at.
    const QString outputDir = QStringLiteral(QZ_BINARY_DIR) + "/test-output";
    QDir().mkpath(outputDir);
    QFile::remove(outputDir + "/hoai2021_herleitung.png");
    EXPECT_TRUE(QFile::copy(dir.filePath(pages.first()), outputDir + "/hoai2021_herleitung.png"));
}

// The file is replaced in one step, and only when there is a derivation to write.
TEST_F(HoaiFeePdf, ReplacesTheFileOnlyOnSuccess)
{
    const QString pdf = path("alt.pdf");
    {
        QFile old(pdf);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("alter Inhalt");
    }
    const auto content = [&pdf] {
        QFile file(pdf);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };

    for (const QStringList &args : {hoai({"--explain", "35", "3", "1000", "--pdf", pdf}),
                                    hoai({"--explain", "56", "4", "100000", "--pdf", pdf})}) {
        SCOPED_TRACE(shown(args));
        EXPECT_EQ(hoaiFee(args).exitCode, 2);
        EXPECT_EQ(content(), QByteArray("alter Inhalt"));
    }

    const CliRun failed = hoaiFee(hoai({"--explain", "35", "3", "100000", "--pdf", path("fehlt/x.pdf")}));
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_EQ(failed.err.count(u'\n'), 1) << failed.err.toStdString();
    EXPECT_TRUE(failed.err.contains(QStringLiteral("kann nicht geschrieben werden: den Ordner gibt es nicht")))
        << failed.err.toStdString();
    EXPECT_FALSE(QFile::exists(path("fehlt/x.pdf")));

    EXPECT_EQ(hoaiFee(hoai({"--explain", "35", "3", "100000", "--pdf", pdf})).exitCode, 0);
    EXPECT_TRUE(content().startsWith("%PDF-"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("alt.pdf")});   // no temporary left
}

} // namespace
