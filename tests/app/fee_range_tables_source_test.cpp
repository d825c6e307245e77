// SPDX-License-Identifier: MIT
// The build step for the current HOAI's tables: qz_fee_table_tool given the
// directory hoai2021/ writes app/hoai2021_tables.h, and refuses tables the
// range lookup cannot serve before it writes anything.
#include "app/fee_range_tables_source.h"
#include "app/frm_Kalkora_generator.h"
#include "fee_table_csv.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so callers get no sign
// of the failure.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the whole file. The QFile closes on return, which flushes the bytes before run() starts
// the tool. A failed ASSERT_TRUE leaves only this function, and the caller carries on.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

// Gives each test its own pair of temporary directories. SetUp() fills the input side with the
// shipped tables, a test may then spoil one file through replaceRangeInput(), run() starts the
// real tool as a separate process, and the test judges it by exit code, by the text kept in errors
// and by the files named in outputs().
class FeeRangeTablesSource : public ::testing::Test {
protected:
    // Besides the call by the framework, the refusal test calls this before each case, so it must
    // work on directories already in use: it overwrites every input and clears the outputs.
    void SetUp() override
    {
        ASSERT_TRUE(input.isValid());
        ASSERT_TRUE(output.isValid());
        // QFile creates no directories, so this must come before the first replaceRangeInput().
        // mkpath also succeeds when the directory is already there, which the repeated calls rely
        // on.
        ASSERT_TRUE(QDir(input.path()).mkpath(QStringLiteral("hoai2021")));
        // The 2009 tables lie directly in the input directory and are needed in every run, with or
        // without the range tables.
        for (const qz::FeeTableInput &table : qz::kFeeTableInputs) {
            const QString name = qz::feeTableFileName(table);
            writeBytes(input.filePath(name), readBytes(feetest::shippedTableDir() + u'/' + name));
        }
        for (const qz::FeeRangeInput &table : qz::kHoai2021Inputs)
            replaceRangeInput(QLatin1String(table.file), readBytes(feetest::hoai2021TableDir() + u'/'
                                                                   + QLatin1String(table.file)));
        // These two files are not fee tables and so are not in kHoai2021Inputs, but the tool reads
        // them from the same directory.
        for (const char *file : {qz::kPhasesFile, qz::kZonePointsFile})
            replaceRangeInput(QLatin1String(file), readBytes(feetest::hoai2021TableDir() + u'/' + QLatin1String(file)));
        // Files left by an earlier run would make the checks for missing outputs fail. On the
        // first call there is nothing to remove, and the result of remove() is ignored.
        for (const QString &name : outputs())
            QFile::remove(name);
    }

    // Returns the tool's exit code, or -1 if it could not be started or did not finish within ten
    // seconds. In the -1 case errors still holds the text of the run before.
    int run(bool withRanges = true)
    {
        QStringList args{input.path(), output.path()};
        // The range directory is an optional third argument; leaving it out is what makes a run
        // for the 2009 tables alone.
        if (withRanges)
            args.append(rangeDir());
        QProcess process;
        process.start(QStringLiteral(QZ_FEE_TABLE_TOOL), args);
        if (!process.waitForFinished(10000))
            return -1;
        // Decoded with the local encoding, while the expected messages are decoded from UTF-8, so
        // messages with umlauts match only where both give the same text.
        errors = QString::fromLocal8Bit(process.readAllStandardError());
        return process.exitCode();
    }

    QString rangeDir() const { return input.filePath(QStringLiteral("hoai2021")); }
    void replaceRangeInput(const QString &name, const QByteArray &bytes) { writeBytes(rangeDir() + u'/' + name, bytes); }
    QString rangeHeader() const { return output.filePath(QStringLiteral("app/hoai2021_tables.h")); }
    // The files that must be absent after a refusal. The two 2009 outputs are among them, so a
    // fault in a 2021 table has to hold those back as well.
    QStringList outputs() const
    {
        return {rangeHeader(), output.filePath(QStringLiteral("app/pas_KPX_Hot.h")),
                output.filePath(QStringLiteral("HOT.pas"))};
    }

    // QTemporaryDir deletes its directory when the fixture is destroyed, so nothing passes from
    // one test to the next.
    QTemporaryDir input;
    QTemporaryDir output;
    QString errors;
};

