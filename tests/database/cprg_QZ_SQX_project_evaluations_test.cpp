// SPDX-License-Identifier: MIT
// The project evaluations PRW_Projektbewertungen of TSQX (qz::ProjectEvaluations).
#include "database/cprg_QZ_SQX_project_evaluations.h"
#include "tests/database/sqx_component_fixture.h"

#include <gtest/gtest.h>
#include <cmath>

using qz::test::CrowdedSQX;
using qz::test::DialogRecorder;
using qz::test::RecordingLog;
using qz::test::now;

namespace {

#include <cmath>

// Inserts evaluations with chosen key dates and current flags, then checks through the component
// which still count as current and how one is marked outdated. The later checks reuse the rows
// inserted by the case loop, so the order of the steps matters.
class ProjectEvaluationsDatabase : public qz::test::ComponentDatabase {};

TEST_P(ProjectEvaluationsDatabase, ProjectEvaluationAgeCountsWholeDays)
{
    // Midnight today, so each case sets its day and its time of day separately. Eleven days ago at
    // 0.9999 is little more than ten days before midnight, yet counts as 11 and fails limit 10.
    const double rToday = std::trunc(now());
    const struct {
        const char *name;
        bool flag;
        double stichtag;
        // Highest age in days that still counts as current, inclusive; 0 switches the age check
        // off.
        int limit;
        bool expected;
    } cases[] = {
        {"ten days ago, limit 10", true, rToday - 10 + 0.999, 10, true},
        {"ten days ago early, limit 10", true, rToday - 10 + 0.0001, 10, true},
        {"ten days ago, limit 9", true, rToday - 10 + 0.999, 9, false},
        {"ten days ago, no limit", true, rToday - 10, 0, true},
        {"eleven days ago late, limit 10", true, rToday - 11 + 0.9999, 10, false},
        {"today, limit 1", true, rToday + 0.5, 1, true},
        {"flag off", false, rToday, 10, false},
    };
    // IDs follow the case order from 1; the checks below rely on rows 1 and 2 being current.
    int iId = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ++iId;
        ASSERT_EQ(m_oSQX.Execute(QStringLiteral("INSERT INTO PRW_Projektbewertungen (PRW_ID,PRW_IstAktuell,PRW_Datum_Stichtag) VALUES (")
                                 + m_oSQX.vI(iId) + QLatin1Char(',') + m_oSQX.vB(c.flag) + QLatin1Char(',')
                                 + m_oSQX.vD(c.stichtag) + QLatin1Char(')')),
                  QString());
        EXPECT_EQ(m_oSQX.PrwIstAktuell(iId, c.limit), c.expected);
    }
    EXPECT_FALSE(m_oSQX.PrwIstAktuell(999, 0));  // no such evaluation

    EXPECT_EQ(m_oSQX.PrwSetInaktuell(1, QStringLiteral("Kosten")), QString());
    // Limit 0 rules out age as the reason, so the cleared flag alone makes this false.
    EXPECT_FALSE(m_oSQX.PrwIstAktuell(1, 0));
    EXPECT_EQ(scalarText(QStringLiteral("SELECT PRW_Kosten_KrzKorr as v FROM PRW_Projektbewertungen WHERE PRW_ID=1")),
              QStringLiteral("TST"));
    EXPECT_TRUE(m_oSQX.PrwIstAktuell(2, 10));
    // A text that carries an extra assignment must give an error and leave row 2 current.
    EXPECT_FALSE(m_oSQX.PrwSetInaktuell(2, QStringLiteral("Kosten=1,PRW_IstAktuell")).isEmpty());
    EXPECT_TRUE(m_oSQX.PrwIstAktuell(2, 10));
    EXPECT_FALSE(m_oSQX.PrwSetInaktuell(2, QStringLiteral("Unbekannt")).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Databases, ProjectEvaluationsDatabase, testing::Values(QStringLiteral("SQLITE"), QStringLiteral("MYSQL")),
                         qz::test::DatabaseNamePrinter());

} // namespace
