// SPDX-License-Identifier: MIT
// The demonstration form end to end, on SQLite and on MariaDB: open, edit by
// typing, save, reopen, undo, create a person; the audit log and the profile
// of the first start.  Also writes rendered pictures of the form.

#include "controls/cprg_QZ_Controls.h"
#include "database/cprg_QZ_SQX_component.h"
#include "demo/demo_form.h"
#include "platform/widgets/combo_box.h"
#include "demo/demo_setup.h"
#include "platform/message_dialog.h"
#include "Sys/cprg_UserLogin.h"
#include "tests/common/test_files.h"
#include "tests/common/hostile_values.h"
#include "tests/common/message_recording.h"
#include "tests/common/test_databases.h"
#include "tests/common/test_strings.h"
#include "tests/controls/controls_test_support.h"
#include "tests/database/sqx_fixture.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

using qz::demo::DemoForm;

constexpr char kPrefix[] = "qzdemo";

QString hostileValue(const char *name)
{
    const qz::test::HostileCorpus corpus = qz::test::loadHostileValues();
    for (const qz::test::HostileValue &entry : corpus.values) {
        if (entry.name == QLatin1String(name))
            return entry.value;
    }
    ADD_FAILURE() << "no hostile value " << name << ": " << corpus.error.toStdString();
    return QString();
}

class DemoFormTest : public ::testing::TestWithParam<QString> {
protected:
    void SetUp() override
    {
        std::optional<qz::test::DatabaseSettings> s = qz::test::sqxSettings(GetParam(), kPrefix);
        if (!s)
            GTEST_SKIP() << qz::test::skipReason(GetParam());
        m_oProfile = qz::test::makeProfile(*s);
        m_oSQX.SetUserLogin(m_oProfile.get());
        dropTables();
    }

    void TearDown() override
    {
        m_form.reset();
        QLocale::setDefault(m_savedLocale);
        if (m_oProfile)
            dropTables();
    }

    static void TearDownTestSuite() { qz::test::dropMysqlDatabase(kPrefix); }

    void dropTables()
    {
        for (const char *table : {"PER_Personen", "LIX_Listen", "syi_systemini", "syl_logging", "PRW_Projektbewertungen"})
            m_oSQX.Execute(QStringLiteral("DROP TABLE IF EXISTS ") + QLatin1String(table));
        m_oSQX.Fini();
    }

    DemoForm &openForm()
    {
        m_form = std::make_unique<DemoForm>(m_oProfile.get());
        EXPECT_EQ(str(m_form->openError()), "");
        m_form->show();
        (void)QTest::qWaitForWindowExposed(m_form.get());
        return *m_form;
    }

    // A new form under `locale` as the program's default locale (TearDown
    // sets the default back).
    DemoForm &openFormIn(const QLocale &locale)
    {
        QLocale::setDefault(locale);
        m_form.reset();
        return openForm();
    }

    template <class T = Tqzm>
    T *control(const char *name) const
    {
        T *c = m_form->findChild<T *>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }

    QPushButton *button(const char *name) const { return control<QPushButton>(name); }

    // The text field that takes a kit control's keys (a date field's date part).
    QLineEdit *textField(const char *name) const
    {
        Tqzm *c = control(name);
        if (auto *date = qobject_cast<Tqzm_EDD_ *>(c))
            return date->DateEditor()->lineEdit();
        return c ? qobject_cast<QLineEdit *>(c->EditControl()) : nullptr;
    }

    void click(const char *name) { QTest::mouseClick(button(name), Qt::LeftButton); }

    QString stored(const QString &sColumn, int iId)
    {
        EXPECT_EQ(str(m_oSQX.QueryOpen("SELECT " + sColumn + " AS v FROM PER_Personen WHERE PER_ID="
                                       + QString::number(iId))),
                  "");
        const QString s = m_oSQX.gS("v");
        m_oSQX.QueryClose();
        return s;
    }

    int count(const QString &sSQL)
    {
        EXPECT_EQ(str(m_oSQX.QueryOpen(sSQL)), "");
        const int n = m_oSQX.gI("n");
        m_oSQX.QueryClose();
        return n;
    }

    std::unique_ptr<TUserLogin> m_oProfile;
    TSQX m_oSQX;
    std::unique_ptr<DemoForm> m_form;
    const QLocale m_savedLocale;
};

