// SPDX-License-Identifier: MIT
// The demonstration form end to end, on SQLite and on MariaDB: open, edit by
// typing, save, reopen, undo, create a person; the audit log and the profile
// of the first start.  Also writes rendered pictures of the form.

#include "controls/cprg_QZ_Controls.h"
#include "database/cprg_QZ_SQX_component.h"
#include "demo/demo_form.h"
#include "demo/person_record.h"
#include "platform/widgets/combo_box.h"
#include "demo/demo_setup.h"
#include "platform/message_dialog.h"
#include "platform/widgets/application_setup.h"
#include "platform/widgets/widget_message_box.h"
#include "Sys/cprg_UserLogin.h"
#include "tests/common/dark_palette.h"
#include "tests/common/test_files.h"
#include "tests/common/hostile_values.h"
#include "tests/common/message_recording.h"
#include "tests/common/picture_checks.h"
#include "tests/common/test_databases.h"
#include "tests/common/test_strings.h"
#include "tests/controls/controls_test_support.h"
#include "tests/database/sqx_fixture.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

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
        QString s = m_oSQX.gS("v");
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

    // A mandatory field left empty is refused with a message that names it,
    // and the focus goes from the button into that field.
    QList<qz::MessageRequest> shown;
    const qz::test::MessageRecording recording(shown);
    qztest::typeInto(control<Tqzm_EDT_>("qzm_EDT_PER_Vorname")->EditControl(), "Neue");
    button("btnSpeichern")->setFocus();
    QTest::keyClick(button("btnSpeichern"), Qt::Key_Space);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(str(shown[0].text), "Bitte füllen Sie alle Pflichtfelder aus.\nDas Feld \"Name\" ist leer.");
    EXPECT_TRUE(form.manager()->QzmIsEditing());
    EXPECT_EQ(QApplication::focusWidget(), name->EditControl());
    EXPECT_EQ(count("SELECT count(*) AS n FROM PER_Personen"), 2) << "nothing was saved";

    QTest::keyClicks(QApplication::focusWidget(), "Person");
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

// Answers every question with `answer` and records what was shown.
class AnsweringMessages {
public:
    AnsweringMessages(qz::MessageResult answer, QList<qz::MessageRequest> &shown)
        : m_handler([answer, &shown](const qz::MessageRequest &request) {
              shown.append(request);
              return request.buttons == qz::MessageButtons::Ok ? qz::MessageResult::Ok : answer;
          })
    {
    }

private:
    qz::ScopedMessageHandler m_handler;
};

// "Löschen" asks first; "Nein" deletes nothing, "Ja" deletes the row with
// its audit line and shows the person that followed (after the last one the
// one before, and an empty form when none is left).
TEST_P(DemoFormTest, DeleteAsksThenRemovesThePersonWithItsAuditLine)
{
    const struct {
        int shownFirst;          // the person on the form when "Löschen" is clicked
        const char *name;        // as the question names it
        QList<int> deletions;    // the persons deleted, in order
        int shownAfter;          // the person shown after the last deletion; 0: none
    } cases[] = {
        {1, "Erika Mustermann", {1}, 2},
        {2, "Max Müller-Lüdenscheidt", {2}, 1},
        {1, "Erika Mustermann", {1, 2}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name + std::string(" ") + std::to_string(c.deletions.size()));
        dropTables();
        m_form.reset();
        DemoForm &form = openForm();
        ASSERT_EQ(form.ids(), QList<int>({1, 2}));
        while (form.currentId() != c.shownFirst)
            click("btnVor");
        ASSERT_TRUE(button("btnLoeschen")->isVisible());
        ASSERT_TRUE(button("btnLoeschen")->isEnabled());

        QList<qz::MessageRequest> shown;
        {
            const AnsweringMessages no(qz::MessageResult::No, shown);
            click("btnLoeschen");
        }
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].kind, qz::MessageKind::Confirmation);
        EXPECT_EQ(shown[0].buttons, qz::MessageButtons::YesNo);
        EXPECT_EQ(str(shown[0].text), "Soll die Person \"" + std::string(c.name) + "\" gelöscht werden?");
        EXPECT_EQ(count("SELECT count(*) AS n FROM PER_Personen"), 2) << "cancelled: nothing deleted";
        EXPECT_EQ(count("SELECT count(*) AS n FROM syl_logging"), 0);
        EXPECT_EQ(form.currentId(), c.shownFirst);

        int remaining = 2;
        for (int id : c.deletions) {
            SCOPED_TRACE(id);
            ASSERT_EQ(form.currentId(), id);
            shown.clear();
            const AnsweringMessages yes(qz::MessageResult::Yes, shown);
            click("btnLoeschen");
            ASSERT_EQ(shown.size(), 1) << str(shown.value(1).text);
            --remaining;
            EXPECT_EQ(count(QStringLiteral("SELECT count(*) AS n FROM PER_Personen WHERE PER_ID=%1").arg(id)), 0);
            EXPECT_EQ(count("SELECT count(*) AS n FROM PER_Personen"), remaining);
            EXPECT_EQ(count(QStringLiteral("SELECT count(*) AS n FROM syl_logging WHERE SYL_Aktion='DELETE'"
                                           " AND SYL_Tabelle='PER_Personen' AND SYL_Record_ID=%1")
                                .arg(id)),
                      1);
        }
        EXPECT_EQ(form.currentId(), c.shownAfter);
        EXPECT_EQ(form.ids().size(), remaining);
        EXPECT_FALSE(form.manager()->QzmIsEditing());
        auto *name = control<Tqzm_EDT_>("qzm_EDT_PER_Name");
        if (c.shownAfter == 0) {
            EXPECT_EQ(str(name->QzmValue()), "") << "an empty form";
            EXPECT_EQ(str(control<Tqzm_EDT_>("qzm_EDT_PER_Vorname")->QzmValue()), "");
            EXPECT_EQ(str(control<QLabel>("lblPosition")->text()), "Keine Datensätze");
            EXPECT_FALSE(button("btnLoeschen")->isEnabled());
            EXPECT_FALSE(button("btnBearbeiten")->isEnabled());
            EXPECT_TRUE(button("btnNeu")->isEnabled());
        } else {
            EXPECT_EQ(str(name->QzmValue()), str(stored("PER_Name", c.shownAfter)));
            EXPECT_EQ(str(control<QLabel>("lblPosition")->text()),
                      "Datensatz 1 von 1 (Nr. " + std::to_string(c.shownAfter) + ")");
        }
    }
}

