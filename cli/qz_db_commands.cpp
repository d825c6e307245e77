// SPDX-License-Identifier: MIT

#include "cli/qz_db_commands.h"

#include "cli/qz_db_script_run.h"

#include "Sys/cprg_UserLogin.h"
#include "database/cprg_QZ_SQX_component.h"
#include "database/cprg_QZ_SQX_schema.h"
#include "platform/application_log.h"
#include "platform/db_connection.h"
#include "platform/db_dataset.h"
#include "platform/db_error.h"
#include "platform/db_query.h"
#include "platform/db_script.h"
#include "platform/message_dialog.h"
#include "platform/stored_utf8.h"
#include "util/cmod_date.h"
#include "util/cmod_string.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

namespace qz {
namespace {

const QString kUsage = QStringLiteral(
    "Aufruf: qz-db --profile DATEI check | init [BEREICH...] | sql ANWEISUNG | run [--ddl] DATEI|- | literal S|I|B|R|D|Z WERT"
    " | get GRUPPE CODE | set GRUPPE CODE WERT");

struct UsageError {
    QString message;
};

// Statements that return rows are opened as a query, all others executed.
bool returnsRows(const QString &sStatement)
{
    static const QStringList queryWords = {QStringLiteral("SELECT"), QStringLiteral("WITH"), QStringLiteral("PRAGMA"),
                                           QStringLiteral("SHOW"),   QStringLiteral("DESCRIBE"), QStringLiteral("DESC"),
                                           QStringLiteral("EXPLAIN"), QStringLiteral("VALUES")};
    QString sFirst = sStatement.trimmed();
    while (sFirst.startsWith(QLatin1Char('(')))
        sFirst = sFirst.mid(1).trimmed();
    // The leading word: ASCII letters up to the first other character.
    qsizetype iEnd = 0;
    while (iEnd < sFirst.size() && sFirst.at(iEnd).isLetter() && sFirst.at(iEnd).unicode() < 128)
        ++iEnd;
    return queryWords.contains(sFirst.left(iEnd).toUpper());
}

// The text of QString::number(d, 'g', 17), which takes a slow exact path for
// values with few digits (12.5): those are written by std::to_chars, whose text is
// the same when no digit is rounded away.
QString doubleText(double d)
{
    if (d == 0)
        return QStringLiteral("0");   // also for -0, as QString::number writes it
    if (!std::isfinite(d))
        return QString::number(d, 'g', 17);
    char text[64];
    const char *end = std::to_chars(text, text + sizeof text, d, std::chars_format::general, 17).ptr;
    int iDigits = 0;
    for (const char *p = text; p < end && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9' && (iDigits > 0 || *p != '0'))
            ++iDigits;
    }
    if (iDigits >= 17)
        return QString::number(d, 'g', 17);   // rounded: QString::number rounds halves away from zero
    return QString::fromLatin1(text, end - text);
}

// Whether doubleText writes the number that text spells (a FLOAT, DOUBLE or
// DECIMAL as the server sends it) as that very text: plain decimal without
// padding zeros, not zero, at most 15 significant digits, the first of them no
// further than the fourth place after the point (doubleText writes smaller ones
// with an exponent), and exactly a double (those digits are all doubleText
// writes of it).  False leaves the text to be read and written by doubleText.
bool isDoubleText(const char *text, qsizetype size)
{
    qsizetype i = 0;
    if (i < size && text[i] == '-')
        ++i;
    const qsizetype intBegin = i;
    while (i < size && text[i] >= '0' && text[i] <= '9')
        ++i;
    const qsizetype intDigits = i - intBegin;
    if (intDigits == 0 || (intDigits > 1 && text[intBegin] == '0'))
        return false;
    qsizetype fraction = 0;
    if (i < size && text[i] == '.') {
        ++i;
        while (i + fraction < size && text[i + fraction] >= '0' && text[i + fraction] <= '9')
            ++fraction;
        if (fraction == 0 || text[i + fraction - 1] == '0')
            return false;
        i += fraction;
    }
    if (i != size)
        return false;
    // The digits as one integer (the point left out), from the first that is not zero.
    std::uint64_t digits = 0;
    int significant = 0;
    qsizetype firstPlace = 0;   // places after the point of the first significant digit
    bool started = false;
    for (qsizetype p = intBegin, place = -intDigits + 1; p < size; ++p) {
        if (text[p] == '.')
            continue;
        const int digit = text[p] - '0';
        if (!started && digit != 0) {
            started = true;
            firstPlace = place;
        }
        if (started) {
            if (++significant > 15)
                return false;
            digits = digits * 10 + std::uint64_t(digit);
        }
        ++place;
    }
    if (!started || firstPlace > 4)
        return false;
    // digits / 10^fraction is a double exactly when 5^fraction divides digits.
    std::uint64_t five = 1;
    for (qsizetype k = 0; k < fraction; ++k)
        five *= 5;
    return digits % five == 0;
}

QString cellText(const QVariant &value)
{
    if (value.isNull())
        return QString();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    if (value.typeId() == QMetaType::Double)
        return doubleText(value.toDouble());
    return value.toString();
}

// The literal of one value letter; nullopt when the value does not fit the letter.
std::optional<QString> literalOf(TSQX &oSQX, const QString &sLetter, const QString &sValue)
{
    const QString sKind = sLetter.trimmed().toUpper();
    if (sKind == QLatin1String("S"))
        return oSQX.vS(sValue);
    if (sKind == QLatin1String("Z"))
        return oSQX.vZ(sValue);
    if (sKind == QLatin1String("B"))
        return oSQX.vB(TextToBool(sValue));
    if (sKind == QLatin1String("I")) {
        bool ok = false;
        const int iValue = sValue.trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
        return oSQX.vI(iValue);
    }
    if (sKind == QLatin1String("R")) {
        double rValue = 0;
        if (!TryTextToFloat(sValue, rValue))
            return std::nullopt;
        return oSQX.vR(rValue);
    }
    if (sKind == QLatin1String("D")) {
        // A timestamp "yyyymmddhhnnss" or a date text "dd.mm.yyyy[ hh:nn:ss]".
        const QString sTrimmed = sValue.trimmed();
        TDateTime dValue = 0;
        if (IsTimestamp(sTrimmed, false))
            dValue = TimestampToDateTime(sTrimmed);
        else
            dValue = TextToDateTime(sTrimmed);
        if (!IsDateSet(dValue) && !sTrimmed.isEmpty() && sTrimmed != QLatin1String("0"))
            return std::nullopt;
        return oSQX.vD(dValue);
    }
    return std::nullopt;
}

class Tool {
public:
    Tool(QTextStream &out, QTextStream &err, ApplicationLog *oApp) : m_out(out), m_err(err)
    {
        m_oSQX.SetUserLogin(&m_oProfile);
        m_oSQX.SetAppConnection(oApp);
    }

