// SPDX-License-Identifier: MIT

#include "demo/demo_setup.h"

#include "database/cprg_QZ_SQX_component.h"
#include "database/cprg_QZ_SQX_schema.h"
#include "demo/person_record.h"
#include "Sys/cmod_Ini.h"
#include "Sys/cprg_UserLogin.h"
#include "util/cmod_date.h"
#include "util/file_write.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTime>

namespace qz::demo {
namespace {

const QString kSection = QStringLiteral("USERLOGIN");

bool hasList(TSQX &oSQX, const QString &sKuerzel)
{
    if (!oSQX.QueryOpen(QStringLiteral("SELECT count(*) AS n FROM LIX_Listen WHERE LIX_LIV_Kuerzel=") + oSQX.vS(sKuerzel))
             .isEmpty())
        return false;
    const bool has = oSQX.gI(QStringLiteral("n")) > 0;
    oSQX.QueryClose();
    return has;
}

QString addSamplePersons(TSQX &oSQX, const QString &sUser)
{
    struct Sample {
        const char *anrede;
        int iAnrede;
        const char *vorname;
        const char *name;
        QDate geburt;
        bool aktiv;
        double betrag;
        const char *notiz;
    };
    const Sample samples[] = {
        {"Frau", 2, "Erika", "Mustermann", QDate(1964, 8, 12), true, 1250.5,
         "Ansprechpartnerin für Rechnungen.\nBitte nur vormittags anrufen."},
        {"Herr", 1, "Max", "Müller-Lüdenscheidt", QDate(1979, 2, 28), false, 0, ""},
    };
    for (const Sample &s : samples) {
        PersonRecord rec;
        rec.SetString(PersonRecord::Name, QString::fromUtf8(s.name));
        rec.SetString(PersonRecord::Vorname, QString::fromUtf8(s.vorname));
        rec.SetDate(PersonRecord::Geburt, fromDateAndTime(s.geburt, QTime(0, 0)));
        rec.SetInt(PersonRecord::Anrede, s.iAnrede);
        rec.SetBool(PersonRecord::Aktiv, s.aktiv);
        rec.SetDouble(PersonRecord::Betrag, s.betrag);
        rec.SetString(PersonRecord::Notiz, QString::fromUtf8(s.notiz));
        if (rec.InsertIntoTable(PersonRecord::tableName(), &oSQX, sUser, {}, false) == 0)
            return QStringLiteral("Beispieldaten konnten nicht angelegt werden.");
    }
    return QString();
}

} // namespace

DemoPaths standardPaths()
{
    DemoPaths paths;
    paths.profileFile = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
        + QStringLiteral("/qz-demo.uli");
    paths.databaseFile = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
        + QStringLiteral("/qz-demo.sqlite");
    return paths;
}

QString ensureProfile(const DemoPaths &paths)
{
    const QString sDataDir = QFileInfo(paths.databaseFile).absolutePath();
    // The profile holds the connection and the database the user's data: new
    // folders and files are for their owner only.
    if (!makeFolders(QFileInfo(paths.profileFile).absolutePath(), NewFileAccess::OwnerOnly).isEmpty()
        || !makeFolders(sDataDir, NewFileAccess::OwnerOnly).isEmpty())
        return QStringLiteral("Die Ordner für Profil und Datenbank konnten nicht angelegt werden.");
    // SQLite takes an empty file as a new database and gives its journals the file's mode.
    if (QString error = createPrivateFile(paths.databaseFile); !error.isEmpty())
        return error;
    if (QFileInfo::exists(paths.profileFile))
        return QString();

    TCryptIniFile ini(paths.profileFile, 1, cymqzblow);
    const auto put = [&ini](const char *key, const QString &value) {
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
    if (!ini.UpdateFile())
        return QStringLiteral("Das Benutzerprofil %1 konnte nicht geschrieben werden.").arg(paths.profileFile);
    return QString();
}

void readProfile(TUserLogin &profile, const QString &sProfileFile)
{
    profile.SetProgrammName(QStringLiteral("qz-demo"));
    profile.SetUliFileName(sProfileFile);
    profile.SetUserLoginModus(TUserLogin::umManual);
    profile.SetUserNameCalc(TUserLogin::ucWinUserName);
    profile.LiesIni();
}

QString ensureSchema(TSQX &oSQX, const QString &sUser)
{
    // Workstations may start at the same moment on a new database: each
    // entry goes in once, whoever writes it.
    QString sError = createFrameworkTables(oSQX);
    if (!sError.isEmpty())
        return sError;
    if (!hasList(oSQX, QStringLiteral("ANREDE"))) {
        const char *anreden[] = {"Herr", "Frau", "Divers"};
        for (int i = 0; i < 3; ++i) {
            LixListenEntry entry;
            entry.sKuerzel = QStringLiteral("ANREDE");
            entry.sBeschriftung = QStringLiteral("Anrede");
            entry.iCode = i + 1;
            entry.sKurzbeschreibung = QString::fromLatin1(anreden[i]);
            entry.iLfd = i + 1;
            sError = addLixListenEntryOnce(oSQX, entry);
            if (!sError.isEmpty())
                return sError;
        }
    }
    if (!tableExists(oSQX, PersonRecord::tableName())) {
        // The workstation that creates the table adds the sample persons.
        bool bCreated = false;
        sError = createTableUnlessThere(oSQX, PersonRecord::tableName(), PersonRecord::tableDescription(), &bCreated);
        if (sError.isEmpty() && bCreated)
            sError = addSamplePersons(oSQX, sUser);
        if (!sError.isEmpty())
            return sError;
    }
    if (oSQX.SyiGetS(QStringLiteral("DB"), QStringLiteral("LOGGING"), QStringLiteral("0"), 0) != QLatin1String("1"))
        oSQX.SyiSetS(QStringLiteral("DB"), QStringLiteral("LOGGING"), QStringLiteral("1"), 0);
    return QString();
}

} // namespace qz::demo