TEST_P(DemoFormTest, EditTypeSaveReopen)
{
    DemoForm &form = openForm();
    ASSERT_EQ(form.ids(), QList<int>({1, 2}));
    EXPECT_EQ(form.currentId(), 1);
    auto *name = control<Tqzm_EDT_>("qzm_EDT_PER_Name");
    auto *vorname = control<Tqzm_EDT_>("qzm_EDT_PER_Vorname");
    auto *notiz = control<Tqzm_MEM_>("qzm_MEM_PER_Notiz");
    auto *anrede = control<Tqzm_CMX_>("qzm_CMX_PER_Anrede");
    auto *aktiv = control<Tqzm_CHK_>("qzm_CHK_PER_Aktiv");
    EXPECT_EQ(str(name->QzmValue()), "Mustermann");
    EXPECT_EQ(anrede->QzmValue(), 2);
    EXPECT_EQ(str(anrede->GetText()), "Frau");
    EXPECT_TRUE(aktiv->QzmValue());
    EXPECT_FALSE(button("btnSpeichern")->isVisible()) << "display mode hides the manager's buttons";

    click("btnBearbeiten");
    ASSERT_TRUE(form.manager()->QzmIsEditing());
    EXPECT_TRUE(button("btnSpeichern")->isVisible());
    EXPECT_FALSE(button("btnSpeichern")->isEnabled());
    EXPECT_FALSE(button("btnRueck")->isEnabled());
    EXPECT_TRUE(button("btnExit")->isEnabled());
    EXPECT_EQ(vorname->QzmColor(), TColor(0xF5F5F5));
    EXPECT_EQ(name->QzmColor(), TColor(0xF4DEA4)) << "mandatory";

    const QString sHostile = hostileValue("three-backslashes-quote") + hostileValue("stacked-statement");
    qztest::typeInto(vorname->EditControl(), sHostile);
    qztest::typeInto(notiz->EditControl(), "Zeile 1");
    QTest::keyClick(notiz->EditControl(), Qt::Key_Return);
    QTest::keyClicks(notiz->EditControl(), "Zeile 2");
    anrede->ComboBox()->setFocus();
    QTest::keyClick(anrede->ComboBox(), Qt::Key_Up);   // Frau -> Herr
    QTest::mouseClick(aktiv->EditControl(), Qt::LeftButton);

    EXPECT_EQ(str(vorname->QzmValue()), str(sHostile));
    EXPECT_EQ(anrede->QzmValue(), 1);
    EXPECT_FALSE(aktiv->QzmValue());
    EXPECT_EQ(vorname->QzmColor(), TColor(0xC0FFFF));
    EXPECT_EQ(notiz->QzmColor(), TColor(0xC0FFFF));
    EXPECT_EQ(name->QzmColor(), TColor(0xF4DEA4)) << "unchanged";
    EXPECT_TRUE(button("btnSpeichern")->isEnabled());
    EXPECT_TRUE(button("btnRueck")->isEnabled());
    EXPECT_FALSE(button("btnExit")->isEnabled());

    click("btnSpeichern");
    EXPECT_FALSE(form.manager()->QzmIsEditing());
    EXPECT_FALSE(button("btnSpeichern")->isVisible());
    EXPECT_EQ(str(stored("PER_Vorname", 1)), str(sHostile)) << "stored unchanged";
    EXPECT_EQ(str(stored("PER_Notiz", 1)), "Zeile 1\r\nZeile 2");
    EXPECT_EQ(str(stored("PER_Anrede", 1)), "1");
    EXPECT_EQ(str(stored("PER_Name", 1)), "Mustermann");
    EXPECT_EQ(str(stored("PER_KrzKorr", 1)), "TST");
    EXPECT_EQ(count("SELECT count(*) AS n FROM syl_logging WHERE SYL_Aktion='UPDATE' AND SYL_Record_ID=1"
                    " AND SYL_Tabelle='PER_Personen'"),
              1);
    EXPECT_EQ(count("SELECT count(*) AS n FROM PER_Personen"), 2) << "no row added";

    // Reopen: a new form reads the values back into its controls.
    m_form.reset();
    openForm();
    EXPECT_EQ(str(control<Tqzm_EDT_>("qzm_EDT_PER_Vorname")->QzmValue()), str(sHostile));
    EXPECT_EQ(str(control<Tqzm_MEM_>("qzm_MEM_PER_Notiz")->QzmValue()), "Zeile 1\r\nZeile 2");
    EXPECT_EQ(control<Tqzm_CMX_>("qzm_CMX_PER_Anrede")->QzmValue(), 1);
    EXPECT_FALSE(control<Tqzm_CHK_>("qzm_CHK_PER_Aktiv")->QzmValue());
    EXPECT_EQ(str(control<Tqzm_LAB_>("qzm_LAB_PER_KrzKorr")->GetQzmText()), "TST");
}

