// SPDX-License-Identifier: MIT

#include "app/fee_range_tables_source.h"

#include "app/frm_Kalkora_generator.h"

#include <QDir>
#include <QStringList>
#include <QTextStream>

#include <cmath>

namespace qz {

namespace {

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
    if (table.rows.isEmpty())
        return QStringLiteral("%1 holds no table row after its heading").arg(fileName);
    for (qsizetype r = 0; r < table.rows.size(); ++r) {
        const QList<double> &row = table.rows.at(r);
        const QString where = QStringLiteral("%1, table row %2").arg(fileName).arg(r + 1);
        for (qsizetype f = 0; f < row.size(); ++f)
            if (!std::isfinite(row.at(f)) || !(row.at(f) > 0))
                return QStringLiteral("%1: field %2 is missing, not a number or not above 0").arg(where).arg(f + 1);
        if (r > 0 && !(row.at(0) > table.rows.at(r - 1).at(0)))
            return QStringLiteral("%1: aK %2 is not greater than the row before (%3)")
                .arg(where, number(row.at(0)), number(table.rows.at(r - 1).at(0)));
        for (int z = 1; z <= zones; ++z) {
            const double von = row.at(2 * z - 1), bis = row.at(2 * z);
            if (bis < von)
                return QStringLiteral("%1: zone %2 has bis %3 below von %4").arg(where).arg(z).arg(number(bis), number(von));
            if (z < zones && bis != row.at(2 * z + 1))
                return QStringLiteral("%1: bis %2 of zone %3 is not von %4 of zone %5")
                    .arg(where, number(bis)).arg(z).arg(number(row.at(2 * z + 1))).arg(z + 1);
        }
    }
    return {};
}

} // namespace

std::optional<QList<FeeRangeRows>> readFeeRangeTables(const QString &sDir, QString &sError)
{
    const QDir dir(sDir);
    QList<FeeRangeRows> tables;
    for (const FeeRangeInput &input : kHoai2021Inputs) {
        const QString path = QDir::toNativeSeparators(dir.filePath(QString::fromUtf8(input.file)));
        auto lines = loadTextLines(path, sError);
        if (!lines)
            return std::nullopt;
        // A heading with another number of fields belongs to a table of other zones.
        const int fields = 1 + 2 * input.zones;
        if (lines->isEmpty() || lines->first().count(u';') + 1 != fields) {
            sError = QStringLiteral("%1: the heading must have %2 fields (aK, then von and bis of %3 zones)")
                         .arg(path).arg(fields).arg(input.zones);
            return std::nullopt;
        }
        // The generator's parser takes fields 1 to zones + 1; here they are aK and 2 × Z fees.
        const auto parsed = parseFeeTable(*lines, FeeTableInput{input.file, 2 * input.zones});
        FeeRangeRows table{input, parsed ? parsed->rows : QList<QList<double>>()};
        sError = checkRows(table, path);
        if (!sError.isEmpty())
            return std::nullopt;
        tables.append(std::move(table));
    }
    return tables;
}

QByteArray feeRangeTablesHeader(const QList<FeeRangeRows> &tables)
{
    QString text;
    QTextStream out(&text);
    out << "// The Honorartafeln of the current HOAI (values of 2013, kept in 2021).\n"
           "// Generated at build time by qz_fee_table_tool from hoai2021/HOAI2021_35.csv ...\n"
           "// in data/fee-tables: edit those files, not this one.  Table row r (1 to rows)\n"
           "// is index r - 1; column 0 holds the chargeable costs aK, columns 2z - 1 and 2z\n"
           "// the von and bis of fee zone z.\n"
           "#pragma once\n\n"
           "#include \"app/fee_range_table.h\"\n\n"
           "#include <array>\n\n"
           "namespace qz {\n";
    QStringList entries;
    for (const FeeRangeRows &table : tables) {
        const QString name = QStringLiteral("kHoai%1Cells%2").arg(table.input.edition).arg(table.input.paragraph);
        out << "\ninline constexpr double " << name << "[" << table.rows.size() << "][" << 1 + 2 * table.input.zones
            << "] = {\n";
        for (const QList<double> &row : table.rows) {
            QStringList numbers;
            for (double value : row)
                numbers.append(number(value));
            out << "    {" << numbers.join(QStringLiteral(", ")) << "},\n";
        }
        out << "};\n";
        entries.append(QStringLiteral("    {%1, %2, \"%3\", \"%4\", %5, %6, &%7[0][0]},\n")
                           .arg(table.input.edition).arg(table.input.paragraph)
                           .arg(QString::fromUtf8(table.input.section), QString::fromUtf8(table.input.title))
                           .arg(table.input.zones).arg(table.rows.size()).arg(name));
    }
    out << "\ninline constexpr std::array<FeeRangeTable, " << entries.size() << "> kFeeRangeTables{{\n";
    for (const QString &entry : std::as_const(entries))
        out << entry;
    out << "}};\n\n} // namespace qz\n";
    out.flush();
    return text.toUtf8();
}

} // namespace qz
