// SPDX-License-Identifier: MIT

#include "controls/cprg_QZ_Controls_codes.h"

#include "util/cmod_string.h"

namespace qz {

int CodeList::append(const QString &sEntry, Parts parts)
{
    // Entries may have been added behind our back (a stored form filling the
    // list in place); keep the parallel list as long as the entries first.
    while (m_lParts.size() < m_lEntries.size())
        m_lParts.append(std::nullopt);
    parts.sEntry = sEntry;
    m_lEntries.append(sEntry);
    m_lParts.append(std::move(parts));
    return int(m_lEntries.size()) - 1;
}

int CodeList::add(const QString &sCode, const QString &sText)
{
    return append(sCode + u';' + sText, Parts{{}, sText, {}});
}

int CodeList::addWithWert(const QString &sCode, const QString &sText, const QString &sWert)
{
    return append(sCode + u';' + sText + u';' + sWert, Parts{{}, sText, sWert});
}

void CodeList::clear()
{
    m_lEntries.clear();
    m_lParts.clear();
}

void CodeList::assign(const QStringList &lEntries)
{
    m_lEntries = lEntries;
    m_lParts.clear();
}

void CodeList::setText(int i, const QString &sText)
{
    if (i < 0 || i >= count())
        return;
    const QString sWert = wert(i);
    const QString sEntry = code(i) + u';' + sText + u';' + sWert;
    m_lEntries[i] = sEntry;
    while (m_lParts.size() <= i)
        m_lParts.append(std::nullopt);
    m_lParts[i] = Parts{sEntry, sText, sWert};
}

const CodeList::Parts *CodeList::partsOf(int i) const
{
    if (i < 0 || i >= m_lParts.size() || !m_lParts[i] || m_lParts[i]->sEntry != m_lEntries[i])
        return nullptr;
    // Only a part that holds ";" is read whole; every other entry is read by
    // field, exactly as it always was.
    const Parts &parts = *m_lParts[i];
    if (!parts.sText.contains(u';') && !parts.sWert.contains(u';'))
        return nullptr;
    return &parts;
}

QString CodeList::code(int i) const
{
    if (i < 0 || i >= count())
        return {};
    return GetField(m_lEntries[i], 1);
}

QString CodeList::text(int i) const
{
    if (i < 0 || i >= count())
        return {};
    if (const Parts *parts = partsOf(i))
        return qz::trimBlanks(parts->sText);   // trimmed like a field
    return GetField(m_lEntries[i], 2);
}

QString CodeList::wert(int i) const
{
    if (i < 0 || i >= count())
        return {};
    if (const Parts *parts = partsOf(i))
        return qz::trimBlanks(parts->sWert);
    return GetField(m_lEntries[i], 3);
}

QStringList CodeList::texts() const
{
    QStringList lTexts;
    lTexts.reserve(count());
    for (int i = 0; i < count(); ++i)
        lTexts.append(text(i));
    return lTexts;
}

int CodeList::indexOfCode(const QString &sCode, bool bTrimmed) const
{
    for (int i = 0; i < count(); ++i) {
        const QString sEntryCode = code(i);
        if ((bTrimmed ? sEntryCode.trimmed() : sEntryCode) == sCode)
            return i;
    }
    return -1;
}

} // namespace qz
