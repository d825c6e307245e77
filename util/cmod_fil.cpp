// SPDX-License-Identifier: MIT

#include "util/cmod_fil.h"

#include <QFileInfo>

TDateTime FileDateTime(const QString &sFileName)
{
    const QFileInfo info(sFileName);
    // isFile() follows symbolic links, so a link counts by the file it targets.
    if (sFileName.isEmpty() || !info.isFile())
        return 0;
    return qz::fromQDateTime(info.lastModified());
}
