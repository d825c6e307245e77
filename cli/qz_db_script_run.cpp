// SPDX-License-Identifier: MIT

#include "cli/qz_db_script_run.h"

#include "database/cprg_QZ_SQX_component.h"
#include "platform/db_connection.h"
#include "platform/db_script.h"


namespace qz {
namespace {

// The start of a statement on one line, for the reports: blanks and line
// breaks collapsed, cut after 60 characters.
QString statementHead(const QString &sStatement)
{
    constexpr qsizetype kHead = 60;
    const QString sLine = sStatement.simplified();
    return sLine.size() <= kHead ? sLine : sLine.left(kHead) + QStringLiteral("…");
}

QString databaseName(DbScript::Dialect dialect)
{
    return dialect == DbScript::Dialect::Oracle ? QStringLiteral("Oracle") : QStringLiteral("MySQL/MariaDB");
}

// What the first pass finds: how many statements there are and the first that
// controls a transaction itself or is committed by the database on its own.
struct ScriptSurvey {
    qsizetype count = 0;
    qsizetype controlling = 0;   // its number, 0 for none
    QString controllingHead;
    qsizetype committing = 0;
    QString committingHead;
};

ScriptSurvey survey(DbScriptReader &reader, DbScript::Dialect dialect)
{
    ScriptSurvey found;
    QString sStatement;
    while (reader.next(&sStatement)) {
        ++found.count;
        if (found.controlling > 0)
            continue;
        const DbScript::TransactionEffect effect = DbScript::transactionEffect(sStatement, dialect);
        if (effect == DbScript::TransactionEffect::ControlsTransaction) {
            found.controlling = found.count;
            found.controllingHead = statementHead(sStatement);
        } else if (effect == DbScript::TransactionEffect::CommitsImplicitly && found.committing == 0) {
            found.committing = found.count;
            found.committingHead = statementHead(sStatement);
        }
    }
    reader.rewind();
    return found;
}

// The report of a script that is not run: the first statement that asks for
// what the mode cannot give, or empty text when there is none.
QString refusal(const ScriptSurvey &found, DbScript::Dialect dialect, ScriptRunMode mode)
{
    const qsizetype n = found.count;
    if (found.controlling > 0)
        return QStringLiteral("Anweisung %1 von %2 beginnt oder beendet selbst eine Transaktion: „%3“.\n"
                              "qz-db run führt das Skript in einer eigenen Transaktion aus (mit --ddl jede "
                              "Anweisung für sich); bitte die Anweisung aus dem Skript nehmen.\n"
                              "Nichts wurde ausgeführt.")
            .arg(found.controlling)
            .arg(n)
            .arg(found.controllingHead);
    if (mode == ScriptRunMode::EachOnItsOwn || found.committing == 0)
        return QString();
    return QStringLiteral("Anweisung %1 von %2 wird von %3 sofort und endgültig gespeichert: „%4“.\n"
                          "%3 schließt bei CREATE, ALTER, DROP, RENAME, TRUNCATE und ähnlichen Anweisungen "
                          "die Transaktion ab; das Skript lässt sich deshalb nicht ganz oder gar nicht "
                          "ausführen.\n"
                          "Mit „qz-db run --ddl“ wird jede Anweisung für sich gespeichert; scheitert eine, "
                          "nennt die Meldung die gespeicherten.\n"
                          "Nichts wurde ausgeführt.")
        .arg(found.committing)
        .arg(n)
        .arg(databaseName(dialect), found.committingHead);
}

// One transaction: every statement, then the commit.
int runAllOrNothing(TSQX &oSQX, DbScriptReader &reader, qsizetype n, QTextStream &out, QTextStream &err)
{
    // The back-end's own transaction: it knows it is in one, so after a lost
    // connection it does not connect again and run the rest without it.
    if (!oSQX.beginTransaction()) {
        err << QStringLiteral("Die Transaktion lässt sich nicht beginnen; das Skript wurde nicht ausgeführt.")
            << (oSQX.ErrorText().isEmpty() ? QString() : QStringLiteral("\n") + oSQX.ErrorText())
            << QStringLiteral("\nMit „qz-db run --ddl“ wird jede Anweisung für sich gespeichert.") << Qt::endl;
        return 1;
    }
    QString sStatement;
    for (qsizetype i = 0; reader.next(&sStatement); ++i) {
        const QString sError = oSQX.Execute(sStatement);
        if (sError.isEmpty())
            continue;
        // Nothing was committed: the rollback takes the statements back, and a
        // server whose connection was lost drops the transaction with it.
        const bool bLost = oSQX.lastFailureLostConnection();
        oSQX.rollbackTransaction();
        err << QStringLiteral("Anweisung %1 von %2: %3").arg(i + 1).arg(n).arg(sError)
            << (bLost ? QStringLiteral("\nDie Verbindung zur Datenbank brach ab; die Transaktion ist damit "
                                       "zurückgenommen.")
                      : QString())
            << QStringLiteral("\nNichts wurde gespeichert.") << Qt::endl;
        return 1;
    }
    const QString sError = oSQX.commitTransaction();
    if (!sError.isEmpty()) {
        // A commit whose answer did not come back may have been stored.
        if (oSQX.lastFailureLostConnection())
            err << QStringLiteral("Die Transaktion lässt sich nicht abschließen: %1\n"
                                  "Die Verbindung zur Datenbank brach beim Abschließen ab: ob das Skript gespeichert "
                                  "wurde, ist unbekannt. Bitte in der Datenbank nachsehen, bevor es noch einmal "
                                  "ausgeführt wird.")
                       .arg(sError)
                << Qt::endl;
        else
            err << QStringLiteral("Die Transaktion lässt sich nicht abschließen: %1\nNichts wurde gespeichert.").arg(sError)
                << Qt::endl;
        return 1;
    }
    out << n << " Anweisungen ausgeführt." << '\n';
    return 0;
}

// Every statement stored on its own; a failure ends the run with the list of
// what is stored.
int runEachOnItsOwn(TSQX &oSQX, DbScriptReader &reader, qsizetype n, QTextStream &out, QTextStream &err)
{
    QString sStatement;
    for (qsizetype i = 0; reader.next(&sStatement); ++i) {
        const QString sError = oSQX.Execute(sStatement);
        if (sError.isEmpty())
            continue;
        const bool bLost = oSQX.lastFailureLostConnection();
        QString sReport = QStringLiteral("Anweisung %1 von %2: %3\n").arg(i + 1).arg(n).arg(sError);
        if (i == 0) {
            sReport += bLost ? QString() : QStringLiteral("Nichts wurde gespeichert.\n");
        } else {
            sReport += i == 1 ? QStringLiteral("Gespeichert ist Anweisung 1:\n")
                              : QStringLiteral("Gespeichert sind die Anweisungen 1 bis %1:\n").arg(i);
            reader.rewind();
            for (qsizetype k = 0; k < i && reader.next(&sStatement); ++k)
                sReport += QStringLiteral("  %1: %2\n").arg(k + 1).arg(statementHead(sStatement));
        }
        sReport += bLost ? QStringLiteral("Ob Anweisung %1 gespeichert wurde, ist unbekannt: die Verbindung zur "
                                          "Datenbank brach ab, während sie lief.")
                               .arg(i + 1)
                         : QStringLiteral("Anweisung %1 ist gescheitert.").arg(i + 1);
        if (i + 2 == n)
            sReport += QStringLiteral("\nAnweisung %1 wurde nicht ausgeführt.").arg(n);
        else if (i + 2 < n)
            sReport += QStringLiteral("\nDie Anweisungen %1 bis %2 wurden nicht ausgeführt.").arg(i + 2).arg(n);
        err << sReport << Qt::endl;
        return 1;
    }
    out << n << " Anweisungen ausgeführt, jede für sich gespeichert." << '\n';
    return 0;
}

} // namespace

int runDatabaseScript(TSQX &oSQX, const QByteArray &script, ScriptRunMode mode, QTextStream &out, QTextStream &err)
{
    auto *oConnection = qobject_cast<DbConnection *>(oSQX.Connection());
    if (!oConnection) {
        err << "Keine Verbindung zur Datenbank" << Qt::endl;
        return 1;
    }
    const DbScript::Dialect dialect = DbScript::dialectOf(*oConnection);
    // The first pass counts and classifies, the second runs: neither holds
    // the statements, the reader keeps where they lie.
    DbScriptReader reader(script, dialect);
    const ScriptSurvey found = survey(reader, dialect);
    if (const QString sRefusal = refusal(found, dialect, mode); !sRefusal.isEmpty()) {
        err << sRefusal << Qt::endl;
        return 1;
    }
    const int iResult = mode == ScriptRunMode::AllOrNothing
                            ? runAllOrNothing(oSQX, reader, found.count, out, err)
                            : runEachOnItsOwn(oSQX, reader, found.count, out, err);
    // The script may have switched the session's character set or sql_mode (SET NAMES
    // gbk): the back-end sets it back before it builds another literal on this
    // connection.  A lost connection has no session left to set back.
    if (iResult == 0 || !oSQX.lastFailureLostConnection())
        oSQX.checkSession();
    return iResult;
}

} // namespace qz
