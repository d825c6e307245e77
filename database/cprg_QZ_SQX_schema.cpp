// SPDX-License-Identifier: MIT

#include "database/cprg_QZ_SQX_schema.h"

#include "database/cprg_QZ_SQX_component.h"
#include "database/cprg_QZ_SQX_write_retry.h"
#include "database/sql_literal_text.h"

#include "platform/db_connection.h"
#include "platform/db_script.h"

#include <QRegularExpression>

namespace qz {

// Describes the framework's tables in compact form, creates those a database lacks, and adds list
// entries and the audit switch. createFrameworkTables reads the catalogue once, passes the
// description of each absent table to createTableUnlessThere, and hands project evaluations that
// were already there to addProjectEvaluationAreas. Connection, transaction and last error text
// live in the caller's TSQX. List entries and the audit setting need their tables, so creation
// comes first.
QString syiSystemIniDescription()
{
    // SYI_MA_ID must accept NULL: syiSet inserts a global setting without that column, and
    // syiCondition finds it again by NULL or 0.
    return QStringLiteral("T=syi_systemini;IN=SYI_ID;S40=SYI_ID_Perm;I=SYI_MA_ID;S50=SYI_Group;S50=SYI_Code;"
                          "S255=SYI_Value;M=SYI_Memo;D=SYI_Standkorr;S20=SYI_KrzKorr;P=SYI_ID");
}

QString sylLoggingDescription()
{
    // The widths are those that SylLog and SylLogWert cut their texts to.
    return QStringLiteral("T=syl_logging;IN=SYL_ID;S20=SYL_Aktion;S50=SYL_Tabelle;I=SYL_Record_ID;"
                          "S50=SYL_Variable;S80=SYL_Wert_Alt;S80=SYL_Wert_Neu;M=SYL_Memo;S20=SYL_ClientProgramm;"
                          "S50=SYL_Computer;S20=SYL_MacAdresse;S20=SYL_ClientVersion;D=SYL_Standkorr;"
                          "S20=SYL_KrzKorr;P=SYL_ID");
}

QString prwProjektbewertungenDescription(const QStringList &areas)
{
    QString sDescription = QStringLiteral("T=PRW_Projektbewertungen;IN=PRW_ID;B=PRW_IstAktuell;D=PRW_Datum_Stichtag;");
    // An area Kosten yields D=PRW_Kosten_Standkorr;S20=PRW_Kosten_KrzKorr; and PrwSetInaktuell
    // stamps these two columns. A ';' in the name would split the description, so
    // createFrameworkTables tests the names beforehand.
    for (const QString &sArea : areas) {
        sDescription += QStringLiteral("D=PRW_") + sArea + QStringLiteral("_Standkorr;");
        sDescription += QStringLiteral("S20=PRW_") + sArea + QStringLiteral("_KrzKorr;");
    }
    sDescription += QStringLiteral("P=PRW_ID");
    return sDescription;
}

QString lixListenDescription()
{
    return QStringLiteral("T=LIX_Listen;IN=LIX_ID;I=LIX_Lfd;NS40=LIX_LIV_Kuerzel;S80=LIX_LIV_Beschriftung;"
                          "I=LIX_LIS_ID;S80=LIX_LIS_Kurzbeschreibung;S255=LIX_LIS_Wert;D=LIX_Standkorr;"
                          "S20=LIX_KrzKorr;P=LIX_ID");
}

namespace {

// The names of the database's tables, in lower case, from the catalogue.
QStringList tableNamesLowerCase(TSQY &oSQY)
{
    QStringList names;
    // Table numbers run from 1 to TableCount inclusive. The result is a snapshot, so
    // createTableUnlessThere calls this again at each decision.
    oSQY.TableInit();
    for (int i = 1; i <= oSQY.TableCount(); ++i)
        names << oSQY.TableName(i).toLower();
    oSQY.TableFini();
    return names;
}

} // namespace

bool tableExists(TSQX &oSQX, const QString &sTable)
{
    // No connection gives the same false as a missing table, so false alone does not prove that
    // the table is absent.
    if (!oSQX.Init().isEmpty() || !oSQX.SQY() || !oSQX.SQY()->Connected())
        return false;
    return tableNamesLowerCase(*oSQX.SQY()).contains(sTable.toLower());
}

// Where the database keeps DDL inside a transaction (SQLite, SQL Server),
// the look into the catalogue and the CREATE are one transaction (SQLite
// takes the write lock at its start), so no other program creates the table
// in between; elsewhere a CREATE that fails because another program created
// the table meanwhile finds it in the catalogue and counts as done.
QString createTableUnlessThere(TSQX &oSQX, const QString &sTable, const QString &sDescription, bool *pbCreated,
                               const QStringList *tablesThere)
{
    bool bCreatedHere = false;
    if (!pbCreated)
        pbCreated = &bCreatedHere;
    *pbCreated = false;
    // A hit is answered before Init, without touching the connection. LIX_Listen is looked up as
    // lix_listen, so a list in mixed case would miss it.
    if (tablesThere && tablesThere->contains(sTable.toLower()))
        return QString();
    if (const QString sError = oSQX.Init(); !sError.isEmpty())
        return sError;
    TSQY *oSQY = oSQX.SQY();
    if (!oSQY->Connected())
        return oSQX.ReportError(QStringLiteral("Keine Verbindung zur Datenbank"), QStringLiteral("createTableUnlessThere"));
    // A table that is there already needs neither its statement nor the write lock.
    if (tableNamesLowerCase(*oSQY).contains(sTable.toLower()))
        return QString();
    const QString sStatement = oSQX.fCreateTableStatement(sDescription);
    // The cast gives null when the connection is no DbConnection; the CREATE then runs without a
    // transaction, as it does when beginTransaction returns false.
    const auto *oConnection = qobject_cast<const DbConnection *>(oSQY->Connection());
    const bool bTransactional =
        oConnection
        && DbScript::transactionEffect(sStatement, DbScript::dialectOf(*oConnection)) == DbScript::TransactionEffect::None;
    const bool bTransaction = bTransactional && oSQX.beginTransaction();
    // The look before was made outside the transaction, so another program may have created the
    // table since; this second look decides whether the CREATE is executed.
    const bool bThere = tableNamesLowerCase(*oSQY).contains(sTable.toLower());
    QString sError;
    if (!bThere)
        sError = oSQX.Execute(sStatement);
    // The transaction is ended even when the table was there and nothing was executed. The
    // rollback comes before the repeated CREATE, so that this one runs outside the failed
    // transaction.
    if (bTransaction) {
        if (sError.isEmpty())
            sError = oSQX.commitTransaction();
        else
            oSQX.rollbackTransaction();
        // A database that refuses DDL inside a transaction gets the CREATE on its own.
        if (!sError.isEmpty() && !bThere && !tableNamesLowerCase(*oSQY).contains(sTable.toLower()))
            sError = oSQX.Execute(sStatement);
    }
    if (!sError.isEmpty()) {
        if (!tableNamesLowerCase(*oSQY).contains(sTable.toLower()))
            return sError;
        oSQX.SetErrorText(QString());   // another program created it meanwhile
        return QString();
    }
    *pbCreated = !bThere;
    return QString();
}

QString createFrameworkTables(TSQX &oSQX, const QStringList &areas, QStringList *created, QStringList *addedColumns,
                              QStringList *tablesThere)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z0-9_]+$"));
    for (const QString &sArea : areas) {
        // The names are tested before the first statement, so a refused one leaves the database
        // unchanged. They become parts of column names: Kosten_2 passes, an empty name or Kosten-2
        // ends the call.
        if (!identifier.match(sArea).hasMatch())
            return oSQX.ReportError(QStringLiteral("Ungültiger Bereich: ") + sArea,
                                    QStringLiteral("createFrameworkTables"));
    }

    QString sError = oSQX.Init();
    if (!sError.isEmpty())
        return sError;
    TSQY *oSQY = oSQX.SQY();
    if (!oSQY->Connected())
        return oSQX.ReportError(QStringLiteral("Keine Verbindung zur Datenbank"), QStringLiteral("createFrameworkTables"));

    // Taken before anything is created, so it tells old tables from new ones: project evaluations
    // created below get their area columns from the description and need no ALTER TABLE.
    const QStringList existing = tableNamesLowerCase(*oSQY);
    if (tablesThere)
        *tablesThere = existing;

    const struct {
        QString name;
        QString description;
    } tables[] = {
        {QStringLiteral("LIX_Listen"), lixListenDescription()},
        {QStringLiteral("syi_systemini"), syiSystemIniDescription()},
        {QStringLiteral("syl_logging"), sylLoggingDescription()},
        {QStringLiteral("PRW_Projektbewertungen"), prwProjektbewertungenDescription(areas)},
    };
    // The first error ends the loop and the tables created so far stay; a repeated call skips them
    // and goes on with the rest.
    for (const auto &table : tables) {
        if (existing.contains(table.name.toLower()))
            continue;
        bool bCreated = false;
        sError = createTableUnlessThere(oSQX, table.name, table.description, &bCreated);
        if (!sError.isEmpty())
            return sError;
        if (bCreated && created)
            created->append(table.name);
    }
    // Project evaluations that exist already get the columns of the areas they lack.
    if (!areas.isEmpty() && existing.contains(QStringLiteral("prw_projektbewertungen")))
        return addProjectEvaluationAreas(oSQX, areas, addedColumns);
    return QString();
}

