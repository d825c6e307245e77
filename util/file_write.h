#pragma once
// SPDX-License-Identifier: MIT
// Writing whole files so that a failure is never taken for success: the bytes
// go to a temporary file beside the target without a buffer of our own, every
// write and the final sync are checked, and only then does the temporary file
// replace the old one.  On any failure the old file stays as it was.  Every
// file the programs write whole (containers, profiles, key files, generated
// sources, PDFs, help pages) goes through replaceFileWhole.

#include <QByteArray>
#include <QString>

namespace qz {

// Who may read a file or folder that the writer creates.  An existing file
// keeps its owner, group and mode either way.
enum class NewFileAccess {
    Default,    // the process's umask decides
    OwnerOnly,  // files 0600, folders 0700: settings that hold passwords
};

// Replaces sPath by bytes.  Empty on success, else a German error text naming
// the file (and the reason, "kein Speicherplatz frei" for a full disk).  A path
// that holds no regular file (a folder, device, pipe or socket) is refused, and
// so is a symbolic link, dangling or not: it is never followed.  An existing
// file keeps its owner, group and exact mode.
QString replaceFileWhole(const QString &sPath, const QByteArray &bytes,
                         NewFileAccess access = NewFileAccess::Default);

// Creates sPath with the bytes only if nothing is there yet (not even a
// dangling link): the file appears complete or not at all.  When another file
// (or link) already has the name, nothing is written, *pExisted is set and the
// result is empty.  Empty on success, else a German error text.
QString createFileWhole(const QString &sPath, const QByteArray &bytes, NewFileAccess access,
                        bool *pExisted = nullptr);

// Creates sDir and its missing parents; folders it creates get the given
// access, existing ones are left alone.  Empty on success, else a German error text.
QString makeFolders(const QString &sDir, NewFileAccess access = NewFileAccess::Default);

// Creates sPath as an empty file for its owner only, unless a file exists
// there; a symbolic link there is refused.
// Empty on success, else a German error text.
QString createPrivateFile(const QString &sPath);

} // namespace qz
