#pragma once
// SPDX-License-Identifier: MIT
// The fee table files read the plain way, independent of the generator, so the
// tests can check the compiled tables and the lookups against the files.

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace feetest {

struct CsvTable {
    QString key;
    int zones = 0;
    QList<QList<double>> rows;   // aK, then the fee of zone 1 .. zones
};

// Reads dir/HOT<key>.csv: heading skipped, fields 1 to zones + 1 of every line.
inline CsvTable readCsvTable(const QString &dir, const QString &key, int zones)
{
    CsvTable table{key, zones, {}};
    QFile file(dir + QStringLiteral("/HOT") + key + QStringLiteral(".csv"));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot open " << file.fileName().toStdString();
        return table;
    }
    QStringList lines = QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList fields = lines.at(i).split(u';');
        QList<double> row;
        for (int f = 0; f <= zones; ++f)
            row.append(f < fields.size() ? fields.at(f).toDouble() : 0.0);
        table.rows.append(row);
    }
    return table;
}

// Reads a table of the current HOAI (hoai2021/HOAI2021_35.csv ...): heading
// skipped, every field of every line as a number (aK, von and bis per zone).
inline QList<QList<double>> readRangeCsv(const QString &path)
{
    QList<QList<double>> rows;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot open " << path.toStdString();
        return rows;
    }
    QStringList lines = QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QList<double> row;
        for (const QString &field : lines.at(i).split(u';')) {
            bool ok = false;
            row.append(field.toDouble(&ok));
            EXPECT_TRUE(ok) << path.toStdString() << " line " << i + 1;
        }
        rows.append(row);
    }
    return rows;
}

// The part of a table file's name after "HOAI2021_": "35" for § 35, "Anl1_2_3" for Anlage 1 Nr. 1.2.3.
inline QString fileStem(const char *id)
{
    const QString text = QString::fromLatin1(id);
    return text.contains(u'.') ? QStringLiteral("Anl") + QString(text).replace(u'.', u'_') : text;
}

inline QString buildTableDir() { return QStringLiteral(QZ_FEE_TABLE_DIR); }
inline QString shippedTableDir() { return QStringLiteral(QZ_SOURCE_DIR "/data/fee-tables"); }
inline QString hoai2021TableDir() { return QStringLiteral(QZ_SOURCE_DIR "/data/fee-tables/hoai2021"); }

} // namespace feetest
