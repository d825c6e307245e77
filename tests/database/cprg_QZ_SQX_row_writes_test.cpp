// SPDX-License-Identifier: MIT
// TSQX's writes under the faults an office network has, on the private
// MariaDB server: a connection dropped after the server took a write (a
// loopback proxy that passes a statement on and then cuts the client off
// before the answer), and a deadlock between two workstations' transactions.
#include "database/cprg_QZ_SQX_component.h"
#include "database/cprg_QZ_SQX_write_retry.h"
#include "tests/database/sqx_component_fixture.h"
#include "tests/database/test_backend.h"

#include <QEventLoop>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

namespace {

// A TCP proxy on loopback in a thread of its own (the client blocks in its
// driver while the proxy works).  Once armed with a marker, the first piece
// of client data holding it is passed on to the server, and when the server
// answers, the client is cut off instead of getting the answer: what a
// network drop right after the commit looks like to a client.
class DroppingProxy : public QThread {
public:
    DroppingProxy(QString sHost, quint16 iPort) : m_sHost(std::move(sHost)), m_iPort(iPort)
    {
        start();
        m_ready.acquire();
    }
    ~DroppingProxy() override
    {
        quit();
        wait();
    }

    quint16 port() const { return m_iListening; }
    void arm(const QByteArray &marker)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_marker = marker;
        }
        m_bArmed = true;
    }
    int drops() const { return m_iDrops; }
    // After its drop the proxy lets no new connection through: the server
    // seems gone (a restart under way).
    void refuseAfterTheDrop() { m_bRefuseAfterDrop = true; }

protected:
    void run() override
    {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        m_iListening = server.serverPort();
        QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
            while (QTcpSocket *client = server.nextPendingConnection()) {
                if (m_bRefuseAfterDrop && m_iDrops > 0) {
                    client->abort();
                    client->deleteLater();
                    continue;
                }
                auto *upstream = new QTcpSocket(client);
                upstream->connectToHost(m_sHost, m_iPort);
                QObject::connect(client, &QTcpSocket::readyRead, client, [this, client, upstream] {
                    const QByteArray data = client->readAll();
                    if (m_bArmed && containsMarker(data)) {
                        m_bArmed = false;
                        client->setProperty("drop", true);
                    }
                    upstream->write(data);
                });
                QObject::connect(upstream, &QTcpSocket::readyRead, client, [this, client, upstream] {
                    const QByteArray data = upstream->readAll();
                    if (client->property("drop").toBool()) {
                        ++m_iDrops;
                        client->abort();
                        upstream->abort();
                        return;
                    }
                    client->write(data);
                });
                QObject::connect(client, &QTcpSocket::disconnected, client, [client, upstream] {
                    upstream->abort();
                    client->deleteLater();
                });
                QObject::connect(upstream, &QTcpSocket::disconnected, client, [client] { client->disconnectFromHost(); });
            }
        });
        m_ready.release();
        exec();
    }

private:
    bool containsMarker(const QByteArray &data)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return !m_marker.isEmpty() && data.contains(m_marker);
    }

    QString m_sHost;
    quint16 m_iPort;
    std::atomic<quint16> m_iListening{0};
    QSemaphore m_ready;
    std::mutex m_mutex;
    QByteArray m_marker;
    std::atomic<bool> m_bArmed{false};
    std::atomic<int> m_iDrops{0};
    std::atomic<bool> m_bRefuseAfterDrop{false};
};

class RowWritesDatabase : public qz::test::ComponentDatabase {
protected:
    void SetUp() override
    {
        ComponentDatabase::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (GetParam() != QLatin1String("MYSQL"))
            GTEST_SKIP() << "the faults of a server connection";
        m_oSQX.Execute(QStringLiteral("DROP TABLE IF EXISTS QZD_Drop"));
        ASSERT_EQ(m_oSQX.Execute(QStringLiteral("CREATE TABLE QZD_Drop (QZD_ID INT PRIMARY KEY, QZD_ID_Perm VARCHAR(40),"
                                                " QZD_Betrag INT) ENGINE=InnoDB")),
                  QString());
    }
    void TearDown() override
    {
        if (m_oProfile)
            m_oSQX.Execute(QStringLiteral("DROP TABLE IF EXISTS QZD_Drop"));
        ComponentDatabase::TearDown();
    }

