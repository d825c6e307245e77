// SPDX-License-Identifier: MIT

#include "platform/widgets/tahoma_font.h"

#include <QFontDatabase>
#include <QStringList>

namespace qz {

// Looks for the font family among the available fonts and otherwise loads it from the given file.
bool ensureTahomaFont(const QString &sFallbackPath)
{
    static bool registered = false;
    const QString family = QStringLiteral("Tahoma");
    if (registered || QFontDatabase::hasFamily(family))
        return true;
    const int id = QFontDatabase::addApplicationFont(sFallbackPath);
    // A file without this family leaves the flag false, so a later call tries again.
    registered = id >= 0 && QFontDatabase::applicationFontFamilies(id).contains(family);
    return registered;
}

} // namespace qz
