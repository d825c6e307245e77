// SPDX-License-Identifier: MIT
// TQZRecord's description and its statements, against a database component
// that records what it is given: chunks of UpdateTableRaw, the SET list of
// UpdateTable, the role values of InsertIntoTable and its key retries.

#include "records/cpas_QZ_odv.h"
#include "records/cpas_QZ_odv_mask.h"
#include "tests/common/message_recording.h"
#include "tests/records/records_test_support.h"

#include "platform/message_dialog.h"
#include "util/cmod_date.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace qz;
using qz::test::FieldDef;
using qz::test::RecordingSQX;
using qz::test::TableRecord;

namespace {

// Runs records built on a field table through their description, the binding of component names to
// fields, and the building of UPDATE and INSERT statements. A statement test fills a TableRecord
// and passes it to a RecordingSQX, which opens no database: it stores each SQL text in executed or
// queried and answers with empty text for success. The key query is answered from maxValue, so a
// test sets that before inserting. Tests that look at message boxes create a MessageLog before the
// call. Field numbers count from 1 in the order of the field list, so reordering that list breaks
// the numbers and SQL texts expected below.
QList<FieldDef> addressFields()
{
    // ADR_Name has size 5, shorter than the name in addressRecord, so a cut shows in the SQL. The
    // type " chk " has blanks and lower case on purpose, to check that types are recognised
    // despite them.
    return {
        {"ADR_ID", "INT", "10"},        {"ADR_ID_Perm", "STR", "38"}, {"ADR_Name", "STR", "5"},
        {"ADR_Anzahl", "INT", "10"},    {"ADR_Betrag", "FLT", "15"},  {"ADR_Datum", "DAT", "8"},
        {"ADR_Aktiv", " chk ", "1"},    {"ADR_Memo", "MEM", "0"},     {"ADR_Lfd", "INT", "10"},
        {"ADR_Standkorr", "DAT", "8"},  {"ADR_KrzKorr", "STR", "10"},
    };
}

// The role columns hold values that a statement would not generate itself: key 7, permanent id
// {OLD} and running number 99. A test can so tell whether the stored value or a newly assigned one
// was written. The name carries a quote, to show the doubling in SQL. ADR_Standkorr and
// ADR_KrzKorr stay unset.
TableRecord addressRecord()
{
    TableRecord r(addressFields());
    r.setByName("ADR_ID", 7);
    r.setByName("ADR_ID_Perm", "{OLD}");
    r.setByName("ADR_Name", "O'Brien-Smith");
    r.setByName("ADR_Anzahl", 42);
    r.setByName("ADR_Betrag", 1234.5);
    r.setByName("ADR_Datum", fromDateAndTime(QDate(2024, 2, 29), QTime(14, 30, 5)));
    r.setByName("ADR_Aktiv", true);
    r.setByName("ADR_Memo", "Zeile 1\r\nZeile 2");
    r.setByName("ADR_Lfd", 99);
    return r;
}

// Records every message box and answers OK.
struct MessageLog {
    // Must stay declared before recording, because members are initialised in declaration order
    // and recording is built from this list.
    QList<MessageRequest> shown;
    qz::test::MessageRecording<QList<MessageRequest>> recording{shown};
};

} // namespace

TEST(RecordDescription, SizesLookupsAndMemVars)
{
    TableRecord r(addressFields());
    EXPECT_EQ(r.VarCount(), 11);
    EXPECT_EQ(r.GetVarName(3), "ADR_Name");
    EXPECT_EQ(r.GetVarSize(3), 5);
    // Number 0 lies below the first field and gives size 0, not the size of ADR_ID.
    EXPECT_EQ(r.GetVarSize(0), 0);
    // The lookup ignores case and outer blanks. An unknown name gives 0, which cannot be mistaken
    // for a field because numbering starts at 1.
    EXPECT_EQ(r.GetVarIndex(" adr_name "), 3);
    EXPECT_EQ(r.GetVarIndex("ADR_Unbekannt"), 0);
    EXPECT_EQ(r.ClassGetSLNam().size(), 11);
    // The type comes back exactly as declared, blanks included. Only its interpretation is
    // tolerant: the text below lists the same field as ADR_Aktiv,B.
    EXPECT_EQ(r.ClassGetSLTyp().at(6), " chk ");
    EXPECT_EQ(r.ClassGetMemVars(),
              "ADR_ID,I;ADR_ID_Perm,S38;ADR_Name,S5;ADR_Anzahl,I;ADR_Betrag,R;ADR_Datum,D;ADR_Aktiv,B;"
              "ADR_Memo,M;ADR_Lfd,I;ADR_Standkorr,D;ADR_KrzKorr,S10;");
    // A size that is not a number counts as 0.
    TableRecord unsized({{"X_Wert", "STR", "viel"}});
    EXPECT_EQ(unsized.GetVarSize(1), 0);
}

