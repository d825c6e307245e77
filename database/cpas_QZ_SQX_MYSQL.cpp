// SPDX-License-Identifier: MIT

#include "database/cpas_QZ_SQX_MYSQL.h"

#include "database/sql_literal_text.h"
#include "platform/db_field.h"
#include "platform/db_mysql_text.h"

#include <QAtomicInteger>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <algorithm>

namespace {

// Seconds a connect may take at most, the handshake included (a server that
// does not answer); never more than the profile's DbTimeout.
constexpr int kConnectTimeoutSeconds = 10;

// Statements run on the working query, "bei SQL:" on a line of its own.  Key
// clashes are errors 1062 and 1586 (duplicate entry), 1022 and 1169 (duplicate
// key), a deadlock is 1213 (in a Galera cluster also a certification conflict
// with another node's transaction, at any statement or at COMMIT), a lock wait
// that timed out 1205.  A deadlock, and an error during COMMIT (1180: the
// cluster did not take the transaction), roll the whole transaction back.
qz::SqxBackendDescription mysqlDescription()
{
    return {.statements = qz::SqxBackendDescription::Statements::OnWorkingQuery,
            .sqlOnNewLine = true,
            .errorCodes = {.duplicateKey = {QStringLiteral("1062"), QStringLiteral("1586"), QStringLiteral("1022"),
                                            QStringLiteral("1169")},
                           .writeConflict = {QStringLiteral("1213"), QStringLiteral("1205")},
                           .unclear = {},
                           .endsTransaction = {QStringLiteral("1213"), QStringLiteral("1180")}}};
}

} // namespace

TSQY_MYSQL::TSQY_MYSQL(QObject *parent) : TSQY_MYSQL(nullptr, parent) {}

TSQY_MYSQL::TSQY_MYSQL(qz::ApplicationLog *oApp, QObject *parent) : qz::SqxBackend(mysqlDescription(), oApp, parent)
{
    m_sDbType = QStringLiteral("MYSQL");
}

TSQY_MYSQL::~TSQY_MYSQL()
{
    DatabaseFini();
}

void TSQY_MYSQL::setUpConnection(qz::DbConnection &oConnection)
{
    oConnection.setDriverName(QStringLiteral("QMYSQL"));
    oConnection.setProviderName(QStringLiteral("MySQL"));
    const qz::ServerAddress server = currentServer();
    oConnection.setServer(server.host);
    oConnection.setPort(server.port);
    oConnection.setDatabase(DbDatabase());
    oConnection.setUserName(User());
    oConnection.setPassword(Password());
    // Found rows (not changed rows) count for updates, so an unchanged row is no missing row.
    // A server that stops answering ends the statement after DbTimeout seconds instead of never.
    const QString timeout = QString::number(effectiveDbTimeout());
    oConnection.setConnectOptions(QStringLiteral("CLIENT_FOUND_ROWS=1;MYSQL_OPT_CONNECT_TIMEOUT=%1;MYSQL_OPT_READ_TIMEOUT=")
                                      .arg(connectTimeout())
                                  + timeout + QStringLiteral(";MYSQL_OPT_WRITE_TIMEOUT=") + timeout + tlsOptions());
    // vS doubles backslashes: the session must treat them as escapes whatever the server's default.
    // A lock is waited for less long than the client waits for an answer, so
    // that a write waiting for a lock fails with the server's lock wait
    // timeout (the write did not happen) instead of the client's read timeout
    // (its outcome unknown).
    oConnection.setSessionStatements(sessionStatements()
                                     << QStringLiteral("SET SESSION innodb_lock_wait_timeout=%1")
                                            .arg(lockWaitTimeout(effectiveDbTimeout())));
}

QStringList TSQY_MYSQL::sessionStatements()
{
    // Each mode is removed wherever it stands in the list; the others stay.
    return {QStringLiteral("SET NAMES utf8mb4"),
            QStringLiteral("SET SESSION sql_mode=TRIM(BOTH ',' FROM "
                           "REPLACE(REPLACE(REPLACE(CONCAT(',',@@SESSION.sql_mode,','),"
                           "',NO_BACKSLASH_ESCAPES,',','),',NO_ZERO_DATE,',','),',NO_ZERO_IN_DATE,',','))")};
}