TEST_P(DemoFormTest, UndoRestoresTheReferenceValues)
{
    DemoForm &form = openForm();
    auto *name = control<Tqzm_EDT_>("qzm_EDT_PER_Name");
    auto *betrag = control<Tqzm_EDC_>("qzm_EDC_PER_Betrag");
    click("btnBearbeiten");
    qztest::typeInto(name->EditControl(), "Zwischenwert");
    betrag->SetQzmValue(7);
    ASSERT_TRUE(form.manager()->QzmIsChanged());
    click("btnRueck");
    EXPECT_EQ(str(name->QzmValue()), "Mustermann");
    EXPECT_DOUBLE_EQ(betrag->QzmValue(), 1250.5);
    EXPECT_FALSE(form.manager()->QzmIsChanged());
    EXPECT_FALSE(button("btnSpeichern")->isEnabled());
    EXPECT_TRUE(button("btnExit")->isEnabled());
    EXPECT_TRUE(form.manager()->QzmIsEditing());

    // Closing the editing without saving leaves the stored row as it was.
    qztest::typeInto(name->EditControl(), "Verworfen");
    form.manager()->QzmRueckEdit(false);
    qztest::typeInto(name->EditControl(), "Verworfen");
    form.closeEditing();
    EXPECT_FALSE(form.manager()->QzmIsEditing());
    EXPECT_EQ(str(name->QzmValue()), "Mustermann");
    EXPECT_EQ(str(stored("PER_Name", 1)), "Mustermann");
    EXPECT_EQ(count("SELECT count(*) AS n FROM syl_logging"), 0);
}

// What a German user types into the form, saved and read back; text that
// cannot be taken stops the save with a message naming the field, and
// leaving the editing then keeps what was stored.
TEST_P(DemoFormTest, TypedInputIsStoredAsMeantOrRefused)
{
    DemoForm &form = openForm();
    form.setLocale(QLocale(QLocale::German, QLocale::Germany));
    const struct {
        const char *field;
        const char *typed;
        const char *error;      // the start of the message; nullptr: saved
        const char *readBack;   // QzmText once the form shows the stored row again
    } cases[] = {
        {"qzm_EDC_PER_Betrag", "2.500,75", nullptr, "2500,75"},
        {"qzm_EDC_PER_Betrag", "30.000", nullptr, "30000"},
        {"qzm_EDC_PER_Betrag", "1.23,4", "Das Feld \"Umsatz\" enthält keine gültige Eingabe (Keine gültige Zahl).",
         "30000"},
        {"qzm_EDD_PER_Geburt", "1.2.1970", nullptr, "19700201000000"},
        {"qzm_EDD_PER_Geburt", "24121985", nullptr, "19851224000000"},
        {"qzm_EDD_PER_Geburt", "31.02.1964",
         "Das Feld \"Geburtsdatum\" enthält keine gültige Eingabe (Kein gültiges Datum).", "19851224000000"},
        {"qzm_EDD_PER_Geburt", "1.1.1899", "Das Feld \"Geburtsdatum\" enthält keine gültige Eingabe (Kein gültiges Datum",
         "19851224000000"},
    };
    int saved = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        std::vector<qz::MessageRequest> shown;
        const qz::test::MessageRecording recording(shown);
        click("btnBearbeiten");
        ASSERT_TRUE(form.manager()->QzmIsEditing());
        auto *field = control(c.field);
        QLineEdit *keys = textField(c.field);
        qztest::typeInto(keys, QString::fromUtf8(c.typed));
        click("btnSpeichern");
        if (c.error) {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_TRUE(shown[0].text.startsWith(QString::fromUtf8(c.error))) << str(shown[0].text);
            EXPECT_TRUE(form.manager()->QzmIsEditing()) << "still editing, nothing lost";
            EXPECT_EQ(field->QzmColor(), qz::kInvalidInputColor);
            EXPECT_TRUE(keys->hasFocus());
            form.closeEditing();
        } else {
            EXPECT_TRUE(shown.empty()) << (shown.empty() ? "" : str(shown[0].text));
            EXPECT_FALSE(form.manager()->QzmIsEditing());
            ++saved;
        }
        EXPECT_EQ(str(field->GetQzmText()), c.readBack);
    }
    EXPECT_EQ(count("SELECT count(*) AS n FROM syl_logging WHERE SYL_Aktion='UPDATE'"), saved);
}

