// SPDX-License-Identifier: MIT

#include "database/cprg_QZ_SQX_project_evaluations.h"

#include "database/cprg_QZ_SQX_component.h"

#include <QRegularExpression>
#include <cmath>

namespace qz {

// Reads and clears the PRW_IstAktuell flag of one PRW_Projektbewertungen row, with all SQL run
// through the TSQX passed in. isCurrent opens the component's query, reads its fields and closes
// it; setNotCurrent sends a single UPDATE and hands back its error text.
bool ProjectEvaluations::isCurrent(qint32 iPrjId, qint32 iSeitWievielTagen)
{
    bool bResult = false;
    if (m_oSQX.QueryOpen(QStringLiteral("SELECT PRW_IstAktuell,PRW_Datum_Stichtag FROM PRW_Projektbewertungen WHERE PRW_ID=")
                  + m_oSQX.vI(iPrjId))
            .isEmpty()
        && !m_oSQX.Eof()) {
        bResult = m_oSQX.gB(QStringLiteral("PRW_IstAktuell"));
        // With zero or a negative number of days the flag alone decides.
        if (bResult && iSeitWievielTagen > 0) {
            const double rToday = std::trunc(currentDateTime());
            const double rStichtag = std::trunc(m_oSQX.gD(QStringLiteral("PRW_Datum_Stichtag")));
            // Truncation drops the time of day: 100.9 to 107.1 counts as 7 days, still current for
            // a limit of 7 but not for 6.
            if (rToday - rStichtag > iSeitWievielTagen)
                bResult = false;
        }
    }
    m_oSQX.QueryClose();
    return bResult;
}

QString ProjectEvaluations::setNotCurrent(qint32 iPrjId, const QString &sBereich)
{
    // The area names two columns; only a plain name may go into the statement.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z0-9_]+$"));
    if (!identifier.match(sBereich).hasMatch())
        return m_oSQX.ReportError(QStringLiteral("Ungültiger Bereich: ") + sBereich, QStringLiteral("TSQX.PrwSetInaktuell"));
    // An id without a row is no error here, since the UPDATE then succeeds without changing
    // anything.
    return m_oSQX.Execute(QStringLiteral("UPDATE PRW_Projektbewertungen SET PRW_IstAktuell=") + m_oSQX.vB(false) + QStringLiteral(",PRW_")
                   + sBereich + QStringLiteral("_Standkorr=") + m_oSQX.vD(currentDateTime()) + QStringLiteral(",PRW_") + sBereich
                   + QStringLiteral("_KrzKorr=") + m_oSQX.vS(m_oSQX.correctionUserName()) + QStringLiteral(" WHERE PRW_ID=") + m_oSQX.vI(iPrjId));
}

} // namespace qz
