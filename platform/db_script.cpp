// SPDX-License-Identifier: MIT

#include "platform/db_script.h"

#include "platform/db_connection.h"
#include "platform/db_error.h"

#include <QSet>

#include <vector>

namespace qz {
namespace {

// ---- tokens ---------------------------------------------------------------------------

enum class TokenKind {
    Word,        // a name or keyword (letters, digits, "_")
    Text,        // a string literal, a quoted identifier
    Comment,     // "-- ...", "# ..." (MySQL), "/* ... */" (an open one runs to the end)
    Semicolon,
    Symbol,      // any other character that is no blank
    Blank,
};

struct Token {
    TokenKind kind = TokenKind::Blank;
    int begin = 0;
    int end = 0;   // one past the last character
};

// What the dialect's lexer reads as strings, identifiers and comments.
struct Lexis {
    bool backslashEscapes = false;   // MySQL: "\" takes the next character along in '...' and "..."
    bool hashComments = false;       // MySQL: "#" starts a comment
    bool backticks = false;          // MySQL, SQLite: `name`
    bool brackets = false;           // SQL Server, Access, SQLite: [name], which may hold ";" and quotes
};

Lexis lexisOf(DbScript::Dialect dialect)
{
    switch (dialect) {
    case DbScript::Dialect::MySql: return {.backslashEscapes = true, .hashComments = true, .backticks = true};
    case DbScript::Dialect::Sqlite: return {.backticks = true, .brackets = true};
    case DbScript::Dialect::Generic: return {.brackets = true};
    case DbScript::Dialect::Oracle: return {};
    }
    return {};
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// The token that starts at position i.
Token readToken(const QString &text, int i, const Lexis &lexis)
{
    const int n = int(text.size());
    const QChar c = text.at(i);
    const auto next = [&](int k) { return k < n ? text.at(k) : QChar(); };
    Token t{TokenKind::Symbol, i, i + 1};
    if (c.isSpace()) {
        t.kind = TokenKind::Blank;
    } else if (c == QLatin1Char(';')) {
        t.kind = TokenKind::Semicolon;
    } else if ((c == QLatin1Char('-') && next(i + 1) == QLatin1Char('-')) || (lexis.hashComments && c == QLatin1Char('#'))) {
        t.kind = TokenKind::Comment;
        const qsizetype stop = text.indexOf(QLatin1Char('\n'), i);
        t.end = stop < 0 ? n : int(stop) + 1;   // with its line break
    } else if (c == QLatin1Char('/') && next(i + 1) == QLatin1Char('*')) {
        t.kind = TokenKind::Comment;
        const qsizetype stop = text.indexOf(QLatin1String("*/"), i + 2);
        t.end = stop < 0 ? n : int(stop) + 2;
    } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || (lexis.backticks && c == QLatin1Char('`'))
               || (lexis.brackets && c == QLatin1Char('['))) {
        // Quoted text ends at its closing mark; a doubled mark stands for itself.
        t.kind = TokenKind::Text;
        const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
        const bool escapes = lexis.backslashEscapes && c != QLatin1Char('`');
        int k = i + 1;
        for (; k < n; ++k) {
            if (escapes && text.at(k) == QLatin1Char('\\')) {
                ++k;
                continue;
            }
            if (text.at(k) == close) {
                if (next(k + 1) == close) {
                    ++k;
                    continue;
                }
                break;
            }
        }
        t.end = std::min(k + 1, n);
    } else if (isWordChar(c)) {
        t.kind = TokenKind::Word;
        int k = i + 1;
        while (k < n && isWordChar(text.at(k)))
            ++k;
        t.end = k;
    }
    return t;
}

// ---- where a statement ends -------------------------------------------------------------

// Words that may stand between CREATE and the kind of stored code.
const QSet<QString> &createQualifiers()
{
    static const QSet<QString> words = {
        QStringLiteral("OR"),          QStringLiteral("REPLACE"),        QStringLiteral("ALTER"),
        QStringLiteral("EDITIONABLE"), QStringLiteral("NONEDITIONABLE"), QStringLiteral("TEMP"),
        QStringLiteral("TEMPORARY"),   QStringLiteral("AGGREGATE"),      QStringLiteral("CURRENT_USER"),
        QStringLiteral("DEFINER")};
    return words;
}

// A BEGIN that starts a transaction, not a block.
bool beginsTransaction(const QString &after)
{
    static const QSet<QString> words = {QString(), QStringLiteral("TRAN"), QStringLiteral("TRANSACTION"),
                                        QStringLiteral("WORK"), QStringLiteral("DEFERRED"), QStringLiteral("IMMEDIATE"),
                                        QStringLiteral("EXCLUSIVE"), QStringLiteral("DISTRIBUTED")};
    return words.contains(after);
}

// Words after END that belong to it and close no level of their own.
bool closesNothing(const QString &after)
{
    return after == QLatin1String("IF") || after == QLatin1String("LOOP") || after == QLatin1String("WHILE")
           || after == QLatin1String("REPEAT");
}

// Follows one statement word by word and tells whether a ";" ends it.  Plain
// statements end at every ";".  Stored code (CREATE TRIGGER / PROCEDURE /
// FUNCTION / PACKAGE [BODY] / TYPE BODY, a block) runs to the ";" after the END
// that closes its body; how that END is found is the dialect's rule:
// - SQLite (as sqlite3_complete): a trigger ends at the first "; END ;".
// - MySQL, SQL Server: BEGIN and CASE open a level, END closes one ("END IF",
//   "END LOOP", "END WHILE", "END REPEAT" close none); SQL Server takes a body
//   without BEGIN up to its "GO" line.
// - Oracle: a unit waits for its own BEGIN, which opens nothing more; inner
//   PROCEDURE / FUNCTION bodies (after IS / AS) are units of their own.
// A BEGIN, END or CASE after "." or before "=" / "." is a column name.
class EndRule {
public:
    explicit EndRule(DbScript::Dialect dialect) : m_dialect(dialect) {}