// What a user types into the amount and date fields, read back from the
// database after "Speichern": under a German and an English locale chosen as
// the program's default, a cleared date on purpose stored as NULL.
TEST_P(DemoFormTest, TypedValuesReachTheDatabaseAsMeant)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const struct {
        QLocale locale;
        const char *field;
        const char *typed;
        const char *shown;       // the field's text once the focus has left it
        const char *condition;   // true for the stored row 1
    } cases[] = {
        {german, "qzm_EDC_PER_Betrag", "1.234,56", "1.234,56 €", "ABS(PER_Betrag-1234.56)<0.0001"},
        {german, "qzm_EDC_PER_Betrag", "30.000", "30.000,00 €", "PER_Betrag=30000"},
        {german, "qzm_EDC_PER_Betrag", "12,5", "12,50 €", "PER_Betrag=12.5"},
        {german, "qzm_EDC_PER_Betrag", "-1.234", "-1.234,00 €", "PER_Betrag=-1234"},
        {english, "qzm_EDC_PER_Betrag", "1,234.56", "1,234.56 €", "ABS(PER_Betrag-1234.56)<0.0001"},
        {english, "qzm_EDC_PER_Betrag", "100,000", "100,000.00 €", "PER_Betrag=100000"},
        {english, "qzm_EDC_PER_Betrag", "12.5", "12.50 €", "PER_Betrag=12.5"},
        {german, "qzm_EDD_PER_Geburt", "24.12.12", "24.12.2012", "PER_Geburt IS NOT NULL"},
        {german, "qzm_EDD_PER_Geburt", "", "", "PER_Geburt IS NULL"},
        {german, "qzm_EDD_PER_Geburt", "1.2.2013", "01.02.2013", "PER_Geburt IS NOT NULL"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString() + " " + c.field + " '" + c.typed + "'");
        DemoForm &form = openFormIn(c.locale);
        std::vector<qz::MessageRequest> shown;
        const qz::test::MessageRecording recording(shown);
        click("btnBearbeiten");
        ASSERT_TRUE(form.manager()->QzmIsEditing());
        auto *field = control(c.field);
        QLineEdit *keys = textField(c.field);
        qztest::typeInto(keys, QString::fromUtf8(c.typed));
        QTest::keyClick(keys, Qt::Key_Tab);
        EXPECT_FALSE(keys->hasFocus());
        EXPECT_EQ(str(keys->text()), c.shown);
        EXPECT_FALSE(field->QzmInputErrorShown());
        click("btnSpeichern");
        EXPECT_TRUE(shown.empty()) << (shown.empty() ? "" : str(shown[0].text));
        EXPECT_FALSE(form.manager()->QzmIsEditing());
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) AS n FROM PER_Personen WHERE PER_ID=1 AND ")
                        + QLatin1String(c.condition)),
                  1);
        // A new form shows what was stored.
        m_form.reset();
        openForm();
        EXPECT_EQ(str(textField(c.field)->text()), c.shown);
    }
}

