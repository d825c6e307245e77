// SPDX-License-Identifier: MIT

#include "platform/file_system.h"

#include <QDir>
#include <QFileInfo>

#if defined(Q_OS_LINUX)
#include <sys/vfs.h>
#endif

namespace qz {

// Climbs from the path to the nearest existing entry and compares the type statfs reports for it
// with a list of network file systems; on systems other than Linux the answer is false.
bool isNetworkFileSystem(const QString &sPath)
{
    if (sPath.isEmpty())
        return false;
#if defined(Q_OS_LINUX)
    // The magic numbers of statfs(2)'s f_type.
    constexpr unsigned long kNfs = 0x6969;
    constexpr unsigned long kSmb = 0x517B;
    constexpr unsigned long kCifs = 0xFF534D42;
    constexpr unsigned long kSmb2 = 0xFE534D42;
    constexpr unsigned long kAfs = 0x5346414F;
    constexpr unsigned long kNineP = 0x01021997;
    QFileInfo info(sPath);
    QString sProbe = info.absoluteFilePath();
    // statfs fails for a path that does not exist. The root is its own parent, which ends the
    // climb.
    while (!QFileInfo::exists(sProbe)) {
        const QString sParent = QFileInfo(sProbe).absolutePath();
        if (sParent == sProbe)
            return false;
        sProbe = sParent;
    }
    struct statfs facts {};
    if (::statfs(QFile::encodeName(sProbe).constData(), &facts) != 0)
        return false;
    // Where f_type is a signed 32-bit value, widening would set the upper bits of 0xFF534D42; the
    // mask lets it still equal kCifs.
    const unsigned long type = static_cast<unsigned long>(facts.f_type) & 0xFFFFFFFFUL;
    return type == kNfs || type == kSmb || type == kCifs || type == kSmb2 || type == kAfs || type == kNineP;
#else
    return false;
#endif
}

} // namespace qz