    void word(const QString &upper, const QString &previousSymbol, const QString &nextWord, QChar nextSymbol)
    {
        const bool first = m_words++ == 0;
        const bool name = previousSymbol == QLatin1String(".") || nextSymbol == QLatin1Char('=')
                          || nextSymbol == QLatin1Char('.');
        if (m_expectBody) {
            m_expectBody = false;
            if (upper == QLatin1String("BODY")) {
                if (m_typeHeader) {
                    m_typeHeader = false;
                    startBody(true);
                } else if (!m_levels.empty()) {
                    m_levels.back() = true;   // a package body may end with its own BEGIN (initialisation)
                }
                return;
            }
            if (m_typeHeader) {   // CREATE TYPE ... AS OBJECT: a plain statement
                m_typeHeader = false;
                return;
            }
        }
        if (first) {
            if (m_dialect == DbScript::Dialect::Sqlite && upper == QLatin1String("EXPLAIN")) {
                m_words = 0;   // EXPLAIN CREATE TRIGGER is a trigger too
                return;
            }
            if (upper == QLatin1String("CREATE"))
                m_createWords = true;
            else if (oracle() && upper == QLatin1String("DECLARE"))
                startBody(true);
            else if (upper == QLatin1String("BEGIN") && beginIsBlock(nextWord))
                startBody(false);
            return;
        }
        if (m_createWords) {
            createWord(upper);
            return;
        }
        if (!m_body || name)
            return;
        const bool afterEnd = m_afterEnd;
        m_afterEnd = false;
        if (m_dialect == DbScript::Dialect::Sqlite) {
            m_afterEnd = m_afterSemicolon && upper == QLatin1String("END");
            m_afterSemicolon = false;
            return;
        }
        if (afterEnd && (closesNothing(upper) || upper == QLatin1String("CASE")))
            return;   // the word of "END IF", "END CASE": it belongs to the END
        if (upper == QLatin1String("BEGIN")) {
            if (oracle() && !m_levels.empty() && m_levels.back())
                m_levels.back() = false;
            else if (oracle() || m_dialect == DbScript::Dialect::MySql || !beginsTransaction(nextWord)
                     || nextWord.isEmpty())
                open(false);
        } else if (upper == QLatin1String("CASE")) {
            open(false);
        } else if (upper == QLatin1String("END")) {
            if (!closesNothing(nextWord) && !m_levels.empty())
                m_levels.pop_back();
            m_afterEnd = true;
        } else if (oracle() && !m_levels.empty()
                   && (upper == QLatin1String("PROCEDURE") || upper == QLatin1String("FUNCTION"))) {
            m_innerHeader = true;
        } else if (oracle() && m_innerHeader && (upper == QLatin1String("IS") || upper == QLatin1String("AS"))) {
            m_innerHeader = false;
            open(true);
        }
    }
    // Any token other than a word, a comment or a blank.
    void symbol() { m_afterEnd = m_afterSemicolon = false; }