// The program's application object gets what the database layer reports:
// an audit line that cannot be written reaches its error log.  A save and
// its audit line are one transaction: without the line nothing is stored,
// the user is told, and the typed value stays in the form, in edit mode.
TEST_P(DemoFormTest, ALostAuditLineReachesTheProgramsErrorLog)
{
    qz::test::RecordingLog log;
    m_form = std::make_unique<DemoForm>(m_oProfile.get(), &log);
    ASSERT_EQ(str(m_form->openError()), "");
    ASSERT_EQ(str(m_oSQX.Execute("DROP TABLE syl_logging")), "");
    QList<qz::MessageRequest> shown;
    const AnsweringMessages ok(qz::MessageResult::Ok, shown);
    click("btnBearbeiten");
    qztest::typeInto(control<Tqzm_EDT_>("qzm_EDT_PER_Vorname")->EditControl(), "Neu");
    click("btnSpeichern");
    EXPECT_TRUE(m_form->manager()->QzmIsEditing()) << "nothing is stored without its audit line";
    EXPECT_EQ(str(stored("PER_Vorname", 1)), "Erika");
    EXPECT_EQ(str(control<Tqzm_EDT_>("qzm_EDT_PER_Vorname")->QzmValue()), "Neu");
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].text.startsWith("Es ist ein Fehler aufgetreten:\nProtokollzeile nicht geschrieben: "))
        << str(shown[0].text);
    EXPECT_TRUE(log.anyContains(";TSQX.SylLog;Protokollzeile nicht geschrieben: ")) << str(log.errors.join('\n'));
}

// A deletion that cannot be completed says so and keeps the person: here the
// audit line cannot be written, so the deletion is taken back with it.
TEST_P(DemoFormTest, FailedDeleteSaysSoAndKeepsThePerson)
{
    DemoForm &form = openForm();
    ASSERT_EQ(str(m_oSQX.Execute("DROP TABLE syl_logging")), "");
    QList<qz::MessageRequest> shown;
    const AnsweringMessages yes(qz::MessageResult::Yes, shown);
    click("btnLoeschen");
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[1].kind, qz::MessageKind::Warning);
    EXPECT_TRUE(shown[1].text.startsWith("Die Person \"Erika Mustermann\" wurde nicht gelöscht, es ist nichts "
                                         "verloren gegangen.\nProtokollzeile nicht geschrieben: "))
        << str(shown[1].text);
    EXPECT_FALSE(shown[1].text.contains("APPLOG")) << str(shown[1].text);
    EXPECT_EQ(count("SELECT count(*) AS n FROM PER_Personen WHERE PER_ID=1 AND PER_Name='Mustermann'"), 1)
        << "nothing lost";
    EXPECT_EQ(form.currentId(), 1);
    EXPECT_EQ(form.ids(), QList<int>({1, 2}));
    EXPECT_EQ(str(control<Tqzm_EDT_>("qzm_EDT_PER_Name")->QzmValue()), "Mustermann");
}