// A new person: typed amount and date reach the INSERT as meant, under a
// German and an English default locale.
TEST_P(DemoFormTest, NewPersonStoresTypedAmountAndDateAsMeant)
{
    const struct {
        QLocale locale;
        const char *amount;
    } cases[] = {
        {QLocale(QLocale::German, QLocale::Germany), "30.000,5"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "30,000.5"},
    };
    int id = 2;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        DemoForm &form = openFormIn(c.locale);
        std::vector<qz::MessageRequest> shown;
        const qz::test::MessageRecording recording(shown);
        click("btnNeu");
        ASSERT_TRUE(form.manager()->QzmNewRecordModus());
        qztest::typeInto(control("qzm_EDT_PER_Name")->EditControl(), "Neu");
        qztest::typeInto(control("qzm_EDC_PER_Betrag")->EditControl(), QString::fromUtf8(c.amount));
        qztest::typeInto(control<Tqzm_EDD_>("qzm_EDD_PER_Geburt")->EditControl(), "24.12.12");
        click("btnSpeichern");
        EXPECT_TRUE(shown.empty()) << (shown.empty() ? "" : str(shown[0].text));
        ++id;
        ASSERT_EQ(form.currentId(), id);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) AS n FROM PER_Personen WHERE PER_ID=%1 AND PER_Betrag=30000.5")
                            .arg(id)),
                  1);
        EXPECT_EQ(str(control("qzm_EDD_PER_Geburt")->GetQzmText()), "20121224000000");
        m_form.reset();
        openForm();
        while (m_form->currentId() != id && m_form->ids().contains(id))
            click("btnVor");
        EXPECT_EQ(str(control("qzm_EDD_PER_Geburt")->GetQzmText()), "20121224000000");
        EXPECT_DOUBLE_EQ(control<Tqzm_EDC_>("qzm_EDC_PER_Betrag")->QzmValue(), 30000.5);
    }
}

// Text that cannot be taken stays as typed while the user moves about and
// while saving is refused; "Rückgängig" brings back the stored value and ends
// the error state.
TEST_P(DemoFormTest, TextThatCannotBeTakenIsKeptUntilUndone)
{
    const struct {
        const char *field;
        const char *typed;
        const char *error;
        const char *kept;       // the field's text once the focus has left it
        const char *restored;   // ... after "Rückgängig"; nullptr: as before the typing
    } cases[] = {
        {"qzm_EDC_PER_Betrag", "1.23,4", "Keine gültige Zahl", "1.23,4", "1.250,50 €"},
        {"qzm_EDC_PER_Betrag", "zwanzig", "Keine gültige Zahl", "zwanzig", "1.250,50 €"},
        {"qzm_EDD_PER_Geburt", "31.02.1964", "Kein gültiges Datum", "31.02.1964", nullptr},
        {"qzm_EDD_PER_Geburt", "1.1.1899", "Kein gültiges Datum (frühestens 01.01.1900)", "01.01.1899", nullptr},
    };
    DemoForm &form = openForm();
    auto *name = control<Tqzm_EDT_>("qzm_EDT_PER_Name");
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        std::vector<qz::MessageRequest> shown;
        const qz::test::MessageRecording recording(shown);
        click("btnBearbeiten");
        ASSERT_TRUE(form.manager()->QzmIsEditing());
        auto *field = control(c.field);
        QLineEdit *keys = textField(c.field);
        ASSERT_NE(keys, nullptr);
        const QString before = keys->text();
        const QString typed = QString::fromUtf8(c.typed);
        qztest::typeInto(keys, typed);
        EXPECT_FALSE(field->QzmInputErrorShown()) << "not while typing";
        QTest::mouseClick(name->EditControl(), Qt::LeftButton);   // on to another field
        EXPECT_EQ(str(keys->text()), c.kept);
        EXPECT_EQ(field->QzmColor(), qz::kInvalidInputColor);
        EXPECT_EQ(str(keys->toolTip()), c.error);
        EXPECT_TRUE(button("btnSpeichern")->isEnabled());
        // Back into the field and out again: the text stays.
        QTest::mouseClick(keys, Qt::LeftButton);
        EXPECT_EQ(str(keys->text()), c.kept);
        QTest::keyClick(keys, Qt::Key_Tab);
        EXPECT_EQ(str(keys->text()), c.kept);
        click("btnSpeichern");
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_TRUE(shown[0].text.contains(QString::fromUtf8(c.error))) << str(shown[0].text);
        EXPECT_TRUE(form.manager()->QzmIsEditing());
        EXPECT_EQ(str(keys->text()), c.kept) << "the refused save keeps the text";
        click("btnRueck");
        QTest::mouseClick(name->EditControl(), Qt::LeftButton);
        EXPECT_EQ(str(keys->text()), c.restored ? c.restored : str(before));
        EXPECT_FALSE(field->QzmInputErrorShown());
        EXPECT_NE(field->QzmColor(), qz::kInvalidInputColor);
        EXPECT_EQ(str(keys->toolTip()), "");
        EXPECT_FALSE(field->QzmModified());
        EXPECT_FALSE(form.manager()->QzmIsChanged());
        EXPECT_FALSE(button("btnSpeichern")->isEnabled());
        // Now a value that can be taken is saved.
        click("btnSpeichern");
        form.closeEditing();
        EXPECT_EQ(shown.size(), 1u);
    }
    EXPECT_EQ(count("SELECT count(*) AS n FROM syl_logging"), 0) << "nothing was saved";
    EXPECT_EQ(count("SELECT count(*) AS n FROM PER_Personen WHERE PER_ID=1 AND PER_Betrag=1250.5"), 1);
}