    int run(QStringList args)
    {
        QString sProfile;
        if (!args.isEmpty() && args.first().startsWith(QLatin1String("--profile="))) {
            sProfile = args.takeFirst().mid(10);
        } else if (args.size() >= 2 && args.first() == QLatin1String("--profile")) {
            args.removeFirst();
            sProfile = args.takeFirst();
        }
        if (sProfile.isEmpty())
            throw UsageError{QStringLiteral("--profile DATEI fehlt")};
        if (args.isEmpty())
            throw UsageError{QStringLiteral("Befehl fehlt")};
        const QString sCommand = args.takeFirst();

        if (!QFileInfo::exists(sProfile)) {
            m_err << "Profil nicht gefunden: " << sProfile << Qt::endl;
            return 1;
        }
        m_oProfile.SetUserLoginModus(TUserLogin::umManual);
        m_oProfile.SetUliFileName(sProfile);
        // A MASTERULI name that is not absolute lies next to the given profile, not next to qz-db.
        m_oProfile.setChainDirectory(QFileInfo(sProfile).absolutePath());
        m_oProfile.LiesIni();
        if (!m_oProfile.UliError().isEmpty()) {
            m_err << m_oProfile.UliError() << Qt::endl;
            return 1;
        }

        if (sCommand == QLatin1String("check"))
            return check(args);
        if (sCommand == QLatin1String("init"))
            return init(args);
        if (sCommand == QLatin1String("sql"))
            return sql(args);
        if (sCommand == QLatin1String("run"))
            return runScript(args);
        if (sCommand == QLatin1String("literal"))
            return literal(args);
        if (sCommand == QLatin1String("get"))
            return get(args);
        if (sCommand == QLatin1String("set"))
            return set(args);
        throw UsageError{QStringLiteral("unbekannter Befehl: ") + sCommand};
    }

private:
    static void expectCount(const QStringList &args, qsizetype n, const char *what)
    {
        if (args.size() != n)
            throw UsageError{QString::fromUtf8(what)};
    }

    int fail(const QString &sError)
    {
        m_err << sError << Qt::endl;
        return 1;
    }

    // Opens the connection; the error text when it does not open.
    QString open()
    {
        QString sError = m_oSQX.Init();
        if (sError.isEmpty() && !m_oSQX.Connected())
            sError = m_oSQX.ErrorText().isEmpty() ? QStringLiteral("Keine Verbindung zur Datenbank") : m_oSQX.ErrorText();
        return sError;
    }