TEST_F(FeeRangeTablesSource, WritesTheTablesWithEditionParagraphAndTitle)
{
    ASSERT_EQ(run(), 0) << errors.toStdString();
    const QString header = QString::fromUtf8(readBytes(rangeHeader()));
    // The array width follows from the zones: one amount plus von and bis for each, so five zones
    // give 1 + 2 * 5 = 11 columns and three give 7. In the first row of § 35 the value 3657 stands
    // twice, as bis of zone 1 and von of zone 2. Tables from Anlage 1 carry paragraph number 0 and
    // are told apart by their id, whose dots become underscores in the array name.
    for (const char *part : {
             "inline constexpr double kHoai2021Cells35[20][11] = {\n"
             "    {25000, 3120, 3657, 3657, 4339, 4339, 5412, 5412, 6094, 6094, 6631},\n",
             "    {25000000, 1436874, 1683837, 1683837, 1998153, 1998153, 2492079, 2492079, 2806395, 2806395, 3053358},\n};",
             "inline constexpr double kHoai2021Cells56[20][7] = {\n",
             "inline constexpr double kHoai2021Cells21[20][7] = {\n    {0.5, 5000, 5335, 5335, 7838, 7838, 10341},\n",
             "inline constexpr double kHoai2021CellsAnl1_4_8_1[19][11] = {\n",
             "{2021, 35, \"35\", \"§ 35 Abs. 1\", \"Gebäude und Innenräume\", \"aK\", 5, 20, &kHoai2021Cells35[0][0], 2, "
             "kHoai2021Cells35Profiles},",
             "{2021, 44, \"44\", \"§ 44 Abs. 1\", \"Ingenieurbauwerke\", \"aK\", 5, 20, &kHoai2021Cells44[0][0], 1, "
             "kHoai2021Cells44Profiles},",
             "{2021, 0, \"1.2.4\", \"Anlage 1 Nr. 1.2.4\", \"Bauakustik\", \"aK\", 3, 20, &kHoai2021CellsAnl1_2_4[0][0], 1, "
             "kHoai2021CellsAnl1_2_4Profiles},",
             "    {\"8\", \"Objektüberwachung – Bauüberwachung und Dokumentation\", 32},\n",
             "    {\"c\", \"Beurteilung der Baugrund- und Grundwasserverhältnisse, Empfehlungen, Hinweise, Angaben zur "
             "Bemessung der Gründung\", 50},\n",
             "    {\"Anforderungen an die Einbindung in die Umgebung\", 0, 6},\n",
             "{{0, 10}, {11, 18}, {19, 26}, {27, 34}, {35, 42}, };",
             "\"Gebäude\", \"§ 34 Abs. 3\", 9, kPhases",
             "\"Tragwerksplanung\", \"§ 51 Abs. 1\", 6, kPhases"})
        EXPECT_TRUE(header.contains(QString::fromUtf8(part))) << part;
}

// Without the third directory the tool writes what it always wrote, and no more.
TEST_F(FeeRangeTablesSource, WithoutTheDirectoryOnlyThe2009TablesAreWritten)
{
    ASSERT_EQ(run(false), 0) << errors.toStdString();
    // The hoai2021 directory does exist below the input directory here, so this also shows that
    // the tool does not pick it up unless it is named.
    EXPECT_FALSE(QFile::exists(rangeHeader()));
    // A comparison byte for byte with the stored copy, line endings included.
    EXPECT_EQ(readBytes(output.filePath(QStringLiteral("HOT.pas"))),
              readBytes(QStringLiteral(QZ_SOURCE_DIR "/tests/app/data/HOT.pas")));
}

