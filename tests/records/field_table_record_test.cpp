// SPDX-License-Identifier: MIT
// A record described by a table of fields: its class operations, its values
// by type, the compact table text, and a row read from the database and
// written back through the record's own statements.

#include "records/field_table_record.h"

#include "database/cprg_QZ_SQX_component.h"
#include "Sys/cprg_UserLogin.h"
#include "tests/common/test_databases.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Checks a record whose fields come from one shared table: numbering and lookup, typed setters and
// getters, the compact table text, and a round trip through a real SQLite file. The same table
// feeds both NoteRecord and compactTableDescription, so the columns created in the database match
// those the record writes and reads. Expected numbers and texts follow the order of that table, so
// a field added or moved here changes them.
const std::vector<qz::FieldSpec> &noteFields()
{
    // Static, so that the reference returned stays valid for every record built on it.
    static const std::vector<qz::FieldSpec> table = {
        {QStringLiteral("NOT_ID"), QStringLiteral("INT"), QStringLiteral("0")},
        {QStringLiteral("NOT_Titel"), QStringLiteral("STR"), QStringLiteral("40")},
        {QStringLiteral("NOT_Betrag"), QStringLiteral("FLT"), QStringLiteral("0")},
        {QStringLiteral("NOT_Datum"), QStringLiteral("DAT"), QStringLiteral("0")},
        {QStringLiteral("NOT_Erledigt"), QStringLiteral("CHK"), QStringLiteral("0")},
        {QStringLiteral("NOT_Text"), QStringLiteral("MEM"), QStringLiteral("0")},
        {QStringLiteral("NOT_Anzahl"), QStringLiteral("INT"), QStringLiteral("0")},
    };
    return table;
}

// Adds nothing but the field table; description, values and statements are all inherited.
class NoteRecord : public qz::FieldTableRecord {
public:
    NoteRecord() : FieldTableRecord(noteFields()) {}
};

TEST(FieldTableRecord, DescribesItsFieldsFromOne)
{
    const NoteRecord note;
    EXPECT_EQ(note.ClassGetVarCount(), 7);
    EXPECT_EQ(note.ClassGetNamByNr(1), QStringLiteral("NOT_ID"));
    EXPECT_EQ(note.ClassGetTypByNr(6), QStringLiteral("MEM"));
    EXPECT_EQ(note.ClassGetSizByNr(2), QStringLiteral("40"));
    EXPECT_EQ(note.GetVarSize(2), 40);
    EXPECT_EQ(note.ClassGetVarIndex(QStringLiteral("not_betrag")), 3);
    // With seven fields the valid numbers are 1 to 7. Zero, a negative number and 8, one past the
    // end, must give empty text.
    for (int nr : {0, -1, 8}) {
        SCOPED_TRACE(nr);
        EXPECT_TRUE(note.ClassGetNamByNr(nr).isEmpty());
        EXPECT_TRUE(note.ClassGetTypByNr(nr).isEmpty());
    }
}

TEST(FieldTableRecord, KeepsEachValueByItsFieldAndClears)
{
    NoteRecord note;
    note.SetInt(1, 7);
    note.SetString(2, QStringLiteral("Ärger"));
    note.SetDouble(3, 1234.56);
    // Dates count in days with the time as a fraction, so .5 stands for noon.
    note.SetDate(4, 45000.5);
    note.SetBool(5, true);
    note.SetString(6, QStringLiteral("a\r\nb"));
    note.SetInt(7, -3);
    note.SetInt(8, 99);   // no such field: nothing happens
    EXPECT_EQ(note.GetInt(1), 7);
    EXPECT_EQ(note.GetString(2), QStringLiteral("Ärger"));
    EXPECT_DOUBLE_EQ(note.GetDouble(3), 1234.56);
    EXPECT_DOUBLE_EQ(note.GetDate(4), 45000.5);
    EXPECT_TRUE(note.GetBool(5));
    EXPECT_EQ(note.GetString(6), QStringLiteral("a\r\nb"));
    EXPECT_EQ(note.GetInt(7), -3);
    EXPECT_EQ(note.GetInt(8), 0);
    // 7 + (-3) = 4: both INT fields still hold their own values.
    EXPECT_EQ(note.GetInt(1) + note.GetInt(7), 4) << "fields keep apart";
    note.clear();
    EXPECT_EQ(note.GetInt(1), 0);
    EXPECT_TRUE(note.GetString(2).isEmpty());
    EXPECT_FALSE(note.GetBool(5));
}