TEST_P(DemoFormTest, NewPersonGetsTheNextKeyAndItsCorrectionColumns)
{
    DemoForm &form = openForm();
    click("btnNeu");
    ASSERT_TRUE(form.manager()->QzmNewRecordModus());
    auto *name = control<Tqzm_EDT_>("qzm_EDT_PER_Name");
    EXPECT_EQ(str(name->QzmValue()), "");

    // A mandatory field left empty is refused with a message.
    QList<qz::MessageRequest> shown;
    const qz::test::MessageRecording recording(shown);
    qztest::typeInto(control<Tqzm_EDT_>("qzm_EDT_PER_Vorname")->EditControl(), "Neue");
    EXPECT_FALSE(form.save());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(str(shown[0].text), "Bitte füllen Sie alle Pflichtfelder aus.");

    qztest::typeInto(name->EditControl(), "Person");
    click("btnSpeichern");
    EXPECT_TRUE(shown.size() == 1) << str(shown.value(1).text);
    EXPECT_EQ(form.currentId(), 3);
    EXPECT_EQ(form.ids(), QList<int>({1, 2, 3}));
    EXPECT_EQ(str(stored("PER_Name", 3)), "Person");
    EXPECT_EQ(str(stored("PER_Vorname", 3)), "Neue");
    EXPECT_EQ(str(stored("PER_KrzKorr", 3)), "TST");
    EXPECT_FALSE(stored("PER_Standkorr", 3).isEmpty());
    EXPECT_EQ(stored("PER_ID_PERM", 3).size(), 38) << "a GUID in braces";
    EXPECT_EQ(count("SELECT count(*) AS n FROM syl_logging WHERE SYL_Aktion='INSERT' AND SYL_Record_ID=3"), 1);
    // The birth date left empty is not stored (NULL), as an UPDATE that clears it writes it.
    EXPECT_EQ(count("SELECT count(*) AS n FROM PER_Personen WHERE PER_ID=3 AND PER_Geburt IS NULL"), 1);
}

// A memo typed into the form is stored with the same CR LF line breaks whether
// the manager writes it with an UPDATE (from the control) or with an INSERT
// (from the record pulled from the form), and reads back as no change.
TEST_P(DemoFormTest, TypedMemoIsStoredAlikeByUpdateAndInsert)
{
    DemoForm &form = openForm();
    const auto typeMemo = [this] {
        auto *notiz = control<Tqzm_MEM_>("qzm_MEM_PER_Notiz");
        qztest::typeInto(notiz->EditControl(), "Zeile 1");
        QTest::keyClick(notiz->EditControl(), Qt::Key_Return);
        QTest::keyClicks(notiz->EditControl(), "Zeile 2");
    };

    click("btnBearbeiten");
    typeMemo();
    click("btnSpeichern");
    ASSERT_FALSE(form.manager()->QzmIsEditing());

    click("btnNeu");
    qztest::typeInto(control<Tqzm_EDT_>("qzm_EDT_PER_Name")->EditControl(), "Neu");
    typeMemo();
    click("btnSpeichern");
    ASSERT_EQ(form.currentId(), 3);

    EXPECT_EQ(str(stored("PER_Notiz", 1)), "Zeile 1\r\nZeile 2") << "UPDATE";
    EXPECT_EQ(str(stored("PER_Notiz", 3)), "Zeile 1\r\nZeile 2") << "INSERT";

    // The stored text is what the memo gives: editing it again starts unchanged.
    click("btnBearbeiten");
    EXPECT_EQ(str(control<Tqzm_MEM_>("qzm_MEM_PER_Notiz")->QzmValue()), "Zeile 1\r\nZeile 2");
    EXPECT_FALSE(form.manager()->QzmIsChanged());
}

