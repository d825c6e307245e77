// SPDX-License-Identifier: MIT
// TQZList: owned records with their running-number texts, and the list query.

#include "records/cpas_QZ_odv.h"
#include "tests/records/records_test_support.h"

#include <gtest/gtest.h>

using qz::test::FieldDef;
using qz::test::RecordingSQX;
using qz::test::TableRecord;

namespace {

// Counts the records alive, so that freeing can be seen.
struct CountedRecord : TableRecord {
    explicit CountedRecord(int &alive) : TableRecord({{"L_ID", "INT", "1"}}), m_alive(alive) { ++m_alive; }
    ~CountedRecord() override { --m_alive; }
    int &m_alive;
};

class SelectList : public TQZList {
public:
    SelectList() : TQZList(QStringLiteral("SQLITE")) { m_sSelect = QStringLiteral("SELECT * FROM L_T"); }
};

} // namespace

TEST(RecordList, AddDeleteClearOwnTheRecords)
{
    int alive = 0;
    {
        TQZList list(QStringLiteral("MYSQL"));
        EXPECT_EQ(list.DbTyp(), "MYSQL");
        for (int i = 0; i < 3; ++i)
            list.AddRecord(new CountedRecord(alive));
        list.AddRecord(static_cast<TQZRecord *>(nullptr));
        EXPECT_EQ(list.RecordCount(), 3);
        EXPECT_EQ(alive, 3);
        EXPECT_EQ(list.GetRecordText(3), "3");
        EXPECT_EQ(list.GetRecord(0), nullptr);
        EXPECT_EQ(list.GetRecord(4), nullptr);
        TQZRecord *third = list.GetRecord(3);
        list.DeleteRecord(2);
        EXPECT_EQ(alive, 2);
        EXPECT_EQ(list.GetRecord(2), third);
        list.DeleteRecord(0);
        list.DeleteRecord(3);
        EXPECT_EQ(alive, 2);
        list.AddRecord(std::make_unique<CountedRecord>(alive));
        EXPECT_EQ(list.GetRecordText(3), "3");
        list.ClearList();
        EXPECT_EQ(alive, 0);
        list.AddRecord(new CountedRecord(alive));
    }
    EXPECT_EQ(alive, 0);  // Destroy frees what is left
}

TEST(RecordList, ListQuery)
{
    int alive = 0;
    SelectList list;
    list.AddRecord(new CountedRecord(alive));
    RecordingSQX sqx;
    sqx.failQuery = "APPLOG;kaputt";
    EXPECT_EQ(list.CreateListSQL(&sqx, "WHERE L_ID>2", "ORDER BY L_ID"), "APPLOG;kaputt");
    EXPECT_EQ(list.RecordCount(), 1);  // a failed query leaves the list as it was
    EXPECT_EQ(list.Wherex(), "WHERE L_ID>2");
    EXPECT_EQ(list.Order(), "ORDER BY L_ID");

    sqx.failQuery.clear();
    EXPECT_EQ(list.CreateListSQL(&sqx, "", "ORDER BY L_ID"), QString());
    EXPECT_EQ(list.RecordCount(), 0);
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(sqx.queried.last(), "SELECT * FROM L_T \r\n \r\nORDER BY L_ID");
    EXPECT_EQ(list.GetSQL(), sqx.queried.last());

    // The base reads no rows and has no fields.
    EXPECT_EQ(list.CreateList(&sqx, "", "", false), QString());
    EXPECT_EQ(list.GetTitle(), QString());
    EXPECT_EQ(list.ClassGetVarCount(), 0);
    EXPECT_EQ(list.ClassGetVarIndex("L_ID"), 0);
    EXPECT_TRUE(list.ClassGetSLNam().isEmpty());
}