std::optional<TSQY_MYSQL::Tls> TSQY_MYSQL::tlsMode() const
{
    const QString value = DbTls().trimmed().toLower();
    if (value.isEmpty() || value == QLatin1String("off"))
        return Tls::Off;
    if (value == QLatin1String("on"))
        return Tls::On;
    if (value == QLatin1String("required"))
        return Tls::Required;
    if (value == QLatin1String("verify"))
        return Tls::Verify;
    return std::nullopt;
}

QString TSQY_MYSQL::tlsSettingError() const
{
    const std::optional<Tls> mode = tlsMode();
    if (!mode)
        return QStringLiteral("Der Wert „%1“ von DBTLS im Benutzerprofil ist unbekannt; erlaubt sind off, on, "
                              "required und verify.").arg(DbTls().trimmed());
    if (*mode != Tls::Verify)
        return {};
    const QString ca = DbTlsCa().trimmed();
    if (ca.isEmpty())
        return QStringLiteral("DBTLS=verify braucht in DBTLSCA (Benutzerprofil) die CA-Datei, mit der das Zertifikat "
                              "des Datenbankservers geprüft wird.");
    if (ca.contains(QLatin1Char(';')))
        return QStringLiteral("Der Pfad der CA-Datei „%1“ (DBTLSCA im Benutzerprofil) darf kein „;“ enthalten.").arg(ca);
    if (!QFileInfo(ca).isFile() || !QFileInfo(ca).isReadable())
        return QStringLiteral("Die CA-Datei „%1“ (DBTLSCA im Benutzerprofil) lässt sich nicht lesen.").arg(ca);
    return {};
}

QString TSQY_MYSQL::tlsOptions() const
{
    // The client library encrypts as soon as any TLS option is given (an
    // empty cipher list: its defaults); with a CA file it also checks the
    // server's certificate chain against it and refuses the connect otherwise.
    switch (tlsMode().value_or(Tls::Off)) {
    case Tls::Off:
        return {};
    case Tls::On:
    case Tls::Required:
        return QStringLiteral(";SSL_CIPHER=");
    case Tls::Verify:
        return QStringLiteral(";SSL_CA=") + DbTlsCa().trimmed();
    }
    return {};
}

QString TSQY_MYSQL::DatabaseInit()
{
    if (!connection())
        if (const QString error = tlsSettingError(); !error.isEmpty())
            return fail(error, QStringLiteral("DatabaseInit"));
    return qz::SqxBackend::DatabaseInit();
}

bool TSQY_MYSQL::acceptsOverTls() const
{
    static QAtomicInteger<int> probes;
    const QString name = QStringLiteral("qz-mysql-tls-probe-%1").arg(probes.fetchAndAddRelaxed(1));
    bool accepted = false;
    {
        QSqlDatabase probe = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
        const qz::ServerAddress server = currentServer();
        probe.setHostName(server.host);
        probe.setPort(server.port > 0 ? server.port : -1);
        probe.setDatabaseName(DbDatabase());
        probe.setUserName(User());
        probe.setPassword(Password());
        probe.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1;SSL_CIPHER=").arg(connectTimeout()));
        accepted = probe.open();
        probe.close();
    }
    QSqlDatabase::removeDatabase(name);
    return accepted;
}

QString TSQY_MYSQL::afterConnect()
{
    // A connection that the profile wants encrypted is used only if it is:
    // the client library falls back to plain text when the server offers no TLS.
    const Tls mode = tlsMode().value_or(Tls::Off);
    if (mode == Tls::Required || mode == Tls::Verify) {
        qz::DbConnection *c = connection();
        QString cipher;
        if (c && c->isConnected()) {
            QSqlQuery query(c->database());
            if (query.exec(QStringLiteral("SHOW SESSION STATUS LIKE 'Ssl_cipher'")) && query.next())
                cipher = query.value(1).toString();
        }
        if (cipher.isEmpty()) {
            if (c)
                c->disconnect();
            return fail(QStringLiteral("Die Verbindung zum Datenbankserver ist nicht verschlüsselt, das Benutzerprofil "
                                       "verlangt aber TLS (DBTLS=%1): der Server bietet kein TLS an. Die Verbindung "
                                       "wurde getrennt.").arg(DbTls().trimmed()),
                        QStringLiteral("DatabaseInit"));
        }
    }
    return checkSession();
}