// The questions whose "Ja" throws something away ("Löschen", closing with
// unsaved changes) keep it when the user just presses Return in the real box.
TEST_P(DemoFormTest, ReturnInTheDeleteQuestionKeepsThePerson)
{
    DemoForm &form = openForm();
    qz::MessageHandler previous = qz::setMessageHandler({});
    qz::installWidgetMessageHandler();
    QString sAsked;
    QTimer::singleShot(0, [&sAsked] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        sAsked = box->text();
        EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
        QTest::keyClick(box, Qt::Key_Return);
    });
    click("btnLoeschen");
    qz::setMessageHandler(std::move(previous));
    EXPECT_EQ(str(sAsked), "Soll die Person \"Erika Mustermann\" gelöscht werden?");
    EXPECT_EQ(count("SELECT count(*) AS n FROM PER_Personen WHERE PER_ID=1"), 1);
    EXPECT_EQ(count("SELECT count(*) AS n FROM syl_logging"), 0);
    EXPECT_EQ(form.currentId(), 1);
}

// Another workstation deleted the person meanwhile: that is said, no audit
// line is written for it, and the next person is shown.
TEST_P(DemoFormTest, DeletingAPersonDeletedMeanwhileSaysSo)
{
    DemoForm &form = openForm();
    ASSERT_EQ(str(m_oSQX.Execute("DELETE FROM PER_Personen WHERE PER_ID=1")), "");
    QList<qz::MessageRequest> shown;
    const AnsweringMessages yes(qz::MessageResult::Yes, shown);
    click("btnLoeschen");
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(str(shown[1].text), "Die Person \"Erika Mustermann\" gibt es nicht mehr; sie wurde inzwischen an "
                                  "einem anderen Arbeitsplatz gelöscht.");
    EXPECT_EQ(count("SELECT count(*) AS n FROM syl_logging"), 0);
    EXPECT_EQ(count("SELECT count(*) AS n FROM PER_Personen"), 1);
    EXPECT_EQ(form.currentId(), 2);
    EXPECT_EQ(form.ids(), QList<int>({2}));
}

// Alt+letter, as a German program has it: every button and caption has its
// own letter; a caption's letter puts the focus into its field, a button's
// presses it, and neither types the letter into the field that had the focus.
TEST_P(DemoFormTest, AltLetterReachesItsTargetAndTypesNothing)
{
    DemoForm &form = openForm();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    const auto focused = [] { return QApplication::focusWidget(); };
    const auto altKey = [&](char letter) { QTest::keyClick(focused(), letter, Qt::AltModifier); };
    const auto waitFor = [](const std::function<bool()> &done) { return QTest::qWaitFor(done, 2000); };

    // No two alike in the window, shown or hidden.
    QMap<QString, QString> letters;   // letter -> the text that has it
    QStringList texts;
    for (QPushButton *b : form.findChildren<QPushButton *>())
        texts << b->text();
    for (Tqzm *t : form.findChildren<Tqzm *>())
        texts << t->GetLabel_Caption();
    for (const QString &text : texts) {
        const QString letter = QKeySequence::mnemonic(text).toString();
        if (letter.isEmpty())
            continue;
        EXPECT_FALSE(letters.contains(letter)) << str(text) << " and " << str(letters.value(letter));
        letters.insert(letter, text);
    }
    EXPECT_EQ(letters.size(), 14) << str(QStringList(letters.values()).join(", "));

    // Display mode: "Bearbeiten".
    QTest::mouseClick(textField("qzm_EDT_PER_Name"), Qt::LeftButton);
    altKey('b');
    ASSERT_TRUE(waitFor([&] { return form.manager()->QzmIsEditing(); }));

    // The captions, from the name field on.
    const struct {
        char letter;
        const char *field;
    } captions[] = {
        {'v', "qzm_EDT_PER_Vorname"}, {'m', "qzm_EDT_PER_Name"},    {'g', "qzm_EDD_PER_Geburt"},
        {'u', "qzm_EDC_PER_Betrag"},  {'t', "qzm_MEM_PER_Notiz"},   {'a', "qzm_CMX_PER_Anrede"},
        {'k', "qzm_CHK_PER_Aktiv"},
    };
    for (const auto &c : captions) {
        SCOPED_TRACE(std::string("Alt+") + c.letter);
        ASSERT_NE(focused(), nullptr);
        std::vector<std::pair<Tqzm *, QString>> valuesBefore;
        for (Tqzm *field : form.findChildren<Tqzm *>())
            valuesBefore.emplace_back(field, field->GetQzmText());
        altKey(c.letter);
        QWidget *target = control(c.field);
        EXPECT_TRUE(focused() && target->isAncestorOf(focused()))
            << (focused() ? focused()->metaObject()->className() : "no focus");
        for (const auto &[field, value] : valuesBefore) {
            if (field != target || c.letter != 'k') {   // the check box's letter ticks it, as Qt's buddies do
                EXPECT_EQ(str(field->GetQzmText()), str(value)) << str(field->objectName());
            }
        }
    }

    // The manager's buttons: "Rückgängig", "Speichern", then "Schließen" after "Neu".
    QLineEdit *vorname = textField("qzm_EDT_PER_Vorname");
    QTest::mouseClick(vorname, Qt::LeftButton);
    qztest::typeInto(vorname, "Verworfen");
    altKey('r');
    ASSERT_TRUE(waitFor([&] { return !form.manager()->QzmIsChanged(); }));
    EXPECT_EQ(str(vorname->text()), "Erika");
    QTest::mouseClick(vorname, Qt::LeftButton);
    qztest::typeInto(vorname, "Gespeichert");
    altKey('s');
    ASSERT_TRUE(waitFor([&] { return !form.manager()->QzmIsEditing(); }));
    EXPECT_EQ(str(stored("PER_Vorname", 1)), "Gespeichert") << "and no letter typed";

    QTest::mouseClick(textField("qzm_EDT_PER_Name"), Qt::LeftButton);
    altKey('n');
    ASSERT_TRUE(waitFor([&] { return form.manager()->QzmNewRecordModus() && form.manager()->QzmIsEditing(); }));
    QTest::mouseClick(textField("qzm_EDT_PER_Name"), Qt::LeftButton);
    altKey('c');
    ASSERT_TRUE(waitFor([&] { return !form.manager()->QzmIsEditing(); }));
    EXPECT_EQ(count("SELECT count(*) AS n FROM PER_Personen"), 2) << "nothing added";

    // "Löschen" asks; "Beenden" closes the window.
    QList<qz::MessageRequest> shown;
    {
        const AnsweringMessages no(qz::MessageResult::No, shown);
        QTest::mouseClick(textField("qzm_EDT_PER_Name"), Qt::LeftButton);
        altKey('l');
        ASSERT_TRUE(waitFor([&] { return !shown.isEmpty(); }));
    }
    EXPECT_TRUE(shown[0].text.startsWith("Soll die Person")) << str(shown[0].text);
    altKey('e');
    EXPECT_TRUE(waitFor([&] { return !form.isVisible(); }));
    EXPECT_EQ(count("SELECT count(*) AS n FROM PER_Personen"), 2);
}

