// SPDX-License-Identifier: MIT
// Build-time tool: runs the fee table generator over the table directory
// (CMake option QZ_FEE_TABLE_DIR) and writes, from the same parsed rows,
//   OUT/HOT.pas              the generator's own output, and
//   OUT/app/pas_KPX_Hot.h    the table unit the lookups are compiled from,
// and, given the directory of the current HOAI's tables (hoai2021/),
//   OUT/app/hoai2021_tables.h  the Honorartafeln with von and bis per zone and the
//                              Leistungsbilder with their phases and zone points.
// The first two carry the numbers in the same text, so the C++ tables hold exactly the
// values HOT.pas declares.  A file is rewritten only when its content changes,
// so an unchanged table does not recompile its users.
//
// Usage: qz_fee_table_tool INPUT_DIR OUTPUT_DIR [HOAI2021_DIR]

#include "app/fee_range_tables_source.h"
#include "app/frm_Kalkora_generator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cmath>
#include <cstdio>

namespace {

constexpr char kHeaderName[] = "app/pas_KPX_Hot.h";
constexpr char kRangeHeaderName[] = "app/hoai2021_tables.h";

// The lookups search the aK column by bisection and need at least one row;
// a table that breaks this is refused here rather than giving wrong fees.
QString checkTable(const qz::FeeTableRows &table, const QString &fileName)
{
    if (table.rows.isEmpty())
        return QStringLiteral("%1 holds no table row after its heading").arg(fileName);
    for (qsizetype r = 0; r < table.rows.size(); ++r) {
        for (double value : table.rows.at(r))
            if (!std::isfinite(value))
                return QStringLiteral("%1, table row %2: a value is not a finite number").arg(fileName).arg(r + 1);
        if (r > 0 && !(table.rows.at(r).at(0) > table.rows.at(r - 1).at(0)))
            return QStringLiteral("%1, table row %2: aK %3 is not greater than the row before (%4)")
                .arg(fileName).arg(r + 1)
                .arg(qz::feeTableNumber(table.rows.at(r).at(0)), qz::feeTableNumber(table.rows.at(r - 1).at(0)));
    }
    return {};
}

QByteArray cppUnit(const QList<qz::FeeTableRows> &tables)
{
    QString text;
    QTextStream out(&text);
    out << "// The fee tables of the test window (unit pas_KPX_Hot).\n"
           "// Generated at build time by qz_fee_table_tool from HOT034.csv ... HOTAHO.csv\n"
           "// (CMake option QZ_FEE_TABLE_DIR), from the same rows as HOT.pas: edit those\n"
           "// files, not this one.  Table row r (1 to MAXHOTxxx) is index r - 1; column 0\n"
           "// holds the chargeable costs aK, column z the fee of fee zone z.\n"
           "#pragma once\n";
    for (const qz::FeeTableRows &table : tables) {
        const QString key = QLatin1String(table.input.key);
        out << "\ninline constexpr int MAXHOT" << key << " = " << table.rows.size() << ";\n";
        out << "inline constexpr double HS" << key << "[MAXHOT" << key << "][" << table.input.zones + 1
            << "] = {\n";
        for (const QList<double> &row : table.rows) {
            QStringList numbers;
            for (double value : row)
                numbers.append(qz::feeTableNumber(value));
            out << "    {" << numbers.join(QStringLiteral(", ")) << "},\n";
        }
        out << "};\n";
    }
    out.flush();
    return text.toUtf8();
}

QString writeIfChanged(const QString &path, const QByteArray &bytes)
{
    QFile old(path);
    if (old.open(QIODevice::ReadOnly) && old.readAll() == bytes)
        return {};
    old.close();
    QDir().mkpath(QFileInfo(path).absolutePath());
    return qz::replaceFileAtomically(path, bytes);
}

int fail(const QString &message)
{
    std::fprintf(stderr, "qz_fee_table_tool: %s\n", message.toLocal8Bit().constData());
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3 && argc != 4)
        return fail(QStringLiteral("usage: qz_fee_table_tool INPUT_DIR OUTPUT_DIR [HOAI2021_DIR]"));
    const QDir inputDir(QString::fromLocal8Bit(argv[1]));
    const QDir outputDir(QString::fromLocal8Bit(argv[2]));

    QString error;
    const auto tables = qz::readFeeTables(inputDir.path(), error);
    if (!tables)
        return fail(error);
    for (const qz::FeeTableRows &table : *tables) {
        error = checkTable(table, inputDir.filePath(qz::feeTableFileName(table.input)));
        if (!error.isEmpty())
            return fail(error);
    }

    // Every table is read and checked before anything is written.
    std::optional<qz::FeeRangeData> rangeTables;
    if (argc == 4) {
        rangeTables = qz::readFeeRangeTables(QString::fromLocal8Bit(argv[3]), error);
        if (!rangeTables)
            return fail(error);
    }

    error = writeIfChanged(outputDir.filePath(QLatin1String(qz::kFeeTableOutputName)), qz::feeTableSource(*tables));
    if (error.isEmpty())
        error = writeIfChanged(outputDir.filePath(QLatin1String(kHeaderName)), cppUnit(*tables));
    if (error.isEmpty() && rangeTables)
        error = writeIfChanged(outputDir.filePath(QLatin1String(kRangeHeaderName)),
                               qz::feeRangeTablesHeader(*rangeTables));
    return error.isEmpty() ? 0 : fail(error);
}
