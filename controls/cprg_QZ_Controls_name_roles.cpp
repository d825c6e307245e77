// SPDX-License-Identifier: MIT

#include "controls/cprg_QZ_Controls_name_roles.h"

#include "util/cmod_string.h"

#include <QStringList>

namespace qz {

NameRole nameRole(const QString &sFieldName)
{
    const QStringList parts = sFieldName.split(QLatin1Char('_'));
    // n counts the underscores, so there are n + 1 parts and part() numbers them from 1:
    // ADR_ID_PERM gives n = 2 and part(3) = PERM. An empty name still splits into one part and
    // ends as None.
    const qsizetype n = parts.size() - 1;
    const auto part = [&](qsizetype k) { return trimBlanks(parts.at(k - 1)).toUpper(); };
    if (n == 0)
        return NameRole::None;
    if (n == 1 && part(2) == QLatin1String("ID"))
        return NameRole::Key;
    if (n == 2 && part(2) == QLatin1String("ID") && part(3) == QLatin1String("PERM"))
        return NameRole::PermanentId;
    // Unlike the other tests this one accepts any number of underscores, as it looks at the last
    // part only.
    if (part(n + 1) == QLatin1String("LFD"))
        return NameRole::RunningNumber;
    if (n == 1 && part(2) == QLatin1String("STANDKORR"))
        return NameRole::CorrectionTime;
    if (n == 1 && part(2) == QLatin1String("KRZKORR"))
        return NameRole::CorrectionUser;
    return NameRole::None;
}

QString namePrefix(const QString &sName)
{
    return trimBlanks(sName.section(QLatin1Char('_'), 0, 0));
}

} // namespace qz
