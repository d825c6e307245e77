#pragma once
// SPDX-License-Identifier: MIT
// Writing whole files so that a failure is never taken for success: the bytes
// go to a temporary file beside the target without a buffer of our own, every
// write and the final sync are checked, and only then does the temporary file
// replace the old one.  On any failure the old file stays as it was.

#include <QByteArray>
#include <QString>

namespace qz {

// Who may read a file or folder that the writer creates.  An existing file
// keeps its mode either way.
enum class NewFileAccess {
    Default,    // the process's umask decides
    OwnerOnly,  // files 0600, folders 0700: settings that hold passwords
};

// Replaces sPath by bytes.  Empty on success, else a German error text naming
// the file (and the reason, "kein Speicherplatz frei" for a full disk).  A path
// that holds no regular file (a folder, device, pipe or socket) is refused.
QString replaceFileWhole(const QString &sPath, const QByteArray &bytes,
                         NewFileAccess access = NewFileAccess::Default);

// Creates sDir and its missing parents; folders it creates get the given
// access, existing ones are left alone.  Empty on success, else a German error text.
QString makeFolders(const QString &sDir, NewFileAccess access = NewFileAccess::Default);

// Creates sPath as an empty file for its owner only, unless it exists.
// Empty on success, else a German error text.
QString createPrivateFile(const QString &sPath);

} // namespace qz
