#pragma once
// SPDX-License-Identifier: MIT
// What the operating system tells about the file system a path lies on.

#include <QString>

namespace qz {

// Whether the file (or, while it does not exist yet, the nearest folder above
// it that does) lies on a network file system: NFS, SMB/CIFS (a Windows share
// mounted with cifs or smbfs), AFS or 9P.  Their locks are not kept in step
// between computers the way a local disk's are, and they share no memory
// between computers.  False when it cannot be told (an empty path, an error).
bool isNetworkFileSystem(const QString &sPath);

} // namespace qz
