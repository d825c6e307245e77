#pragma once
// SPDX-License-Identifier: MIT
// The code list of the list controls: one entry per choice, "code;text" or,
// when filled from the list table, "code;text;value".  The entries stay in
// that stored format (they are what QzmCodes shows), but a text or value that
// holds ";" itself would be cut apart when the entry is split again.  So the
// list also keeps the parts of each entry it made itself, beside the entry,
// and reads them back whole as long as the entry is unchanged.

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qz {

class CodeList
{
public:
    // Works on the given entry list, which its owner keeps (the control's m_lCodes).
    explicit CodeList(QStringList &lEntries) : m_lEntries(lEntries) {}
    CodeList(const CodeList &) = delete;
    CodeList &operator=(const CodeList &) = delete;

    int count() const { return int(m_lEntries.size()); }
    const QStringList &entries() const { return m_lEntries; }

    // Appends "code;text" and returns its index.
    int add(const QString &sCode, const QString &sText);
    // Appends "code;text;value" and returns its index.
    int addWithWert(const QString &sCode, const QString &sText, const QString &sWert);
    void clear();
    // Replaces every entry (as a stored form fills the list).
    void assign(const QStringList &lEntries);
    // Replaces the text of entry i, keeping code and value: "code;text;value".
    void setText(int i, const QString &sText);

    // The parts of entry i, trimmed as fields are; empty for an index outside
    // the list or a missing field.
    QString code(int i) const;
    QString text(int i) const;
    QString wert(int i) const;
    // The texts of all entries, in order: the items the control shows.
    QStringList texts() const;

    // Index of the first entry whose code equals sCode, -1 if none.  With
    // bTrimmed the entry's code is compared trimmed.
    int indexOfCode(const QString &sCode, bool bTrimmed) const;

private:
    struct Parts
    {
        QString sEntry;   // the entry as it was written; parts count only while it is unchanged
        QString sText;
        QString sWert;
    };
    const Parts *partsOf(int i) const;
    int append(const QString &sEntry, Parts parts);

    QStringList &m_lEntries;
    QList<std::optional<Parts>> m_lParts;   // parallel to the entries; empty slots are read by field
};

} // namespace qz
