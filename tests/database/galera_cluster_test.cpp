// SPDX-License-Identifier: MIT
// TSQX on a Galera cluster: two workstations on two nodes writing the same
// row.  The node that commits second finds its transaction refused by the
// cluster (a certification conflict, the server's deadlock 1213, at COMMIT
// or at the next statement); the owner of the transaction runs it again from
// its start, and none of its statements runs outside it meanwhile.  Runs
// when QZ_TEST_GALERA_SERVERS names the nodes (scripts/galera-test.sh starts
// a cluster and sets it), with the QZ_TEST_MYSQL_* account and database.
#include "database/cprg_QZ_SQX_component.h"
#include "tests/database/sqx_fixture.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

class GaleraCluster : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QStringList nodes = qEnvironmentVariable("QZ_TEST_GALERA_SERVERS").split(QLatin1Char(','), Qt::SkipEmptyParts);
        const auto s = qz::test::settings(QStringLiteral("MYSQL"));
        if (nodes.size() < 2 || !s)
            GTEST_SKIP() << "no Galera cluster (QZ_TEST_GALERA_SERVERS, scripts/galera-test.sh)";
        for (int i = 0; i < 2; ++i) {
            qz::test::DatabaseSettings node = *s;
            node.server = nodes.at(i);   // "host:port"
            node.port = 0;
            m_profiles[i] = qz::test::makeProfile(node);
            m_nodes[i].SetUserLogin(m_profiles[i].get());
            m_nodes[i].SetAppConnection(&m_logs[i]);
        }
        m_nodes[0].Execute(QStringLiteral("DROP TABLE IF EXISTS QZG_Konto"));
        m_nodes[0].Execute(QStringLiteral("DROP TABLE IF EXISTS QZG_Protokoll"));
        ASSERT_EQ(m_nodes[0].Execute(QStringLiteral("CREATE TABLE QZG_Konto (QZG_ID INT PRIMARY KEY, QZG_Betrag INT) "
                                                    "ENGINE=InnoDB")),
                  QString());
        ASSERT_EQ(m_nodes[0].Execute(QStringLiteral("CREATE TABLE QZG_Protokoll (QZG_Nr INT PRIMARY KEY AUTO_INCREMENT, "
                                                    "QZG_Text VARCHAR(40)) ENGINE=InnoDB")),
                  QString());
        ASSERT_EQ(m_nodes[0].Execute(QStringLiteral("INSERT INTO QZG_Konto VALUES (1, 0)")), QString());
    }
    void TearDown() override
    {
        if (m_profiles[0]) {
            m_nodes[0].Execute(QStringLiteral("DROP TABLE IF EXISTS QZG_Konto"));
            m_nodes[0].Execute(QStringLiteral("DROP TABLE IF EXISTS QZG_Protokoll"));
        }
    }
    qint32 scalar(TSQX &oSQX, const QString &sSQL)
    {
        EXPECT_EQ(oSQX.QueryOpen(sSQL), QString()) << sSQL.toStdString();
        const qint32 i = oSQX.gI(QStringLiteral("n"));
        oSQX.QueryClose();
        return i;
    }

    std::unique_ptr<TUserLogin> m_profiles[2];
    qz::test::RecordingLog m_logs[2];
    TSQX m_nodes[2];
};

// The first try's UPDATE is overtaken by the other node's committed UPDATE of
// the same row, before a read (or the COMMIT): the cluster refuses the first
// try, the read in it fails instead of the audit line after it being stored
// on its own, and the second try stores both.
TEST_F(GaleraCluster, ACertificationConflictRunsTheWholeTransactionAgain)
{
    int iTries = 0;
    QString sFirstFailure;
    const QString sError = m_nodes[0].runTransaction([&]() -> QString {
        ++iTries;
        QString sStep = m_nodes[0].Execute(QStringLiteral("UPDATE QZG_Konto SET QZG_Betrag = QZG_Betrag + 1 WHERE QZG_ID=1"));
        if (!sStep.isEmpty())
            return sStep;
        if (iTries == 1) {
            EXPECT_EQ(m_nodes[1].Execute(QStringLiteral("UPDATE QZG_Konto SET QZG_Betrag = QZG_Betrag + 10 WHERE QZG_ID=1")),
                      QString());
        }
        sStep = m_nodes[0].QueryOpen(QStringLiteral("SELECT QZG_Betrag AS n FROM QZG_Konto WHERE QZG_ID=1"));
        m_nodes[0].QueryClose();
        if (sStep.isEmpty())
            sStep = m_nodes[0].Execute(QStringLiteral("INSERT INTO QZG_Protokoll (QZG_Text) VALUES ('plus eins')"));
        if (!sStep.isEmpty() && sFirstFailure.isEmpty())
            sFirstFailure = sStep;
        return sStep;
    });
    EXPECT_EQ(sError, QString());
    EXPECT_GE(iTries, 2);
    EXPECT_TRUE(sFirstFailure.isEmpty() || sFirstFailure.contains(QStringLiteral("Konflikt mit einem anderen Knoten"))
                || sFirstFailure.contains(QStringLiteral("nichts von ihr wurde gespeichert")))
        << sFirstFailure.toStdString();
    EXPECT_EQ(scalar(m_nodes[1], QStringLiteral("SELECT QZG_Betrag AS n FROM QZG_Konto WHERE QZG_ID=1")), 11);
    EXPECT_EQ(scalar(m_nodes[1], QStringLiteral("SELECT COUNT(*) AS n FROM QZG_Protokoll")), 1);
    // A conflict the retry got past is no error of the save.
    EXPECT_EQ(m_logs[0].errors, QStringList());
}

} // namespace