    int check(const QStringList &args)
    {
        expectCount(args, 0, "check erwartet keine weiteren Angaben");
        if (!m_oSQX.TryConnection())
            return fail(m_oSQX.ErrorText());
        m_out << "Verbindung in Ordnung." << Qt::endl;
        return 0;
    }

    int init(const QStringList &areas)
    {
        if (const QString sError = open(); !sError.isEmpty())
            return fail(sError);
        QStringList created;
        QStringList added;
        const QString sError = createFrameworkTables(m_oSQX, areas, &created, &added);
        for (const QString &sTable : created)
            m_out << "angelegt: " << sTable << Qt::endl;
        for (const QString &sColumn : added)
            m_out << "ergänzt: PRW_Projektbewertungen." << sColumn << Qt::endl;
        if (!sError.isEmpty())
            return fail(sError);
        if (created.isEmpty() && added.isEmpty())
            m_out << "Alle Tabellen vorhanden." << Qt::endl;
        return 0;
    }

    int sql(const QStringList &args)
    {
        expectCount(args, 1, "sql erwartet genau eine Anweisung");
        const QString sStatement = args.first();
        if (const QString sError = open(); !sError.isEmpty())
            return fail(sError);
        if (!returnsRows(sStatement)) {
            const QString sError = m_oSQX.Execute(sStatement);
            return sError.isEmpty() ? 0 : fail(sError);
        }
        // The rows are streamed forward-only and written as they come, so that a
        // large result needs no memory of its own.
        if (auto *oConnection = qobject_cast<DbConnection *>(m_oSQX.Connection())) {
            bool bWritten = false;
            int iColumns = 0;
            QString sLine;   // one row, written at once
            try {
                streamQuery(
                    *oConnection, sStatement,
                    [&](const QStringList &names) {
                        m_out << names.join(QLatin1Char(';')) << '\n';
                        iColumns = int(names.size());
                        bWritten = true;
                    },
                    [&](const StreamedRow &row) {
                        sLine.resize(0);   // keeps the line's memory for the next row (clear() would free it)
                        for (int i = 0; i < iColumns; ++i) {
                            if (i > 0)
                                sLine += QLatin1Char(';');
                            appendCell(sLine, row, i);
                        }
                        sLine += QLatin1Char('\n');
                        m_out << sLine;
                    });
                return 0;
            } catch (const DbError &e) {
                // Nothing written yet: the working query reports the error as every caller sees it.
                if (bWritten)
                    return fail(m_oSQX.ReportError(e.message(), QStringLiteral("qz-db sql")));
            }
        }
        return printQuery(sStatement);
    }

    // The server's text where it already is what cellText would write, else cellText.
    static void appendCell(QString &sLine, const StreamedRow &row, int iColumn)
    {
        const char *pText = nullptr;
        qsizetype iSize = 0;
        switch (row.text(iColumn, pText, iSize)) {
        case StreamedRow::Text::Integer:
            sLine += QLatin1StringView(pText, iSize);
            return;
        case StreamedRow::Text::Number:
            if (isDoubleText(pText, iSize)) {
                sLine += QLatin1StringView(pText, iSize);
                return;
            }
            break;
        case StreamedRow::Text::Utf8:
            sLine += storedUtf8(pText, iSize);
            return;
        case StreamedRow::Text::None:
            break;
        }
        appendCell(sLine, row.value(iColumn));
    }

    // cellText, without a text of its own for the common kinds.
    static void appendCell(QString &sLine, const QVariant &value)
    {
        switch (value.typeId()) {
        case QMetaType::LongLong:
            if (!value.isNull())
                sLine += QString::number(*static_cast<const qlonglong *>(value.constData()));
            return;
        case QMetaType::Int:
            if (!value.isNull())
                sLine += QString::number(*static_cast<const int *>(value.constData()));
            return;
        case QMetaType::Double:
            if (!value.isNull())
                sLine += doubleText(*static_cast<const double *>(value.constData()));
            return;
        case QMetaType::QString:
            sLine += *static_cast<const QString *>(value.constData());
            return;
        default:
            sLine += cellText(value);
        }
    }