    // A profile that reaches the server through the proxy.
    std::unique_ptr<TUserLogin> profileThrough(const DroppingProxy &proxy)
    {
        auto oProfile = secondProfile();
        oProfile->m_sDbServer = QStringLiteral("127.0.0.1");
        oProfile->m_iDbPort = proxy.port();
        return oProfile;
    }
};

// One "Speichern" through a connection that drops after the server committed
// the INSERT: the row is looked up by its permanent key and counts as saved;
// the INSERT is not run a second time (which gave a second row).
TEST_P(RowWritesDatabase, AnInsertWhoseAnswerWasLostIsFoundByItsPermanentKey)
{
    DroppingProxy proxy(m_settings.server, quint16(m_settings.port));
    auto oProfile = profileThrough(proxy);
    TSQX oSQX;
    oSQX.SetUserLogin(oProfile.get());
    ASSERT_EQ(oSQX.Init(), QString());
    const QString sPerm = qz::newPermanentId();
    proxy.arm(sPerm.toUtf8());
    const QString sError = oSQX.insertWithNewKey(QStringLiteral("QZD_Drop"), QStringLiteral("QZD_ID"), [&](qint32 iKey) {
        return QStringLiteral("INSERT INTO QZD_Drop (QZD_ID,QZD_ID_Perm,QZD_Betrag) VALUES (%1,%2,1)")
            .arg(iKey)
            .arg(oSQX.vS(sPerm));
    });
    EXPECT_EQ(proxy.drops(), 1);
    EXPECT_EQ(sError, QString());
    EXPECT_EQ(oSQX.lastOutcome().kind, qz::SqxOutcome::Kind::Ok);
    EXPECT_EQ(scalarInt(QStringLiteral("SELECT count(*) as n FROM QZD_Drop")), 1);
}

// A write that cannot be checked (an UPDATE adding to a value) is not run
// again after its answer was lost: it counts once, and the caller learns
// that it was possibly stored.
TEST_P(RowWritesDatabase, AnUpdateWhoseAnswerWasLostIsReportedAsPossiblyStored)
{
    ASSERT_EQ(m_oSQX.Execute(QStringLiteral("INSERT INTO QZD_Drop (QZD_ID,QZD_Betrag) VALUES (1,100)")), QString());
    DroppingProxy proxy(m_settings.server, quint16(m_settings.port));
    auto oProfile = profileThrough(proxy);
    TSQX oSQX;
    oSQX.SetUserLogin(oProfile.get());
    ASSERT_EQ(oSQX.Init(), QString());
    proxy.arm(QByteArrayLiteral("QZD_Betrag + 100"));
    const QString sError = oSQX.Execute(QStringLiteral("UPDATE QZD_Drop SET QZD_Betrag = QZD_Betrag + 100 WHERE QZD_ID=1"));
    EXPECT_EQ(proxy.drops(), 1);
    EXPECT_TRUE(sError.contains(TSQX::possiblyStoredText())) << sError.toStdString();
    EXPECT_EQ(oSQX.lastOutcome().kind, qz::SqxOutcome::Kind::Unknown);
    EXPECT_EQ(scalarInt(QStringLiteral("SELECT QZD_Betrag as n FROM QZD_Drop WHERE QZD_ID=1")), 200);
    // The connection is up again for what follows.
    EXPECT_EQ(oSQX.Execute(QStringLiteral("UPDATE QZD_Drop SET QZD_Betrag = 0 WHERE QZD_ID=1")), QString());
}

// A transaction whose COMMIT answer was lost: the row it inserted tells that
// it stands, and the save counts as done, with its audit line.
TEST_P(RowWritesDatabase, ATransactionWhoseCommitAnswerWasLostIsFoundByItsRow)
{
    m_oSQX.SyiSetS(QStringLiteral("DB"), QStringLiteral("LOGGING"), QStringLiteral("1"), 0);
    DroppingProxy proxy(m_settings.server, quint16(m_settings.port));
    auto oProfile = profileThrough(proxy);
    TSQX oSQX;
    oSQX.SetUserLogin(oProfile.get());
    ASSERT_EQ(oSQX.Init(), QString());
    int iRuns = 0;
    const QString sError = oSQX.runTransaction([&] {
        ++iRuns;
        const QString sInsert = oSQX.Execute(QStringLiteral("INSERT INTO QZD_Drop (QZD_ID,QZD_ID_Perm,QZD_Betrag) VALUES (5,")
                                             + oSQX.vS(qz::newPermanentId()) + QStringLiteral(",1)"));
        if (!sInsert.isEmpty())
            return sInsert;
        proxy.arm(QByteArrayLiteral("COMMIT"));
        return oSQX.writeAuditLine(QStringLiteral("INSERT"), QString(), QStringLiteral("QZD_Drop"), 5);
    });
    EXPECT_EQ(proxy.drops(), 1);
    EXPECT_EQ(sError, QString());
    EXPECT_EQ(iRuns, 1);
    EXPECT_EQ(scalarInt(QStringLiteral("SELECT count(*) as n FROM QZD_Drop")), 1);
    EXPECT_EQ(scalarInt(QStringLiteral("SELECT count(*) as n FROM syl_logging WHERE SYL_Record_ID=5")), 1);
}

