#pragma once
// SPDX-License-Identifier: MIT
// The project evaluations table PRW_Projektbewertungen of the database
// component (TSQX's PrwIstAktuell and PrwSetInaktuell forward here): a flag
// per evaluation telling whether it is current, with its reference day and,
// per area, who marked it out of date and when.

#include <QString>

class TSQX;

namespace qz {

class ProjectEvaluations {
public:
    explicit ProjectEvaluations(TSQX &oSQX) : m_oSQX(oSQX) {}

    // Whether the evaluation is current and, when iSeitWievielTagen > 0, its
    // reference day at most that many whole days back; false on any error.
    bool isCurrent(qint32 iPrjId, qint32 iSeitWievielTagen);
    // Marks the evaluation as not current, stamping "PRW_" + sBereich +
    // "_Standkorr"/"_KrzKorr"; the error text.  Only a plain name (letters,
    // digits, "_") is taken as area.
    QString setNotCurrent(qint32 iPrjId, const QString &sBereich);

private:
    TSQX &m_oSQX;
};

} // namespace qz