TEST(RecordDescription, BaseIsNeutral)
{
    // The base class can be created on its own and has no fields, so even number 1 is out of range
    // and the getters answer with neutral values.
    TQZRecord base;
    EXPECT_TRUE(base.IsValid());
    EXPECT_EQ(base.VarCount(), 0);
    EXPECT_EQ(base.GetInt(1), 0);
    EXPECT_EQ(base.GetString(1), QString());
    EXPECT_FALSE(base.GetBool(1));
    EXPECT_EQ(base.ClassGetMemVars(), QString());
    EXPECT_EQ(base.GetVarIndex("X_ID"), 0);
    EXPECT_FALSE(base.IsChangedFromObject(&base));
}

TEST(ComponentBinding, NameRules)
{
    // A bound name consists of the prefix, a three-letter kind and the field name, joined by
    // underscores. For example qzm_CMZ_ADR_Anzahl splits into CMZ and ADR_Anzahl, which is field
    // 4. Result 0 means that the component belongs to no field.
    TableRecord r(addressFields());
    const struct {
        const char *name;
        int field;
    } cases[] = {
        {"qzm_EDT_ADR_Name", 3},
        {"QZM_edt_adr_name", 3},
        {"  qzm_EDT_ADR_Name ", 3},
        {"qzm_CMZ_ADR_Anzahl", 4},
        {"qzm_EDM_ADR_Name", 3},   // bound, though the kind carries no value
        {"qzx_EDT_ADR_Name", 0},   // no "QZM_" prefix
        {"EDT_ADR_Name", 0},
        {"qzm_XYZ_ADR_Name", 0},   // unknown kind
        {"qzm_EDT", 0},
        {"qzm_EDT_", 0},
        {"qzm_EDT_ADR_Nam", 0},    // no such field
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(r.GetVarIndexByControl(c.name), c.field);
    }
}

// Every kind code with the value its components carry; EDM and EDJ and
// unknown codes carry none, so such components are never moved.
TEST(ComponentBinding, KindCodesAndValueClasses)
{
    const struct {
        const char *kind;
        ValueClass valueClass;
    } cases[] = {
        {"LAB", ValueClass::String},  {"EDT", ValueClass::String},  {"EDI", ValueClass::Integer},
        {"EDD", ValueClass::Date},    {"EDC", ValueClass::Double},  {"CHK", ValueClass::Boolean},
        {"CMB", ValueClass::Integer}, {"RBN", ValueClass::Integer}, {"LST", ValueClass::Integer},
        {"ADT", ValueClass::String},  {"ADI", ValueClass::Integer}, {"ADD", ValueClass::Date},
        {"ADC", ValueClass::Double},  {"AHK", ValueClass::Integer}, {"AMB", ValueClass::Integer},
        {"ABN", ValueClass::Integer}, {"AST", ValueClass::Integer}, {"MEM", ValueClass::String},
        {"AEM", ValueClass::String},  {"EDM", ValueClass::None},    {"EDJ", ValueClass::None},
        {"CMX", ValueClass::Integer}, {"CMZ", ValueClass::Integer}, {"EDX", ValueClass::None},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(valueClassOfKind(c.kind), c.valueClass);
        QObject component;
        // The kind is put into the name in lower case, while binding.kind is compared with the
        // upper-case code below. So qzm_edt_ADR_Name must give EDT.
        component.setObjectName(QStringLiteral("qzm_%1_ADR_Name").arg(QString::fromLatin1(c.kind).toLower()));
        MaskBinding binding;
        // Stricter than GetVarIndexByControl, which finds a field for an EDM component too: a kind
        // without a value gives no binding here. The contents of binding are therefore checked
        // only when one is expected.
        EXPECT_EQ(maskBinding(&component, binding), c.valueClass != ValueClass::None);
        if (c.valueClass != ValueClass::None) {
            EXPECT_EQ(binding.kind, c.kind);
            EXPECT_EQ(binding.fieldPart, "ADR_Name");
        }
    }
}