// Another workstation deletes the person while it is being edited here:
// "Speichern" stores nothing, so it says so, stays in edit mode with the
// typed values and writes no audit line.
TEST_P(DemoFormTest, SavingAPersonDeletedMeanwhileFailsAndKeepsEditing)
{
    DemoForm &form = openForm();
    click("btnBearbeiten");
    auto *vorname = control<Tqzm_EDT_>("qzm_EDT_PER_Vorname");
    qztest::typeInto(vorname->EditControl(), "Getippt");
    ASSERT_EQ(str(m_oSQX.Execute("DELETE FROM PER_Personen WHERE PER_ID=1")), "");

    QList<qz::MessageRequest> shown;
    const qz::test::MessageRecording recording(shown);
    click("btnSpeichern");
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].kind, qz::MessageKind::Warning);
    EXPECT_TRUE(shown[0].text.startsWith("Der Datensatz Nr. 1 in PER_Personen existiert nicht mehr")) << str(shown[0].text);
    EXPECT_FALSE(shown[0].text.contains("APPLOG"));
    EXPECT_TRUE(form.manager()->QzmIsEditing());
    EXPECT_TRUE(button("btnSpeichern")->isVisible());
    EXPECT_EQ(str(vorname->QzmValue()), "Getippt");
    EXPECT_EQ(count("SELECT count(*) AS n FROM syl_logging"), 0);
    EXPECT_EQ(count("SELECT count(*) AS n FROM PER_Personen"), 1);
}

// A login name longer than the correction column (Linux allows 32
// characters): the first start creates its sample persons and saves work,
// with the name cut to the column.
TEST_P(DemoFormTest, LongLoginNameIsCutToTheCorrectionColumn)
{
    const QString sLong = QStringLiteral("sehr.langer.anmeldename.mit.32zc");
    m_oProfile->SetUserNameForDbFix(sLong);
    DemoForm &form = openForm();
    ASSERT_EQ(form.ids(), QList<int>({1, 2}));
    EXPECT_EQ(str(stored("PER_KrzKorr", 1)), str(sLong.left(20)));
    click("btnBearbeiten");
    qztest::typeInto(control<Tqzm_EDT_>("qzm_EDT_PER_Vorname")->EditControl(), "Neu");
    QList<qz::MessageRequest> shown;
    const qz::test::MessageRecording recording(shown);
    click("btnSpeichern");
    EXPECT_TRUE(shown.isEmpty()) << str(shown.value(0).text);
    EXPECT_FALSE(form.manager()->QzmIsEditing());
    EXPECT_EQ(str(stored("PER_Vorname", 1)), "Neu");
    EXPECT_EQ(count("SELECT count(*) AS n FROM syl_logging WHERE SYL_KrzKorr='" + sLong.left(20) + "'"), 1);
}

// The program's application object gets what the database layer reports:
// an audit line that cannot be written reaches its error log.
TEST_P(DemoFormTest, ALostAuditLineReachesTheProgramsErrorLog)
{
    qz::test::RecordingLog log;
    m_form = std::make_unique<DemoForm>(m_oProfile.get(), &log);
    ASSERT_EQ(str(m_form->openError()), "");
    ASSERT_EQ(str(m_oSQX.Execute("DROP TABLE syl_logging")), "");
    click("btnBearbeiten");
    qztest::typeInto(control<Tqzm_EDT_>("qzm_EDT_PER_Vorname")->EditControl(), "Neu");
    click("btnSpeichern");
    EXPECT_FALSE(m_form->manager()->QzmIsEditing()) << "the row itself is stored";
    EXPECT_EQ(str(stored("PER_Vorname", 1)), "Neu");
    EXPECT_TRUE(log.anyContains(";TSQX.SylLog;Protokollzeile nicht geschrieben: ")) << str(log.errors.join('\n'));
}

// The first start on an empty database creates the tables and the sample
// persons without an error in the program's log (a table still missing is no error).
TEST_P(DemoFormTest, FirstOpenOnAnEmptyDatabaseLogsNoError)
{
    qz::test::RecordingLog log;
    m_form = std::make_unique<DemoForm>(m_oProfile.get(), &log);
    ASSERT_EQ(str(m_form->openError()), "");
    EXPECT_EQ(m_form->ids().size(), 2);
    EXPECT_TRUE(log.errors.isEmpty()) << str(log.errors.join('\n'));
}

INSTANTIATE_TEST_SUITE_P(Databases, DemoFormTest, ::testing::Values(QStringLiteral("SQLITE"), QStringLiteral("MYSQL")),
                         qz::test::DatabaseNamePrinter());

