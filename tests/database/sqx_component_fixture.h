#pragma once
// SPDX-License-Identifier: MIT
// The fixture of the TSQX tests on the test databases: a profile for the
// named database (SQLite a fresh file, MariaDB the program's own database),
// the framework tables created afresh, a recording application object and a
// recorder of the dialogs that would be shown.  Each test file derives its
// suite from ComponentDatabase and instantiates it for both databases.

#include "database/cprg_QZ_SQX_component.h"
#include "database/cprg_QZ_SQX_schema.h"
#include "platform/message_dialog.h"
#include "tests/database/sqx_fixture.h"
#include "util/cmod_date.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace qz::test {

inline constexpr const char *kPrefix = "qzsqx";

inline TDateTime now()
{
    return fromQDateTime(QDateTime::currentDateTime());
}

// Records the texts of the dialogs that would be shown.
struct DialogRecorder {
    QStringList texts;
    ScopedMessageHandler handler{[this](const MessageRequest &r) {
        texts << r.text;
        return defaultAnswer(r.buttons);
    }};
};

class ComponentDatabase : public testing::TestWithParam<QString> {
protected:
    void SetUp() override
    {
        std::optional<DatabaseSettings> s = sqxSettings(GetParam(), kPrefix);
        if (!s)
            GTEST_SKIP() << skipReason(GetParam());
        m_settings = *s;
        m_oProfile = makeProfile(m_settings);
        m_oSQX.SetUserLogin(m_oProfile.get());
        m_oSQX.SetAppConnection(&m_log);
        dropTables(m_oSQX);
        ASSERT_EQ(qz::createFrameworkTables(m_oSQX, {QStringLiteral("Kosten")}), QString());
    }

    void TearDown() override
    {
        if (m_oProfile)
            dropTables(m_oSQX);
    }

    static void TearDownTestSuite() { dropMysqlDatabase(kPrefix); }

    static void dropTables(TSQX &oSQX)
    {
        for (const char *table : {"LIX_Listen", "syi_systemini", "syl_logging", "PRW_Projektbewertungen"})
            oSQX.Execute(QStringLiteral("DROP TABLE IF EXISTS ") + QLatin1String(table));
    }

    qint32 scalarInt(const QString &sSQL)
    {
        EXPECT_EQ(m_oSQX.QueryOpen(sSQL), QString()) << sSQL.toStdString();
        const qint32 i = m_oSQX.gI(QStringLiteral("n"));
        m_oSQX.QueryClose();
        return i;
    }

    QString scalarText(const QString &sSQL)
    {
        EXPECT_EQ(m_oSQX.QueryOpen(sSQL), QString()) << sSQL.toStdString();
        const QString s = m_oSQX.gS(QStringLiteral("v"));
        m_oSQX.QueryClose();
        return s;
    }

    std::unique_ptr<TUserLogin> secondProfile() { return makeProfile(m_settings); }

    DatabaseSettings m_settings;
    std::unique_ptr<TUserLogin> m_oProfile;
    RecordingLog m_log;
    TSQX m_oSQX;
    DialogRecorder m_dialogs;
};

} // namespace qz::test