// 250 fields go out as three statements of 120, 120 and 10 assignments, each
// with the same WHERE clause, and success is reported as empty text.
TEST(UpdateTableRaw, ChunksOf120WithOneWhere)
{
    QList<FieldDef> fields;
    for (int i = 1; i <= 250; ++i)
        fields << FieldDef{QStringLiteral("BIG_F%1").arg(i), i % 2 ? "INT" : "STR", "20"};
    TableRecord r(fields);
    // Odd fields are INT and even ones STR, so both literal forms occur in each chunk.
    for (int i = 1; i <= 250; ++i)
        r.set(i, i % 2 ? QVariant(i) : QVariant(QStringLiteral("v%1").arg(i)));
    RecordingSQX sqx;
    EXPECT_EQ(r.UpdateTableRaw("BIG_Tabelle", "BIG_ID", 17, &sqx), QString());
    ASSERT_EQ(sqx.executed.size(), 3);
    const int expected[] = {120, 120, 10};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const QString &sql = sqx.executed.at(k);
        // The chunks start at fields 1, 121 and 241, which is k * 120 + 1 for k from 0 to 2.
        EXPECT_TRUE(sql.startsWith("UPDATE BIG_Tabelle SET BIG_F" + QString::number(k * 120 + 1) + "="));
        EXPECT_TRUE(sql.endsWith(" WHERE BIG_ID=17"));
        // Counts the assignments: the first follows the blank after SET, the others follow a
        // comma. BIG_ID in the WHERE clause does not match, since the pattern wants BIG_F and
        // digits.
        EXPECT_EQ(sql.count(QRegularExpression("[ ,]BIG_F\\d+=")), expected[k]);
    }
    // The last assignment runs straight into WHERE, with no comma left over.
    EXPECT_TRUE(sqx.executed.at(2).contains(",BIG_F250='v250' WHERE"));
}

// A failing chunk gives its error report; the other chunks still run.
TEST(UpdateTableRaw, FailingChunkReportsItsStatement)
{
    QList<FieldDef> fields;
    for (int i = 1; i <= 250; ++i)
        fields << FieldDef{QStringLiteral("BIG_F%1").arg(i), "INT", "10"};
    TableRecord r(fields);
    RecordingSQX sqx;
    // The number passed in counts from 1, because Execute stores the statement before it asks
    // failExecute. So n == 2 fails the middle chunk, which is executed.at(1).
    sqx.failExecute = [](const QString &, int n) { return n == 2 ? QStringLiteral("APPLOG;kaputt") : QString(); };
    const QString report = r.UpdateTableRaw("BIG_Tabelle", "BIG_ID", 3, &sqx);
    ASSERT_EQ(sqx.executed.size(), 3);
    // Only the failed statement is quoted, followed by the component's own error text. The two
    // successful chunks add nothing to the report.
    EXPECT_EQ(report, "SQL-Fehler(\"" + sqx.executed.at(1) + "\"):\r\nAPPLOG;kaputt");
}