    // Whether the ";" ends the statement (else it belongs to its body).
    bool semicolonEnds()
    {
        m_innerHeader = false;
        if (!m_body)
            return true;
        if (m_dialect == DbScript::Dialect::Sqlite) {
            const bool ends = m_afterEnd;
            m_afterEnd = false;
            m_afterSemicolon = true;
            return ends;
        }
        m_afterEnd = false;
        // SQL Server takes the rest of the batch as the body of a procedure without BEGIN.
        return m_levels.empty() && !(m_dialect == DbScript::Dialect::Generic && !m_opened);
    }
    // Oracle's stored code and blocks keep the ";" after END, which PL/SQL needs.
    bool keepsTerminator() const { return oracle() && m_body; }
    bool started() const { return m_words > 0 || m_other; }
    void other() { m_other = true; }

private:
    bool oracle() const { return m_dialect == DbScript::Dialect::Oracle; }
    bool beginIsBlock(const QString &nextWord) const
    {
        switch (m_dialect) {
        case DbScript::Dialect::Oracle:
        case DbScript::Dialect::Generic: return !beginsTransaction(nextWord);
        case DbScript::Dialect::MySql: return nextWord == QLatin1String("NOT");   // BEGIN NOT ATOMIC
        case DbScript::Dialect::Sqlite: return false;
        }
        return false;
    }
    void startBody(bool unitWaitsForBegin)
    {
        m_body = true;
        open(unitWaitsForBegin);
    }
    void createWord(const QString &upper)
    {
        const bool kindWord = upper == QLatin1String("TRIGGER") || upper == QLatin1String("PROCEDURE")
                              || upper == QLatin1String("FUNCTION") || upper == QLatin1String("EVENT");
        if (m_definerWords > 0 && !kindWord) {
            --m_definerWords;   // an unquoted name of user@host
            return;
        }
        m_definerWords = 0;
        if (upper == QLatin1String("DEFINER")) {
            m_definerWords = 2;   // DEFINER = user@host: the name parts come as words
            return;
        }
        if (createQualifiers().contains(upper))
            return;
        m_createWords = false;
        const bool kind = upper == QLatin1String("TRIGGER") || upper == QLatin1String("PROCEDURE")
                          || upper == QLatin1String("FUNCTION")
                          || (oracle() && (upper == QLatin1String("PACKAGE") || upper == QLatin1String("TYPE")))
                          || (m_dialect == DbScript::Dialect::MySql && upper == QLatin1String("EVENT"))
                          || (m_dialect == DbScript::Dialect::Generic && upper == QLatin1String("PROC"));
        if (!kind)
            return;
        if (oracle() && upper == QLatin1String("TYPE")) {
            m_typeHeader = m_expectBody = true;
            return;
        }
        m_body = true;
        if (oracle()) {
            // The unit's body runs to its END; a package header (without BODY) has no BEGIN.
            open(upper != QLatin1String("PACKAGE"));
            m_expectBody = upper == QLatin1String("PACKAGE");
        }
    }
    void open(bool waitsForBegin)
    {
        m_levels.push_back(waitsForBegin);
        if (!waitsForBegin)
            m_opened = true;
    }

