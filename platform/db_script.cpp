#include "platform/db_script.h"

#include "platform/db_connection.h"
#include "platform/db_error.h"

#include <QRegularExpression>

namespace qz {
namespace {

QString firstWord(const QString &text)
{
    static const QRegularExpression word(QStringLiteral(R"(^\s*([A-Za-z_]+))"));
    const QRegularExpressionMatch m = word.match(text);
    return m.hasMatch() ? m.captured(1).toUpper() : QString();
}

} // namespace

DbScript::DbScript(QObject *parent) : QObject(parent) {}

QStringList DbScript::splitStatements(const QString &script, bool backslashEscapes)
{
    // A ";" ends a statement unless it stands inside quotes, a comment (-- or /* */) or a
    // PL/SQL block; a block ends at the ";" after the END that closes its first BEGIN.
    QStringList statements;
    QString current;
    int depth = 0;          // BEGIN ... END nesting inside a block
    bool block = false;     // the current statement is a PL/SQL block
    bool declare = false;   // inside DECLARE, before the block's BEGIN
    const int n = int(script.size());
    auto flush = [&] {
        const QString s = current.trimmed();
        if (!s.isEmpty())
            statements.append(s);
        current.clear();
        depth = 0;
        block = false;
        declare = false;
    };
    for (int i = 0; i < n; ++i) {
        const QChar c = script.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            current += c;
            for (++i; i < n; ++i) {
                current += script.at(i);
                if (backslashEscapes && script.at(i) == QLatin1Char('\\') && i + 1 < n) {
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
        if (c == QLatin1Char('-') && i + 1 < n && script.at(i + 1) == QLatin1Char('-')) {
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
        if (c.isLetter() || c == QLatin1Char('_')) {
            int j = i;
            while (j < n && (script.at(j).isLetterOrNumber() || script.at(j) == QLatin1Char('_')))
                ++j;
            const QString word = script.mid(i, j - i);
            const QString upper = word.toUpper();
            const bool starts = current.trimmed().isEmpty();
            if (starts && upper == QLatin1String("DECLARE")) {
                block = declare = true;
                depth = 1;   // the declarations belong to the block that END closes
            } else if (starts && upper == QLatin1String("BEGIN")) {
                block = true;
            }
            if (block && upper != QLatin1String("DECLARE")) {
                if (upper == QLatin1String("BEGIN") && declare)
                    declare = false;
                else if (upper == QLatin1String("BEGIN") || upper == QLatin1String("CASE"))
                    ++depth;
                else if (upper == QLatin1String("END")) {
                    // "END IF" and "END LOOP" close no BEGIN.
                    const QString after = firstWord(script.mid(j));
                    if (after != QLatin1String("IF") && after != QLatin1String("LOOP"))
                        --depth;
                }
            }
            current += word;
            i = j - 1;
            continue;
        }
        if (c == QLatin1Char(';')) {
            if (block && depth > 0) {
                current += c;
                continue;
            }
            if (block)
                current += c;   // PL/SQL keeps the ";" after END
            flush();
            continue;
        }
        current += c;
    }
    flush();
    return statements;
}

void DbScript::execute()
{
    if (!m_connection)
        throw DbError(QStringLiteral("Dem Skript ist keine Verbindung zugewiesen."));
    // The MySQL sessions of the back-end read backslashes in literals as escapes.
    const bool backslashEscapes = m_connection->driverName() == QLatin1String("QMYSQL");
    for (const QString &statement : splitStatements(m_sql, backslashEscapes))
        m_connection->execute(statement);
}

} // namespace qz
