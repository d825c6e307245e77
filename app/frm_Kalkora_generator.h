#pragma once
// SPDX-License-Identifier: MIT
// The fee table source generator of the test window (its hidden button
// "qz intern: Tabellenerstellung"): reads the five semicolon-separated table
// files HOT034.csv ... HOTAHO.csv and writes the source text of the table
// constants, HOT.pas, into the same directory.  The build runs the same code to
// produce the table unit pas_KPX_Hot, so no table is ever typed by hand.
// GUI-free: Qt Core only.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace qz {

// One input table: the key in its file name and constant names, and its zone count.
struct FeeTableInput {
    const char *key;
    int zones;
};

// The five tables in the order they are read and written.
inline constexpr std::array<FeeTableInput, 5> kFeeTableInputs{{
    {"034", 5}, {"043", 5}, {"054", 3}, {"207", 5}, {"AHO", 3},
}};

// The fixed directory of the developer's tool: the directory the build took its tables from.
extern const char kFeeTableDir[];
// Where an installed program's tables lie, relative to its own directory
// ("../share/hoai-tabellen/fee-tables" beside ".../bin").
extern const char kInstalledFeeTableDir[];

// The directory of the developer's tool for a program in sProgramDir: the
// installed tables beside it when they are there (an installed program has no
// source tree), else kFeeTableDir.
QString feeTableDirectory(const QString &sProgramDir);
// The same for the running program (QCoreApplication::applicationDirPath()).
QString feeTableDirectory();
inline constexpr char kFeeTableOutputName[] = "HOT.pas";

QString feeTableFileName(const FeeTableInput &input);   // "HOT034.csv"

// Text files as the generator reads them: a byte-order mark selects UTF-8,
// UTF-16 LE or UTF-16 BE, otherwise the bytes are Windows-1252.  A line ends at
// CR LF, LF or CR; a line break at the very end adds no empty line.
QStringList decodeTextLines(const QByteArray &bytes);
// The lines of a decoded text, split as decodeTextLines splits them.
QStringList splitTextLines(const QString &text);
// Input files are regular files of at most this size (10 MB; the tables are a few KB).
inline constexpr qint64 kMaxInputFileBytes = 10 * 1024 * 1024;

// nullopt when the file cannot be read, is no regular file (a pipe, a device)
// or is larger than kMaxInputFileBytes; sError then holds a German message naming it.
std::optional<QStringList> loadTextLines(const QString &sPath, QString &sError);
// The same checks, the file's bytes undecoded (for files whose encoding is fixed).
std::optional<QByteArray> loadInputBytes(const QString &sPath, QString &sError);

// One table as read from its file: the heading dropped, then per line the
// fields 1 to Z+1 as numbers (a field that is not a number counts as 0).
struct FeeTableRows {
    FeeTableInput input;
    QList<QList<double>> rows;
};
// nullopt when there is no heading line to drop (an empty file).
std::optional<FeeTableRows> parseFeeTable(QStringList lines, const FeeTableInput &input);

// The number as the tables write it: shortest form, up to 15 significant digits, "." as decimal point.
QString feeTableNumber(double rValue);
// The block of constant declarations of one table ("MAXHOT034 = 29;" ... "  );").
QStringList feeTableBlock(const FeeTableRows &table);

// All five tables of sDir, each file read in full before anything is generated.
// nullopt on the first file that is missing, unreadable or empty (sError names it).
std::optional<QList<FeeTableRows>> readFeeTables(const QString &sDir, QString &sError);
// HOT.pas as bytes: the five blocks in order, every line ended by CR LF.
QByteArray feeTableSource(const QList<FeeTableRows> &tables);

// Replaces a file in one step (temporary file in the same directory, every
// write checked, then rename), so an interrupted write or a full disk never
// leaves a truncated file (qz::replaceFileWhole).  Returns an empty text on
// success, else a German error text; the old file then stays.
QString replaceFileAtomically(const QString &sPath, const QByteArray &bytes);

// German warnings for a table that is written as the rules say but is hardly
// meant so: an aK of 0 (a field that is no number, as in a UTF-16 file
// without byte-order mark) or an aK column that does not ascend.
QStringList feeTableWarnings(const FeeTableRows &table, const QString &sFileName);

// The developer's command: reads the five files in sDir and replaces sDir/HOT.pas.
// Returns an empty text on success, else a German error text naming the file;
// on failure HOT.pas is left exactly as it was.  pWarnings receives the
// feeTableWarnings of the five tables.
QString generateFeeTableSource(const QString &sDir, QStringList *pWarnings = nullptr);
// The same, but HOT.pas is written into sOutputDir (made when missing): the
// hidden button's click reads the tables of feeTableDirectory(), which may be
// an installed, read-only folder, and writes into the user's data folder.
QString generateFeeTableSource(const QString &sDir, const QString &sOutputDir, QStringList *pWarnings = nullptr);
// Where the hidden button writes HOT.pas: the user's data folder
// (QStandardPaths::GenericDataLocation/hoai-tabellen, ~/.local/share/hoai-tabellen).
QString feeTableOutputDirectory();
// The same on feeTableDirectory() (the hidden button's click).
QString generateFeeTableSource();

} // namespace qz
