// SPDX-License-Identifier: MIT

#include "app/fee_range_tables_source.h"

#include "app/frm_Kalkora_generator.h"

#include <QDir>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <cmath>

namespace qz {

namespace {

// Turns the CSV tables of one directory into the text of a C++ header holding them as constants,
// and refuses data that breaks the rules the lookup needs. readFeeRangeTables loads the tables in
// the order of kHoai2021Inputs, and checkRows tests each one. Then readPhases creates the
// Leistungsbilder and checks them against the tables, and readZonePoints adds points to those same
// entries, so this order is fixed. The checkers return an error text, where an empty one means
// success, and the first error ends the run without a result. feeRangeTablesHeader checks nothing
// itself and relies on data that has passed all of this.
QString number(double value)
{
    return feeTableNumber(value);
}

// What the range lookup relies on, so a table that breaks it stops the build
// instead of giving wrong fees: at least one row; every cell a number above 0
// (the parser reads a missing or broken field as 0); aK strictly ascending; in
// every zone von not above bis; and, as in the published tables, each zone's
// bis is the next zone's von (a typing error shows there first).
QString checkRows(const FeeRangeRows &table, const QString &fileName)
{
    const int zones = table.input.zones;
    // A file whose parsing failed also ends here, because readFeeRangeTables hands it over with an
    // empty row list.
    if (table.rows.isEmpty())
        return QStringLiteral("%1 holds no table row after its heading").arg(fileName);
    for (qsizetype r = 0; r < table.rows.size(); ++r) {
        const QList<double> &row = table.rows.at(r);
        const QString where = QStringLiteral("%1, table row %2").arg(fileName).arg(r + 1);
        // Both tests are needed: infinity is above 0 and is caught only by isfinite, while the
        // negated comparison catches 0 and negative values.
        for (qsizetype f = 0; f < row.size(); ++f)
            if (!std::isfinite(row.at(f)) || !(row.at(f) > 0))
                return QStringLiteral("%1: field %2 is missing, not a number or not above 0").arg(where).arg(f + 1);
        // Equal keys are refused too, because the interpolation divides by the difference of two
        // neighbouring keys, which would then be 0.
        if (r > 0 && !(row.at(0) > table.rows.at(r - 1).at(0)))
            return QStringLiteral("%1: aK %2 is not greater than the row before (%3)")
                .arg(where, number(row.at(0)), number(table.rows.at(r - 1).at(0)));
        for (int z = 1; z <= zones; ++z) {
            const double von = row.at(2 * z - 1), bis = row.at(2 * z);
            // Equal values pass: such a zone has no width, and every rate then gives the same fee,
            // von.
            if (bis < von)
                return QStringLiteral("%1: zone %2 has bis %3 below von %4").arg(where).arg(z).arg(number(bis), number(von));
            // The test for z < zones comes first because the last zone has no successor. With 3
            // zones a row has fields 0 to 6, and z = 3 would read field 7. The comparison is
            // exact, with no tolerance for rounding.
            if (z < zones && bis != row.at(2 * z + 1))
                return QStringLiteral("%1: bis %2 of zone %3 is not von %4 of zone %5")
                    .arg(where, number(bis)).arg(z).arg(number(row.at(2 * z + 1))).arg(z + 1);
        }
    }
    return {};
}

// Leistungsphasen.csv and Zonen-Punkte.csv carry German names: they are UTF-8
// (a byte-order mark is allowed) and are refused when they are not.
std::optional<QStringList> loadUtf8Lines(const QString &path, int fields, QString &sError)
{
    // The callers return sError as their own result, where an empty text means success, so every
    // failing path here has to leave a message in it.
    const std::optional<QByteArray> bytes = loadInputBytes(path, sError);
    if (!bytes)
        return std::nullopt;
    // Stateless makes a multi-byte sequence cut off at the end of the file count as an error
    // instead of being kept for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The type is spelled out because the decoder returns a lazy proxy. Converting it to QString
    // runs the decoding, and only after that does hasError say anything about these bytes.
    QString text = decoder(*bytes);
    if (decoder.hasError()) {
        sError = QStringLiteral("%1 is not UTF-8 text").arg(path);
        return std::nullopt;
    }
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QStringList lines = splitTextLines(text);
    // Fields are counted by their semicolons alone, with no quoting, so a name must not contain
    // one. The test for an empty list has to come before first().
    if (lines.isEmpty() || lines.first().count(u';') + 1 != fields) {
        sError = QStringLiteral("%1: the heading must have %2 fields").arg(path).arg(fields);
        return std::nullopt;
    }
    lines.removeFirst();
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines.at(i).count(u';') + 1 != fields) {
            sError = QStringLiteral("%1, line %2: %3 fields expected").arg(path).arg(i + 2).arg(fields);
            return std::nullopt;
        }
    return lines;
}

// A whole number of points; an empty field is 0 where the regulation says "bis zu N Punkte".
std::optional<int> points(const QString &field, bool emptyIsZero)
{
    // One to four digits limit the value to 9999, so toInt below cannot overflow. A sign, a blank
    // or a decimal such as "7.5" gives nullopt.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,4}$"));
    if (field.isEmpty() && emptyIsZero)
        return 0;
    if (!digits.match(field).hasMatch())
        return std::nullopt;
    return field.toInt();
}

// Every Leistungsbild with its phases: percentages above 0 that add up to 100,
// each phase once, and a Honorartafel that is one of the tables.
QString readPhases(const QString &path, const QList<FeeRangeRows> &tables, QList<ServiceProfileRows> &profiles)
{
    QString error;
    const auto lines = loadUtf8Lines(path, 6, error);
    if (!lines)
        return error;
    for (qsizetype i = 0; i < lines->size(); ++i) {
        // The fields by position: 0 Leistungsbild, 1 Vorschrift, 2 Honorartafel, 3 LPH, 4 name of
        // the phase, 5 percentage. loadUtf8Lines has made sure that there are six.
        const QStringList f = lines->at(i).split(u';');
        const QString where = QStringLiteral("%1, line %2").arg(path).arg(i + 2);
        if (f.at(0).isEmpty() || f.at(3).isEmpty() || f.at(4).isEmpty())
            return QStringLiteral("%1: Leistungsbild, LPH and Leistungsphase must not be empty").arg(where);
        bool ok = false;
        const double percent = f.at(5).toDouble(&ok);
        if (!ok || !(percent > 0) || !(percent <= 100))
            return QStringLiteral("%1: the percentage \"%2\" is no number above 0 up to 100").arg(where, f.at(5));
        const bool known = std::any_of(tables.cbegin(), tables.cend(), [&](const FeeRangeRows &t) {
            return QString::fromUtf8(t.input.phasesTable) == f.at(2);
        });
        if (!known)
            return QStringLiteral("%1: the Honorartafel \"%2\" is none of the tables").arg(where, f.at(2));
        // The name alone identifies a Leistungsbild. readZonePoints searches by the same field, so
        // a name must belong to one entry only.
        auto profile = std::find_if(profiles.begin(), profiles.end(),
                                    [&](const ServiceProfileRows &p) { return p.name == f.at(0); });
        if (profile == profiles.end()) {
            profiles.append(ServiceProfileRows{f.at(0), f.at(1), f.at(2), {}, {}, {}, {}});
            // append may move the list's storage, so the iterator found before it is no longer
            // valid and is taken again.
            profile = profiles.end() - 1;
        } else if (profile != profiles.end() - 1) {
            // Only the last entry may still grow. With lines for A, B and A again, the third line
            // finds A in front of B and is refused.
            return QStringLiteral("%1: the phases of %2 are not on consecutive lines").arg(where, f.at(0));
        } else if (profile->provision != f.at(1) || profile->phasesTable != f.at(2)) {
            return QStringLiteral("%1: %2 has another Vorschrift or Honorartafel than on its first line")
                .arg(where, f.at(0));
        }
        for (const PhaseRow &phase : std::as_const(profile->phases))
            if (phase.lph == f.at(3))
                return QStringLiteral("%1: phase %2 of %3 is given twice").arg(where, f.at(3), f.at(0));
        profile->phases.append(PhaseRow{f.at(3), f.at(4), percent});
    }
    // The sums can be tested only after the last line, when every Leistungsbild has all its
    // phases.
    for (const ServiceProfileRows &profile : std::as_const(profiles)) {
        double sum = 0;
        for (const PhaseRow &phase : profile.phases)
            sum += phase.percent;
        // The tolerance absorbs binary rounding, since percentages such as 0.1 have no exact
        // double, while a real difference of 0.01 is still refused.
        if (std::abs(sum - 100) > 1e-9)
            return QStringLiteral("%1: the phases of %2 add up to %3, not 100").arg(path, profile.name, number(sum));
    }
    // A table without a Leistungsbild would break the rule of FeeRangeTable that profileCount is
    // at least one, and its generated pointer array would have no entry.
    for (const FeeRangeRows &table : tables) {
        const bool served = std::any_of(profiles.cbegin(), profiles.cend(), [&](const ServiceProfileRows &p) {
            return p.phasesTable == QString::fromUtf8(table.input.phasesTable);
        });
        if (!served)
            return QStringLiteral("%1: no Leistungsbild uses the table %2").arg(path, QString::fromUtf8(table.input.file));
    }
    return {};
}

// The largest tables have five zones. The limit in readZonePoints has to match the length of this
// array.
const char *const kRomanZones[] = {"I", "II", "III", "IV", "V"};

// The first table with the matching Honorartafel decides. After readPhases has succeeded there is
// always one, so the 0 at the end is not reached from readZonePoints.
int zonesOf(const ServiceProfileRows &profile, const QList<FeeRangeRows> &tables)
{
    for (const FeeRangeRows &table : tables)
        if (QString::fromUtf8(table.input.phasesTable) == profile.phasesTable)
            return table.input.zones;
    return 0;
}

// The Bewertungsmerkmale and zone point ranges: Merkmale numbered 1, 2, ...
// each within its own range, zones I to Z as many as the table has, each
// starting one point above the one before, the last ending at the sum of the
// Merkmale's maxima, so every sum of points falls into exactly one zone.
QString readZonePoints(const QString &path, const QList<FeeRangeRows> &tables, QList<ServiceProfileRows> &profiles)
{
    QString error;
    const auto lines = loadUtf8Lines(path, 7, error);
    if (!lines)
        return error;
    for (qsizetype i = 0; i < lines->size(); ++i) {
        // The fields by position: 0 Leistungsbild, 1 Vorschrift, 2 Typ, 3 number, 4 name of the
        // Merkmal, 5 lowest and 6 highest points.
        const QStringList f = lines->at(i).split(u';');
        const QString where = QStringLiteral("%1, line %2").arg(path).arg(i + 2);
        const auto profile = std::find_if(profiles.begin(), profiles.end(),
                                          [&](const ServiceProfileRows &p) { return p.name == f.at(0); });
        if (profile == profiles.end())
            return QStringLiteral("%1: %2 is no Leistungsbild of %3").arg(where, f.at(0), QLatin1String(kPhasesFile));
        const QString &type = f.at(2);
        // Only the lower bound may be empty and then counts as 0. This is checked before the Typ
        // is looked at, so lines of every Typ need a valid range.
        const std::optional<int> low = points(f.at(5), true), high = points(f.at(6), false);
        if (!low || !high || *low > *high)
            return QStringLiteral("%1: the points \"%2\" to \"%3\" are no range of whole numbers")
                .arg(where, f.at(5), f.at(6));
        if (type == QLatin1String("Bewertungsmerkmal")) {
            // The number is compared as text with the count so far plus one, so after two Merkmale
            // only "3" is accepted, not "03".
            if (f.at(3) != QString::number(profile->criteria.size() + 1))
                return QStringLiteral("%1: Merkmal %2 of %3 is not numbered %4")
                    .arg(where, f.at(3), f.at(0)).arg(profile->criteria.size() + 1);
            if (!profile->zonePoints.isEmpty())
                return QStringLiteral("%1: a Merkmal of %2 after its zones").arg(where, f.at(0));
            profile->criteria.append(CriterionRow{f.at(4), *low, *high});
        } else if (type == QLatin1String("Honorarzone")) {
            // The number of zones stored so far is also the index of the next one: with two
            // stored, zone is 2 and the line must say "III".
            const qsizetype zone = profile->zonePoints.size();
            // The limit is tested before the array is indexed; a sixth zone would otherwise read
            // past its end.
            if (zone >= 5 || f.at(3) != QLatin1String(kRomanZones[zone]))
                return QStringLiteral("%1: zone %2 of %3 is not the next zone").arg(where, f.at(3), f.at(0));
            if (zone == 0 ? !f.at(5).isEmpty() && *low != 0 : *low != profile->zonePoints.last().maxPoints + 1)
                return QStringLiteral("%1: zone %2 of %3 does not start one point above the zone before")
                    .arg(where, f.at(3), f.at(0));
            // The provision comes from the first Honorarzone line that has one. The Vorschrift of
            // the Merkmal lines is not read.
            if (profile->pointsProvision.isEmpty())
                profile->pointsProvision = f.at(1);
            profile->zonePoints.append(ZonePointsRow{*low, *high});
        } else if (type != QLatin1String("Gewichtung")) {
            // A Gewichtung line does not get here: it has passed the checks on its Leistungsbild
            // and points, and nothing of it is stored.
            return QStringLiteral("%1: unknown Typ \"%2\"").arg(where, type);
        }
    }
    for (const ServiceProfileRows &profile : std::as_const(profiles)) {
        // A Leistungsbild without points is valid. Its pointsProvision stays empty, and the header
        // gets nullptr for both arrays.
        if (profile.criteria.isEmpty() && profile.zonePoints.isEmpty())
            continue;
        const int zones = zonesOf(profile, tables);
        // This comparison also protects the calls of last() below: every table has at least three
        // zones, so a list that passes is not empty.
        if (profile.zonePoints.size() != zones)
            return QStringLiteral("%1: %2 has %3 zones, its table %4").arg(path, profile.name)
                .arg(profile.zonePoints.size()).arg(zones);
        int maxSum = 0;
        for (const CriterionRow &criterion : profile.criteria)
            maxSum += criterion.maxPoints;
        // Merkmale with maxima of 6, 8 and 10 need a last zone ending at 24. Zones without
        // Merkmale are refused too; feeRangeTablesHeader writes the zone points only where there
        // are Merkmale.
        if (profile.criteria.isEmpty() || maxSum != profile.zonePoints.last().maxPoints)
            return QStringLiteral("%1: the Merkmale of %2 add up to %3 points, its last zone ends at %4")
                .arg(path, profile.name).arg(maxSum).arg(profile.zonePoints.last().maxPoints);
    }
    return {};
}

QString cString(const QString &text)
{
    QString escaped = text;
    // Backslashes must be doubled first. In the other order the backslash put before a quotation
    // mark would be doubled as well, and the mark would end the literal.
    escaped.replace(u'\\', QLatin1String("\\\\")).replace(u'"', QLatin1String("\\\""));
    return u'"' + escaped + u'"';
}

QString cellsName(const FeeRangeInput &input)
{
    // The name is the part between the first underscore and the first dot: HOAI2021_Anl1_2_3.csv
    // gives kHoai2021CellsAnl1_2_3. File names must therefore stay distinct and give valid
    // identifiers.
    QString stem = QString::fromUtf8(input.file).section(u'.', 0, 0);
    return QStringLiteral("kHoai%1Cells%2").arg(input.edition).arg(stem.section(u'_', 1));
}

} // namespace