// The first start writes a profile with German defaults that points at an
// SQLite file; the second start leaves it alone.
TEST(DemoSetup, FirstStartWritesTheProfile)
{
    QTemporaryDir dir;
    qz::demo::DemoPaths paths;
    paths.profileFile = dir.path() + "/config/qz-demo.uli";
    paths.databaseFile = dir.path() + "/data/qz-demo.sqlite";
    ASSERT_EQ(str(qz::demo::ensureProfile(paths)), "");
    TUserLogin profile;
    qz::demo::readProfile(profile, paths.profileFile);
    EXPECT_EQ(str(profile.DbType()), "SQLITE");
    EXPECT_EQ(str(profile.DbDatabase()), str(paths.databaseFile));
    EXPECT_EQ(str(profile.Kunde()), "Musterfirma GmbH");
    EXPECT_TRUE(profile.DirRepo().endsWith("Berichte/"));
    EXPECT_TRUE(profile.LogAufDb());
    EXPECT_EQ(profile.QzmColorChanged(), 0xC0FFFF);

    QFile file(paths.profileFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("SQLITE")) << "the profile is encrypted";
    file.close();
    // It holds the connection, the database the user's data: both for their owner only.
    EXPECT_EQ(qz::test::modeOf(paths.profileFile), 0600);
    EXPECT_EQ(qz::test::modeOf(dir.path() + "/config"), 0700);
    EXPECT_EQ(qz::test::modeOf(paths.databaseFile), 0600);
    EXPECT_EQ(qz::test::modeOf(dir.path() + "/data"), 0700);

    profile.SetDbType("MYSQL");
    ASSERT_EQ(str(qz::demo::ensureProfile(paths)), "");
    TUserLogin again;
    qz::demo::readProfile(again, paths.profileFile);
    EXPECT_EQ(str(again.DbType()), "SQLITE");

    // And the form opens on it, creating the database file.
    DemoForm form(&again);
    EXPECT_EQ(str(form.openError()), "");
    EXPECT_TRUE(QFileInfo::exists(paths.databaseFile));
    EXPECT_EQ(form.ids().size(), 2);
}

// The window keeps its stored size when editing begins and ends: nothing
// shown then (the manager's buttons, the longer position text) asks for more room.
TEST(DemoWindow, KeepsItsStoredWidthWhileEditing)
{
    auto s = qz::test::settings("SQLITE");
    auto profile = qz::test::makeProfile(*s);
    DemoForm form(profile.get());
    ASSERT_EQ(str(form.openError()), "");
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QApplication::processEvents();
    EXPECT_EQ(form.size(), QSize(620, 420));
    for (const auto &step : {std::function<void()>([&] { form.beginEdit(); }),
                             std::function<void()>([&] { form.closeEditing(); }),
                             std::function<void()>([&] { form.beginNew(); })}) {
        step();
        QApplication::processEvents();
        EXPECT_EQ(form.width(), 620);
        EXPECT_LE(form.minimumSizeHint().width(), 620);
    }
}

// Pictures of the form for people to look at: display mode, and edit mode
// with changed fields.
TEST(DemoPictures, DisplayAndEditMode)
{
    auto s = qz::test::settings("SQLITE");
    auto profile = qz::test::makeProfile(*s);
    DemoForm form(profile.get());
    ASSERT_EQ(str(form.openError()), "");
    form.resize(620, 420);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QString dir = QStringLiteral(QZ_BINARY_DIR "/tests/demo");
    QDir().mkpath(dir);
    EXPECT_TRUE(form.grab().save(dir + "/demo-display.png"));

    form.beginEdit();
    qztest::typeInto(form.findChild<Tqzm *>("qzm_EDT_PER_Vorname")->EditControl(), "Erika Maria");
    qztest::typeInto(form.findChild<Tqzm *>("qzm_MEM_PER_Notiz")->EditControl(), "Neue Notiz");
    form.findChild<Tqzm_CHK_ *>("qzm_CHK_PER_Aktiv")->SetQzmValue(false);
    form.findChild<Tqzm_CHK_ *>("qzm_CHK_PER_Aktiv")->UpdateQzmColor();
    EXPECT_TRUE(form.grab().save(dir + "/demo-edit.png"));
}

} // namespace