TEST(UpdateTableRaw, LiteralsByType)
{
    TableRecord r = addressRecord();
    RecordingSQX sqx;
    ASSERT_EQ(r.UpdateTableRaw("ADR_Adressen", "ADR_ID", 7, &sqx), QString());
    ASSERT_EQ(sqx.executed.size(), 1);
    const QString sql = sqx.executed.at(0);
    // The raw update writes the role columns as they stand, key and permanent id included, unlike
    // UpdateTable.
    EXPECT_TRUE(sql.startsWith("UPDATE ADR_Adressen SET ADR_ID=7,ADR_ID_Perm='{OLD}',"));
    EXPECT_TRUE(sql.contains(",ADR_Name='O''Brien-Smith',"));  // not cut to its size
    // The expected literals for numbers, dates, booleans and memo text come from the component's
    // own functions. This checks that each field type picks the right one, not how the literal
    // looks.
    EXPECT_TRUE(sql.contains(",ADR_Betrag=" + sqx.vR(1234.5) + ","));
    EXPECT_TRUE(sql.contains(",ADR_Datum=" + sqx.vD(r.GetDate(6)) + ","));
    EXPECT_TRUE(sql.contains(",ADR_Aktiv=" + sqx.vB(true) + ","));
    EXPECT_TRUE(sql.contains(",ADR_Memo=" + sqx.vS("Zeile 1\r\nZeile 2") + ","));
}

TEST(UpdateTableRaw, UnknownTypesAreLeftOut)
{
    // The unknown type stands between two known ones, so a stray comma would show if it were
    // skipped wrongly. The values were never set and read as 0, while the WHERE clause takes the
    // key 1 from the argument.
    TableRecord r({{"X_ID", "INT", "1"}, {"X_Bild", "BLOB", "0"}, {"X_Wert", "INT", "1"}});
    RecordingSQX sqx;
    EXPECT_EQ(r.UpdateTableRaw("X_T", "X_ID", 1, &sqx), QString());
    EXPECT_EQ(sqx.executed, QStringList{"UPDATE X_T SET X_ID=0,X_Wert=0 WHERE X_ID=1"});
}

TEST(UpdateTable, OnlyNamedFieldsWithoutRole)
{
    TableRecord r = addressRecord();
    RecordingSQX sqx;
    MessageLog messages;
    // Of these names only ADR_Name and ADR_Anzahl may be taken over. The key, the running number
    // and the correction date have a role and are passed over although named, and the unknown name
    // is ignored.
    const QStringList vars{" adr_name ", "ADR_ID", "ADR_Lfd", "ADR_Standkorr", "ADR_Unbekannt", "ADR_Anzahl"};
    // The table name starts in lower case, yet the ADR_ role columns are found and the name enters
    // the SQL unchanged. On success the result is the key that was passed in.
    EXPECT_EQ(r.UpdateTable("adr_Adressen", &sqx, "QZ", 7, vars), 7);
    ASSERT_EQ(sqx.executed.size(), 1);
    const QString sql = sqx.executed.at(0);
    // The correction date is left open as .+ in the pattern, while the initials must be the QZ
    // passed to the call.
    static const QRegularExpression shape(
        "^UPDATE adr_Adressen SET ADR_Name='O''Brien-Smith',ADR_Anzahl=42,ADR_Standkorr=.+,ADR_KrzKorr='QZ' "
        "WHERE ADR_ID=7$");
    EXPECT_TRUE(shape.match(sql).hasMatch()) << sql.toStdString();
    EXPECT_TRUE(messages.shown.isEmpty());
}

// Nothing named: the correction columns follow " SET " directly.
TEST(UpdateTable, NothingNamedStillValid)
{
    TableRecord r = addressRecord();
    RecordingSQX sqx;
    EXPECT_EQ(r.UpdateTable("ADR_Adressen", &sqx, "QZ", 7, {"ADR_ID", "Unsinn"}), 7);
    ASSERT_EQ(sqx.executed.size(), 1);
    EXPECT_TRUE(sqx.executed.at(0).startsWith("UPDATE ADR_Adressen SET ADR_Standkorr=")) << sqx.executed.at(0).toStdString();
}

TEST(UpdateTable, ErrorIsShownAndGivesZero)
{
    TableRecord r = addressRecord();
    RecordingSQX sqx;
    MessageLog messages;
    sqx.failExecute = [](const QString &, int) { return QStringLiteral("APPLOG;Tabelle fehlt"); };
    // Result 0 marks the failure; a successful update returns the key, here 7.
    EXPECT_EQ(r.UpdateTable("ADR_Adressen", &sqx, "QZ", 7, {"ADR_Name"}), 0);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown.at(0).kind, MessageKind::Warning);
    EXPECT_EQ(messages.shown.at(0).buttons, MessageButtons::Ok);
    EXPECT_EQ(messages.shown.at(0).text, "SQL-Fehler(\"" + sqx.executed.at(0) + "\"):\r\nAPPLOG;Tabelle fehlt");
}

