// SPDX-License-Identifier: MIT

#include "util/file_write.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qz {
namespace {

QString shown(const QString &sPath)
{
    return QDir::toNativeSeparators(sPath);
}

// The reason in German for the usual errno values; Qt's own text otherwise.
QString reasonOf(int error, const QString &fallback)
{
    switch (error) {
    case ENOSPC:
        return QStringLiteral("kein Speicherplatz frei");
    case EDQUOT:
        return QStringLiteral("das Speicherkontingent ist erschöpft");
    case EFBIG:
        return QStringLiteral("die Datei wird zu groß");
    case EACCES:
    case EPERM:
        return QStringLiteral("keine Berechtigung");
    case EROFS:
        return QStringLiteral("der Datenträger ist schreibgeschützt");
    case EIO:
        return QStringLiteral("Ein-/Ausgabefehler");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("den Ordner gibt es nicht");
    case EISDIR:
        return QStringLiteral("das ist ein Ordner");
    default:
        return fallback.isEmpty() ? QStringLiteral("unbekannter Fehler") : fallback;
    }
}

QString writeError(const QString &sPath, int error, const QString &fallback)
{
    return QStringLiteral("Die Datei „%1“ kann nicht geschrieben werden: %2")
        .arg(shown(sPath), reasonOf(error, fallback));
}

} // namespace

QString replaceFileWhole(const QString &sPath, const QByteArray &bytes, NewFileAccess access)
{
    // Only a regular file is replaced: a device, pipe or socket at the path (or
    // behind a symbolic link) would be renamed over with a plain file, which for
    // /dev/null or /dev/urandom under root breaks the whole system.
    struct stat st {};
    if (::stat(QFile::encodeName(sPath).constData(), &st) == 0 && !S_ISREG(st.st_mode))
        return writeError(sPath, S_ISDIR(st.st_mode) ? EISDIR : 0,
                          QStringLiteral("das ist keine gewöhnliche Datei (sondern ein Gerät, eine Pipe oder ein Socket)"));
    const bool isNew = !QFileInfo::exists(sPath);
    QSaveFile file(sPath);
    // Unbuffered: each write goes to the file at once, so a full disk shows in
    // write() and not only in a final flush whose failure commit() may not report.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        // QSaveFile refuses a folder itself, without an errno.
        const int error = errno ? errno : (QFileInfo(sPath).isDir() ? EISDIR : 0);
        return writeError(sPath, error, file.errorString());
    }
    if (isNew && access == NewFileAccess::OwnerOnly && ::fchmod(file.handle(), S_IRUSR | S_IWUSR) != 0) {
        const int error = errno;
        file.cancelWriting();
        return writeError(sPath, error, QString());
    }
    qint64 written = 0;
    while (written < bytes.size()) {
        errno = 0;
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0) {
            const int error = errno ? errno : ENOSPC;
            const QString fallback = file.errorString();
            file.cancelWriting();
            return writeError(sPath, error, fallback);
        }
        written += n;
    }
    // Errors that the file system reports late (delayed allocation, network
    // file systems) come with the sync; the old file is replaced only after it.
    errno = 0;
    if (file.error() != QFileDevice::NoError || ::fsync(file.handle()) != 0) {
        const int error = errno;
        const QString fallback = file.errorString();
        file.cancelWriting();
        return writeError(sPath, error, fallback);
    }
    errno = 0;
    if (!file.commit())
        return writeError(sPath, errno, file.errorString());
    return {};
}

QString makeFolders(const QString &sDir, NewFileAccess access)
{
    const QString path = QDir::cleanPath(QFileInfo(sDir).absoluteFilePath());
    if (QFileInfo(path).isDir())
        return {};
    // The missing folders from the top down, each created with its mode.
    QStringList missing;
    for (QString p = path; !p.isEmpty() && !QFileInfo::exists(p); p = QFileInfo(p).path()) {
        missing.prepend(p);
        if (QFileInfo(p).path() == p)
            break;
    }
    const mode_t mode = access == NewFileAccess::OwnerOnly ? S_IRWXU : (S_IRWXU | S_IRWXG | S_IRWXO);
    for (const QString &p : std::as_const(missing)) {
        if (::mkdir(QFile::encodeName(p).constData(), mode) != 0 && errno != EEXIST)
            return QStringLiteral("Der Ordner „%1“ kann nicht angelegt werden: %2")
                .arg(shown(p), reasonOf(errno, QString::fromLocal8Bit(::strerror(errno))));
    }
    if (!QFileInfo(path).isDir())
        return QStringLiteral("„%1“ ist kein Ordner.").arg(shown(path));
    return {};
}

QString createPrivateFile(const QString &sPath)
{
    const int fd = ::open(QFile::encodeName(sPath).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        if (errno == EEXIST)
            return {};
        return writeError(sPath, errno, QString::fromLocal8Bit(::strerror(errno)));
    }
    ::close(fd);
    return {};
}

} // namespace qz