TEST(FieldTableRecord, CompactTableTextNamesEveryFieldByItsType)
{
    // The first INT field is written as IN and named again as P at the end, while the later INT
    // field NOT_Anzahl is a plain I. Only the STR field carries its size, as in S40.
    EXPECT_EQ(qz::FieldTableRecord::compactTableDescription(QStringLiteral("NOT_Notizen"), noteFields()),
              QStringLiteral("T=NOT_Notizen;IN=NOT_ID;S40=NOT_Titel;R=NOT_Betrag;D=NOT_Datum;B=NOT_Erledigt;"
                             "M=NOT_Text;I=NOT_Anzahl;P=NOT_ID"));
    // Without fields the result is empty, not a text with just the table name.
    EXPECT_TRUE(qz::FieldTableRecord::compactTableDescription(QStringLiteral("X"), {}).isEmpty());
}

// The table text creates the table, InsertIntoTable writes the record and
// FillFromDbRecord reads every field back as it was written.
TEST(FieldTableRecord, RowWrittenAndReadBackOnSqlite)
{
    // Declared first, so it is destroyed last: the directory is removed only after the component
    // and the profile are gone.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TUserLogin profile;
    profile.SetDbType(QStringLiteral("SQLITE"));
    profile.SetDbDatabase(dir.filePath(QStringLiteral("notes.db")));
    profile.SetDbDatabaseFile(profile.DbDatabase());
    TSQX sqx;
    // The component gets a pointer to the profile, which must therefore outlive it, and needs it
    // before Init. Init, Execute and QueryOpen report success as empty text.
    sqx.SetUserLogin(&profile);
    ASSERT_EQ(sqx.Init(), QString());
    ASSERT_EQ(sqx.Execute(sqx.fCreateTableStatement(
                  qz::FieldTableRecord::compactTableDescription(QStringLiteral("NOT_Notizen"), noteFields()))),
              QString());
    // Field 1 stays unset, because InsertIntoTable assigns the key; in the new, empty table that
    // is 1.
    NoteRecord note;
    note.SetString(2, QStringLiteral("Ärger"));
    note.SetDouble(3, 1234.56);
    note.SetDate(4, 45000.5);
    note.SetBool(5, true);
    note.SetString(6, QStringLiteral("a\r\nb"));
    note.SetInt(7, -3);
    const int iId = note.InsertIntoTable(QStringLiteral("NOT_Notizen"), &sqx, QStringLiteral("TST"), QStringList(), true);
    ASSERT_EQ(iId, 1);
    ASSERT_EQ(sqx.QueryOpen(QStringLiteral("SELECT * FROM NOT_Notizen WHERE NOT_ID=1")), QString());
    // A fresh record, so the values checked below can only come from the row that the query has
    // opened.
    NoteRecord read;
    read.FillFromDbRecord(&sqx);
    EXPECT_EQ(read.GetInt(1), 1);
    EXPECT_EQ(read.GetString(2), QStringLiteral("Ärger"));
    EXPECT_DOUBLE_EQ(read.GetDouble(3), 1234.56);
    // The tolerance is half a second, as a day has 86400 seconds.
    EXPECT_NEAR(read.GetDate(4), 45000.5, 0.5 / 86400);
    EXPECT_TRUE(read.GetBool(5));
    EXPECT_EQ(read.GetString(6), QStringLiteral("a\r\nb"));
    EXPECT_EQ(read.GetInt(7), -3);
}

} // namespace