TEST(InsertIntoTable, RolesFilledIn)
{
    // With noAutoLfd false the running number takes the new key, 12 + 1 = 13. With true the
    // record's own 99 stays.
    const struct {
        const char *name;
        bool noAutoLfd;
        const char *lfd;
    } cases[] = {{"running number is the key", false, "13"}, {"running number kept", true, "99"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TableRecord r = addressRecord();
        RecordingSQX sqx;
        sqx.maxValue = 12;
        MessageLog messages;
        EXPECT_EQ(r.InsertIntoTable("adr_Adressen", &sqx, "QZ", {}, c.noAutoLfd), 13);
        EXPECT_EQ(sqx.queried, QStringList{"SELECT max(ADR_ID) AS maxy FROM adr_Adressen"});
        ASSERT_EQ(sqx.executed.size(), 1);
        // The key and the permanent id are newly assigned, so neither 7 nor {OLD} may appear.
        // ADR_Name goes out in full despite its size 5, unlike in InsertIntoTableRaw. The only
        // capture group is the running number.
        static const QRegularExpression shape(
            "^INSERT INTO adr_Adressen \\(ADR_ID,ADR_ID_Perm,ADR_Name,ADR_Anzahl,ADR_Betrag,ADR_Datum,ADR_Aktiv,"
            "ADR_Memo,ADR_Lfd,ADR_Standkorr,ADR_KrzKorr\\) VALUES \\(13,'\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-"
            "[0-9A-F]{4}-[0-9A-F]{12}\\}','O''Brien-Smith',42,1234\\.5,\\d{14},TRUE,'Zeile 1\r\nZeile 2',(\\d+),"
            "\\d{14},'QZ'\\)$");
        const auto m = shape.match(sqx.executed.at(0));
        ASSERT_TRUE(m.hasMatch()) << sqx.executed.at(0).toStdString();
        EXPECT_EQ(m.captured(1), c.lfd);  // the running number
        EXPECT_TRUE(messages.shown.isEmpty());
    }
}

TEST(InsertIntoTable, EmptyTableGivesKeyOneAndExcludedNamesAreLeftOut)
{
    TableRecord r = addressRecord();
    RecordingSQX sqx;
    // The key query succeeds but yields no row, so there is no maximum to read and numbering
    // starts at 1.
    sqx.emptyResult = true;
    // Excluded names match regardless of case and outer blanks. Even the permanent id, which is
    // otherwise filled in, can be left out this way.
    EXPECT_EQ(r.InsertIntoTable("ADR_Adressen", &sqx, "QZ", {"adr_memo", " ADR_ID_PERM"}, false), 1);
    ASSERT_EQ(sqx.executed.size(), 1);
    EXPECT_TRUE(sqx.executed.at(0).startsWith("INSERT INTO ADR_Adressen (ADR_ID,ADR_Name,ADR_Anzahl,"));
    EXPECT_FALSE(sqx.executed.at(0).contains("Memo"));
    EXPECT_FALSE(sqx.executed.at(0).contains("Perm"));
}

// Another writer took max + 1: the maximum is read again and the INSERT retried.
TEST(InsertIntoTable, DuplicateKeyRetriesWithFreshMaximum)
{
    TableRecord r = addressRecord();
    RecordingSQX sqx;
    sqx.maxValue = 4;
    // Captured by reference, so that raising maxValue reaches the next key query. The first
    // attempt uses 4 + 1 = 5 and fails; the second reads 5 and inserts with 6.
    sqx.failExecute = [&sqx](const QString &, int n) {
        if (n == 1) {
            sqx.maxValue = 5;  // the row the other writer added
            return QStringLiteral("APPLOG;UNIQUE constraint failed: ADR_Adressen.ADR_ID bei SQL: INSERT");
        }
        return QString();
    };
    MessageLog messages;
    EXPECT_EQ(r.InsertIntoTable("ADR_Adressen", &sqx, "QZ", {}, false), 6);
    ASSERT_EQ(sqx.executed.size(), 2);
    EXPECT_TRUE(sqx.executed.at(0).contains("VALUES (5,"));
    EXPECT_TRUE(sqx.executed.at(1).contains("VALUES (6,"));
    // A collision that the retry resolves is not reported to the user.
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST(InsertIntoTable, OtherErrorsAreShownOnce)
{
    TableRecord r = addressRecord();
    RecordingSQX sqx;
    sqx.failExecute = [](const QString &, int) { return QStringLiteral("APPLOG;no such column"); };
    MessageLog messages;
    EXPECT_EQ(r.InsertIntoTable("ADR_Adressen", &sqx, "QZ", {}, false), 0);
    // One statement only: an error that is not a duplicate key leads to no second attempt.
    EXPECT_EQ(sqx.executed.size(), 1);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown.at(0).text.startsWith("SQL-Fehler(\"INSERT INTO ADR_Adressen"));
}

TEST(InsertIntoTable, FailedKeyQueryWritesNothing)
{
    TableRecord r = addressRecord();
    RecordingSQX sqx;
    sqx.failQuery = "APPLOG;keine Verbindung";
    MessageLog messages;
    EXPECT_EQ(r.InsertIntoTable("ADR_Adressen", &sqx, "QZ", {}, false), 0);
    // Without a maximum there is no key to insert with, so the method stops before the INSERT and
    // returns 0.
    EXPECT_TRUE(sqx.executed.isEmpty());
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown.at(0).text,
              "SQL-Fehler(\"SELECT max(ADR_ID) AS maxy FROM ADR_Adressen\"):\r\nAPPLOG;keine Verbindung");
}