QString TSQY_MYSQL::ConnectionLink(QObject *oConnection)
{
    const QString result = qz::SqxBackend::ConnectionLink(oConnection);
    m_dialect.setSession(true, true);
    if (!result.isEmpty())
        return result;
    return checkSession();
}

void TSQY_MYSQL::readSession()
{
    qz::DbConnection *c = connection();
    if (!c || !c->isConnected()) {
        m_dialect.setSession(true, true);   // no session: the next connect sets it up
        return;
    }
    bool bEscapes = true;
    bool bUtf8mb4 = false;
    QSqlQuery query(c->database());
    if (query.exec(QStringLiteral("SELECT @@SESSION.sql_mode, @@SESSION.character_set_client, "
                                  "@@SESSION.character_set_connection"))
        && query.next()) {
        const QStringList modes = query.value(0).toString().toUpper().split(QLatin1Char(','));
        bEscapes = !modes.contains(QLatin1String("NO_BACKSLASH_ESCAPES"));
        bUtf8mb4 = query.value(1).toString().compare(QLatin1String("utf8mb4"), Qt::CaseInsensitive) == 0
                   && query.value(2).toString().compare(QLatin1String("utf8mb4"), Qt::CaseInsensitive) == 0;
    }
    m_dialect.setSession(bEscapes, bUtf8mb4);
}

QString TSQY_MYSQL::checkSession()
{
    readSession();
    if (m_dialect.utf8mb4())
        return QString();
    // In a multi-byte character set such as gbk a backslash can be the second byte of
    // a character: "\\'" would then end the literal.  The session is set back first.
    if (qz::DbConnection *c = connection()) {
        QSqlQuery query(c->database());
        query.exec(QStringLiteral("SET NAMES utf8mb4"));
    }
    readSession();
    if (m_dialect.utf8mb4())
        return QString();
    return ReportError(QStringLiteral("Der Zeichensatz der Datenbanksitzung ist nicht utf8mb4 und ließ sich nicht "
                                      "zurückstellen; Texte werden als Hex-Literale geschrieben."),
                       QStringLiteral("TSQY_MYSQL.checkSession"));
}

QList<qz::ServerAddress> TSQY_MYSQL::servers() const
{
    return qz::parseServerList(DbServer(), DbPort());
}

qz::ServerAddress TSQY_MYSQL::currentServer() const
{
    const QList<qz::ServerAddress> list = servers();
    return list.at(m_iServer >= 0 && m_iServer < list.size() ? m_iServer : 0);
}

void TSQY_MYSQL::setUpClusterNode(qz::DbConnection &oConnection)
{
    QSqlQuery query(oConnection.database());
    // MySQL knows no wsrep_on; MariaDB without a cluster has it off.
    if (!query.exec(QStringLiteral("SELECT @@wsrep_on")) || !query.next() || query.value(0).toInt() != 1)
        return;
    if (query.exec(QStringLiteral("SHOW STATUS LIKE 'wsrep_ready'")) && query.next()
        && query.value(1).toString().compare(QLatin1String("ON"), Qt::CaseInsensitive) != 0)
        throw qz::DbError(QStringLiteral("WSREP has not yet prepared node for application use"),
                          QStringLiteral("1047"));
    query.exec(QStringLiteral("SET SESSION wsrep_sync_wait=1"));
}

