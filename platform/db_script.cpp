// SPDX-License-Identifier: MIT

#include "platform/db_script.h"

#include "platform/db_connection.h"
#include "platform/db_error.h"

#include <QSet>

#include <vector>

namespace qz {
namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// The next word after position from (skipping blanks, comments are not looked into), upper-cased.
QString nextWord(const QString &text, int from)
{
    const int n = int(text.size());
    int i = from;
    while (i < n && text.at(i).isSpace())
        ++i;
    int j = i;
    while (j < n && isWordChar(text.at(j)))
        ++j;
    return text.mid(i, j - i).toUpper();
}

// The line that starts at position i, without its line break.
QString lineAt(const QString &text, int i, int *end)
{
    qsizetype stop = text.indexOf(QLatin1Char('\n'), i);
    if (stop < 0)
        stop = text.size();
    *end = int(stop);
    return text.mid(i, stop - i).trimmed();
}

// Words that may stand between CREATE and the kind of stored code.
const QSet<QString> &createQualifiers()
{
    static const QSet<QString> words = {
        QStringLiteral("OR"),        QStringLiteral("REPLACE"),        QStringLiteral("ALTER"),
        QStringLiteral("EDITIONABLE"), QStringLiteral("NONEDITIONABLE"), QStringLiteral("TEMP"),
        QStringLiteral("TEMPORARY"), QStringLiteral("AGGREGATE"),      QStringLiteral("CURRENT_USER")};
    return words;
}

// A BEGIN that starts a transaction, not a block.
bool beginsTransaction(const QString &after)
{
    return after.isEmpty() || after == QLatin1String("TRAN") || after == QLatin1String("TRANSACTION")
           || after == QLatin1String("WORK") || after == QLatin1String("DEFERRED")
           || after == QLatin1String("IMMEDIATE") || after == QLatin1String("EXCLUSIVE")
           || after == QLatin1String("DISTRIBUTED");
}

} // namespace

DbScript::DbScript(QObject *parent) : QObject(parent) {}

DbScript::Dialect DbScript::dialectOf(const DbConnection &connection)
{
    if (connection.driverName() == QLatin1String("QMYSQL"))
        return Dialect::MySql;
    if (connection.driverName() == QLatin1String("QSQLITE"))
        return Dialect::Sqlite;
    if (connection.providerName().compare(QLatin1String("ORACLE"), Qt::CaseInsensitive) == 0)
        return Dialect::Oracle;
    return Dialect::Generic;
}