TEST(InsertIntoTableRaw, AllFieldsAsTheyStandStringsCut)
{
    TableRecord r = addressRecord();
    RecordingSQX sqx;
    MessageLog messages;
    // The result is 0 here after success and again below after a failure, so it is the message box
    // that tells the two apart.
    EXPECT_EQ(r.InsertIntoTableRaw("ADR_Adressen", &sqx), 0);
    ASSERT_EQ(sqx.executed.size(), 1);
    const QString sql = sqx.executed.at(0);
    EXPECT_TRUE(sql.startsWith("INSERT INTO ADR_Adressen (ADR_ID,ADR_ID_Perm,ADR_Name,")) << sql.toStdString();
    // The cut is made before quotes are doubled: O'Bri has five characters and becomes six in the
    // literal.
    EXPECT_TRUE(sql.contains(") VALUES (7,'{OLD}','O''Bri',42,"));  // ADR_Name cut to 5
    EXPECT_TRUE(sql.contains(",99,"));                                // the record's own running number
    EXPECT_TRUE(messages.shown.isEmpty());

    // The same component now fails. No message had been shown before, so the single one counted
    // below belongs to this call.
    sqx.failExecute = [](const QString &, int) { return QStringLiteral("APPLOG;x"); };
    EXPECT_EQ(r.InsertIntoTableRaw("ADR_Adressen", &sqx), 0);
    EXPECT_EQ(messages.shown.size(), 1);
}

// GUIDs are written as the platform wrote them: braced, upper case.
TEST(InsertIntoTable, PermanentIdIsBracedUpperCase)
{
    // PERM is in upper case here and mixed case in the address fields; the role is recognised in
    // both.
    TableRecord r({{"P_ID", "INT", "1"}, {"P_ID_PERM", "STR", "38"}});
    RecordingSQX sqx;
    ASSERT_EQ(r.InsertIntoTable("P_T", &sqx, "QZ", {}, false), 1);
    // The 36 characters are 32 hex digits and four hyphens. The permanent id is the last column,
    // so the pattern can be tied to the closing bracket.
    static const QRegularExpression guid("'\\{[0-9A-F-]{36}\\}'\\)$");
    EXPECT_TRUE(guid.match(sqx.executed.at(0)).hasMatch()) << sqx.executed.at(0).toStdString();
}