void TSQY_MYSQL::openConnection(qz::DbConnection &oConnection, bool bAfterLoss)
{
    const QList<qz::ServerAddress> list = servers();
    const int iCount = int(list.size());
    const int iFirst = bAfterLoss ? (m_iServer + 1) % iCount : 0;
    QStringList failures;
    QString sLastCode;
    for (int k = 0; k < iCount; ++k) {
        m_iServer = (iFirst + k) % iCount;
        const qz::ServerAddress &server = list.at(m_iServer);
        oConnection.setServer(server.host);
        oConnection.setPort(server.port);
        QElapsedTimer timer;
        timer.start();
        try {
            try {
                oConnection.connect();
                setUpClusterNode(oConnection);
                return;
            } catch (const qz::DbError &e) {
                oConnection.disconnect();
                throw qz::DbError(connectFailureText(e, timer.elapsed()), e.nativeCode());
            }
        } catch (const qz::DbError &e) {
            // A server that answered and refused (a wrong password) would refuse on every node.
            if (iCount == 1 || !isServerUnavailable(e))
                throw;
            failures.append(server.text() + QStringLiteral(": ") + e.message());
            sLastCode = e.nativeCode();
        }
    }
    throw qz::DbError(QStringLiteral("Keiner der Datenbankserver im Benutzerprofil (DBSERVER: %1) ist erreichbar und "
                                     "bereit. ").arg(qz::serverListText(list))
                          + failures.join(QLatin1Char(' ')),
                      sLastCode);
}

namespace {

bool codeIn(const QString &sCode, std::initializer_list<const char *> codes)
{
    return std::any_of(codes.begin(), codes.end(), [&](const char *code) { return sCode == QLatin1String(code); });
}

} // namespace

bool TSQY_MYSQL::isServerUnavailable(const qz::DbError &e) const
{
    return codeIn(e.nativeCode(), {"2002", "2003", "2006", "2013", "4031", "1040", "1047", "1053", "1927"});
}

bool TSQY_MYSQL::isLostConnection(const qz::DbError &e) const
{
    return codeIn(e.nativeCode(), {"2006", "2013", "4031", "1047", "1053", "1927"});
}

bool TSQY_MYSQL::isLostAfterSending(const qz::DbError &e) const
{
    return codeIn(e.nativeCode(), {"2013", "1053", "1927"});
}

QString TSQY_MYSQL::errorDescription(const QString &sNativeCode, const QString &sMessage)
{
    if (sNativeCode == QLatin1String("1205"))
        return QStringLiteral("Ein anderer Arbeitsplatz hält den Datensatz länger gesperrt, als auf ihn gewartet wird; "
                              "es wurde nichts geändert. Bitte etwas später noch einmal speichern; bleibt die Sperre, "
                              "kann der Datenbank-Administrator die Sitzung beenden, die sie hält.");
    if (sNativeCode == QLatin1String("1213"))
        return QStringLiteral("Zwei Arbeitsplätze sind sich beim Schreiben in die Quere gekommen (Deadlock, oder im "
                              "Cluster ein Konflikt mit einem anderen Knoten); die Datenbank hat den Vorgang "
                              "zurückgesetzt, nichts davon wurde gespeichert. Bitte noch einmal speichern.");
    if (codeIn(sNativeCode, {"1021", "1114"}) || sMessage.contains(QLatin1String("No space left on device"))
        || sMessage.contains(QLatin1String("Errcode: 28")))
        return QStringLiteral("Der Datenbankserver hat keinen Platz mehr (Datenträger oder Tabelle voll); es wurde "
                              "nichts gespeichert. Bitte den Datenbank-Administrator bitten, auf dem Server Platz zu "
                              "schaffen; danach noch einmal speichern.");
    if (codeIn(sNativeCode, {"2006", "2013", "4031", "1053", "1927"}))
        return QStringLiteral("Die Verbindung zum Datenbankserver ist abgebrochen (Neustart des Servers oder Störung "
                              "im Netz). Bitte prüfen, ob der Server läuft und erreichbar ist.");
    if (codeIn(sNativeCode, {"1290", "1836"}))
        return QStringLiteral("Der Datenbankserver nimmt nur Lesezugriffe an (read-only: ein Replikat oder ein "
                              "Server in Wartung); es wurde nichts gespeichert. Bitte im Benutzerprofil (DBSERVER) "
                              "einen Server eintragen, der Änderungen annimmt, oder den Datenbank-Administrator "
                              "fragen.");
    if (sNativeCode == QLatin1String("1047"))
        return QStringLiteral("Der Knoten des Datenbank-Clusters ist nicht bereit (er gehört gerade nicht zum Cluster "
                              "oder gleicht noch Daten ab); es wurde nichts gespeichert. Bitte einen Moment warten "
                              "oder im Benutzerprofil (DBSERVER) weitere Knoten des Clusters eintragen.");
    if (codeIn(sNativeCode, {"2002", "2003"}))
        return QStringLiteral("Der Datenbankserver ist nicht erreichbar. Bitte prüfen, ob er läuft und ob Server und "
                              "Port im Benutzerprofil (DBSERVER, DBPORT) stimmen.");
    return QString();
}

