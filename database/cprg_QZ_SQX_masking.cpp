// SPDX-License-Identifier: MIT

#include "database/cprg_QZ_SQX_masking.h"

#include <QRegularExpression>

namespace qz {

// Hides passwords in text and wraps a log target so that texts reach it masked. maskSecret first
// replaces the given secret, then the value of each password pair it finds. The log wrapper holds
// no secret itself: it calls the mask function it was given for each text it passes on, and checks
// its target first because that object can disappear.
QString maskSecret(const QString &sText, const QString &sSecret)
{
    static const QLatin1String mask("****");
    QString sResult = sText;
    if (!sSecret.isEmpty()) {
        if (sSecret.size() >= 4) {
            sResult.replace(sSecret, mask);
        } else {
            // The secret is escaped so that its characters match literally. With "abc", the text
            // "abc;" is masked but "abcd" is not.
            const QRegularExpression word(QStringLiteral("(?<![\\w])%1(?![\\w])")
                                              .arg(QRegularExpression::escape(sSecret)));
            sResult.replace(word, mask);
        }
    }
    // The quoted and braced forms must come before the plain one, which stops at a semicolon:
    // PWD="a;b";X=1 becomes PWD=****;X=1, with no b" left over.
    static const QRegularExpression pair(QStringLiteral("\\b(password|pwd)(\\s*=\\s*)(\"[^\"]*\"|\\{[^}]*\\}|[^;]*)"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString sOut;
    qsizetype iLast = 0;
    for (auto it = pair.globalMatch(sResult); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        sOut += QStringView(sResult).mid(iLast, m.capturedStart(3) - iLast);
        const QString sValue = m.captured(3);
        // An empty value or one already masked stays as it is.
        if (sValue.isEmpty() || sValue == QLatin1String("\"\"") || sValue == mask)
            sOut += sValue;
        else
            sOut += mask;
        // Copying resumes behind the old value, so the separator after it survives.
        iLast = m.capturedEnd(3);
    }
    sOut += QStringView(sResult).mid(iLast);
    return sOut;
}

MaskingApplicationLog::MaskingApplicationLog(ApplicationLog *oTarget, Mask mask, Predicate expectedConflict,
                                             QObject *parent)
    : ApplicationLog(parent), m_oTarget(oTarget), m_mask(std::move(mask)), m_expectedConflict(std::move(expectedConflict))
{
}

QString MaskingApplicationLog::LogFormat(const QString &sText, const QString &sUnit, const QString &sFunction)
{
    const QString sMasked = m_mask(sText);
    // Masked again because the unit and function names enter the line unmasked.
    return m_mask(m_oTarget ? m_oTarget->LogFormat(sMasked, sUnit, sFunction)
                            : formatLogLine(sMasked, sUnit, sFunction));
}

void MaskingApplicationLog::LogError(const QString &sText, bool bWrite)
{
    if (!m_oTarget)
        return;
    // A clash that the retry around it tries again is no error (yet).
    if (m_expectedConflict && m_expectedConflict())
        m_oTarget->LogDebugInfo(m_mask(sText), bWrite);
    else
        m_oTarget->LogError(m_mask(sText), bWrite);
}

void MaskingApplicationLog::LogInfo(const QString &sText, bool bWrite)
{
    if (m_oTarget)
        m_oTarget->LogInfo(m_mask(sText), bWrite);
}

void MaskingApplicationLog::LogDebugInfo(const QString &sText, bool bWrite)
{
    if (m_oTarget && m_oTarget->debugEnabled())
        m_oTarget->LogDebugInfo(m_mask(sText), bWrite);
}

} // namespace qz