// Two workstations (two forms, each with its own connection to the one
// database) edit the same person.  The first "Speichern" stores; the second
// overwrites nothing the first one changed: where both changed the same
// field nothing is stored and the message names the field and what it holds
// now, with the question "Neu laden?"; where they changed different fields
// both changes are stored.  Values the form read back from the database
// (an amount that is no short decimal, a date) compare as equal to what was
// loaded, so an unchanged one never stands in the way.
TEST_P(DemoFormTest, SecondWorkstationOverwritesNoChangeOfTheFirst)
{
    const struct {
        const char *name;
        const char *prepare;      // run before both forms open; empty: nothing
        const char *fieldA;       // the field the first workstation changes
        const char *typedA;
        const char *fieldB;       // the field the second one changes
        const char *typedB;
        qz::MessageResult answer; // to "Neu laden?"
        const char *message;      // empty: no conflict, both stored
        const char *columnA;      // stored afterwards
        const char *storedA;
        const char *columnB;
        const char *storedB;
    } cases[] = {
        {"same field, reload", "", "qzm_EDT_PER_Vorname", "Anna", "qzm_EDT_PER_Vorname", "Bruno",
         qz::MessageResult::Yes,
         "Das Feld \"Vorname\" wurde inzwischen an einem anderen Arbeitsplatz geändert: jetzt \"Anna\". "
         "Es wurde nichts gespeichert.\nNeu laden?",
         "PER_Vorname", "Anna", "PER_Vorname", "Anna"},
        {"same field, keep typing", "", "qzm_EDT_PER_Vorname", "Anna", "qzm_EDT_PER_Vorname", "Bruno",
         qz::MessageResult::No,
         "Das Feld \"Vorname\" wurde inzwischen an einem anderen Arbeitsplatz geändert: jetzt \"Anna\". "
         "Es wurde nichts gespeichert.\nNeu laden?",
         "PER_Vorname", "Anna", "PER_Vorname", "Anna"},
        {"same amount", "", "qzm_EDC_PER_Betrag", "99", "qzm_EDC_PER_Betrag", "12", qz::MessageResult::Yes,
         "Das Feld \"Umsatz\" wurde inzwischen an einem anderen Arbeitsplatz geändert: jetzt \"99\". "
         "Es wurde nichts gespeichert.\nNeu laden?",
         "PER_Betrag", "99", "PER_Betrag", "99"},
        {"different fields", "", "qzm_EDT_PER_Vorname", "Anna", "qzm_EDT_PER_Name", "Brunner",
         qz::MessageResult::Yes, "", "PER_Vorname", "Anna", "PER_Name", "Brunner"},
        {"amount read back as loaded", "UPDATE PER_Personen SET PER_Betrag=0.30000000000000004 WHERE PER_ID=1",
         "qzm_EDT_PER_Vorname", "Anna", "qzm_EDC_PER_Betrag", "7", qz::MessageResult::Yes, "", "PER_Vorname",
         "Anna", "PER_Betrag", "7"},
        {"date read back as loaded", "", "qzm_EDT_PER_Name", "Albers", "qzm_EDD_PER_Geburt", "01.02.1970",
         qz::MessageResult::Yes, "", "PER_Name", "Albers", "PER_Geburt", ""},
        {"no date read back as loaded", "UPDATE PER_Personen SET PER_Geburt=NULL, PER_Vorname=NULL WHERE PER_ID=1",
         "qzm_EDD_PER_Geburt", "03.04.1980", "qzm_EDT_PER_Vorname", "Bea", qz::MessageResult::Yes, "",
         "PER_Vorname", "Bea", "PER_Vorname", "Bea"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        dropTables();
        m_form.reset();
        {
            // The first start creates the tables and the sample persons.
            DemoForm creator(m_oProfile.get());
            ASSERT_EQ(str(creator.openError()), "");
        }
        if (*c.prepare) {
            ASSERT_EQ(str(m_oSQX.Execute(QString::fromUtf8(c.prepare))), "");
        }

        DemoForm &first = openForm();
        DemoForm second(m_oProfile.get());
        ASSERT_EQ(str(second.openError()), "");
        second.show();
        (void)QTest::qWaitForWindowExposed(&second);
        ASSERT_EQ(first.currentId(), 1);
        ASSERT_EQ(second.currentId(), 1);
        const auto fieldOf = [](DemoForm &form, const char *name) -> QWidget * {
            auto *c = form.findChild<Tqzm *>(QLatin1String(name));
            EXPECT_NE(c, nullptr) << name;
            if (auto *date = qobject_cast<Tqzm_EDD_ *>(c))
                return date->DateEditor()->lineEdit();
            return c ? c->EditControl() : nullptr;
        };
        const auto press = [](DemoForm &form, const char *name) {
            QTest::mouseClick(form.findChild<QPushButton *>(QLatin1String(name)), Qt::LeftButton);
        };

        // Both begin editing the person as it stands.
        press(first, "btnBearbeiten");
        press(second, "btnBearbeiten");
        ASSERT_TRUE(first.manager()->QzmIsEditing());
        ASSERT_TRUE(second.manager()->QzmIsEditing());

        QList<qz::MessageRequest> shown;
        const AnsweringMessages answering(c.answer, shown);
        qztest::typeInto(fieldOf(first, c.fieldA), QString::fromUtf8(c.typedA));
        press(first, "btnSpeichern");
        ASSERT_TRUE(shown.isEmpty()) << str(shown.first().text);
        ASSERT_FALSE(first.manager()->QzmIsEditing()) << "the first save stored";

        qztest::typeInto(fieldOf(second, c.fieldB), QString::fromUtf8(c.typedB));
        press(second, "btnSpeichern");

        const int updates = count("SELECT count(*) AS n FROM syl_logging WHERE SYL_Aktion='UPDATE'");
        if (*c.message == 0) {
            EXPECT_TRUE(shown.isEmpty()) << str(shown.first().text);
            EXPECT_FALSE(second.manager()->QzmIsEditing());
            EXPECT_EQ(updates, 2);
        } else {
            ASSERT_EQ(shown.size(), 1);
            EXPECT_EQ(shown[0].kind, qz::MessageKind::Confirmation);
            EXPECT_EQ(shown[0].buttons, qz::MessageButtons::YesNo);
            EXPECT_EQ(shown[0].defaultButton, qz::MessageResult::No);
            EXPECT_EQ(str(shown[0].text), c.message);
            EXPECT_EQ(updates, 1) << "the refused save wrote no audit line";
            auto *changed = second.findChild<Tqzm *>(QLatin1String(c.fieldB));
            if (c.answer == qz::MessageResult::Yes) {
                // Reloaded: the person as stored now, out of editing.
                EXPECT_FALSE(second.manager()->QzmIsEditing());
                EXPECT_EQ(str(changed->GetText()), c.typedA);
            } else {
                // The typed value stays, still in editing; a second try is refused again.
                EXPECT_TRUE(second.manager()->QzmIsEditing());
                EXPECT_EQ(str(changed->GetText()), c.typedB);
                shown.clear();
                press(second, "btnSpeichern");
                EXPECT_EQ(shown.size(), 1);
            }
        }
        if (*c.storedA) {
            EXPECT_EQ(str(stored(QString::fromUtf8(c.columnA), 1)), c.storedA);
        }
        if (*c.storedB) {
            EXPECT_EQ(str(stored(QString::fromUtf8(c.columnB), 1)), c.storedB);
        }
        EXPECT_EQ(count("SELECT count(*) AS n FROM PER_Personen"), 2) << "no row added";
        second.close();
    }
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

// The buttons that show only an arrow are announced by what they do.
TEST(DemoWindow, RecordButtonsHaveNamesAndTooltips)
{
    auto s = qz::test::settings("SQLITE");
    auto profile = qz::test::makeProfile(*s);
    DemoForm form(profile.get());
    ASSERT_EQ(str(form.openError()), "");
    form.show();
    const struct {
        const char *button;
        const char *name;
    } cases[] = {{"btnZurueck", "Vorherige Person"}, {"btnVor", "Nächste Person"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        auto *b = form.findChild<QPushButton *>(c.button);
        ASSERT_NE(b, nullptr);
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(b);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(str(accessible->text(QAccessible::Name)), c.name);
        EXPECT_TRUE(b->toolTip().startsWith(QString::fromUtf8(c.name))) << str(b->toolTip());
    }
}

// Shrunk as far as it goes, the window still shows every one-line field at
// the height of its text and wide enough for a date.
TEST(DemoWindow, ShrunkToItsMinimumEveryFieldStaysReadable)
{
    auto s = qz::test::settings("SQLITE");
    auto profile = qz::test::makeProfile(*s);
    DemoForm form(profile.get());
    ASSERT_EQ(str(form.openError()), "");
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    for (const auto &step : {std::function<void()>([] {}), std::function<void()>([&] { form.beginEdit(); })}) {
        step();
        form.resize(1, 1);
        QApplication::processEvents();
        EXPECT_GT(form.width(), 1);
        int checked = 0;
        for (QWidget *field : form.findChildren<QWidget *>()) {
            if (!field->isVisibleTo(&form) || !(qobject_cast<QLineEdit *>(field) || qobject_cast<QComboBox *>(field)))
                continue;
            SCOPED_TRACE(str(field->parentWidget()->objectName()) + " " + field->metaObject()->className());
            const QFontMetrics metrics(field->font());
            EXPECT_GE(field->height(), metrics.height() + 2);
            EXPECT_GE(field->width(), metrics.horizontalAdvance(QStringLiteral("24.12.2012")) + 4);
            ++checked;
        }
        EXPECT_GE(checked, 5);
        EXPECT_GE(form.findChild<Tqzm_MEM_ *>("qzm_MEM_PER_Notiz")->height(), 90);
    }
}

// The colour a picture of the form shows inside a field's editor, where no
// text reaches: near the right end at half height, in a memo near the bottom
// left of its page.
QColor fieldColourIn(const QImage &picture, const QWidget &form, const Tqzm *field)
{
    QWidget *editor = field->EditControl();
    if (auto *area = qobject_cast<QAbstractScrollArea *>(editor)) {
        QWidget *page = area->viewport();
        return qz::test::pixelAt(picture, &form, page, QPoint(6, page->height() - 6));
    }
    return qz::test::pixelAt(picture, &form, editor, QPoint(editor->width() - 6, editor->height() / 2));
}

// Checks the caption's place in a picture of the form: the caption's text
// stands on its field's row, left of the field and right-aligned against it.
void expectCaptionBeside(const QImage &picture, const QWidget &form, const Tqzm *field)
{
    SCOPED_TRACE(str(field->objectName()));
    const QWidget *editor = field->EditControl();
    const QRect at(editor->mapTo(&form, QPoint()), editor->size());
    const QRect ink =
        qz::test::inkBox(picture, QRect(0, at.top(), at.left(), at.height()), form.palette().color(QPalette::Window));
    ASSERT_FALSE(ink.isEmpty()) << "no caption left of the field";
    EXPECT_GE(ink.right(), at.left() - 14) << "the caption ends at " << ink.right() << ", the field starts at "
                                           << at.left();
    EXPECT_LE(qAbs(ink.center().y() - at.center().y()), 4) << "the caption stands off its field's row";
}

// Pictures of the form for people to look at (the README's): display mode,
// and edit mode with changed fields, each checked for the colours of its
// fields and the places of their captions.  The smallest form's picture is
// for the eye alone: that every field stays whole is checked on the widgets
// (DemoWindow.ShrunkToItsMinimumEveryFieldStaysReadable).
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
    auto *anrede = form.findChild<Tqzm *>("qzm_CMX_PER_Anrede");
    auto *vorname = form.findChild<Tqzm *>("qzm_EDT_PER_Vorname");
    auto *name = form.findChild<Tqzm *>("qzm_EDT_PER_Name");
    auto *notiz = form.findChild<Tqzm *>("qzm_MEM_PER_Notiz");
    ASSERT_TRUE(anrede && vorname && name && notiz);
    const QImage display = form.grab().toImage();
    EXPECT_TRUE(display.save(dir + "/demo-display.png"));
    for (const Tqzm *field : {vorname, name, notiz}) {
        SCOPED_TRACE(str(field->objectName()));
        EXPECT_EQ(fieldColourIn(display, form, field), qz::toQColor(0xC8D0D4)) << "display colour";
        expectCaptionBeside(display, form, field);
    }

    form.beginEdit();
    qztest::typeInto(form.findChild<Tqzm *>("qzm_EDT_PER_Vorname")->EditControl(), "Erika Maria");
    qztest::typeInto(form.findChild<Tqzm *>("qzm_MEM_PER_Notiz")->EditControl(), "Neue Notiz");
    form.findChild<Tqzm_CHK_ *>("qzm_CHK_PER_Aktiv")->SetQzmValue(false);
    form.findChild<Tqzm_CHK_ *>("qzm_CHK_PER_Aktiv")->UpdateQzmColor();
    const QImage edit = form.grab().toImage();
    EXPECT_TRUE(edit.save(dir + "/demo-edit.png"));
    EXPECT_EQ(fieldColourIn(edit, form, vorname), qz::toQColor(0xC0FFFF)) << "changed";
    EXPECT_EQ(fieldColourIn(edit, form, notiz), qz::toQColor(0xC0FFFF)) << "changed";
    EXPECT_EQ(fieldColourIn(edit, form, name), qz::toQColor(0xF4DEA4)) << "mandatory";
    for (const Tqzm *field : {anrede, vorname, name, notiz})
        expectCaptionBeside(edit, form, field);

    // Shrunk as far as it goes.
    form.closeEditing();
    form.resize(1, 1);
    QApplication::processEvents();
    EXPECT_TRUE(form.grab().save(dir + "/demo-smallest.png"));
}

} // namespace

namespace {

// ---- desktop: keyboard, screen readers, dark palette ----

// Return and Enter press every focused button of the form, as the program
// sets its application up: "Rückgängig" and "Schließen" as "Speichern".
TEST_P(DemoFormTest, ReturnAndEnterPressEveryFocusedButton)
{
    qz::installButtonReturnKeys();
    DemoForm &form = openForm();
    form.activateWindow();
    (void)QTest::qWaitForWindowActive(&form);
    auto *vorname = control<Tqzm_EDT_>("qzm_EDT_PER_Vorname");
    const QString sBefore = vorname->QzmValue();
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(int(key));
        const auto press = [&](const char *name) {
            QPushButton *b = button(name);
            b->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            ASSERT_TRUE(b->hasFocus()) << name;
            QTest::keyClick(b, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
            QApplication::processEvents();
        };
        press("btnVor");
        EXPECT_EQ(form.currentId(), 2);
        press("btnZurueck");
        EXPECT_EQ(form.currentId(), 1);
        press("btnBearbeiten");
        ASSERT_TRUE(form.manager()->QzmIsEditing());
        qztest::typeInto(vorname->EditControl(), "Gabriele");
        ASSERT_TRUE(button("btnRueck")->isEnabled());
        press("btnRueck");
        EXPECT_EQ(str(vorname->QzmValue()), str(sBefore)) << "undone";
        press("btnExit");
        EXPECT_FALSE(form.manager()->QzmIsEditing()) << "editing closed";
        press("btnBearbeiten");
        qztest::typeInto(vorname->EditControl(), "Gabriele");
        press("btnSpeichern");
        EXPECT_FALSE(form.manager()->QzmIsEditing());
        EXPECT_EQ(str(stored("PER_Vorname", 1)), "Gabriele");
        press("btnBearbeiten");
        qztest::typeInto(vorname->EditControl(), sBefore);
        press("btnSpeichern");
    }
    QPushButton *beenden = button("btnBeenden");
    beenden->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTest::keyClick(beenden, Qt::Key_Return);
    EXPECT_FALSE(form.isVisible()) << "Beenden closed the window";
}

// Each field is announced by its caption, the date field's parts by theirs,
// a field outside editing as read-only; the focus is framed on every kind.
TEST_P(DemoFormTest, FieldsAreNamedReadOnlyOutsideEditingAndTheFocusIsFramed)
{
    DemoForm &form = openForm();
    form.activateWindow();
    (void)QTest::qWaitForWindowActive(&form);
    auto *geburt = control<Tqzm_EDD_>("qzm_EDD_PER_Geburt");
    const auto accessible = [](QWidget *widget) { return QAccessible::queryAccessibleInterface(widget); };
    EXPECT_EQ(str(accessible(geburt->DateEditor()->lineEdit())->text(QAccessible::Name)), "Geburtsdatum");
    EXPECT_EQ(str(accessible(geburt->DateEditor()->dropDownButton())->text(QAccessible::Name)),
              "Geburtsdatum: Kalender öffnen");
    const struct {
        const char *name;
        const char *caption;
    } fields[] = {{"qzm_EDT_PER_Vorname", "Vorname"}, {"qzm_EDT_PER_Name", "Name"},
                  {"qzm_EDC_PER_Betrag", "Umsatz"},   {"qzm_MEM_PER_Notiz", "Notiz"}};
    for (const auto &f : fields) {
        SCOPED_TRACE(f.name);
        QAccessibleInterface *editor = accessible(control(f.name)->EditControl());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(str(editor->text(QAccessible::Name)), f.caption);
        EXPECT_TRUE(editor->state().readOnly) << "display mode";
    }
    EXPECT_TRUE(accessible(geburt->DateEditor()->lineEdit())->state().readOnly);

    click("btnBearbeiten");
    ASSERT_TRUE(form.manager()->QzmIsEditing());
    for (const auto &f : fields)
        EXPECT_FALSE(accessible(control(f.name)->EditControl())->state().readOnly) << f.name;
    EXPECT_FALSE(accessible(geburt->DateEditor()->lineEdit())->state().readOnly);

    // Tab through the form: wherever the focus is in a field, a frame in the
    // highlight colour stands around that field's editor.
    const QList<Tqzm *> controls = form.findChildren<Tqzm *>();
    QSet<QString> framed;
    control("qzm_CMX_PER_Anrede")->SetFocus();
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        for (Tqzm *c : controls) {
            if (!c->isAncestorOf(focus))
                continue;
            qz::FocusFrame *frame = c->QzmFocusFrame();
            ASSERT_NE(frame, nullptr) << c->objectName().toStdString();
            EXPECT_TRUE(frame->isVisible()) << c->objectName().toStdString();
            EXPECT_TRUE(frame->geometry().contains(focus->mapTo(c, focus->rect().center())));
            const QImage image = c->grab().toImage();
            EXPECT_EQ(image.pixelColor(frame->geometry().topLeft() * image.devicePixelRatio()), frame->frameColor())
                << c->objectName().toStdString();
            framed.insert(c->objectName());
        }
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    for (const char *name : {"qzm_EDT_PER_Vorname", "qzm_EDD_PER_Geburt", "qzm_CHK_PER_Aktiv", "qzm_EDC_PER_Betrag",
                             "qzm_MEM_PER_Notiz"})
        EXPECT_TRUE(framed.contains(QLatin1String(name))) << name;
}

// Under a dark desktop palette the form's fields and captions read, in
// display mode and while editing; the picture goes to
// $QZ_SHOTS_DIR/dark-demo-form.png when asked for.
TEST_P(DemoFormTest, DarkDesktopKeepsFieldsAndCaptionsReadable)
{
    const qz::test::ScopedDarkDesktop dark;
    DemoForm &form = openForm();
    form.activateWindow();
    (void)QTest::qWaitForWindowActive(&form);
    const auto check = [&form](const char *mode) {
        SCOPED_TRACE(mode);
        for (Tqzm *c : form.findChildren<Tqzm *>()) {
            SCOPED_TRACE(c->objectName().toStdString());
            for (QWidget *editor : {c->EditControl(), c->EditControl2(), c->EditControl3()}) {
                if (!editor || !editor->isVisibleTo(c))
                    continue;
                const QPalette &palette = editor->palette();
                EXPECT_GE(qz::contrastRatio(palette.color(QPalette::Text), palette.color(QPalette::Base)),
                          qz::kReadableContrast);
                EXPECT_GE(qz::contrastRatio(palette.color(QPalette::WindowText), palette.color(QPalette::Window)),
                          qz::kReadableContrast);
            }
            if (QLabel *caption = c->CaptionLabel()) {
                EXPECT_GE(qz::contrastRatio(caption->palette().color(QPalette::WindowText),
                                            c->palette().color(QPalette::Window)),
                          qz::kReadableContrast);
            }
        }
    };
    check("display");
    if (GetParam() == QLatin1String("SQLITE")) {
        EXPECT_TRUE(qz::test::saveShot(&form, QStringLiteral("dark-demo-form-display")));
    }
    click("btnBearbeiten");
    qztest::typeInto(control("qzm_EDT_PER_Vorname")->EditControl(), "Erika");
    qztest::typeInto(control<Tqzm_EDD_>("qzm_EDD_PER_Geburt")->DateEditor()->lineEdit(), "31.02.2013");
    qztest::typeInto(control("qzm_MEM_PER_Notiz")->EditControl(), "Notiz");
    check("editing");
    if (GetParam() == QLatin1String("SQLITE")) {
        EXPECT_TRUE(qz::test::saveShot(&form, QStringLiteral("dark-demo-form")));
    }
    click("btnRueck");
}

} // namespace

namespace {

// The person table as every installed database was created with it.
TEST(PersonRecordTable, CompactTextIsTheOneTheDatabasesWereCreatedWith)
{
    EXPECT_EQ(qz::demo::PersonRecord::tableDescription().toStdString(),
              "T=PER_Personen;IN=PER_ID;S38=PER_ID_PERM;S40=PER_Name;S40=PER_Vorname;D=PER_Geburt;I=PER_Anrede;"
              "B=PER_Aktiv;R=PER_Betrag;M=PER_Notiz;D=PER_Standkorr;S20=PER_KrzKorr;P=PER_ID");
    const qz::demo::PersonRecord person;
    EXPECT_EQ(person.ClassGetVarCount(), int(qz::demo::PersonRecord::FieldCount));
    EXPECT_EQ(person.ClassGetNamByNr(qz::demo::PersonRecord::Notiz).toStdString(), "PER_Notiz");
}

} // namespace