bool TSQY_MYSQL::isTimeout(const qz::DbError &e, qint64 iElapsedMs) const
{
    // The client reports an expired timeout as a lost connection; the time it took tells them apart.
    return e.nativeCode() == QLatin1String("2013") && iElapsedMs >= qint64(effectiveDbTimeout()) * 1000 - 250;
}

QString TSQY_MYSQL::failureText(const qz::DbError &e, qint64 iElapsedMs) const
{
    if (!isTimeout(e, iElapsedMs)) {
        const QString sDescription = errorDescription(e.nativeCode(), e.message());
        return sDescription.isEmpty() ? e.message() : sDescription + QLatin1Char(' ') + e.message();
    }
    return QStringLiteral("Der Datenbankserver hat nicht innerhalb von %1 Sekunden geantwortet "
                          "(Zeitlimit DBTIMEOUT im Benutzerprofil); die Anweisung wurde abgebrochen. ")
               .arg(effectiveDbTimeout())
           + e.message();
}

int TSQY_MYSQL::lockWaitTimeout(int iReadTimeout)
{
    return std::max(1, iReadTimeout - std::max(2, iReadTimeout / 5));
}

int TSQY_MYSQL::connectTimeout() const
{
    return std::min(kConnectTimeoutSeconds, effectiveDbTimeout());
}

QString TSQY_MYSQL::connectFailureText(const qz::DbError &e, qint64 iElapsedMs) const
{
    const Tls mode = tlsMode().value_or(Tls::Off);
    // A server that lets a user in over TLS only (REQUIRE SSL, or
    // require_secure_transport for everyone) answers a connect without TLS
    // with "access denied", as for a wrong password.
    if (mode == Tls::Off && e.nativeCode() == QLatin1String("1045") && acceptsOverTls())
        return QStringLiteral("Der Datenbankserver verlangt eine verschlüsselte Verbindung (TLS). Bitte im "
                              "Benutzerprofil DBTLS=verify und in DBTLSCA die CA-Datei des Servers eintragen "
                              "(oder DBTLS=on). ")
               + e.message();
    // 2026: the TLS handshake failed, with a CA file most often at the check of the server's certificate.
    if (mode != Tls::Off && e.nativeCode() == QLatin1String("2026"))
        return (mode == Tls::Verify
                    ? QStringLiteral("Die verschlüsselte Verbindung kam nicht zustande: das Zertifikat des "
                                     "Datenbankservers ließ sich mit der CA-Datei „%1“ (DBTLSCA) nicht prüfen. ")
                          .arg(DbTlsCa().trimmed())
                    : QStringLiteral("Die verschlüsselte Verbindung (TLS) zum Datenbankserver kam nicht zustande. "))
               + e.message();
    // A server that accepts the connection but does not answer (frozen, overloaded)
    // ends the handshake after the connect timeout with "lost connection" (2013).
    if (e.nativeCode() != QLatin1String("2013") || iElapsedMs < qint64(connectTimeout()) * 1000 - 250) {
        const QString sDescription = errorDescription(e.nativeCode(), e.message());
        return sDescription.isEmpty() ? e.message() : sDescription + QLatin1Char(' ') + e.message();
    }
    return QStringLiteral("Der Datenbankserver hat nicht innerhalb von %1 Sekunden auf den Verbindungsaufbau "
                          "geantwortet. ")
               .arg(connectTimeout())
           + e.message();
}

QString TSQY_MYSQL::ConnectionString()
{
    QString text = QStringLiteral("Provider Name=MySQL;Server=") + DbServer();
    if (DbPort() > 0)
        text += QStringLiteral(";Port=") + QString::number(DbPort());
    return text + QStringLiteral(";Database=") + DbDatabase() + QStringLiteral(";User ID=") + User();
}

