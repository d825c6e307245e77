// SPDX-License-Identifier: MIT

#include "Sys/program_profile.h"

#include "Sys/cmod_Ini.h"
#include "Sys/cprg_UserLogin.h"
#include "util/file_write.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace qz {

// Works out where a program's profile and database lie, creates both on a first start and loads
// the profile into a TUserLogin. The paths from programPaths go into ensureProgramProfile, which
// makes folders, then the database file, then the profile; readProgramProfile needs a profile file
// that is already there. Errors come back as text, and an empty string means success.
ProgramPaths programPaths(const QString &sProgram)
{
    ProgramPaths paths;
    paths.profileFile = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QLatin1Char('/')
        + sProgram + QStringLiteral(".uli");
    paths.databaseFile = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1Char('/')
        + sProgram + QStringLiteral(".sqlite");
    return paths;
}

QString ensureProgramProfile(const ProgramPaths &paths)
{
    // The data folder is needed twice: it is created below and later written to the profile as the
    // base directory.
    const QString sDataDir = QFileInfo(paths.databaseFile).absolutePath();
    // The profile holds the connection and the database the user's data: new
    // folders and files are for their owner only.
    if (!makeFolders(QFileInfo(paths.profileFile).absolutePath(), NewFileAccess::OwnerOnly).isEmpty()
        || !makeFolders(sDataDir, NewFileAccess::OwnerOnly).isEmpty())
        return QStringLiteral("Die Ordner für Profil und Datenbank konnten nicht angelegt werden.");
    // SQLite takes an empty file as a new database and gives its journals the file's mode.
    if (const QString error = createPrivateFile(paths.databaseFile); !error.isEmpty())
        return error;
    // An existing profile is left as it is, with the user's changes. The folders and the database
    // file are dealt with before this test, so those steps run on later starts too.
    if (QFileInfo::exists(paths.profileFile))
        return QString();

    const QString kSection = QStringLiteral("USERLOGIN");
    TCryptIniFile ini(paths.profileFile, 1, cymqzblow);
    // Shortens the list below: each call writes one key of the same section.
    const auto put = [&ini, &kSection](const char *key, const QString &value) {
        ini.WriteString(kSection, QString::fromLatin1(key), value);
    };
    put("VERSION", QStringLiteral("1"));
    put("KUNDE", QStringLiteral("Musterfirma GmbH"));
    put("DBTYPE", QStringLiteral("SQLITE"));
    put("DBDATABASE", paths.databaseFile);
    put("DBDATABASEFILE", paths.databaseFile);
    put("DBSERVER", QString());
    put("DBPORT", QStringLiteral("0"));
    put("LOGPARAMETER", QStringLiteral("LOGAUFDB;LOGINFO"));
    put("DIRBASE", QLatin1Char('$') + sDataDir);
    put("DIRTEMP", QStringLiteral("Ausgaben"));
    put("DIRREPO", QStringLiteral("Berichte"));
    put("DIRDOCS", QStringLiteral("Dokumente"));
    put("DIRVORL", QStringLiteral("Vorlagen"));
    put("COLORENABLED", QString::number(TUserLogin::DefaultColorEnabled));
    put("COLORDISABLED", QString::number(TUserLogin::DefaultColorDisabled));
    put("COLORFORCED", QString::number(TUserLogin::DefaultColorForced));
    put("COLORCHANGED", QString::number(TUserLogin::DefaultColorChanged));
    put("COLORCHANGEDDIS", QString::number(TUserLogin::DefaultColorChangedDis));
    put("COLORWARNING1", QString::number(TUserLogin::DefaultColorWarning));
    put("COLORWARNING2", QString::number(TUserLogin::DefaultColorWarning));
    // The result of this call decides whether the first start succeeded; on failure the text names
    // the file that could not be written.
    if (!ini.UpdateFile())
        return QStringLiteral("Das Benutzerprofil %1 konnte nicht geschrieben werden.").arg(paths.profileFile);
    return QString();
}

void readProgramProfile(TUserLogin &profile, const QString &sProfileFile, const QString &sProgram)
{
    // LiesIni comes last, after the program name, the file name and both modes have been set on
    // the component.
    profile.SetProgrammName(sProgram);
    profile.SetUliFileName(sProfileFile);
    profile.SetUserLoginModus(TUserLogin::umManual);
    profile.SetUserNameCalc(TUserLogin::ucWinUserName);
    profile.LiesIni();
}

} // namespace qz