// The connection drops while a transaction reads (as the read of a setting
// that the caller then takes as its default): the server threw the
// transaction away with the connection.  What the body writes after that is
// not run on its own in autocommit, the commit does not report success on
// nothing, and the owner runs the whole transaction again: both rows stand.
// (Before, the second row was stored without the first and the save reported
// success.)
TEST_P(RowWritesDatabase, AReadLostInsideATransactionEndsAllOfIt)
{
    DroppingProxy proxy(m_settings.server, quint16(m_settings.port));
    auto oProfile = profileThrough(proxy);
    TSQX oSQX;
    oSQX.SetUserLogin(oProfile.get());
    ASSERT_EQ(oSQX.Init(), QString());
    int iRuns = 0;
    const auto insert = [&](int iId) {
        return oSQX.Execute(QStringLiteral("INSERT INTO QZD_Drop (QZD_ID,QZD_ID_Perm,QZD_Betrag) VALUES (%1,%2,1)")
                                .arg(iId)
                                .arg(oSQX.vS(qz::newPermanentId())));
    };
    const QString sError = oSQX.runTransaction([&] {
        ++iRuns;
        const QString sFirst = insert(5);
        if (!sFirst.isEmpty())
            return sFirst;
        if (iRuns == 1)
            proxy.arm(QByteArrayLiteral("AS qzd_probe"));
        // The failure of the read is not passed on.
        oSQX.QueryOpen(QStringLiteral("SELECT count(*) AS qzd_probe FROM QZD_Drop"));
        oSQX.QueryClose();
        return insert(6);
    });
    EXPECT_EQ(proxy.drops(), 1);
    EXPECT_EQ(sError, QString());
    EXPECT_EQ(iRuns, 2);
    EXPECT_EQ(scalarInt(QStringLiteral("SELECT count(*) as n FROM QZD_Drop WHERE QZD_ID IN (5,6)")), 2);
}

// The connection drops while the audit line reads its switch (DB/LOGGING)
// outside a transaction: the line is written after all, or its loss is
// reported; never a silent "logging is off" while the save stands.
TEST_P(RowWritesDatabase, AnAuditSwitchLostOnTheWayIsNoLoggingOff)
{
    m_oSQX.SyiSetS(QStringLiteral("DB"), QStringLiteral("LOGGING"), QStringLiteral("1"), 0);
    m_oSQX.Execute(QStringLiteral("DELETE FROM syl_logging WHERE SYL_Aktion='DROPTEST'"));
    DroppingProxy proxy(m_settings.server, quint16(m_settings.port));
    auto oProfile = profileThrough(proxy);
    TSQX oSQX;
    oSQX.SetUserLogin(oProfile.get());
    ASSERT_EQ(oSQX.Init(), QString());
    proxy.refuseAfterTheDrop();
    proxy.arm(QByteArrayLiteral("syi_systemini"));
    const QString sError = oSQX.writeAuditLine(QStringLiteral("DROPTEST"), QStringLiteral("m"), QStringLiteral("QZD_Drop"), 1);
    EXPECT_EQ(proxy.drops(), 1);
    const int iLines = scalarInt(QStringLiteral("SELECT count(*) AS n FROM syl_logging WHERE SYL_Aktion='DROPTEST'"));
    EXPECT_TRUE(iLines == 1 || sError.contains(QStringLiteral("Protokollzeile nicht geschrieben")))
        << "lines " << iLines << ", error " << sError.toStdString();
    EXPECT_LE(iLines, 1);
}

