// SPDX-License-Identifier: MIT

#include "Sys/ini_text.h"

namespace qz {
namespace {

// Section and key names match without regard to case, so "[CRYPT]" answers for "Crypt". All
// lookups and removals rely on this one comparison.
bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// These characters carry the file's structure. A key "a=b" with the value 1 would be written as
// "a=b=1" and read back as key "a" with the value "b=1".
bool hasForbiddenCharacter(const QString &name)
{
    for (const QChar c : name)
        if (c == u'\r' || c == u'\n' || c == u'=' || c == u'[' || c == u']')
            return true;
    return false;
}

} // namespace

// Checks the section before the key and reports the first fault only. setValue() uses it as its
// gate, so an empty result means both names can be written.
QString iniNameError(const QString &section, const QString &key)
{
    const auto refused = [](const char *what, const QString &name) {
        QString shown = name;
        // Makes line breaks visible as "\r" and "\n", so the message stays on one line.
        shown.replace(QLatin1Char('\r'), QLatin1String("\\r")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
        return QStringLiteral("Der %1 „%2“ enthält ein unzulässiges Zeichen (Zeilenumbruch, „=“, „[“ oder „]“).")
            .arg(QString::fromUtf8(what), shown);
    };
    if (section.trimmed().isEmpty())
        return QStringLiteral("Der Abschnittsname ist leer.");
    if (hasForbiddenCharacter(section))
        return refused("Abschnittsname", section);
    if (key.trimmed().isEmpty())
        return QStringLiteral("Der Schlüsselname ist leer.");
    if (hasForbiddenCharacter(key))
        return refused("Schlüsselname", key);
    return {};
}

// Keeps every line in order, so that toText() can write the text back. A line with a key is split
// and trimmed; comments, blank lines and lines without a usable "=" are stored with an empty key
// and their text as it stands.
IniText::IniText(const QString &text)
{
    Section *current = nullptr;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // The split leaves one empty piece after a final line break.
        if (i == lines.size() - 1 && line.isEmpty())
            break;
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            m_sections.push_back(Section{trimmed.mid(1, trimmed.size() - 2).trimmed(), {}});
            // Taken afresh after each push_back, so it does not point at a section that moved when
            // the list grew.
            current = &m_sections.back();
            continue;
        }
        // Lines before the first header go into a section without a name, which findSection()
        // skips.
        if (!current) {
            m_sections.push_back(Section{});
            current = &m_sections.back();
        }
        // The first "=" divides the line: "Path=a=b" gives the key "Path" and the text "a=b". A
        // line starting with "=" has no key and is kept whole.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const bool comment = trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#'));
        if (eq > 0 && !comment && !line.left(eq).trimmed().isEmpty())
            current->lines.push_back(Line{line.left(eq).trimmed(), line.mid(eq + 1).trimmed()});
        else
            current->lines.push_back(Line{QString(), line});
    }
}

// Every line ends in CR LF, whatever the input used, and " Key = v " comes out as "Key=v".
QString IniText::toText() const
{
    QString out;
    for (const Section &section : m_sections) {
        // The unnamed section at the front had no header and gets none. One further down came from
        // a "[]" line and keeps its brackets.
        if (!section.name.isEmpty() || &section != &m_sections.front())
            out += QLatin1Char('[') + section.name + QLatin1String("]\r\n");
        for (const Line &line : section.lines) {
            if (line.key.isEmpty())
                out += line.text;
            else
                out += line.key + QLatin1Char('=') + line.text;
            out += QLatin1String("\r\n");
        }
    }
    return out;
}

// Where a name occurs twice the first section wins, and the lookups built on this do not see keys
// of the second.
const IniText::Section *IniText::findSection(const QString &name) const
{
    for (const Section &section : m_sections)
        if (!section.name.isEmpty() && sameName(section.name, name))
            return &section;
    return nullptr;
}

IniText::Section *IniText::findSection(const QString &name)
{
    // Shares the const search; the cast is allowed because this overload runs on a non-const
    // object.
    return const_cast<Section *>(std::as_const(*this).findSection(name));
}

// The first matching key wins, the same one that setValue() changes. std::nullopt means missing,
// while "Key=" gives an empty string.
std::optional<QString> IniText::value(const QString &section, const QString &key) const
{
    if (const Section *s = findSection(section.trimmed()))
        for (const Line &line : s->lines)
            if (!line.key.isEmpty() && sameName(line.key, key.trimmed()))
                return line.text;
    return std::nullopt;
}

QStringList IniText::values(const QString &section, const QString &key) const
{
    QStringList found;
    if (const Section *s = findSection(section.trimmed()))
        for (const Line &line : s->lines)
            if (!line.key.isEmpty() && sameName(line.key, key.trimmed()))
                found.append(line.text);
    return found;
}

// The default stands in only for a missing key, not for an empty value.
QString IniText::value(const QString &section, const QString &key, const QString &defaultValue) const
{
    return value(section, key).value_or(defaultValue);
}

bool IniText::setValue(const QString &section, const QString &key, const QString &value)
{
    const QString sectionName = section.trimmed();
    const QString keyName = key.trimmed();
    // Checked before the trim: a line break at either end is refused too.
    if (!iniNameError(section, key).isEmpty())
        return false;
    // A line break in a value would start a new line of the file.
    QString text = value;
    // Each character becomes one blank, so "a\r\nb" is stored with two blanks between the letters.
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    Section *s = findSection(sectionName);
    if (!s) {
        m_sections.push_back(Section{sectionName, {}});
        s = &m_sections.back();
    }
    for (Line &line : s->lines) {
        if (!line.key.isEmpty() && sameName(line.key, keyName)) {
            line.text = text.trimmed();
            return true;
        }
    }
    // New keys go after the section's last key, before trailing blank lines.
    auto pos = s->lines.end();
    // Steps back over blank lines only, so a comment at the end stays above the new key: after
    // "A=1", "; note" and two blank lines, the key lands below "; note" and the blank lines still
    // separate the next section.
    while (pos != s->lines.begin() && std::prev(pos)->key.isEmpty() && std::prev(pos)->text.trimmed().isEmpty())
        --pos;
    s->lines.insert(pos, Line{keyName, text.trimmed()});
    return true;
}

bool IniText::hasSection(const QString &section) const
{
    return findSection(section.trimmed()) != nullptr;
}

// Names keep the file's spelling and order, and a repeated section is listed each time.
QStringList IniText::sections() const
{
    QStringList names;
    for (const Section &section : m_sections)
        if (!section.name.isEmpty())
            names << section.name;
    return names;
}

QStringList IniText::keys(const QString &section) const
{
    QStringList names;
    if (const Section *s = findSection(section.trimmed()))
        for (const Line &line : s->lines)
            if (!line.key.isEmpty())
                names << line.key;
    return names;
}

// Removes every duplicate in the section; otherwise a later one would become the value that
// value() returns.
void IniText::removeKey(const QString &section, const QString &key)
{
    if (Section *s = findSection(section.trimmed()))
        std::erase_if(s->lines, [&](const Line &line) { return !line.key.isEmpty() && sameName(line.key, key.trimmed()); });
}

// Takes out all sections of that name with their comments. An empty name removes nothing, so the
// lines before the first header stay.
void IniText::removeSection(const QString &section)
{
    std::erase_if(m_sections, [&](const Section &s) { return !s.name.isEmpty() && sameName(s.name, section.trimmed()); });
}

} // namespace qz