QString addProjectEvaluationAreas(TSQX &oSQX, const QStringList &areas, QStringList *added)
{
    static const QString kTable = QStringLiteral("PRW_Projektbewertungen");
    // The columns the table has: the field list of a query that returns no row.
    QString sError = oSQX.QueryOpen(QStringLiteral("SELECT * FROM ") + kTable + QStringLiteral(" WHERE 1=0"));
    if (!sError.isEmpty())
        return sError;
    struct Column {
        QString name;
        QString type;
    };
    QList<Column> missing;
    for (const QString &sArea : areas) {
        // Names and types have to agree with prwProjektbewertungenDescription, so that an extended
        // table matches a new one.
        const Column columns[] = {
            {QStringLiteral("PRW_") + sArea + QStringLiteral("_Standkorr"), oSQX.tD()},
            {QStringLiteral("PRW_") + sArea + QStringLiteral("_KrzKorr"), oSQX.tS_Length(kCorrectionUserWidth)},
        };
        for (const Column &column : columns) {
            if (!oSQX.FieldExists(column.name))
                missing.append(column);
        }
    }
    // FieldExists needs the query's field list, so the missing columns are collected first;
    // closing the query here leaves no result set open on the table during ALTER TABLE.
    oSQX.QueryClose();
    // Access wants the word COLUMN, SQL Server refuses it; the others take either form.
    const QString sAdd = oSQX.DbTypeCode() == DbTypeAdoMdb ? QStringLiteral(" ADD COLUMN ") : QStringLiteral(" ADD ");
    // With Kosten present and Termine new, missing holds PRW_Termine_Standkorr and
    // PRW_Termine_KrzKorr, each added by its own statement. If the second fails, a repeated call
    // finds just that one missing.
    for (const Column &column : std::as_const(missing)) {
        sError = oSQX.Execute(QStringLiteral("ALTER TABLE ") + kTable + sAdd + column.name + QLatin1Char(' ') + column.type);
        // The two-argument form of arg fills both places in one pass, so a "%1" inside the
        // database's error text stays as it is.
        if (!sError.isEmpty())
            return oSQX.ReportError(QStringLiteral("Spalte %1 konnte nicht angelegt werden: %2").arg(column.name, sError),
                                    QStringLiteral("addProjectEvaluationAreas"));
        if (added)
            added->append(column.name);
    }
    return QString();
}