std::optional<FeeRangeData> readFeeRangeTables(const QString &sDir, QString &sError)
{
    const QDir dir(sDir);
    FeeRangeData data;
    for (const FeeRangeInput &input : kHoai2021Inputs) {
        const QString path = QDir::toNativeSeparators(dir.filePath(QString::fromUtf8(input.file)));
        auto lines = loadTextLines(path, sError);
        if (!lines)
            return std::nullopt;
        // A heading with another number of fields belongs to a table of other zones,
        // one with another first field to a table of another key.
        const int fields = 1 + 2 * input.zones;
        // Three zones need 7 fields and five need 11.
        if (lines->isEmpty() || lines->first().count(u';') + 1 != fields) {
            sError = QStringLiteral("%1: the heading must have %2 fields (%3, then von and bis of %4 zones)")
                         .arg(path).arg(fields).arg(QLatin1String(input.keyName)).arg(input.zones);
            return std::nullopt;
        }
        if (lines->first().section(u';', 0, 0) != QLatin1String(input.keyName)) {
            sError = QStringLiteral("%1: the heading must start with %2").arg(path, QLatin1String(input.keyName));
            return std::nullopt;
        }
        // The generator's parser takes fields 1 to zones + 1; here they are the key and 2 × Z fees.
        const auto parsed = parseFeeTable(*lines, FeeTableInput{input.file, 2 * input.zones});
        // A failed parse becomes a table without rows, so checkRows reports it and no separate
        // error path is needed.
        FeeRangeRows table{input, parsed ? parsed->rows : QList<QList<double>>()};
        sError = checkRows(table, path);
        if (!sError.isEmpty())
            return std::nullopt;
        data.tables.append(std::move(table));
    }
    // readPhases needs the complete list of tables, since it looks up each Honorartafel there and
    // also checks that no table is left without a Leistungsbild.
    sError = readPhases(QDir::toNativeSeparators(dir.filePath(QLatin1String(kPhasesFile))), data.tables, data.profiles);
    // Runs only after readPhases has succeeded, because it adds to existing profiles and creates
    // none.
    if (sError.isEmpty())
        sError = readZonePoints(QDir::toNativeSeparators(dir.filePath(QLatin1String(kZonePointsFile))), data.tables,
                                data.profiles);
    if (!sError.isEmpty())
        return std::nullopt;
    return data;
}

