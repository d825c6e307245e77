// SPDX-License-Identifier: MIT
// Path macros and directory normalisation.

#include "util/path_macros.h"

#include <gtest/gtest.h>

namespace {

// Fixed folders that keep the expected texts independent of the machine. Each ends with a slash,
// so "%PROGRAM_FILES%qz" can become "/opt/qz" by plain joining.
qz::PathMacroFolders sampleFolders()
{
    qz::PathMacroFolders f;
    f.programFiles = QStringLiteral("/opt/");
    f.commonAppData = QStringLiteral("/usr/local/share/");
    f.commonDocuments = QStringLiteral("/home/u/Public/");
    f.exePath = QStringLiteral("/opt/qz/bin/");
    f.appData = QStringLiteral("/home/u/.local/share/");
    f.personal = QStringLiteral("/home/u/Documents/");
    return f;
}

TEST(PathMacros, ExpandsEveryMacro)
{
    struct Case { const char *in; const char *out; };
    // A separator written right after a macro merges with the folder's own slash, so
    // "%EXE_PATH%\daten" has one slash there, while a later backslash as in "daten\a.uli" stays.
    // Macro names match in either case; a lone percent sign and an unknown name are left as they
    // are.
    const Case cases[] = {
        {"%EXE_PATH%", "/opt/qz/bin/"},
        {"%EXE_PATH%daten\\a.uli", "/opt/qz/bin/daten\\a.uli"},
        {"%EXE_PATH%\\daten", "/opt/qz/bin/daten"},
        {"%exe_path%/daten", "/opt/qz/bin/daten"},
        {"%PROGRAM_FILES%qz", "/opt/qz"},
        {"%COMMON_APPDATA%qz", "/usr/local/share/qz"},
        {"%COMMON_DOCUMENTS%x", "/home/u/Public/x"},
        {"%APPDATA%x", "/home/u/.local/share/x"},
        {"%PERSONAL%x", "/home/u/Documents/x"},
        {"a%APPDATA%b%PERSONAL%c", "a/home/u/.local/share/b/home/u/Documents/c"},
        {"100% sure %UNKNOWN%", "100% sure %UNKNOWN%"},
        {"", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(qz::expandPathMacros(QString::fromUtf8(c.in), sampleFolders()), QString::fromUtf8(c.out));
    }
}

TEST(PathMacros, NormalizesDirectories)
{
    EXPECT_EQ(qz::normalizeDirectory(QStringLiteral("D:\\Reports")), QStringLiteral("D:/Reports/"));
    EXPECT_EQ(qz::normalizeDirectory(QStringLiteral("/a//b\\\\c/")), QStringLiteral("/a/b/c/"));
    // Doubled separators collapse inside a path but not at the start, where they mark a network
    // share.
    EXPECT_EQ(qz::normalizeDirectory(QStringLiteral("\\\\server\\share")), QStringLiteral("//server/share/"));
    // An empty directory stays empty; a slash added here would turn "not set" into the root
    // folder.
    EXPECT_EQ(qz::normalizeDirectory(QString()), QString());
    // The separator-only form suits file names: it appends no slash.
    EXPECT_EQ(qz::normalizeSeparators(QStringLiteral("a\\b.uli")), QStringLiteral("a/b.uli"));
}

TEST(PathMacros, SystemFoldersEndWithASlash)
{
    const qz::PathMacroFolders f = qz::PathMacroFolders::system();
    for (const QString &folder : {f.exePath, f.programFiles, f.appData, f.commonAppData, f.personal}) {
        EXPECT_FALSE(folder.isEmpty());
        EXPECT_TRUE(folder.endsWith(QLatin1Char('/'))) << folder.toStdString();
    }
    // For a given program, exePath is the folder that holds it and programFiles the folder above
    // that.
    const qz::PathMacroFolders p = qz::PathMacroFolders::forProgram(QStringLiteral("/opt/qz/bin/prog"));
    EXPECT_EQ(p.exePath, QStringLiteral("/opt/qz/bin/"));
    EXPECT_EQ(p.programFiles, QStringLiteral("/opt/qz/"));
}

} // namespace
