// SPDX-License-Identifier: MIT

#include "app/frm_Kalkora_generator.h"

#include "util/cmod_string.h"
#include "util/file_write.h"
#include "util/windows1252.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qz {

// Both paths are macros set at build time. The first is used as it stands, as the fallback; the
// second is resolved against the program's directory in feeTableDirectory, so an installed program
// can be moved together with its tables.
const char kFeeTableDir[] = QZ_FEE_TABLE_DIR;
const char kInstalledFeeTableDir[] = QZ_INSTALLED_FEE_TABLE_DIR;

// Only the first table's file is looked for, as a sign that the tables are installed. If it is
// there but another is missing, the installed directory is still chosen and readFeeTables reports
// the missing file.
QString feeTableDirectory(const QString &sProgramDir)
{
    const QDir installed(QDir(sProgramDir).filePath(QLatin1String(kInstalledFeeTableDir)));
    // With an empty program directory the installed path would be resolved against the current
    // working directory, so whatever lay there could be picked up; the test rules that out.
    if (!sProgramDir.isEmpty() && installed.exists(feeTableFileName(kFeeTableInputs.front())))
        return installed.absolutePath();
    return QString::fromUtf8(kFeeTableDir);
}

QString feeTableDirectory()
{
    // applicationDirPath() needs an application object. Without one the empty string leads the
    // overload straight to the built-in directory.
    return feeTableDirectory(QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString());
}

namespace {

QString shownPath(const QString &sPath)
{
    return QDir::toNativeSeparators(sPath);
}

// The byte-order mark alone decides the encoding. Without one the bytes are read as Windows-1252,
// so UTF-8 without a mark keeps its digits but shows an umlaut as two characters, and UTF-16
// without a mark gets a NUL beside each digit, which feeTableWarnings hints at.
QString decodeText(const QByteArray &bytes)
{
    // The byte-order mark is taken off here, so the decoders must not skip another one.
    const auto decode = [&bytes](QStringConverter::Encoding encoding, int bomSize) {
        QStringDecoder decoder(encoding, QStringConverter::Flag::ConvertInitialBom);
        return QString(decoder(QByteArrayView(bytes).sliced(bomSize)));
    };
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return decode(QStringConverter::Utf8, 3);
    if (bytes.startsWith("\xFF\xFE"))
        return decode(QStringConverter::Utf16LE, 2);
    if (bytes.startsWith("\xFE\xFF"))
        return decode(QStringConverter::Utf16BE, 2);
    return fromWindows1252(bytes);
}

} // namespace

QString feeTableFileName(const FeeTableInput &input)
{
    return QStringLiteral("HOT%1.csv").arg(QLatin1String(input.key));
}

QStringList decodeTextLines(const QByteArray &bytes)
{
    return splitTextLines(decodeText(bytes));
}

// Takes CR LF, a lone CR and a lone LF each as one line end. Blank lines inside the text are kept,
// but a final line end opens no further line: "a\r\n\r\nb\r\n" gives "a", "" and "b", and an empty
// text gives an empty list.
QStringList splitTextLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        // Steps over the LF of a CR LF pair; otherwise it would count as a second line end and put
        // an empty line after every real one.
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

std::optional<QStringList> loadTextLines(const QString &sPath, QString &sError)
{
    const std::optional<QByteArray> bytes = loadInputBytes(sPath, sError);
    if (!bytes)
        return std::nullopt;
    return decodeTextLines(*bytes);
}