namespace {
// The INSERT statements below and lixListenDescription spell this name out themselves, so it
// cannot be changed here alone.
const QString kLixTable = QStringLiteral("LIX_Listen");
} // namespace

QString createLixListenTable(TSQX &oSQX, bool *bCreated)
{
    if (bCreated)
        *bCreated = false;
    QString sError = oSQX.Init();
    if (!sError.isEmpty())
        return sError;
    TSQY *oSQY = oSQX.SQY();
    if (!oSQY || !oSQY->Connected())
        return oSQX.ReportError(QStringLiteral("Keine Verbindung zur Datenbank"),
                                QStringLiteral("createLixListenTable"));

    bool bNew = false;
    sError = createTableUnlessThere(oSQX, kLixTable, lixListenDescription(), &bNew);
    if (bCreated)
        *bCreated = bNew;
    return sError;
}

QString addLixListenEntry(TSQX &oSQX, const LixListenEntry &entry)
{
    // There is one try: with a maximum of 41 the entry gets 42, and if another program has taken
    // 42 meanwhile, the error of the INSERT goes back to the caller.
    const int iId = oSQX.GetMaxValue(kLixTable, QStringLiteral("LIX_ID")) + 1;
    // The maximum runs over the whole table, not over the one list: if another list holds the
    // highest LIX_Lfd, 17, this entry gets 18. A negative iLfd is treated like 0.
    const int iLfd = entry.iLfd > 0 ? entry.iLfd
                                    : oSQX.GetMaxValue(kLixTable, QStringLiteral("LIX_Lfd")) + 1;
    const QString sSQL = QStringLiteral("INSERT INTO LIX_Listen (LIX_ID,LIX_Lfd,LIX_LIV_Kuerzel,LIX_LIV_Beschriftung,"
                                        "LIX_LIS_ID,LIX_LIS_Kurzbeschreibung,LIX_LIS_Wert) VALUES (")
                         + oSQX.vI(iId) + u',' + oSQX.vI(iLfd) + u',' + oSQX.vS(entry.sKuerzel) + u','
                         + oSQX.vS(entry.sBeschriftung) + u',' + oSQX.vI(entry.iCode) + u','
                         + oSQX.vS(entry.sKurzbeschreibung) + u',' + oSQX.vS(entry.sWert) + u')';
    return oSQX.Execute(sSQL);
}

