// SPDX-License-Identifier: MIT

#include "util/path_macros.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace qz {
namespace {

// An empty path, which Qt returns for a location it cannot determine, stays empty, so its macro
// expands to nothing rather than to the root "/".
QString asFolder(const QString &path)
{
    return path.isEmpty() ? QString() : normalizeDirectory(path);
}

// cleanPath() drops a trailing "/" first, because path() of "/usr/bin/" would be "/usr/bin" again;
// this way the result is "/usr/".
QString parentFolder(const QString &directory)
{
    return asFolder(QFileInfo(QDir::cleanPath(directory)).path());
}

// Qt lists the user's own data folder among the standard locations, so the first entry that
// differs from it is the system one. With no other entry the user's folder serves for both.
QString firstSystemDataFolder()
{
    const QStringList all = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    const QString home = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    for (const QString &folder : all)
        if (folder != home)
            return asFolder(folder);
    return asFolder(home);
}

} // namespace

// Needs a living QCoreApplication, since the program's path comes from it.
PathMacroFolders PathMacroFolders::system()
{
    PathMacroFolders folders = forProgram(QCoreApplication::applicationFilePath());
    folders.appData = asFolder(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    folders.commonAppData = firstSystemDataFolder();
    folders.commonDocuments = asFolder(QStandardPaths::writableLocation(QStandardPaths::PublicShareLocation));
    folders.personal = asFolder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    return folders;
}

// Sets just the two folders derived from the program path; the other four stay empty until the
// caller fills them, as system() does.
PathMacroFolders PathMacroFolders::forProgram(const QString &programFilePath)
{
    PathMacroFolders folders;
    const QString directory = QFileInfo(programFilePath).absolutePath();
    folders.exePath = asFolder(directory);
    folders.programFiles = parentFolder(directory);
    return folders;
}

// One pass from left to right: an inserted folder is not scanned again, so a "%" in its name is
// harmless. A "%" that starts no known macro is copied as it stands.
QString expandPathMacros(const QString &text, const PathMacroFolders &folders)
{
    if (!text.contains(QLatin1Char('%')))
        return text;
    const std::pair<QLatin1StringView, const QString *> macros[] = {
        {QLatin1StringView("%PROGRAM_FILES%"), &folders.programFiles},
        {QLatin1StringView("%COMMON_APPDATA%"), &folders.commonAppData},
        {QLatin1StringView("%COMMON_DOCUMENTS%"), &folders.commonDocuments},
        {QLatin1StringView("%EXE_PATH%"), &folders.exePath},
        {QLatin1StringView("%APPDATA%"), &folders.appData},
        {QLatin1StringView("%PERSONAL%"), &folders.personal},
    };
    QString out;
    out.reserve(text.size() + 64);
    qsizetype i = 0;
    while (i < text.size()) {
        bool replaced = false;
        if (text.at(i) == QLatin1Char('%')) {
            for (const auto &[name, folder] : macros) {
                if (text.mid(i, name.size()).compare(name, Qt::CaseInsensitive) != 0)
                    continue;
                out += *folder;
                i += name.size();
                // With "/opt/app/" for the folder, "%EXE_PATH%\data" gives "/opt/app/data". One
                // separator is dropped at most, and none after an empty folder.
                if (folder->endsWith(QLatin1Char('/')) && i < text.size()
                    && (text.at(i) == QLatin1Char('/') || text.at(i) == QLatin1Char('\\')))
                    ++i;
                replaced = true;
                break;
            }
        }
        if (!replaced)
            out += text.at(i++);
    }
    return out;
}

QString expandPathMacros(const QString &text)
{
    // Looked up at the first call and kept until the program ends, so later changes to the
    // environment have no effect.
    static const PathMacroFolders folders = PathMacroFolders::system();
    return expandPathMacros(text, folders);
}

// A second "/" is kept only while out is a single "/": "\\srv\\a" gives "//srv/a", and "///a"
// gives "//a".
QString normalizeSeparators(const QString &path)
{
    QString out;
    out.reserve(path.size());
    for (qsizetype i = 0; i < path.size(); ++i) {
        QChar c = path.at(i);
        if (c == QLatin1Char('\\'))
            c = QLatin1Char('/');
        // Keep the double separator that starts a network path.
        if (c == QLatin1Char('/') && out.endsWith(QLatin1Char('/')) && out.size() > 1)
            continue;
        out += c;
    }
    return out;
}

QString normalizeDirectory(const QString &path)
{
    QString out = normalizeSeparators(path);
    // An empty path must not turn into "/", which would name the root folder.
    if (!out.isEmpty() && !out.endsWith(QLatin1Char('/')))
        out += QLatin1Char('/');
    return out;
}

} // namespace qz
