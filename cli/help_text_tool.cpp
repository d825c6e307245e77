// SPDX-License-Identifier: MIT
// qz_help_tool: turns the help source of a command-line tool (cli/*_help.md)
// into its --help texts and its manual pages, so the two never disagree.
//
//   qz_help_tool SOURCE NAME VERSION HEADER MAN_DE MAN_EN
//
// writes HEADER (the C++ constants qz::help::kGerman and qz::help::kEnglish,
// the plain --help texts) and the manual pages MAN_DE and MAN_EN (roff, section 1).
//
// The source holds one block per language, each started by a line ":de" or
// ":en".  Inside a block:
//   # NAME - SUMMARY     the title line (the NAME section of the manual page)
//   ## HEADING           a section
//   text                 a paragraph; an empty line ends it
//       text             four spaces: a line shown as it stands (commands, examples)
//   - TERM               an item (an option or command), and below it
//     text               two spaces: the item's description
//   `code`               a word set in bold in the manual page
//   <!-- ... -->         a comment (from a line that starts with it to the line that ends it), left out
// Exit codes: 0 written, 1 a file could not be read or written, 2 wrong arguments.

#include "util/file_write.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <cstdio>

namespace {

enum class Kind { Title, Heading, Paragraph, Verbatim, Item };

struct Block {
    Kind kind;
    QString term;        // Title: the name; Item: the term
    QStringList lines;   // the text (Title: the summary)
};

using Document = QList<Block>;

// Splits the source into the blocks of each language.
QMap<QString, Document> parse(const QString &text, QString &error)
{
    QMap<QString, Document> languages;
    Document *doc = nullptr;
    Block *open = nullptr;   // the paragraph, verbatim block or item that the next line may continue
    int lineNo = 0;
    bool inComment = false;
    for (const QString &raw : text.split(QLatin1Char('\n'))) {
        ++lineNo;
        const QString line = raw.endsWith(QLatin1Char('\r')) ? raw.chopped(1) : raw;
        if (inComment || line.trimmed().startsWith(QLatin1String("<!--"))) {
            inComment = !line.contains(QLatin1String("-->"));
            continue;
        }
        if (line.startsWith(QLatin1Char(':'))) {
            doc = &languages[line.mid(1).trimmed()];
            open = nullptr;
            continue;
        }
        if (line.trimmed().isEmpty()) {
            open = nullptr;
            continue;
        }
        if (!doc) {
            error = QStringLiteral("line %1: text before the first language line (:de or :en)").arg(lineNo);
            return {};
        }
        if (line.startsWith(QLatin1String("## "))) {
            doc->append({Kind::Heading, QString(), {line.mid(3).trimmed()}});
            open = nullptr;
        } else if (line.startsWith(QLatin1String("# "))) {
            const QString title = line.mid(2).trimmed();
            const qsizetype dash = title.indexOf(QLatin1String(" - "));
            if (dash < 0) {
                error = QStringLiteral("line %1: the title is NAME - SUMMARY").arg(lineNo);
                return {};
            }
            doc->append({Kind::Title, title.left(dash), {title.mid(dash + 3)}});
            open = nullptr;
        } else if (line.startsWith(QLatin1String("    "))) {
            if (!open || open->kind != Kind::Verbatim) {
                doc->append({Kind::Verbatim, QString(), {}});
                open = &doc->last();
            }
            open->lines.append(line.mid(4));
        } else if (line.startsWith(QLatin1String("- "))) {
            doc->append({Kind::Item, line.mid(2).trimmed(), {}});
            open = &doc->last();
        } else if (line.startsWith(QLatin1String("  ")) && open && open->kind == Kind::Item) {
            open->lines.append(line.trimmed());
        } else {
            if (!open || open->kind != Kind::Paragraph) {
                doc->append({Kind::Paragraph, QString(), {}});
                open = &doc->last();
            }
            open->lines.append(line.trimmed());
        }
    }
    return languages;
}

// --- the --help text ------------------------------------------------------------

QString plain(const QString &text)
{
    QString out = text;
    out.remove(QLatin1Char('`'));
    return out;
}

// The words of text in lines of at most width characters, each indented.
QString wrapped(const QString &text, int indent, int width = 79)
{
    const QString pad(indent, QLatin1Char(' '));
    QString out, line;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!line.isEmpty() && pad.size() + line.size() + 1 + word.size() > width) {
            out += pad + line + QLatin1Char('\n');
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    if (!line.isEmpty())
        out += pad + line + QLatin1Char('\n');
    return out;
}

QString helpText(const Document &doc)
{
    QString out;
    Kind previous = Kind::Heading;
    for (const Block &b : doc) {
        // Paragraphs and shown lines of one section are set apart by an empty line.
        if ((b.kind == Kind::Paragraph || b.kind == Kind::Verbatim)
            && (previous == Kind::Paragraph || previous == Kind::Verbatim))
            out += QLatin1Char('\n');
        previous = b.kind;
        switch (b.kind) {
        case Kind::Title:
            out += b.term + QStringLiteral(" - ") + plain(b.lines.join(QLatin1Char(' '))) + QLatin1Char('\n');
            break;
        case Kind::Heading:
            out += QLatin1Char('\n') + b.lines.first() + QLatin1Char('\n');
            break;
        case Kind::Paragraph:
            out += wrapped(plain(b.lines.join(QLatin1Char(' '))), 2);
            break;
        case Kind::Verbatim:
            for (const QString &l : b.lines)
                out += QStringLiteral("    ") + plain(l) + QLatin1Char('\n');
            break;
        case Kind::Item:
            out += QStringLiteral("  ") + plain(b.term) + QLatin1Char('\n');
            out += wrapped(plain(b.lines.join(QLatin1Char(' '))), 6);
            break;
        }
    }
    return out;
}

// --- the manual page -------------------------------------------------------------

// Text for roff: backslashes escaped, hyphens of `code` as \- (so they stay
// plain hyphens for copying), code in bold and never hyphenated, no line that
// starts with a control character.
QString roff(const QString &text, bool code = false)
{
    QString out;
    bool inCode = code;
    for (const QChar c : text) {
        if (c == QLatin1Char('`')) {
            out += inCode ? QStringLiteral("\\fR") : QStringLiteral("\\fB\\%");   // \% : a name is not hyphenated
            inCode = !inCode;
        } else if (c == QLatin1Char('\\')) {
            out += QStringLiteral("\\e");
        } else if (c == QLatin1Char('-') && inCode) {
            out += QStringLiteral("\\-");
        } else {
            out += c;
        }
    }
    if (inCode && !code)
        out += QStringLiteral("\\fR");
    if (out.startsWith(QLatin1Char('.')) || out.startsWith(QLatin1Char('\'')))
        out.prepend(QStringLiteral("\\&"));
    return out;
}

QString manPage(const Document &doc, const QString &name, const QString &version, const QString &language,
                const QString &source)
{
    QString out = QStringLiteral(".\\\" Generated from %1 by qz_help_tool; edit that file.\n").arg(source);
    out += QStringLiteral(".TH %1 1 \"\" \"HOAI-Tabellen %2\" \"%3\"\n")
               .arg(name.toUpper(), version,
                    language == QLatin1String("de") ? QStringLiteral("Benutzerbefehle") : QStringLiteral("User Commands"));
    Kind previous = Kind::Heading;
    for (const Block &b : doc) {
        switch (b.kind) {
        case Kind::Title:
            out += language == QLatin1String("de") ? QStringLiteral(".SH BEZEICHNUNG\n") : QStringLiteral(".SH NAME\n");
            out += roff(b.term, true) + QStringLiteral(" \\- ") + roff(b.lines.join(QLatin1Char(' '))) + QLatin1Char('\n');
            break;
        case Kind::Heading:
            out += QStringLiteral(".SH ") + b.lines.first() + QLatin1Char('\n');
            break;
        case Kind::Paragraph:
            if (previous != Kind::Heading && previous != Kind::Title)
                out += QStringLiteral(".PP\n");
            for (const QString &l : b.lines)
                out += roff(l) + QLatin1Char('\n');
            break;
        case Kind::Verbatim:
            out += QStringLiteral(".PP\n.RS 4\n.nf\n");
            for (const QString &l : b.lines)
                out += roff(l, true) + QLatin1Char('\n');
            out += QStringLiteral(".fi\n.RE\n");
            break;
        case Kind::Item:
            out += QStringLiteral(".TP\n") + roff(b.term) + QLatin1Char('\n');
            for (const QString &l : b.lines)
                out += roff(l) + QLatin1Char('\n');
            break;
        }
        previous = b.kind;
    }
    return out;
}

QString cppHeader(const QString &de, const QString &en, const QString &source)
{
    const auto literal = [](const QString &text) {
        return QStringLiteral("R\"qzhelp(") + text + QStringLiteral(")qzhelp\"");
    };
    return QStringLiteral("// Generated from %1 by qz_help_tool; edit that file.\n"
                          "#pragma once\n\n"
                          "namespace qz::help {\n\n"
                          "inline constexpr char kGerman[] = %2;\n\n"
                          "inline constexpr char kEnglish[] = %3;\n\n"
                          "} // namespace qz::help\n")
        .arg(source, literal(de), literal(en));
}

bool write(const QString &path, const QString &text)
{
    // Every byte checked before the old file is replaced (a full disk would leave an empty header).
    const QString error = qz::replaceFileWhole(path, text.toUtf8());
    if (!error.isEmpty()) {
        std::fprintf(stderr, "qz_help_tool: %s\n", error.toLocal8Bit().constData());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 7) {
        std::fprintf(stderr, "usage: qz_help_tool SOURCE NAME VERSION HEADER MAN_DE MAN_EN\n");
        return 2;
    }
    const QString source = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);
    const QString version = QString::fromLocal8Bit(argv[3]);
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "qz_help_tool: cannot read %s\n", qPrintable(source));
        return 1;
    }
    QString error;
    const QMap<QString, Document> languages = parse(QString::fromUtf8(in.readAll()), error);
    if (error.isEmpty() && (!languages.contains(QStringLiteral("de")) || !languages.contains(QStringLiteral("en"))))
        error = QStringLiteral("a block :de and a block :en are needed");
    if (!error.isEmpty()) {
        std::fprintf(stderr, "qz_help_tool: %s: %s\n", qPrintable(source), qPrintable(error));
        return 1;
    }
    const QString shownSource = QStringLiteral("cli/") + source.section(QLatin1Char('/'), -1);
    const Document &de = languages[QStringLiteral("de")];
    const Document &en = languages[QStringLiteral("en")];
    const bool ok = write(QString::fromLocal8Bit(argv[4]), cppHeader(helpText(de), helpText(en), shownSource))
        && write(QString::fromLocal8Bit(argv[5]), manPage(de, name, version, QStringLiteral("de"), shownSource))
        && write(QString::fromLocal8Bit(argv[6]), manPage(en, name, version, QStringLiteral("en"), shownSource));
    return ok ? 0 : 1;
}