QString addLixListenEntryOnce(TSQX &oSQX, const LixListenEntry &entry)
{
    // List key and code together identify an entry, so two lists may use the same code.
    const QString sWhere = QStringLiteral("LIX_LIV_Kuerzel=") + oSQX.vS(entry.sKuerzel)
                           + QStringLiteral(" AND LIX_LIS_ID=") + oSQX.vI(entry.iCode);
    // The maximum is read inside the lambda because a repeated try with the old one would clash
    // again. COUNT(*) without GROUP BY gives exactly one row even while LIX_Listen is empty, so
    // the first entry goes in too. Where the entry exists, no row is inserted and its texts stay
    // as they were; that counts as success.
    const QString sError = retryConflictingWrite(oSQX, [&] {
        const int iId = oSQX.GetMaxValue(kLixTable, QStringLiteral("LIX_ID")) + 1;
        const int iLfd = entry.iLfd > 0 ? entry.iLfd
                                        : oSQX.GetMaxValue(kLixTable, QStringLiteral("LIX_Lfd")) + 1;
        // The values are selected from a one-row derived table, so that the
        // WHERE decides whether the row goes in (every dialect takes this form).
        return oSQX.Execute(
            QStringLiteral("INSERT INTO LIX_Listen (LIX_ID,LIX_Lfd,LIX_LIV_Kuerzel,LIX_LIV_Beschriftung,"
                           "LIX_LIS_ID,LIX_LIS_Kurzbeschreibung,LIX_LIS_Wert) SELECT ")
            + oSQX.vI(iId) + u',' + oSQX.vI(iLfd) + u',' + oSQX.vS(entry.sKuerzel) + u','
            + oSQX.vS(entry.sBeschriftung) + u',' + oSQX.vI(entry.iCode) + u',' + oSQX.vS(entry.sKurzbeschreibung)
            + u',' + oSQX.vS(entry.sWert)
            + QStringLiteral(" FROM (SELECT COUNT(*) AS n FROM LIX_Listen) one_row WHERE NOT EXISTS "
                             "(SELECT LIX_ID FROM LIX_Listen WHERE ")
            + sWhere + u')');
    });
    // A try that lost its key may have left its message in oSQX, which would look like a failure
    // after a later try succeeded.
    if (sError.isEmpty())
        oSQX.SetErrorText(QString());
    return sError;
}

void switchOnAuditLog(TSQX &oSQX)
{
    // Reading first avoids a write that would renew SYI_Standkorr and SYI_KrzKorr on each call.
    // writeAuditLine takes any number but 0 as on, while this compares with the text 1, so a
    // stored 2 is rewritten to 1. SyiSetS returns no error; a failed write shows a warning dialog
    // instead.
    if (oSQX.SyiGetS(QStringLiteral("DB"), QStringLiteral("LOGGING"), QStringLiteral("0"), 0) != QLatin1String("1"))
        oSQX.SyiSetS(QStringLiteral("DB"), QStringLiteral("LOGGING"), QStringLiteral("1"), 0);
}

} // namespace qz