// Returns the bytes, or nullopt with the reason in sError. Until the QFile has taken over the
// descriptor, each early return has to close it by hand.
std::optional<QByteArray> loadInputBytes(const QString &sPath, QString &sError)
{
    const QFileInfo info(sPath);
    if (!info.exists()) {
        sError = QStringLiteral("Die Eingabedatei „%1“ ist nicht vorhanden.").arg(shownPath(sPath));
        return std::nullopt;
    }
    // Opened without waiting (a FIFO would wait for a writer) and checked on
    // the open file itself: only a regular file of at most kMaxInputFileBytes
    // is read, so a pipe or a device (/dev/zero) cannot hang the run or fill memory.
    const int fd = ::open(QFile::encodeName(sPath).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        if (fd >= 0)
            ::close(fd);
        sError = QStringLiteral("Die Eingabedatei „%1“ kann nicht geöffnet werden.").arg(shownPath(sPath));
        return std::nullopt;
    }
    // A directory opens read-only without error on POSIX systems, so it gets as far as this test;
    // isDir() then only picks the message.
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        sError = info.isDir() ? QStringLiteral("Die Eingabedatei „%1“ kann nicht geöffnet werden.").arg(shownPath(sPath))
                              : QStringLiteral("Die Eingabedatei „%1“ ist keine gewöhnliche Datei (sondern ein Gerät, "
                                               "eine Pipe oder ein Socket) und wird nicht gelesen.")
                                    .arg(shownPath(sPath));
        return std::nullopt;
    }
    const auto tooLarge = [&] {
        sError = QStringLiteral("Die Eingabedatei „%1“ ist größer als %2 MB und wird nicht gelesen.")
                     .arg(shownPath(sPath))
                     .arg(kMaxInputFileBytes / (1024 * 1024));
        return std::nullopt;
    };
    // Refuses an oversized file before anything is read. The size can still change afterwards,
    // hence the second test after the read.
    if (st.st_size > kMaxInputFileBytes) {
        ::close(fd);
        return tooLarge();
    }
    // AutoCloseHandle hands the descriptor to the QFile, whose destructor closes it; the returns
    // after a successful open must therefore not close it again.
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        sError = QStringLiteral("Die Eingabedatei „%1“ kann nicht geöffnet werden.").arg(shownPath(sPath));
        return std::nullopt;
    }
    // A file that grows while it is read stops at the cap as well.
    const QByteArray bytes = file.read(kMaxInputFileBytes + 1);
    // One byte more than the cap was asked for, so a file of exactly kMaxInputFileBytes passes and
    // only a longer one yields the extra byte.
    if (bytes.size() > kMaxInputFileBytes)
        return tooLarge();
    // read() returns what it got before an error, so without this test a truncated table could
    // pass as a whole one.
    if (file.error() != QFileDevice::NoError) {
        sError = QStringLiteral("Die Eingabedatei „%1“ kann nicht gelesen werden: %2")
                     .arg(shownPath(sPath), file.errorString());
        return std::nullopt;
    }
    return bytes;
}

// Returns nullopt only when there is no line at all; a heading alone gives a table with no rows.
// Every further line, blank ones included, becomes a row of zones + 1 numbers, aK first and then
// one fee per zone. A field that is no number becomes 0 instead of an error, and feeTableWarnings
// reports this only for the aK column.
std::optional<FeeTableRows> parseFeeTable(QStringList lines, const FeeTableInput &input)
{
    if (lines.isEmpty())
        return std::nullopt;
    lines.removeFirst();   // the heading, whatever it holds

    FeeTableRows table{input, {}};
    table.rows.reserve(lines.size());
    for (const QString &line : std::as_const(lines)) {
        QList<double> row;
        row.reserve(input.zones + 1);
        for (int field = 1; field <= input.zones + 1; ++field)
            row.append(TextToFloatDef(GetField(line, field), 0));
        table.rows.append(row);
    }
    return table;
}

QString feeTableNumber(double rValue)
{
    return FloatToText(false, rValue);
}

// Writes one table as Pascal constants. The row count becomes MAXHOT, which is also the array's
// upper bound, so the two agree. Two rows for key 054 with 3 zones give "MAXHOT054 = 2;",
// "HS054:Array[1..MAXHOT054,0..3] of Double =", the opening bracket, the two rows and the closing
// bracket: the rows plus the 4 lines reserved above them.
QStringList feeTableBlock(const FeeTableRows &table)
{
    const QString key = QLatin1String(table.input.key);
    QStringList block;
    block.reserve(table.rows.size() + 4);
    block.append(QStringLiteral("MAXHOT%1 = %2;").arg(key).arg(table.rows.size()));
    block.append(QStringLiteral("HS%1:Array[1..MAXHOT%1,0..%2] of Double =").arg(key).arg(table.input.zones));
    block.append(QStringLiteral("  ("));
    bool first = true;
    for (const QList<double> &row : table.rows) {
        QStringList numbers;
        numbers.reserve(row.size());
        for (double value : row)
            numbers.append(feeTableNumber(value));
        // The comma stands before each row but the first, so no row needs to know whether another
        // follows.
        block.append((first ? QStringLiteral("    (") : QStringLiteral("  , ("))
                     + numbers.join(u',') + u')');
        first = false;
    }
    block.append(QStringLiteral("  );"));
    return block;
}

