#pragma once
// SPDX-License-Identifier: MIT
// Path macros of settings values: "%PROGRAM_FILES%", "%COMMON_APPDATA%",
// "%COMMON_DOCUMENTS%", "%EXE_PATH%", "%APPDATA%" and "%PERSONAL%".  Each
// stands for a folder, always written with "/" and a trailing "/".
//
// On this platform they are (see README):
//   %EXE_PATH%          the program's directory
//   %PROGRAM_FILES%     the installation prefix: the parent of the program's directory
//   %APPDATA%           the user's data folder (XDG_DATA_HOME, ~/.local/share)
//   %COMMON_APPDATA%    the first system data folder (XDG_DATA_DIRS, /usr/local/share)
//   %COMMON_DOCUMENTS%  the user's public share folder (XDG_PUBLICSHARE_DIR, ~/Public)
//   %PERSONAL%          the user's documents folder (XDG_DOCUMENTS_DIR, ~/Documents)

#include <QString>

namespace qz {

struct PathMacroFolders {
    QString programFiles;
    QString commonAppData;
    QString commonDocuments;
    QString exePath;
    QString appData;
    QString personal;

    // The folders of this machine and program (QStandardPaths, QCoreApplication).
    static PathMacroFolders system();
    // The same with %EXE_PATH% (and %PROGRAM_FILES%) taken from another program file.
    static PathMacroFolders forProgram(const QString &programFilePath);
};

// Replaces every macro (case-insensitive) by its folder.  A "/" or "\" right
// after a macro is dropped, since the folder already ends with "/".
QString expandPathMacros(const QString &text, const PathMacroFolders &folders);
QString expandPathMacros(const QString &text);

// "\" becomes "/", runs of separators collapse to one (a leading "//" of a
// network path stays), and a non-empty result ends with "/".
QString normalizeDirectory(const QString &path);
// The same without the trailing "/": for file names.
QString normalizeSeparators(const QString &path);

} // namespace qz