QString TSQY_MYSQL::Truncate(const QString &Tablename)
{
    return executeAs(QStringLiteral("TRUNCATE TABLE ") + Tablename, QStringLiteral("Truncate"));
}

QString TSQY_MYSQL::typeLetter(const QString &sType)
{
    return columnTypeLetter(sType);
}

void TSQY_MYSQL::FieldInit(const QString &sName)
{
    startFieldList(sName);
    if (!connection()) {
        guardError(qz::kConnectionPointerNotSet, QStringLiteral("FieldInit"));
        return;
    }
    SetErrorText(QString());
    const QString sql = QStringLiteral("SELECT TABLE_NAME, COLUMN_NAME, DATA_TYPE, CHARACTER_MAXIMUM_LENGTH"
                                       " FROM information_schema.COLUMNS WHERE UPPER(TABLE_NAME)=")
                        + vS(sName.trimmed().toUpper()) + QStringLiteral(" AND UPPER(TABLE_SCHEMA)=")
                        + vS(DbDatabase().trimmed().toUpper()) + QStringLiteral(" ORDER BY TABLE_NAME,ORDINAL_POSITION");
    const QString error = readCatalogue(sql, [this](qz::DbQuery &q) {
        const QString name = q.fieldByName(QStringLiteral("COLUMN_NAME"))->asString();
        const QString letter = typeLetter(q.fieldByName(QStringLiteral("DATA_TYPE"))->asString());
        const QString length = letter == QLatin1String("S")
                                   ? q.fieldByName(QStringLiteral("CHARACTER_MAXIMUM_LENGTH"))->asString()
                                   : QString();
        addField(name, letter, length);
    });
    if (!error.isEmpty())
        fail(error, QStringLiteral("FieldInit"));
}

void TSQY_MYSQL::IndexInit(const QString &sName)
{
    startIndexList(sName);
    if (!connection()) {
        guardError(qz::kConnectionPointerNotSet, QStringLiteral("IndexInit"));
        return;
    }
    SetErrorText(QString());
    // Index names as the server knows them, so that IndexCreate recognises an existing index.
    const QString sql = QStringLiteral("SELECT INDEX_NAME, NON_UNIQUE, COLUMN_NAME FROM information_schema.STATISTICS"
                                       " WHERE UPPER(TABLE_NAME)=")
                        + vS(sName.trimmed().toUpper()) + QStringLiteral(" AND UPPER(TABLE_SCHEMA)=")
                        + vS(DbDatabase().trimmed().toUpper())
                        + QStringLiteral(" ORDER BY INDEX_NAME<>'PRIMARY', INDEX_NAME, SEQ_IN_INDEX");
    struct Index {
        QString kind, name, columns;
    };
    QList<Index> indexes;
    QMap<QString, int> byName;
    const QString error = readCatalogue(sql, [&](qz::DbQuery &q) {
        const QString name = q.fieldByName(QStringLiteral("INDEX_NAME"))->asString();
        const QString column = q.fieldByName(QStringLiteral("COLUMN_NAME"))->asString();
        auto it = byName.find(name);
        if (it == byName.end()) {
            const QString kind = name == QLatin1String("PRIMARY") ? QStringLiteral("P")
                                 : q.fieldByName(QStringLiteral("NON_UNIQUE"))->asInteger() == 0 ? QStringLiteral("U")
                                                                                               : QStringLiteral("I");
            byName.insert(name, int(indexes.size()));
            indexes.append({kind, name, column});
        } else {
            indexes[*it].columns += QLatin1Char(',') + column;
        }
    });
    if (!error.isEmpty()) {
        fail(error, QStringLiteral("IndexInit"));
        return;
    }
    for (const Index &index : std::as_const(indexes))
        addIndex(index.kind, sName, index.name, index.columns);
    finishIndexList();
}

bool TSQY_MYSQL::sessionInTransaction() const
{
    qz::DbConnection *c = connection();
    return c && c->isConnected() && qz::mysqlSessionInTransaction(c->database());
}
