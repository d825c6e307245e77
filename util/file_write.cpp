// SPDX-License-Identifier: MIT

#include "util/file_write.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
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

namespace {

// A temporary file beside sPath, created exclusively (never through a link
// someone planted under its name), with 0666 less the umask as any new file.
int createTemporaryBeside(const QString &sPath, QByteArray &tempName)
{
    const QFileInfo info(sPath);
    const QByteArray base = QFile::encodeName(info.absolutePath() + QLatin1String("/.") + info.fileName());
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempName = base + '.' + QByteArray::number(QRandomGenerator::system()->generate64(), 36) + ".tmp";
        const int fd = ::open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// Writes all bytes to fd; 0 or the error.
int writeAll(int fd, const QByteArray &bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        written += n;
    }
    return 0;
}

// Writes all bytes to fd and syncs them: errors that the file system reports
// late (delayed allocation, network file systems) come with the sync.
int writeAllAndSync(int fd, const QByteArray &bytes)
{
    if (const int error = writeAll(fd, bytes); error != 0)
        return error;
    return ::fsync(fd) == 0 ? 0 : errno;
}

// The folder's entry of the rename reaches the disk too (best effort: some
// file systems refuse to sync a folder).
void syncFolderOf(const QString &sPath)
{
    const int fd = ::open(QFile::encodeName(QFileInfo(sPath).absolutePath()).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

QString replaceFileWhole(const QString &sPath, const QByteArray &bytes, NewFileAccess access)
{
    // Only a regular file is replaced, and only the path's own entry: a
    // symbolic link is never followed (root would write through a link that a
    // user planted in a folder of his to /etc/shadow), a dangling one never
    // creates its target, and a device, pipe or socket is never renamed over
    // with a plain file (/dev/null under root breaks the whole system).
    const QByteArray path = QFile::encodeName(sPath);
    struct stat st {};
    bool exists = false;
    if (::lstat(path.constData(), &st) == 0) {
        exists = true;
        if (S_ISLNK(st.st_mode))
            return writeError(sPath, 0, QStringLiteral("das ist ein symbolischer Verweis, dem nicht gefolgt wird"));
        if (!S_ISREG(st.st_mode))
            return writeError(sPath, S_ISDIR(st.st_mode) ? EISDIR : 0,
                              QStringLiteral("das ist keine gewöhnliche Datei (sondern ein Gerät, eine Pipe oder ein Socket)"));
    } else if (errno != ENOENT) {
        return writeError(sPath, errno, QString::fromLocal8Bit(::strerror(errno)));
    }

    QByteArray tempName;
    const int fd = createTemporaryBeside(sPath, tempName);
    if (fd < 0)
        return writeError(sPath, errno, QString::fromLocal8Bit(::strerror(errno)));
    const auto fail = [&](int error, const QString &fallback) {
        ::close(fd);
        ::unlink(tempName.constData());
        return writeError(sPath, error, fallback);
    };
    // While the new text is written only its writer can read it (an existing
    // file may be a profile that only its owner may read).
    if ((exists || access == NewFileAccess::OwnerOnly) && ::fchmod(fd, S_IRUSR | S_IWUSR) != 0)
        return fail(errno, QString());
    if (const int error = writeAll(fd, bytes); error != 0)
        return fail(error, QString());
    // An existing file keeps its owner, group and exact mode (root editing a
    // user's profile leaves it the user's; a read-only file stays read-only).
    // Both after the writing: a write by anyone but root clears the set-id bits,
    // and so does a change of owner, which the mode then restores.
    if (exists) {
        if (::fchown(fd, st.st_uid, st.st_gid) != 0)
            return fail(errno, QStringLiteral("Eigentümer und Gruppe der Datei lassen sich nicht übernehmen"));
        if (::fchmod(fd, st.st_mode & 07777) != 0)
            return fail(errno, QString());
    }
    // Errors that the file system reports late (delayed allocation, network
    // file systems) come with the sync.
    if (::fsync(fd) != 0)
        return fail(errno, QString());
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(tempName.constData());
        return writeError(sPath, error, QString::fromLocal8Bit(::strerror(error)));
    }
    // rename() replaces the path's own entry: a link planted there after the
    // check above is replaced, never followed.
    if (::rename(tempName.constData(), path.constData()) != 0) {
        const int error = errno;
        ::unlink(tempName.constData());
        return writeError(sPath, error, QString::fromLocal8Bit(::strerror(error)));
    }
    syncFolderOf(sPath);
    return {};
}

QString createFileWhole(const QString &sPath, const QByteArray &bytes, NewFileAccess access, bool *pExisted)
{
    if (pExisted)
        *pExisted = false;
    QByteArray tempName;
    const int fd = createTemporaryBeside(sPath, tempName);
    if (fd < 0)
        return writeError(sPath, errno, QString::fromLocal8Bit(::strerror(errno)));
    if (access == NewFileAccess::OwnerOnly && ::fchmod(fd, S_IRUSR | S_IWUSR) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(tempName.constData());
        return writeError(sPath, error, QString());
    }
    int error = writeAllAndSync(fd, bytes);
    if (::close(fd) != 0 && error == 0)
        error = errno;
    // link() gives the complete file its name only if the name is free (a
    // dangling link counts as taken), so two processes never both create it.
    if (error == 0 && ::link(tempName.constData(), QFile::encodeName(sPath).constData()) != 0)
        error = errno;
    ::unlink(tempName.constData());
    if (error == EEXIST) {
        if (pExisted)
            *pExisted = true;
        return {};
    }
    if (error != 0)
        return writeError(sPath, error, QString::fromLocal8Bit(::strerror(error)));
    syncFolderOf(sPath);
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
        if (errno == EEXIST) {
            // An existing file is kept, but a symbolic link there is not followed by whoever opens it next.
            struct stat st {};
            if (::lstat(QFile::encodeName(sPath).constData(), &st) == 0 && S_ISLNK(st.st_mode))
                return writeError(sPath, 0, QStringLiteral("das ist ein symbolischer Verweis, dem nicht gefolgt wird"));
            return {};
        }
        return writeError(sPath, errno, QString::fromLocal8Bit(::strerror(errno)));
    }
    ::close(fd);
    return {};
}

} // namespace qz