QByteArray feeRangeTablesHeader(const FeeRangeData &data)
{
    QString text;
    QTextStream out(&text);
    out << "// The Honorartafeln of the current HOAI (values of 2013, kept in 2021) and the\n"
           "// Leistungsbilder they serve.  Generated at build time by qz_fee_table_tool from\n"
           "// hoai2021/HOAI2021_20.csv ..., Leistungsphasen.csv and Zonen-Punkte.csv in\n"
           "// data/fee-tables: edit those files, not this one.  Table row r (1 to rows) is\n"
           "// index r - 1; column 0 holds the key (aK, ha or VE), columns 2z - 1 and 2z the\n"
           "// von and bis of fee zone z.\n"
           "#pragma once\n\n"
           "#include \"app/fee_range_table.h\"\n\n"
           "#include <array>\n\n"
           "namespace qz {\n";
    // Profiles are written before the tables because the tables take their addresses. The index p
    // makes the names unique: entry 2 becomes kPhases2 and kProfile2.
    for (qsizetype p = 0; p < data.profiles.size(); ++p) {
        const ServiceProfileRows &profile = data.profiles.at(p);
        out << "\n// " << profile.name << "\n";
        out << "inline constexpr FeePhase kPhases" << p << "[] = {\n";
        for (const PhaseRow &phase : profile.phases)
            out << "    {" << cString(phase.lph) << ", " << cString(phase.name) << ", " << number(phase.percent) << "},\n";
        out << "};\n";
        QString criteria = QStringLiteral("nullptr"), zones = QStringLiteral("nullptr");
        if (!profile.criteria.isEmpty()) {
            criteria = QStringLiteral("kCriteria%1").arg(p);
            zones = QStringLiteral("kZonePoints%1").arg(p);
            out << "inline constexpr FeeCriterion " << criteria << "[] = {\n";
            for (const CriterionRow &criterion : profile.criteria)
                out << "    {" << cString(criterion.name) << ", " << criterion.minPoints << ", " << criterion.maxPoints
                    << "},\n";
            out << "};\n";
            out << "inline constexpr FeeZonePoints " << zones << "[] = {";
            for (const ZonePointsRow &zone : profile.zonePoints)
                out << "{" << zone.minPoints << ", " << zone.maxPoints << "}, ";
            out << "};\n";
        }
        // The values follow the member order of ServiceProfile, which is initialised by position.
        // A change to that struct has to be repeated here.
        out << "inline constexpr ServiceProfile kProfile" << p << "{" << cString(profile.name) << ", "
            << cString(profile.provision) << ", " << profile.phases.size() << ", kPhases" << p << ", "
            << cString(profile.pointsProvision) << ", " << profile.criteria.size() << ", " << criteria << ", "
            << zones << "};\n";
    }

    // The table entries are collected and written last: they refer to the cell and profile arrays
    // declared before them, and their number is the size of the final array.
    QStringList entries;
    for (const FeeRangeRows &table : data.tables) {
        const QString name = cellsName(table.input);
        out << "\ninline constexpr double " << name << "[" << table.rows.size() << "][" << 1 + 2 * table.input.zones
            << "] = {\n";
        for (const QList<double> &row : table.rows) {
            QStringList numbers;
            for (double value : row)
                numbers.append(number(value));
            out << "    {" << numbers.join(QStringLiteral(", ")) << "},\n";
        }
        out << "};\n";
        QStringList served;
        // Several tables can share one Honorartafel text, as those of Anlage 1 Nr. 1.2.3–1.2.5 do;
        // a matching profile is then listed under each of them.
        for (qsizetype p = 0; p < data.profiles.size(); ++p)
            if (data.profiles.at(p).phasesTable == QString::fromUtf8(table.input.phasesTable))
                served.append(QStringLiteral("&kProfile%1").arg(p));
        const QString profiles = name + QStringLiteral("Profiles");
        out << "inline constexpr const ServiceProfile *" << profiles << "[] = {" << served.join(QStringLiteral(", "))
            << "};\n";
        // The placeholders follow the member order of FeeRangeTable, and each arg call fills the
        // lowest numbers still open, so the calls must keep this order. The address of cell [0][0]
        // gives the row-after-row layout that cell() expects: with 5 zones a row has 11 values,
        // and von of zone 3 in row 2 is at offset 11 + 5 = 16.
        entries.append(QStringLiteral("    {%1, %2, \"%3\", \"%4\", \"%5\", \"%6\", %7, %8, &%9[0][0], %10, %11},\n")
                           .arg(table.input.edition).arg(table.input.paragraph)
                           .arg(QString::fromUtf8(table.input.id), QString::fromUtf8(table.input.section),
                                QString::fromUtf8(table.input.title), QString::fromUtf8(table.input.keyName))
                           .arg(table.input.zones).arg(table.rows.size()).arg(name).arg(served.size()).arg(profiles));
    }
    // The size equals the number of tables read, one per entry of kHoai2021Inputs. It has to agree
    // with the 20 in the return type of feeRangeTables.
    out << "\ninline constexpr std::array<FeeRangeTable, " << entries.size() << "> kFeeRangeTables{{\n";
    for (const QString &entry : std::as_const(entries))
        out << entry;
    out << "}};\n\n} // namespace qz\n";
    out.flush();
    return text.toUtf8();
}

} // namespace qz