    // The rows of a query through the component's working query.
    int printQuery(const QString &sStatement)
    {
        if (const QString sError = m_oSQX.QueryOpen(sStatement); !sError.isEmpty())
            return fail(sError);
        const auto *oDataSet = qobject_cast<const DbDataSet *>(m_oSQX.DataSet());
        if (!oDataSet)
            return fail(QStringLiteral("Die Abfrage liefert keine Daten."));
        QStringList heading;
        for (int i = 0; i < oDataSet->fieldCount(); ++i)
            heading << oDataSet->field(i)->fieldName();
        m_out << heading.join(QLatin1Char(';')) << '\n';
        for (m_oSQX.First(); !m_oSQX.Eof(); m_oSQX.Next()) {
            QStringList cells;
            for (int i = 0; i < oDataSet->fieldCount(); ++i)
                cells << cellText(oDataSet->field(i)->value());
            m_out << cells.join(QLatin1Char(';')) << '\n';
        }
        m_oSQX.QueryClose();
        return 0;
    }

    // "run [--ddl] FILE|-": the statements of a file (or of standard input for
    // "-"), split as ExecuteScript splits a script; qz::runDatabaseScript runs
    // them in one transaction, or with --ddl each on its own.
    int runScript(QStringList args)
    {
        const bool bDdl = args.removeAll(QStringLiteral("--ddl")) > 0;
        expectCount(args, 1, "run erwartet eine Datei oder - für die Standardeingabe (davor wahlweise --ddl)");
        QFile file;
        bool bOpen = false;
        if (args.first() == QLatin1String("-")) {
            bOpen = file.open(stdin, QIODevice::ReadOnly);
        } else {
            file.setFileName(args.first());
            bOpen = file.open(QIODevice::ReadOnly);
        }
        if (!bOpen)
            return fail(QStringLiteral("Datei nicht lesbar: ") + args.first());
        // Read up to a cap: /dev/zero or an endless pipe would fill the memory.
        constexpr qint64 kMaxScriptBytes = 64 * 1024 * 1024;
        const QByteArray bytes = file.read(kMaxScriptBytes + 1);
        if (file.error() != QFileDevice::NoError)
            return fail(QStringLiteral("Datei nicht lesbar: ") + args.first());
        if (bytes.size() > kMaxScriptBytes)
            return fail(QStringLiteral("Das Skript „%1“ ist größer als 64 MB und wird nicht ausgeführt.").arg(args.first()));
        if (const QString sError = open(); !sError.isEmpty())
            return fail(sError);
        // The bytes as they are: the statements are decoded one at a time.
        return runDatabaseScript(m_oSQX, bytes, bDdl ? ScriptRunMode::EachOnItsOwn : ScriptRunMode::AllOrNothing,
                                 m_out, m_err);
    }

    int literal(const QStringList &args)
    {
        expectCount(args, 2, "literal erwartet einen Buchstaben (S, I, B, R, D, Z) und einen Wert");
        const std::optional<QString> sLiteral = literalOf(m_oSQX, args.at(0), args.at(1));
        if (!sLiteral)
            throw UsageError{QStringLiteral("Wert passt nicht zu ") + args.at(0) + QStringLiteral(": ") + args.at(1)};
        m_out << *sLiteral << Qt::endl;
        return 0;
    }

    int get(const QStringList &args)
    {
        expectCount(args, 2, "get erwartet GRUPPE und CODE");
        if (const QString sError = open(); !sError.isEmpty())
            return fail(sError);
        m_oSQX.SetErrorText(QString());
        const QString sValue = m_oSQX.SyiGetS(args.at(0), args.at(1), QString(), 0);
        if (!m_oSQX.ErrorText().isEmpty())
            return fail(m_oSQX.ErrorText());
        m_out << sValue << Qt::endl;
        return 0;
    }

    int set(const QStringList &args)
    {
        expectCount(args, 3, "set erwartet GRUPPE, CODE und WERT");
        if (const QString sError = open(); !sError.isEmpty())
            return fail(sError);
        m_oSQX.SetErrorText(QString());
        // The settings writer shows its errors as dialogs: here they go to the error stream.
        ScopedMessageHandler handler([this](const MessageRequest &request) {
            m_err << request.text << Qt::endl;
            m_bShown = true;
            return defaultAnswer(request.buttons);
        });
        m_oSQX.SyiSetS(args.at(0), args.at(1), args.at(2), 0);
        if (m_bShown)
            return 1;
        if (!m_oSQX.ErrorText().isEmpty())
            return fail(m_oSQX.ErrorText());
        return 0;
    }

    QTextStream &m_out;
    QTextStream &m_err;
    TUserLogin m_oProfile;
    TSQX m_oSQX;
    bool m_bShown = false;
};

} // namespace

int runQzDb(const QStringList &arguments, QTextStream &out, QTextStream &err, ApplicationLog *oApp)
{
    try {
        Tool tool(out, err, oApp);
        return tool.run(arguments);
    } catch (const UsageError &error) {
        err << "qz-db: " << error.message << ". " << kUsage << Qt::endl;
        return 2;
    }
}

} // namespace qz