// Each case spoils one file of an otherwise sound set, so the expected message can only come from
// that file.
TEST_F(FeeRangeTablesSource, RefusesUnsoundTablesBeforeWritingAnything)
{
    // A valid heading for three zones, 1 + 2 * 3 = 7 fields. Cases that start with it get past the
    // heading check and fail in the rows.
    const QByteArray heading56 = "aK;Zone I von;Zone I bis;Zone II von;Zone II bis;Zone III von;Zone III bis\r\n";
    const struct {
        const char *label;
        const char *file;
        QByteArray content;
        const char *message;
    } cases[] = {
        {"empty file", "HOAI2021_56.csv", "", "HOAI2021_56.csv: the heading must have 7 fields"},
        {"heading of five zones", "HOAI2021_56.csv",
         "aK;I von;I bis;II von;II bis;III von;III bis;IV von;IV bis;V von;V bis\r\n"
         "5000;1;2;2;3;3;4;4;5;5;6\r\n",
         "HOAI2021_56.csv: the heading must have 7 fields"},
        {"heading only", "HOAI2021_56.csv", heading56, "HOAI2021_56.csv holds no table row"},
        {"a field missing", "HOAI2021_56.csv", heading56 + "5000;10;20;20;30;30\r\n",
         "HOAI2021_56.csv, table row 1: field 7 is missing"},
        {"a field not a number", "HOAI2021_56.csv", heading56 + "5000;10;20;20;30;30;4o\r\n",
         "HOAI2021_56.csv, table row 1: field 7 is missing, not a number"},
        {"a thousands separator", "HOAI2021_56.csv", heading56 + "5.000,5;10;20;20;30;30;40\r\n",
         "HOAI2021_56.csv, table row 1: field 1"},
        {"a blank line", "HOAI2021_56.csv", heading56 + "5000;10;20;20;30;30;40\r\n\r\n",
         "HOAI2021_56.csv, table row 2: field 1"},
        {"bis below von", "HOAI2021_56.csv", heading56 + "5000;10;20;20;30;30;25\r\n",
         "HOAI2021_56.csv, table row 1: zone 3 has bis 25 below von 30"},
        {"bis not the next zone's von", "HOAI2021_44.csv",
         "aK;I von;I bis;II von;II bis;III von;III bis;IV von;IV bis;V von;V bis\r\n"
         "25000;3449;4109;4109;4768;4768;5428;5429;6036;6036;6696\r\n",
         "HOAI2021_44.csv, table row 1: bis 5428 of zone 3 is not von 5429 of zone 4"},
        {"aK not ascending", "HOAI2021_56.csv", heading56 + "5000;10;20;20;30;30;40\r\n4000;11;21;21;31;31;41\r\n",
         "HOAI2021_56.csv, table row 2: aK 4000 is not greater than the row before (5000)"},
        {"aK repeated", "HOAI2021_56.csv", heading56 + "5000;10;20;20;30;30;40\r\n5000;11;21;21;31;31;41\r\n",
         "HOAI2021_56.csv, table row 2: aK 5000"},
        {"a table of hectares headed aK", "HOAI2021_21.csv",
         "aK;Zone I von;Zone I bis;Zone II von;Zone II bis;Zone III von;Zone III bis\r\n0.5;1;2;2;3;3;4\r\n",
         "HOAI2021_21.csv: the heading must start with ha"},
        {"phases not UTF-8", "Leistungsphasen.csv",
         "Leistungsbild;Vorschrift;Honorartafel;LPH;Leistungsphase;Prozent\r\nGeb\xe4ude;x;\xa7 35;1;a;100\r\n",
         "Leistungsphasen.csv is not UTF-8 text"},
        {"phases of another heading", "Leistungsphasen.csv", "Leistungsbild;LPH;Prozent\r\n",
         "Leistungsphasen.csv: the heading must have 6 fields"},
        {"a phase line short of a field", "Leistungsphasen.csv",
         "Leistungsbild;Vorschrift;Honorartafel;LPH;Leistungsphase;Prozent\r\nGebäude;§ 34 Abs. 3;§ 35;1;Grundlagenermittlung\r\n",
         "Leistungsphasen.csv, line 2: 6 fields expected"},
        {"phases that do not add up to 100", "Leistungsphasen.csv",
         "Leistungsbild;Vorschrift;Honorartafel;LPH;Leistungsphase;Prozent\r\nGebäude;§ 34 Abs. 3;§ 35;1;a;60\r\n"
         "Gebäude;§ 34 Abs. 3;§ 35;2;b;30\r\n",
         "the phases of Gebäude add up to 90, not 100"},
        {"a phase given twice", "Leistungsphasen.csv",
         "Leistungsbild;Vorschrift;Honorartafel;LPH;Leistungsphase;Prozent\r\nGebäude;§ 34 Abs. 3;§ 35;1;a;50\r\n"
         "Gebäude;§ 34 Abs. 3;§ 35;1;b;50\r\n",
         "line 3: phase 1 of Gebäude is given twice"},
        {"a percentage that is no number", "Leistungsphasen.csv",
         "Leistungsbild;Vorschrift;Honorartafel;LPH;Leistungsphase;Prozent\r\nGebäude;§ 34 Abs. 3;§ 35;1;a;1OO\r\n",
         "line 2: the percentage \"1OO\" is no number"},
        {"a table no Leistungsbild uses", "Leistungsphasen.csv",
         "Leistungsbild;Vorschrift;Honorartafel;LPH;Leistungsphase;Prozent\r\nGebäude;§ 34 Abs. 3;§ 35;1;a;100\r\n",
         "no Leistungsbild uses the table HOAI2021_20.csv"},
        {"a Honorartafel that is none of the tables", "Leistungsphasen.csv",
         "Leistungsbild;Vorschrift;Honorartafel;LPH;Leistungsphase;Prozent\r\nGebäude;§ 34 Abs. 3;§ 36;1;a;100\r\n",
         "line 2: the Honorartafel \"§ 36\" is none of the tables"},
        {"points of an unknown Leistungsbild", "Zonen-Punkte.csv",
         "Leistungsbild;Vorschrift;Typ;Nr;Bezeichnung;Punkte von;Punkte bis\r\nSchwimmbad;§ 1;Bewertungsmerkmal;1;a;;6\r\n",
         "line 2: Schwimmbad is no Leistungsbild"},
        {"zones that leave a gap", "Zonen-Punkte.csv",
         "Leistungsbild;Vorschrift;Typ;Nr;Bezeichnung;Punkte von;Punkte bis\r\n"
         "Bebauungsplan;§ 21;Bewertungsmerkmal;1;a;1;3\r\nBebauungsplan;§ 21;Honorarzone;I;I;;1\r\n"
         "Bebauungsplan;§ 21;Honorarzone;II;II;3;2\r\n",
         "line 4: the points \"3\" to \"2\" are no range"},
        {"a zone not one point above the one before", "Zonen-Punkte.csv",
         "Leistungsbild;Vorschrift;Typ;Nr;Bezeichnung;Punkte von;Punkte bis\r\n"
         "Bebauungsplan;§ 21;Bewertungsmerkmal;1;a;1;3\r\nBebauungsplan;§ 21;Honorarzone;I;I;;1\r\n"
         "Bebauungsplan;§ 21;Honorarzone;II;II;3;3\r\n",
         "line 4: zone II of Bebauungsplan does not start one point above the zone before"},
        {"fewer zones than the table", "Zonen-Punkte.csv",
         "Leistungsbild;Vorschrift;Typ;Nr;Bezeichnung;Punkte von;Punkte bis\r\n"
         "Bebauungsplan;§ 21;Bewertungsmerkmal;1;a;1;3\r\nBebauungsplan;§ 21;Honorarzone;I;I;;1\r\n"
         "Bebauungsplan;§ 21;Honorarzone;II;II;2;3\r\n",
         "Bebauungsplan has 2 zones, its table 3"},
        {"Merkmale whose maxima miss the last zone", "Zonen-Punkte.csv",
         "Leistungsbild;Vorschrift;Typ;Nr;Bezeichnung;Punkte von;Punkte bis\r\n"
         "Bebauungsplan;§ 21;Bewertungsmerkmal;1;a;1;3\r\nBebauungsplan;§ 21;Honorarzone;I;I;;1\r\n"
         "Bebauungsplan;§ 21;Honorarzone;II;II;2;3\r\nBebauungsplan;§ 21;Honorarzone;III;III;4;5\r\n",
         "the Merkmale of Bebauungsplan add up to 3 points, its last zone ends at 5"},
        {"a Merkmal out of turn", "Zonen-Punkte.csv",
         "Leistungsbild;Vorschrift;Typ;Nr;Bezeichnung;Punkte von;Punkte bis\r\nBebauungsplan;§ 21;Bewertungsmerkmal;2;a;1;3\r\n",
         "line 2: Merkmal 2 of Bebauungsplan is not numbered 1"},
        {"an unknown type of line", "Zonen-Punkte.csv",
         "Leistungsbild;Vorschrift;Typ;Nr;Bezeichnung;Punkte von;Punkte bis\r\nBebauungsplan;§ 21;Zuschlag;1;a;1;3\r\n",
         "line 2: unknown Typ \"Zuschlag\""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        // The directories last for the whole test, so without this the file spoiled by the
        // previous case would still be there and could cause the refusal instead.
        SetUp();
        replaceRangeInput(QLatin1String(c.file), c.content);
        // Exactly 1 is expected, which keeps a refusal apart from the -1 of a tool that did not
        // start or finish. EXPECT lets the remaining cases run after a failure.
        EXPECT_EQ(run(), 1);
        // The case's source text is UTF-8 and some messages contain umlauts or §, hence fromUtf8
        // and not QLatin1String.
        EXPECT_TRUE(errors.contains(QString::fromUtf8(c.message))) << errors.toStdString();
        for (const QString &name : outputs())
            EXPECT_FALSE(QFile::exists(name)) << name.toStdString();
    }

    SCOPED_TRACE("missing file");
    // The last case of the loop left a spoiled Zonen-Punkte.csv behind, which has to be restored
    // before the missing file can be the only fault.
    SetUp();
    // Asserted, because if the file were not removed the tool would see a complete set and the
    // checks below would mean nothing.
    ASSERT_TRUE(QFile::remove(rangeDir() + QStringLiteral("/HOAI2021_44.csv")));
    EXPECT_EQ(run(), 1);
    // Only the file's name is required here, not the wording around it.
    EXPECT_TRUE(errors.contains(QStringLiteral("HOAI2021_44.csv"))) << errors.toStdString();
    for (const QString &name : outputs())
        EXPECT_FALSE(QFile::exists(name)) << name.toStdString();
}

} // namespace
