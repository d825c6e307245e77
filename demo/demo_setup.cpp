// SPDX-License-Identifier: MIT

#include "demo/demo_setup.h"

#include "database/cprg_QZ_SQX_component.h"
#include "database/cprg_QZ_SQX_schema.h"
#include "demo/person_record.h"
#include "Sys/cprg_UserLogin.h"
#include "util/cmod_date.h"

#include <QDate>
#include <QTime>

namespace qz::demo {
namespace {

// Counts the entries stored under the key and returns true from one upwards. A failed query also
// gives false, so ensureSchema then tries to add the entries, and an error met there is what it
// reports.
bool hasList(TSQX &oSQX, const QString &sKuerzel)
{
    if (!oSQX.QueryOpen(QStringLiteral("SELECT count(*) AS n FROM LIX_Listen WHERE LIX_LIV_Kuerzel=") + oSQX.vS(sKuerzel))
             .isEmpty())
        return false;
    // count(*) without GROUP BY yields one row even when nothing matches, so the value is read
    // without testing Eof first.
    const bool has = oSQX.gI(QStringLiteral("n")) > 0;
    oSQX.QueryClose();
    return has;
}

// Inserts the persons one after the other through PersonRecord and stops at the first insert that
// returns key 0; the empty text means both went in.
QString addSamplePersons(TSQX &oSQX, const QString &sUser)
{
    struct Sample {
        const char *anrede;
        // The code of an entry in the list "ANREDE" as ensureSchema numbers it: 2 is "Frau" for
        // Erika, 1 is "Herr" for Max. Renumbering the list there means changing these too.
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
        // The field takes a date with a time, so the birthday is stored as midnight of that day.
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
    return programPaths(QStringLiteral("qz-demo"));
}

QString ensureProfile(const DemoPaths &paths)
{
    return ensureProgramProfile(paths);
}

void readProfile(TUserLogin &profile, const QString &sProfileFile)
{
    readProgramProfile(profile, sProfileFile, QStringLiteral("qz-demo"));
}

// Runs in a fixed order and returns at the first error, leaving the later steps undone; the form's
// open() passes that text on.
QString ensureSchema(TSQX &oSQX, const TUserLogin *profile)
{
    // Workstations may start at the same moment on a new database: each
    // entry goes in once, whoever writes it.
    QStringList tablesThere;
    QString sError = createFrameworkTables(oSQX, {}, nullptr, nullptr, &tablesThere);
    if (!sError.isEmpty())
        return sError;
    if (!hasList(oSQX, QStringLiteral("ANREDE"))) {
        const char *anreden[] = {"Herr", "Frau", "Divers"};
        for (int i = 0; i < 3; ++i) {
            LixListenEntry entry;
            entry.sKuerzel = QStringLiteral("ANREDE");
            entry.sBeschriftung = QStringLiteral("Anrede");
            // Codes start at 1: i = 0 gives "Herr" 1, i = 2 gives "Divers" 3. The sample persons
            // refer to these numbers.
            entry.iCode = i + 1;
            entry.sKurzbeschreibung = QString::fromLatin1(anreden[i]);
            entry.iLfd = i + 1;
            sError = addLixListenEntryOnce(oSQX, entry);
            if (!sError.isEmpty())
                return sError;
        }
    }
    // Stays false unless the call below reports a newly created table, so a table whose persons
    // were all deleted is not filled again at the next start.
    bool bCreated = false;
    sError = createTableUnlessThere(oSQX, PersonRecord::tableName(), PersonRecord::tableDescription(), &bCreated,
                                    &tablesThere);
    // The workstation that creates the table adds the sample persons.
    if (sError.isEmpty() && bCreated)
        sError = addSamplePersons(oSQX, profile ? profile->UserNameForDb() : QString());
    if (!sError.isEmpty())
        return sError;
    // Reached only after every step above succeeded, and after the sample persons were inserted.
    switchOnAuditLog(oSQX);
    return QString();
}

} // namespace qz::demo