QStringList DbScript::splitStatements(const QString &script, Dialect dialect)
{
    // A terminator ends a statement unless it stands inside quotes, a comment or the
    // body of stored code.  Bodies are followed by counting what opens a level (BEGIN,
    // CASE; in Oracle also the unit itself, whose own BEGIN opens nothing more) against
    // the END that closes it ("END IF", "END LOOP", "END WHILE", "END REPEAT" close none).
    const bool oracle = dialect == Dialect::Oracle;
    const bool mysql = dialect == Dialect::MySql;
    QStringList statements;
    QString current;
    QString delimiter = QStringLiteral(";");
    bool started = false;        // the statement has a token (not only blanks and comments)
    bool body = false;           // the statement is stored code or a block: count its levels
    int createWords = -1;        // words read after CREATE while the kind is not known; -1: not scanning
    int definerWords = 0;        // words of "DEFINER = user@host" still to pass over
    bool expectBody = false;     // after PACKAGE / TYPE: a BODY may follow
    bool typeHeader = false;     // after CREATE ... TYPE: stored code only with BODY
    bool innerHeader = false;    // Oracle: PROCEDURE / FUNCTION inside a unit, before IS / AS or ";"
    bool afterEnd = false;       // the word before was END
    bool opened = false;         // a level has been opened (SQL Server: a body without BEGIN runs to GO)
    std::vector<bool> levels;    // open levels; true: a unit that waits for its own BEGIN
    const int n = int(script.size());

    auto openLevel = [&](bool waitsForBegin) { levels.push_back(waitsForBegin); };
    auto flush = [&](bool keepTerminator) {
        if (keepTerminator)
            current += QLatin1Char(';');
        const QString s = current.trimmed();
        if (!s.isEmpty())
            statements.append(s);
        current.clear();
        started = body = expectBody = typeHeader = innerHeader = opened = afterEnd = false;
        createWords = -1;
        definerWords = 0;
        levels.clear();
    };
    auto word = [&](const QString &upper, int after) {
        const bool first = !started;
        started = true;
        if (expectBody) {
            expectBody = false;
            if (upper == QLatin1String("BODY")) {
                if (typeHeader) {
                    typeHeader = false;
                    body = true;
                    openLevel(true);
                } else if (!levels.empty()) {
                    levels.back() = true;   // a package body may end with its own BEGIN (initialisation)
                }
                return;
            }
            if (typeHeader) {   // CREATE TYPE ... AS OBJECT: a plain statement
                typeHeader = false;
                return;
            }
        }
        if (first) {
            if (upper == QLatin1String("CREATE")) {
                createWords = 0;
            } else if (oracle && upper == QLatin1String("DECLARE")) {
                body = true;
                openLevel(true);
            } else if (upper == QLatin1String("BEGIN")) {
                const QString next = nextWord(script, after);
                const bool block = oracle || dialect == Dialect::Generic ? !beginsTransaction(next)
                                   : mysql ? next == QLatin1String("NOT")   // BEGIN NOT ATOMIC
                                           : false;
                if (block) {
                    body = true;
                    openLevel(false);
                }
            }
            return;
        }
        if (createWords >= 0) {
            ++createWords;
            if (definerWords > 0) {
                --definerWords;
                if (upper != QLatin1String("TRIGGER") && upper != QLatin1String("PROCEDURE")
                    && upper != QLatin1String("FUNCTION") && upper != QLatin1String("EVENT"))
                    return;
            }
            if (upper == QLatin1String("DEFINER")) {
                definerWords = 2;
                return;
            }
            if (createQualifiers().contains(upper))
                return;
            createWords = -1;
            const bool kind = upper == QLatin1String("TRIGGER") || upper == QLatin1String("PROCEDURE")
                              || upper == QLatin1String("FUNCTION")
                              || (oracle && (upper == QLatin1String("PACKAGE") || upper == QLatin1String("TYPE")))
                              || (mysql && upper == QLatin1String("EVENT"))
                              || (dialect == Dialect::Generic && upper == QLatin1String("PROC"));
            if (!kind)
                return;
            if (oracle && upper == QLatin1String("TYPE")) {
                typeHeader = expectBody = true;
                return;
            }
            body = true;
            if (oracle) {
                // The unit's body runs to its END; a package header (CREATE PACKAGE without BODY) has no BEGIN.
                openLevel(upper != QLatin1String("PACKAGE"));
                expectBody = upper == QLatin1String("PACKAGE");
            }
            return;
        }
        if (!body)
            return;
        if (afterEnd) {   // "END CASE", "END IF": the word belongs to the END
            afterEnd = false;
            if (upper == QLatin1String("CASE") || upper == QLatin1String("IF") || upper == QLatin1String("LOOP")
                || upper == QLatin1String("WHILE") || upper == QLatin1String("REPEAT"))
                return;
        }
        if (upper == QLatin1String("BEGIN")) {
            if (oracle && !levels.empty() && levels.back())
                levels.back() = false;
            else if (oracle || !beginsTransaction(nextWord(script, after)) || nextWord(script, after).isEmpty()) {
                openLevel(false);
                opened = true;
            }
        } else if (upper == QLatin1String("CASE")) {
            openLevel(false);
        } else if (upper == QLatin1String("END")) {
            const QString next = nextWord(script, after);
            if (next != QLatin1String("IF") && next != QLatin1String("LOOP") && next != QLatin1String("WHILE")
                && next != QLatin1String("REPEAT") && !levels.empty())
                levels.pop_back();
            afterEnd = true;
        } else if (oracle && !levels.empty()
                   && (upper == QLatin1String("PROCEDURE") || upper == QLatin1String("FUNCTION"))) {
            innerHeader = true;
        } else if (oracle && innerHeader && (upper == QLatin1String("IS") || upper == QLatin1String("AS"))) {
            innerHeader = false;
            openLevel(true);
        }
    };

    for (int i = 0; i < n; ++i) {
        const QChar c = script.at(i);
        // Lines that are commands of the script, not SQL.
        if (i == 0 || script.at(i - 1) == QLatin1Char('\n')) {
            int end = 0;
            const QString line = lineAt(script, i, &end);
            const QString upperLine = line.toUpper();
            if (mysql && !started && (upperLine.startsWith(QLatin1String("DELIMITER ")) || upperLine.startsWith(QLatin1String("DELIMITER\t")))) {
                const QString next = line.mid(10).trimmed();
                if (!next.isEmpty()) {
                    delimiter = next.section(QLatin1Char(' '), 0, 0);
                    i = end;
                    continue;
                }
            }
            if ((oracle && line == QLatin1String("/")) || (dialect == Dialect::Generic && upperLine == QLatin1String("GO"))) {
                flush(false);
                i = end;
                continue;
            }
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            started = true;
            current += c;
            for (++i; i < n; ++i) {
                current += script.at(i);
                if (mysql && c != QLatin1Char('`') && script.at(i) == QLatin1Char('\\') && i + 1 < n) {
                    current += script.at(++i);
                    continue;
                }
                if (script.at(i) == c) {
                    if (i + 1 < n && script.at(i + 1) == c) {
                        current += script.at(++i);
                        continue;
                    }
                    break;
                }
            }
            continue;
        }
        if ((c == QLatin1Char('-') && i + 1 < n && script.at(i + 1) == QLatin1Char('-'))
            || (mysql && c == QLatin1Char('#'))) {
            while (i < n && script.at(i) != QLatin1Char('\n'))
                current += script.at(i++);
            if (i < n)
                current += script.at(i);
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && script.at(i + 1) == QLatin1Char('*')) {
            const qsizetype end = script.indexOf(QLatin1String("*/"), i + 2);
            const int stop = end < 0 ? n : int(end) + 2;
            current += script.mid(i, stop - i);
            i = stop - 1;
            continue;
        }
        if (delimiter != QLatin1String(";")) {
            if (QStringView(script).mid(i).startsWith(delimiter)) {
                flush(false);
                i += int(delimiter.size()) - 1;
                continue;
            }
            if (isWordChar(c))
                started = true;
            else if (!c.isSpace())
                started = true;
            current += c;
            continue;
        }
        if (c.isLetter() || c == QLatin1Char('_')) {
            int j = i;
            while (j < n && isWordChar(script.at(j)))
                ++j;
            const QString text = script.mid(i, j - i);
            word(text.toUpper(), j);
            current += text;
            i = j - 1;
            continue;
        }
        if (c == QLatin1Char(';')) {
            innerHeader = false;
            // SQL Server takes the rest of the batch as the body of a procedure without BEGIN.
            if (body && (!levels.empty() || (dialect == Dialect::Generic && !opened))) {
                current += c;
                continue;
            }
            flush(oracle && body);
            continue;
        }
        if (!c.isSpace())
            started = true;
        current += c;
    }
    flush(false);
    return statements;
}

void DbScript::execute()
{
    if (!m_connection)
        throw DbError(QStringLiteral("Dem Skript ist keine Verbindung zugewiesen."));
    for (const QString &statement : splitStatements(m_sql, dialectOf(*m_connection)))
        m_connection->execute(statement);
}

} // namespace qz