// Loads all files before parsing any, so an unreadable file is reported ahead of an empty one,
// even if the empty one comes earlier. The first failure ends the run; the tables come back in the
// order of kFeeTableInputs.
std::optional<QList<FeeTableRows>> readFeeTables(const QString &sDir, QString &sError)
{
    const QDir dir(sDir);
    QList<QStringList> files;
    for (const FeeTableInput &input : kFeeTableInputs) {
        auto lines = loadTextLines(dir.filePath(feeTableFileName(input)), sError);
        if (!lines)
            return std::nullopt;
        files.append(std::move(*lines));
    }

    QList<FeeTableRows> tables;
    for (std::size_t i = 0; i < kFeeTableInputs.size(); ++i) {
        auto table = parseFeeTable(files.at(qsizetype(i)), kFeeTableInputs[i]);
        if (!table) {
            sError = QStringLiteral("Die Eingabedatei „%1“ ist leer: es fehlt die Überschriftszeile.")
                         .arg(shownPath(dir.filePath(feeTableFileName(kFeeTableInputs[i]))));
            return std::nullopt;
        }
        tables.append(std::move(*table));
    }
    return tables;
}

QByteArray feeTableSource(const QList<FeeTableRows> &tables)
{
    QString text;
    for (const FeeTableRows &table : tables)
        for (const QString &line : feeTableBlock(table))
            text += line + QStringLiteral("\r\n");
    return toWindows1252(text);
}

// The returned text is passed on as the generator's result, where an empty string means success.
QString replaceFileAtomically(const QString &sPath, const QByteArray &bytes)
{
    return replaceFileWhole(sPath, bytes);
}

// Checks the aK column only, because the lookup's bisection and its division by the difference of
// neighbouring aK values rely on strictly ascending amounts. The findings are returned as text and
// do not stop the generation.
QStringList feeTableWarnings(const FeeTableRows &table, const QString &sFileName)
{
    QStringList warnings;
    const QString file = shownPath(sFileName);
    qsizetype zeroRows = 0, firstZero = 0, fallingRows = 0, firstFalling = 0;
    for (qsizetype r = 0; r < table.rows.size(); ++r) {
        const double aK = table.rows.at(r).value(0);
        // The counter goes up only when the test before it holds, and its old value 0 marks the
        // first hit. With aK 0, 100, 100, 50 there is one zero row, row 1, and two rows that do
        // not rise, first row 3. Each row is compared with its direct predecessor, not with the
        // largest aK so far.
        if (aK == 0 && zeroRows++ == 0)
            firstZero = r + 1;
        if (r > 0 && !(aK > table.rows.at(r - 1).value(0)) && fallingRows++ == 0)
            firstFalling = r + 1;
    }
    // Row numbers are the table's (the file line is one more, after the heading).
    if (zeroRows > 0)
        warnings << QStringLiteral("Warnung: In „%1“ ist aK in %2 Tabellenzeile(n) 0, zuerst in Zeile %3 "
                                   "(kein Zahlenwert? Die Datei ist vielleicht UTF-16 ohne Byte-Order-Mark).")
                        .arg(file).arg(zeroRows).arg(firstZero);
    if (fallingRows > 0)
        warnings << QStringLiteral("Warnung: In „%1“ steigt die aK-Spalte nicht an: %2 Tabellenzeile(n) haben "
                                   "kein größeres aK als die Zeile davor, zuerst Zeile %3.")
                        .arg(file).arg(fallingRows).arg(firstFalling);
    return warnings;
}

QString generateFeeTableSource(const QString &sDir, QStringList *pWarnings)
{
    return generateFeeTableSource(sDir, sDir, pWarnings);
}

QString feeTableOutputDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1String("/hoai-tabellen");
}

// Returns an empty string on success, else the error text. All tables are read before the output
// folder is touched, so a failed read leaves an existing output file as it was. Warnings are
// appended to the caller's list, which may be null, and are there even if the write then fails.
QString generateFeeTableSource(const QString &sDir, const QString &sOutputDir, QStringList *pWarnings)
{
    QString error;
    const auto tables = readFeeTables(sDir, error);
    if (!tables)
        return error;
    if (pWarnings)
        for (const FeeTableRows &table : *tables)
            *pWarnings << feeTableWarnings(table, QDir(sDir).filePath(feeTableFileName(table.input)));
    QDir().mkpath(sOutputDir);   // a folder that cannot be made fails the write, which names the file
    return replaceFileAtomically(QDir(sOutputDir).filePath(QLatin1String(kFeeTableOutputName)),
                                 feeTableSource(*tables));
}

// Goes through the overload with a single directory, so the output is written beside the tables
// and not into feeTableOutputDirectory().
QString generateFeeTableSource()
{
    return generateFeeTableSource(feeTableDirectory());
}

} // namespace qz
