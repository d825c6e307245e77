// SPDX-License-Identifier: MIT

#include "platform/db_script.h"

#include "platform/db_connection.h"
#include "platform/db_error.h"

#include <QSet>

#include <array>
#include <vector>

namespace qz {
namespace {

// ---- the text of a script ------------------------------------------------------------
//
// A script is read from a QString or straight from its UTF-8 bytes (so a file
// need not be decoded as a whole).  Both give the same tokens: positions count
// the units of the text (UTF-16 code units or bytes); every character that
// marks a token is ASCII, and a character beyond ASCII is a blank or a letter
// as QChar tells.  A character beyond the BMP, a pair of surrogates in a
// QString, is neither, nor is a byte that is no part of a valid UTF-8 sequence
// (QString::fromUtf8 makes it U+FFFD).

enum class CharClass { Blank, WordChar, Other };

// The classes of the ASCII characters, looked up (the tokenizer asks for every character).
constexpr auto kAsciiClasses = [] {
    std::array<CharClass, 128> classes{};
    for (char32_t c = 0; c < 128; ++c)
        classes[c] = (c == U' ' || (c >= U'\t' && c <= U'\r')) ? CharClass::Blank
                     : ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || c == U'_')
                         ? CharClass::WordChar
                         : CharClass::Other;
    return classes;
}();

CharClass classOf(char32_t c)
{
    if (c < 128)
        return kAsciiClasses[c];
    if (c > 0xFFFF)
        return CharClass::Other;
    if (QChar::isSpace(c))
        return CharClass::Blank;
    if (QChar::isLetterOrNumber(c) || c == U'_')
        return CharClass::WordChar;
    return CharClass::Other;
}

bool isAsciiBlank(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

struct Utf16Text {
    using Needle = QString;

    QStringView s;

    int size() const { return int(s.size()); }
    // The unit at i; a unit beyond ASCII never equals one of the marks.
    char16_t at(int i) const { return s[i].unicode(); }
    // The class of the character at i and the units it takes.
    CharClass classAt(int i, int *len) const
    {
        *len = 1;
        return classOf(s[i].unicode());
    }
    int find(char16_t c, int from) const { return int(s.indexOf(QChar(c), from)); }
    int findCommentClose(int from) const { return int(s.indexOf(u"*/", from)); }
    QString text(int begin, int end) const { return s.mid(begin, end - begin).toString(); }
    static Needle needle(const QString &text) { return text; }
    // The units of the needle when the text at i starts with it, else 0.
    int match(int i, const Needle &needle) const { return s.mid(i).startsWith(needle) ? int(needle.size()) : 0; }
};

struct Utf8Text {
    struct Needle {
        QString text;
        QByteArray bytes;
        bool replacement;   // holds U+FFFD, which stands for any byte no UTF-8 decoder reads
    };

    QByteArrayView s;

    int size() const { return int(s.size()); }
    char16_t at(int i) const { return uchar(s[i]); }
    CharClass classAt(int i, int *len) const
    {
        const uchar b = uchar(s[i]);
        *len = 1;
        return b < 0x80 ? kAsciiClasses[b] : classBeyondAscii(i, len);
    }
    Q_NEVER_INLINE CharClass classBeyondAscii(int i, int *len) const
    {
        const uchar b = uchar(s[i]);
        const auto byte = [&](int k) { return k < int(s.size()) ? uchar(s[k]) : uchar(0); };
        const auto follows = [&](int k) { return (byte(k) & 0xC0) == 0x80; };
        // Only a sequence that QString::fromUtf8 reads as one character: no
        // overlong form, no surrogate, nothing beyond U+10FFFF.
        if (b >= 0xC2 && b <= 0xDF && follows(i + 1)) {
            *len = 2;
            return classOf(char32_t(b & 0x1F) << 6 | (byte(i + 1) & 0x3F));
        }
        if (b >= 0xE0 && b <= 0xEF && follows(i + 1) && follows(i + 2)) {
            const uchar b1 = byte(i + 1);
            if ((b == 0xE0 && b1 < 0xA0) || (b == 0xED && b1 >= 0xA0))
                return CharClass::Other;
            *len = 3;
            return classOf(char32_t(b & 0x0F) << 12 | char32_t(b1 & 0x3F) << 6 | (byte(i + 2) & 0x3F));
        }
        if (b >= 0xF0 && b <= 0xF4 && follows(i + 1) && follows(i + 2) && follows(i + 3)) {
            const uchar b1 = byte(i + 1);
            if ((b == 0xF0 && b1 < 0x90) || (b == 0xF4 && b1 >= 0x90))
                return CharClass::Other;
            *len = 4;
            return CharClass::Other;   // beyond the BMP
        }
        return CharClass::Other;
    }
    int find(char16_t c, int from) const { return int(s.indexOf(char(c), from)); }
    int findCommentClose(int from) const { return int(s.indexOf(QByteArrayView("*/"), from)); }
    QString text(int begin, int end) const
    {
        // QString::fromUtf8 drops a byte-order mark at the start of what it
        // decodes; inside the script it is a character of the statement.
        QByteArrayView piece = s.sliced(begin, end - begin);
        qsizetype marks = 0;
        while (piece.startsWith("\xEF\xBB\xBF")) {
            piece = piece.sliced(3);
            ++marks;
        }
        return marks == 0 ? QString::fromUtf8(piece) : QString(marks, QChar(0xFEFF)) + QString::fromUtf8(piece);
    }
    static Needle needle(const QString &text) { return {text, text.toUtf8(), text.contains(QChar(0xFFFD))}; }
    int match(int i, const Needle &needle) const
    {
        if (!needle.replacement)
            return s.sliced(i).startsWith(needle.bytes) ? int(needle.bytes.size()) : 0;
        // Compared as decoded text: a unit takes at most three bytes, and the
        // character cut off at the end of the piece lies behind the needle.
        const int n = size();
        const int piece = std::min(n - i, int(needle.text.size()) * 3 + 4);
        if (!text(i, i + piece).startsWith(needle.text))
            return 0;
        for (int length = 1; length < piece; ++length) {
            if (text(i, i + length).startsWith(needle.text))
                return length;
        }
        return piece;
    }
};

// The word from begin to end in capitals, into *upper (whose memory is reused).
template <typename Text>
void upperWord(const Text &text, int begin, int end, QString *upper)
{
    for (int k = begin; k < end; ++k) {
        if (text.at(k) >= 0x80) {
            *upper = text.text(begin, end).toUpper();
            return;
        }
    }
    upper->resize(end - begin);
    QChar *out = upper->data();
    for (int k = begin; k < end; ++k) {
        const char16_t c = text.at(k);
        *out++ = QChar(c >= u'a' && c <= u'z' ? char16_t(c - 0x20) : c);
    }
}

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

// The token that starts at position i.
template <typename Text>
Token readToken(const Text &text, int i, const Lexis &lexis)
{
    const int n = text.size();
    const char16_t c = text.at(i);
    const auto next = [&](int k) { return k < n ? text.at(k) : char16_t(0); };
    int len = 1;
    const CharClass charClass = text.classAt(i, &len);
    Token t{TokenKind::Symbol, i, i + len};
    if (charClass == CharClass::Blank) {
        t.kind = TokenKind::Blank;
    } else if (c == u';') {
        t.kind = TokenKind::Semicolon;
    } else if ((c == u'-' && next(i + 1) == u'-') || (lexis.hashComments && c == u'#')) {
        t.kind = TokenKind::Comment;
        const int stop = text.find(u'\n', i);
        t.end = stop < 0 ? n : stop + 1;   // with its line break
    } else if (c == u'/' && next(i + 1) == u'*') {
        t.kind = TokenKind::Comment;
        const int stop = text.findCommentClose(i + 2);
        t.end = stop < 0 ? n : stop + 2;
    } else if (c == u'\'' || c == u'"' || (lexis.backticks && c == u'`') || (lexis.brackets && c == u'[')) {
        // Quoted text ends at its closing mark; a doubled mark stands for itself.
        t.kind = TokenKind::Text;
        const char16_t close = c == u'[' ? u']' : c;
        const bool escapes = lexis.backslashEscapes && c != u'`';
        int k = i + 1;
        for (; k < n; ++k) {
            if (escapes && text.at(k) == u'\\') {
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
    } else if (charClass == CharClass::WordChar) {
        t.kind = TokenKind::Word;
        int k = i + len;
        while (k < n && text.classAt(k, &len) == CharClass::WordChar)
            k += len;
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

    // upper: the word in capitals; afterDot: a "." stands before it; nextWord:
    // the next word in capitals when the next token is one and
    // looksAtNextWord(upper), else empty; nextSymbol: the next token's first
    // character when it is no word.
    void word(const QString &upper, bool afterDot, const QString &nextWord, char16_t nextSymbol)
    {
        const bool first = m_words++ == 0;
        const bool name = afterDot || nextSymbol == u'=' || nextSymbol == u'.';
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
    // Whether word() reads the next word after this one.
    static bool looksAtNextWord(const QString &upper)
    {
        return upper == QLatin1String("BEGIN") || upper == QLatin1String("END");
    }
    // Whether word() reads the tokens after this word: the next symbol only
    // inside a body, the next word after BEGIN and END.
    bool looksAhead(const QString &upper) const { return m_body || looksAtNextWord(upper); }
    // Whether word() reads the word itself; else a word only counts, as after
    // the first word of a plain statement.
    bool readsWords() const { return m_words == 0 || m_expectBody || m_createWords || m_body; }
    // A word that is only counted.
    void word() { ++m_words; }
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

// Piece::terminator of text that goes with the next statement (comments before a DELIMITER line).
constexpr int kCarried = -2;

struct Piece {
    int begin = 0;
    int end = 0;            // one past the statement's text
    int terminator = -1;    // position of the terminator that ended it; -1 at the end of the script
    bool keepTerminator = false;
};

// The statements of a script as positions in it, one after the other: the
// script is read only as far as the statement asked for.
template <typename Text>
class Splitter {
public:
    Splitter(Text text, DbScript::Dialect dialect)
        : m_text(text), m_dialect(dialect), m_lexis(lexisOf(dialect)), m_rule(dialect)
    {
    }

    // The next piece; false after the last.
    bool next(Piece *piece)
    {
        m_have = false;
        while (!m_have) {
            if (m_i < m_text.size()) {
                step();
            } else if (!m_done) {
                finish(m_text.size(), -1, m_text.size());
                m_done = true;
            } else {
                return false;
            }
        }
        *piece = m_piece;
        return true;
    }

private:
    void finish(int end, int terminator, int resume)
    {
        m_piece = {m_start, end, terminator, m_rule.keepsTerminator() && terminator >= 0};
        m_have = true;
        m_start = resume;
        m_rule = EndRule(m_dialect);
        m_afterDot = false;
    }

    // Whether the line that starts at i may be a command of the script: the
    // first character that is no blank is one that starts one, or is no ASCII
    // (a blank beyond ASCII is trimmed too).
    bool mayBeCommand(int i) const
    {
        const int n = m_text.size();
        while (i < n && m_text.at(i) != u'\n' && isAsciiBlank(m_text.at(i)))
            ++i;
        if (i == n || m_text.at(i) == u'\n')
            return false;
        const char16_t c = m_text.at(i);
        switch (m_dialect) {
        case DbScript::Dialect::MySql: return c >= 0x80 || c == u'D' || c == u'd';
        case DbScript::Dialect::Oracle: return c >= 0x80 || c == u'/';
        case DbScript::Dialect::Generic: return c >= 0x80 || c == u'G' || c == u'g';
        case DbScript::Dialect::Sqlite: return false;
        }
        return false;
    }

    // Lines that are commands of the script, not SQL: DELIMITER xx (MySQL),
    // "/" (Oracle), GO (SQL Server).  True when the line was one.
    bool lineCommand(int i)
    {
        const bool delimiterLine = m_dialect == DbScript::Dialect::MySql && !m_rule.started();
        if ((!delimiterLine && m_dialect != DbScript::Dialect::Oracle && m_dialect != DbScript::Dialect::Generic)
            || !mayBeCommand(i))
            return false;
        const int n = m_text.size();
        int end = m_text.find(u'\n', i);
        if (end < 0)
            end = n;
        const QString line = m_text.text(i, end).trimmed();
        const QString upperLine = line.toUpper();
        if (delimiterLine
            && (upperLine.startsWith(QLatin1String("DELIMITER ")) || upperLine.startsWith(QLatin1String("DELIMITER\t")))
            && !line.mid(10).trimmed().isEmpty()) {
            m_delimiter = line.mid(10).trimmed().section(QLatin1Char(' '), 0, 0);
            m_delimiterNeedle = Text::needle(m_delimiter);
            m_semicolonEnds = m_delimiter == QLatin1String(";");
            // The comments before the command line stay with the next statement.
            if (i > m_start) {
                m_piece = {m_start, i, kCarried, false};
                m_have = true;
            }
            m_start = std::min(end + 1, n);
            m_i = end;
            return true;
        }
        if ((m_dialect == DbScript::Dialect::Oracle && line == QLatin1String("/"))
            || (m_dialect == DbScript::Dialect::Generic && upperLine == QLatin1String("GO"))) {
            finish(i, -1, end);
            m_i = end;
            return true;
        }
        return false;
    }

    // One token (or a command line) from position m_i on.
    void step()
    {
        const int i = m_i;
        if ((i == 0 || m_text.at(i - 1) == u'\n') && lineCommand(i))
            return;
        if (const int length = m_semicolonEnds ? 0 : m_text.match(i, m_delimiterNeedle); length > 0) {
            finish(i, i, i + length);
            m_i = i + length;
            return;
        }
        const Token t = i == m_ahead.begin && m_ahead.end > i ? m_ahead : readToken(m_text, i, m_lexis);
        switch (t.kind) {
        case TokenKind::Blank:
        case TokenKind::Comment:
            break;
        case TokenKind::Word: {
            const bool afterDot = m_afterDot;
            m_afterDot = false;
            if (!m_rule.readsWords()) {
                m_rule.word();   // a word of a plain statement after its first
                break;
            }
            upperWord(m_text, t.begin, t.end, &m_upper);
            if (!m_rule.looksAhead(m_upper)) {
                m_rule.word(m_upper, afterDot, QString(), 0);
                break;
            }
            // The next word and the next symbol (blanks and comments skipped).
            m_nextWord.clear();
            char16_t nextSymbol = 0;
            for (int k = t.end; k < m_text.size();) {
                const Token after = readToken(m_text, k, m_lexis);
                if (after.kind == TokenKind::Blank || after.kind == TokenKind::Comment) {
                    k = after.end;
                    continue;
                }
                m_ahead = after;   // read once more right after this word
                if (after.kind != TokenKind::Word)
                    nextSymbol = m_text.at(after.begin);
                else if (EndRule::looksAtNextWord(m_upper))
                    upperWord(m_text, after.begin, after.end, &m_nextWord);
                break;
            }
            m_rule.word(m_upper, afterDot, m_nextWord, nextSymbol);
            break;
        }
        case TokenKind::Semicolon:
            if (m_semicolonEnds && m_rule.semicolonEnds()) {
                finish(t.begin, t.begin, t.end);
                break;
            }
            m_rule.other();
            m_afterDot = false;
            break;
        case TokenKind::Text:
        case TokenKind::Symbol:
            m_rule.symbol();
            m_rule.other();
            m_afterDot = t.kind == TokenKind::Symbol && m_text.at(t.begin) == u'.';
            break;
        }
        m_i = t.end;
    }

    Text m_text;
    DbScript::Dialect m_dialect;
    Lexis m_lexis;
    EndRule m_rule;
    QString m_delimiter = QStringLiteral(";");
    typename Text::Needle m_delimiterNeedle = Text::needle(m_delimiter);
    bool m_semicolonEnds = true;   // the delimiter is ";"
    int m_i = 0;
    int m_start = 0;
    bool m_afterDot = false;   // the token before was a "."
    bool m_done = false;
    bool m_have = false;
    Piece m_piece;
    Token m_ahead;        // the token the look-ahead after a word read last
    QString m_upper;      // memory for the words in capitals
    QString m_nextWord;
};

// The pieces of a script in order: those read before (kept as positions),
// then the splitter's.
template <typename Text>
class KeptPieces {
public:
    KeptPieces(Text text, DbScript::Dialect dialect) : m_splitter(text, dialect) {}

    bool next(Piece *piece)
    {
        if (m_next < m_kept.size()) {
            *piece = m_kept[m_next++];
            return true;
        }
        if (!m_splitter.next(piece))
            return false;
        m_kept.push_back(*piece);
        ++m_next;
        return true;
    }
    void rewind() { m_next = 0; }

private:
    Splitter<Text> m_splitter;
    std::vector<Piece> m_kept;
    size_t m_next = 0;
};

// The statements of a script one after the other, without their terminator
// and surrounding blanks (Oracle's stored code keeps its ";").
template <typename Text, typename Pieces = Splitter<Text>>
class StatementReader {
public:
    StatementReader(Text text, DbScript::Dialect dialect) : m_text(text), m_pieces(text, dialect) {}

    bool next(QString *statement)
    {
        Piece piece;
        while (m_pieces.next(&piece)) {
            QString text = m_text.text(piece.begin, piece.end);
            if (piece.keepTerminator)
                text += QLatin1Char(';');
            if (piece.terminator == kCarried) {
                m_carried += text;   // comments before a DELIMITER line, for the next statement
                continue;
            }
            text = m_carried.isEmpty() ? std::move(text).trimmed() : (m_carried + text).trimmed();
            m_carried.clear();
            if (!text.isEmpty()) {
                *statement = std::move(text);
                return true;
            }
        }
        if (m_carried.trimmed().isEmpty())
            return false;
        *statement = m_carried.trimmed();
        m_carried.clear();
        return true;
    }
    void rewind()
    {
        m_pieces.rewind();
        m_carried.clear();
    }

private:
    Text m_text;
    Pieces m_pieces;
    QString m_carried;
};

// A UTF-8 script as QString::fromUtf8 reads it: without a byte-order mark at its start.
QByteArrayView withoutByteOrderMark(QByteArrayView utf8)
{
    return utf8.startsWith("\xEF\xBB\xBF") ? utf8.sliced(3) : utf8;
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
    StatementReader<Utf16Text> reader(Utf16Text{script}, dialect);
    QString statement;
    while (reader.next(&statement))
        statements.append(statement);
    return statements;
}

QList<int> DbScript::statementEnds(const QString &script, Dialect dialect)
{
    QList<int> ends;
    Splitter<Utf16Text> splitter(Utf16Text{script}, dialect);
    Piece piece;
    while (splitter.next(&piece)) {
        if (piece.terminator >= 0)
            ends.append(piece.terminator);
    }
    return ends;
}

struct DbScriptReader::Reader : StatementReader<Utf8Text, KeptPieces<Utf8Text>> {
    using StatementReader::StatementReader;
};

DbScriptReader::DbScriptReader(QByteArrayView utf8Script, DbScript::Dialect dialect)
    : m_reader(std::make_unique<Reader>(Utf8Text{withoutByteOrderMark(utf8Script)}, dialect))
{
}

DbScriptReader::~DbScriptReader() = default;

bool DbScriptReader::next(QString *statement)
{
    return m_reader->next(statement);
}

void DbScriptReader::rewind()
{
    m_reader->rewind();
}

QStringList DbScript::leadingWords(const QString &statement, Dialect dialect, int maxWords)
{
    const Lexis lexis = lexisOf(dialect);
    QStringList words;
    const Utf16Text text{statement};
    const int n = text.size();
    for (int i = 0; i < n && words.size() < maxWords;) {
        const Token t = readToken(text, i, lexis);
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
    // The second and third word matter only after these first words; a
    // script of INSERTs is read one word a statement.
    static const QSet<QString> readOn = {QStringLiteral("ROLLBACK"), QStringLiteral("START"), QStringLiteral("BEGIN"),
                                         QStringLiteral("SET"),      QStringLiteral("CREATE"), QStringLiteral("DROP"),
                                         QStringLiteral("CHECK"),    QStringLiteral("LOAD")};
    QStringList words = leadingWords(statement, dialect, 1);
    if (words.isEmpty())
        return TransactionEffect::None;
    if (readOn.contains(words.at(0)))
        words = leadingWords(statement, dialect, 3);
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
