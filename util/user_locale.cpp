// SPDX-License-Identifier: MIT

#include "util/user_locale.h"

namespace qz {

QLocale userLocale()
{
    // QLocale's default: the system's locale unless the program has chosen
    // one with QLocale::setDefault.
    const QLocale chosen;
    if (chosen.language() == QLocale::C)
        return QLocale(QLocale::German, QLocale::Germany);
    return chosen;
}

} // namespace qz
