#pragma once
// SPDX-License-Identifier: MIT
// The text of an ini file as sections of "key=value" lines, in the rules of
// Windows profile files: section and key names match without regard to case,
// keys and values are trimmed, the first of two equal keys counts, and lines
// that are neither (comments, blanks) are kept as they stand.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace qz {

// Empty when section and key can be written as names of an ini file; else a
// German text: a line break, "=", "[" or "]" in a name would write another
// line, key or section than the one meant.
QString iniNameError(const QString &section, const QString &key);

class IniText
{
public:
    IniText() = default;
    explicit IniText(const QString &text);

    // Lines end with CR LF, the line break of the stored ini files.
    QString toText() const;

    std::optional<QString> value(const QString &section, const QString &key) const;
    // Every value of a key that stands on several lines of its section, in their order.
    QStringList values(const QString &section, const QString &key) const;
    QString value(const QString &section, const QString &key, const QString &defaultValue) const;
    // False (nothing changed) for an empty name or one that iniNameError refuses.
    bool setValue(const QString &section, const QString &key, const QString &value);

    bool hasSection(const QString &section) const;
    QStringList sections() const;
    QStringList keys(const QString &section) const;
    void removeKey(const QString &section, const QString &key);
    void removeSection(const QString &section);
    bool isEmpty() const { return m_sections.empty(); }

private:
    struct Line {
        QString key;  // empty: a line kept as it stands (text)
        QString text; // the value, or the whole line
    };
    struct Section {
        QString name;  // empty for the lines before the first section
        std::vector<Line> lines;
    };

    const Section *findSection(const QString &name) const;
    Section *findSection(const QString &name);

    std::vector<Section> m_sections;
};

} // namespace qz