// A transaction begun while the connection is gone (the server was
// restarted since the last statement) is begun on a new connection, not
// left out with its statements run one by one.
TEST_P(RowWritesDatabase, ATransactionAfterTheServerClosedTheConnectionIsATransaction)
{
    auto oProfile = secondProfile();
    TSQX oSQX;
    oSQX.SetUserLogin(oProfile.get());
    ASSERT_EQ(oSQX.Init(), QString());
    ASSERT_EQ(oSQX.QueryOpen(QStringLiteral("SELECT CONNECTION_ID() AS n")), QString());
    const int iConnection = oSQX.gI(QStringLiteral("n"));
    oSQX.QueryClose();
    ASSERT_EQ(m_oSQX.Execute(QStringLiteral("KILL CONNECTION %1").arg(iConnection)), QString());
    QThread::msleep(200);
    bool bInside = false;
    const QString sError = oSQX.runTransaction([&] {
        bInside = oSQX.inTransaction();
        return oSQX.Execute(QStringLiteral("INSERT INTO QZD_Drop (QZD_ID,QZD_Betrag) VALUES (7,1)"));
    });
    EXPECT_EQ(sError, QString());
    EXPECT_TRUE(bInside);
    EXPECT_EQ(scalarInt(QStringLiteral("SELECT count(*) as n FROM QZD_Drop WHERE QZD_ID=7")), 1);
}

// Two workstations each add 1 to both rows in one transaction, in opposite
// order, so the server finds a deadlock and rolls one of them back whole.
// Its owner runs it again from the start: both rows end at 2.  (Running only
// the statement that hit the deadlock again lost the victim's first write.)
// The deadlock tried again is debug information, no error of the log (each
// one was an error entry before: thousands in a load run without a fault).
TEST_P(RowWritesDatabase, ADeadlockRunsTheWholeTransactionAgain)
{
    for (int iId : {1, 2})
        ASSERT_EQ(m_oSQX.Execute(QStringLiteral("INSERT INTO QZD_Drop (QZD_ID,QZD_Betrag) VALUES (%1,0)").arg(iId)),
                  QString());
    QSemaphore firstHeld;
    QSemaphore secondHeld;
    const auto addToBoth = [](TSQX &oSQX, int iFirst, int iSecond, const std::function<void()> &between) {
        return oSQX.runTransaction([&]() -> QString {
            QString sError = oSQX.Execute(
                QStringLiteral("UPDATE QZD_Drop SET QZD_Betrag = QZD_Betrag + 1 WHERE QZD_ID=%1").arg(iFirst));
            if (!sError.isEmpty())
                return sError;
            between();
            return oSQX.Execute(
                QStringLiteral("UPDATE QZD_Drop SET QZD_Betrag = QZD_Betrag + 1 WHERE QZD_ID=%1").arg(iSecond));
        });
    };
    QString sOtherError;
    RecordingApplicationLog log;
    RecordingApplicationLog otherLog;
    m_oSQX.SetAppConnection(&log);
    std::thread other([&] {
        auto oProfile = secondProfile();
        TSQX oOther;
        oOther.SetAppConnection(&otherLog);
        oOther.SetUserLogin(oProfile.get());
        bool bFirst = true;
        sOtherError = addToBoth(oOther, 2, 1, [&] {
            if (!std::exchange(bFirst, false))
                return;
            firstHeld.acquire();    // this one holds row 2, the first one row 1
            secondHeld.release();
        });
    });
    bool bFirst = true;
    const QString sError = addToBoth(m_oSQX, 1, 2, [&] {
        if (!std::exchange(bFirst, false))
            return;
        firstHeld.release();
        secondHeld.acquire();
        QThread::msleep(300);   // the other one waits for row 1 by now
    });
    other.join();
    m_oSQX.SetAppConnection(nullptr);
    EXPECT_EQ(sError, QString());
    EXPECT_EQ(sOtherError, QString());
    int iDeadlocks = 0;
    for (const auto &entry : log.entries + otherLog.entries) {
        EXPECT_NE(entry.kind, QStringLiteral("error")) << entry.text.toStdString();
        if (entry.text.contains(QLatin1String("Deadlock"), Qt::CaseInsensitive))
            ++iDeadlocks;
    }
    EXPECT_GE(iDeadlocks, 1);
    EXPECT_EQ(scalarInt(QStringLiteral("SELECT QZD_Betrag as n FROM QZD_Drop WHERE QZD_ID=1")), 2);
    EXPECT_EQ(scalarInt(QStringLiteral("SELECT QZD_Betrag as n FROM QZD_Drop WHERE QZD_ID=2")), 2);
}

INSTANTIATE_TEST_SUITE_P(Databases, RowWritesDatabase, testing::Values(QStringLiteral("SQLITE"), QStringLiteral("MYSQL")),
                         qz::test::DatabaseNamePrinter());

} // namespace