    DbScript::Dialect m_dialect;
    int m_words = 0;
    bool m_other = false;
    bool m_body = false;
    bool m_createWords = false;
    int m_definerWords = 0;
    bool m_expectBody = false;
    bool m_typeHeader = false;
    bool m_innerHeader = false;
    bool m_afterEnd = false;
    bool m_afterSemicolon = false;   // SQLite: the token before was a ";" of the trigger's body
    bool m_opened = false;
    std::vector<bool> m_levels;   // open levels; true: a unit that waits for its own BEGIN
};

// The line that starts at position i, trimmed, and the position of its end.
QString lineAt(const QString &text, int i, int *end)
{
    qsizetype stop = text.indexOf(QLatin1Char('\n'), i);
    if (stop < 0)
        stop = text.size();
    *end = int(stop);
    return text.mid(i, stop - i).trimmed();
}

// Piece::terminator of text that goes with the next statement (comments before a DELIMITER line).
constexpr int kCarried = -2;

struct Piece {
    int begin = 0;
    int end = 0;            // one past the statement's text
    int terminator = -1;    // position of the terminator that ended it; -1 at the end of the script
    bool keepTerminator = false;
};

// The statements of a script as positions in it.
std::vector<Piece> splitPieces(const QString &script, DbScript::Dialect dialect)
{
    const Lexis lexis = lexisOf(dialect);
    const int n = int(script.size());
    std::vector<Piece> pieces;
    QString delimiter = QStringLiteral(";");
    int start = 0;
    auto rule = std::make_unique<EndRule>(dialect);
    QString previousSymbol;
    auto finish = [&](int end, int terminator, int resume) {
        pieces.push_back({start, end, terminator, rule->keepsTerminator() && terminator >= 0});
        start = resume;
        rule = std::make_unique<EndRule>(dialect);
        previousSymbol.clear();
    };
    // The next word and the next symbol after position i (blanks and comments skipped).
    auto lookAhead = [&](int i, QString *word, QChar *symbol) {
        while (i < n) {
            const Token t = readToken(script, i, lexis);
            if (t.kind == TokenKind::Blank || t.kind == TokenKind::Comment) {
                i = t.end;
                continue;
            }
            if (t.kind == TokenKind::Word)
                *word = script.mid(t.begin, t.end - t.begin).toUpper();
            else
                *symbol = script.at(t.begin);
            return;
        }
    };

    for (int i = 0; i < n;) {
        // Lines that are commands of the script, not SQL.
        if (i == 0 || script.at(i - 1) == QLatin1Char('\n')) {
            int end = 0;
            const QString line = lineAt(script, i, &end);
            const QString upperLine = line.toUpper();
            if (dialect == DbScript::Dialect::MySql && !rule->started()
                && (upperLine.startsWith(QLatin1String("DELIMITER ")) || upperLine.startsWith(QLatin1String("DELIMITER\t")))
                && !line.mid(10).trimmed().isEmpty()) {
                delimiter = line.mid(10).trimmed().section(QLatin1Char(' '), 0, 0);
                // The comments before the command line stay with the next statement.
                if (i > start)
                    pieces.push_back({start, i, kCarried, false});
                start = std::min(end + 1, n);
                i = end;
                continue;
            }
            if ((dialect == DbScript::Dialect::Oracle && line == QLatin1String("/"))
                || (dialect == DbScript::Dialect::Generic && upperLine == QLatin1String("GO"))) {
                finish(i, -1, end);
                i = end;
                continue;
            }
        }
        if (delimiter != QLatin1String(";") && QStringView(script).mid(i).startsWith(delimiter)) {
            finish(i, i, i + int(delimiter.size()));
            i += int(delimiter.size());
            continue;
        }
        const Token t = readToken(script, i, lexis);
        switch (t.kind) {
        case TokenKind::Blank:
        case TokenKind::Comment:
            break;
        case TokenKind::Word: {
            QString nextWord;
            QChar nextSymbol;
            lookAhead(t.end, &nextWord, &nextSymbol);
            rule->word(script.mid(t.begin, t.end - t.begin).toUpper(), previousSymbol, nextWord, nextSymbol);
            previousSymbol.clear();
            break;
        }
        case TokenKind::Semicolon:
            if (delimiter == QLatin1String(";") && rule->semicolonEnds()) {
                finish(t.begin, t.begin, t.end);
                break;
            }
            rule->other();
            previousSymbol = QStringLiteral(";");
            break;
        case TokenKind::Text:
        case TokenKind::Symbol:
            rule->symbol();
            rule->other();
            previousSymbol = script.mid(t.begin, t.end - t.begin);
            break;
        }
        i = t.end;
    }
    finish(n, -1, n);
    return pieces;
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
    QStringList statements;
    QString carried;   // comments before a DELIMITER line, for the next statement
    for (const Piece &piece : splitPieces(script, dialect)) {
        QString text = script.mid(piece.begin, piece.end - piece.begin);
        if (piece.keepTerminator)
            text += QLatin1Char(';');
        if (piece.terminator == kCarried) {
            carried += text;
            continue;
        }
        text = (carried + text).trimmed();
        carried.clear();
        if (!text.isEmpty())
            statements.append(text);
    }
    if (!carried.trimmed().isEmpty())
        statements.append(carried.trimmed());
    return statements;
}

QList<int> DbScript::statementEnds(const QString &script, Dialect dialect)
{
    QList<int> ends;
    for (const Piece &piece : splitPieces(script, dialect)) {
        if (piece.terminator >= 0)
            ends.append(piece.terminator);
    }
    return ends;
}

QStringList DbScript::leadingWords(const QString &statement, Dialect dialect, int maxWords)
{
    const Lexis lexis = lexisOf(dialect);
    QStringList words;
    const int n = int(statement.size());
    for (int i = 0; i < n && words.size() < maxWords;) {
        const Token t = readToken(statement, i, lexis);
        if (t.kind == TokenKind::Comment && dialect == Dialect::MySql) {
            // "/*!40101 SET NAMES utf8 */" and MariaDB's "/*M!100100 ... */" are
            // comments to other databases, statements to MySQL/MariaDB.
            const QStringView text = QStringView(statement).mid(t.begin, t.end - t.begin);
            qsizetype k = text.startsWith(QLatin1String("/*!")) ? 3 : text.startsWith(QLatin1String("/*M!")) ? 4 : 0;
            if (k > 0) {
                while (k < text.size() && text.at(k).isDigit())
                    ++k;
                const qsizetype close = text.endsWith(QLatin1String("*/")) ? text.size() - 2 : text.size();
                words += leadingWords(text.mid(k, close - k).toString(), dialect, maxWords - int(words.size()));
            }
        } else if (t.kind == TokenKind::Word) {
            words.append(statement.mid(t.begin, t.end - t.begin).toUpper());
        } else if (t.kind != TokenKind::Blank && t.kind != TokenKind::Comment) {
            // Passed over: the "(" of "(SELECT ...)", the "@@" and "." of SET @@session.autocommit.
            const QChar c = statement.at(t.begin);
            const bool skipped = t.kind == TokenKind::Symbol
                                 && ((c == QLatin1Char('(') && words.isEmpty()) || c == QLatin1Char('@')
                                     || (c == QLatin1Char('.') && !words.isEmpty()));
            if (!skipped)
                words.append(statement.mid(t.begin, t.end - t.begin));
        }
        i = t.end;
    }
    return words;
}

DbScript::TransactionEffect DbScript::transactionEffect(const QString &statement, Dialect dialect)
{
    const QStringList words = leadingWords(statement, dialect, 4);
    if (words.isEmpty())
        return TransactionEffect::None;
    const QString &first = words.at(0);
    const QString second = words.value(1);
    const QString third = words.value(2);

    // Statements that begin or end a transaction of their own.
    if (first == QLatin1String("COMMIT"))
        return TransactionEffect::ControlsTransaction;
    if (first == QLatin1String("ROLLBACK")) {
        // ROLLBACK [WORK|TRAN...] TO [SAVEPOINT] x goes back inside the transaction.
        const bool toSavepoint = second == QLatin1String("TO") || third == QLatin1String("TO");
        return toSavepoint ? TransactionEffect::None : TransactionEffect::ControlsTransaction;
    }
    if (first == QLatin1String("START") && second == QLatin1String("TRANSACTION"))
        return TransactionEffect::ControlsTransaction;
    if (first == QLatin1String("BEGIN")) {
        // A BEGIN that opens a block is code (Oracle always, MySQL BEGIN NOT ATOMIC, SQL Server BEGIN ... END).
        const bool transaction = dialect == Dialect::Oracle ? false
                                 : dialect == Dialect::MySql ? second != QLatin1String("NOT")
                                 : dialect == Dialect::Sqlite ? true
                                                              : beginsTransaction(second);
        if (transaction)
            return TransactionEffect::ControlsTransaction;
    }
    if (dialect == Dialect::Sqlite && first == QLatin1String("END"))
        return TransactionEffect::ControlsTransaction;
    if (dialect == Dialect::MySql) {
        if (first == QLatin1String("XA"))
            return TransactionEffect::ControlsTransaction;
        if (first == QLatin1String("SET")) {
            QString name = second;
            if (name == QLatin1String("SESSION") || name == QLatin1String("GLOBAL") || name == QLatin1String("LOCAL"))
                name = third;
            if (name == QLatin1String("AUTOCOMMIT"))
                return TransactionEffect::ControlsTransaction;
            if (name == QLatin1String("PASSWORD"))
                return TransactionEffect::CommitsImplicitly;
        }
    }

    // DDL that the database commits on its own.
    if (dialect == Dialect::MySql) {
        static const QSet<QString> always = {
            QStringLiteral("ALTER"),   QStringLiteral("RENAME"),   QStringLiteral("TRUNCATE"),
            QStringLiteral("GRANT"),   QStringLiteral("REVOKE"),   QStringLiteral("LOCK"),
            QStringLiteral("UNLOCK"),  QStringLiteral("ANALYZE"),  QStringLiteral("OPTIMIZE"),
            QStringLiteral("REPAIR"),  QStringLiteral("CACHE"),    QStringLiteral("FLUSH"),
            QStringLiteral("RESET"),   QStringLiteral("INSTALL"),  QStringLiteral("UNINSTALL")};
        if (always.contains(first))
            return TransactionEffect::CommitsImplicitly;
        if (first == QLatin1String("CREATE") || first == QLatin1String("DROP"))
            return second == QLatin1String("TEMPORARY") ? TransactionEffect::None : TransactionEffect::CommitsImplicitly;
        if ((first == QLatin1String("CHECK") && second == QLatin1String("TABLE"))
            || (first == QLatin1String("LOAD") && second == QLatin1String("INDEX")))
            return TransactionEffect::CommitsImplicitly;
    } else if (dialect == Dialect::Oracle) {
        static const QSet<QString> ddl = {
            QStringLiteral("CREATE"),   QStringLiteral("ALTER"),    QStringLiteral("DROP"),
            QStringLiteral("RENAME"),   QStringLiteral("TRUNCATE"), QStringLiteral("GRANT"),
            QStringLiteral("REVOKE"),   QStringLiteral("COMMENT"),  QStringLiteral("ANALYZE"),
            QStringLiteral("AUDIT"),    QStringLiteral("NOAUDIT"),  QStringLiteral("FLASHBACK"),
            QStringLiteral("PURGE"),    QStringLiteral("ASSOCIATE"), QStringLiteral("DISASSOCIATE")};
        if (ddl.contains(first))
            return TransactionEffect::CommitsImplicitly;
    }
    return TransactionEffect::None;
}

void DbScript::execute()
{
    if (!m_connection)
        throw DbError(QStringLiteral("Dem Skript ist keine Verbindung zugewiesen."));
    for (const QString &statement : splitStatements(m_sql, dialectOf(*m_connection)))
        m_connection->execute(statement);
}

} // namespace qz
