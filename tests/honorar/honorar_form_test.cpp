// SPDX-License-Identifier: MIT
// The window Honorarermittlung end to end, on SQLite and on MariaDB: the full
// example typed in with real key events, the derivation beside it, the row
// saved and read back (with the sqlite3 client for SQLite), a copy, a deletion
// that asks first, the client's sheet as PDF and printed to a PDF file, both
// rendered with pdftoppm; pictures of the window and the sheet go to
// build/test-output.

#include "app/fee_range_lookup.h"
#include "controls/cprg_QZ_Controls.h"
#include "database/cprg_QZ_SQX_component.h"
#include "honorar/fee_sheet.h"
#include "honorar/honorar_form.h"
#include "platform/message_dialog.h"
#include "platform/widgets/combo_box.h"
#include "Sys/cprg_UserLogin.h"
#include "tests/common/test_databases.h"
#include "tests/common/test_strings.h"
#include "tests/database/sqx_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

using qz::honorar::HonorarForm;

constexpr char kPrefix[] = "qzhonorar";

QString outputDir()
{
    const QString dir = QStringLiteral(QZ_BINARY_DIR) + "/test-output";
    QDir().mkpath(dir);
    return dir;
}

// Answers every question with `answer` (or the question's default button
// when `answer` is empty) and keeps what was asked.
class AnsweringMessages {
public:
    AnsweringMessages(std::optional<qz::MessageResult> answer, QList<qz::MessageRequest> &shown)
        : m_handler([answer, &shown](const qz::MessageRequest &request) {
              shown.append(request);
              if (request.buttons == qz::MessageButtons::Ok)
                  return qz::MessageResult::Ok;
              if (answer)
                  return *answer;
              return request.defaultButton ? *request.defaultButton : qz::defaultAnswer(request.buttons);
          })
    {
    }

private:
    qz::ScopedMessageHandler m_handler;
};

// The text of a PDF page by page (pdftotext) and its page count (pdftoppm renders each page).
struct RenderedPdf {
    int pages = 0;
    QString text;
    QString firstPagePng;
    QStringList pagePngs;
};

RenderedPdf renderPdf(const QString &sPdf, const QString &sPngStem)
{
    RenderedPdf result;
    QProcess ppm;
    ppm.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("80"), QStringLiteral("-png"), sPdf, sPngStem});
    EXPECT_TRUE(ppm.waitForFinished(60000));
    EXPECT_EQ(ppm.exitCode(), 0) << ppm.readAllStandardError().toStdString();
    const QFileInfo stem(sPngStem);
    const QStringList pages =
        QDir(stem.absolutePath()).entryList({stem.fileName() + QStringLiteral("-*.png")}, QDir::Files, QDir::Name);
    result.pages = int(pages.size());
    for (const QString &page : pages)
        result.pagePngs.append(stem.absolutePath() + QLatin1Char('/') + page);
    if (!pages.isEmpty())
        result.firstPagePng = result.pagePngs.first();
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), sPdf, QStringLiteral("-")});
    EXPECT_TRUE(text.waitForFinished(60000));
    result.text = QString::fromUtf8(text.readAllStandardOutput());
    return result;
}

class HonorarFormTest : public ::testing::TestWithParam<QString> {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        m_settings = qz::test::sqxSettings(GetParam(), kPrefix);
        if (!m_settings)
            GTEST_SKIP() << qz::test::skipReason(GetParam());
        m_oProfile = qz::test::makeProfile(*m_settings);
        m_oSQX.SetUserLogin(m_oProfile.get());
        dropTables();
    }

    void TearDown() override
    {
        m_form.reset();
        if (m_oProfile)
            dropTables();
        QLocale::setDefault(m_savedLocale);
    }

    static void TearDownTestSuite() { qz::test::dropMysqlDatabase(kPrefix); }

    void dropTables()
    {
        for (const char *table : {"HON_Honorare", "HLB_Leistungsbilder", "LIX_Listen", "syi_systemini", "syl_logging", "PRW_Projektbewertungen"})
            m_oSQX.Execute(QStringLiteral("DROP TABLE IF EXISTS ") + QLatin1String(table));
        m_oSQX.Fini();
    }

    HonorarForm &openForm()
    {
        m_form = std::make_unique<HonorarForm>(m_oProfile.get());
        EXPECT_EQ(str(m_form->openError()), "");
        m_form->show();
        m_form->activateWindow();
        (void)QTest::qWaitForWindowActive(m_form.get());
        return *m_form;
    }

    template <class T = Tqzm>
    T *control(const QString &name) const
    {
        T *c = m_form->findChild<T *>(name);
        EXPECT_NE(c, nullptr) << str(name);
        return c;
    }

    static QWidget *focused() { return QApplication::focusWidget(); }
    static void alt(char key) { QTest::keyClick(focused(), key, Qt::AltModifier); }
    static void typeHere(const QString &text)
    {
        QTest::keyClick(focused(), Qt::Key_A, Qt::ControlModifier);
        // Key by key; a letter beyond ASCII ("ü") as the key event a keyboard
        // layout that has it sends: no key code of its own, the letter as text.
        for (const QChar c : text) {
            if (c.unicode() < 128)
                QTest::keyClick(focused(), char(c.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, focused(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    static bool waitFor(const std::function<bool()> &done) { return QTest::qWaitFor(done, 3000); }

    // A check box's letter ticks it (or takes the tick away), as Qt's buddies
    // do, with the short animation of a click.
    void toggle(char key, const char *box)
    {
        auto *check = control<Tqzm_CHK_>(QString::fromLatin1(box));
        const bool before = check->QzmValue();
        alt(key);
        EXPECT_TRUE(waitFor([&] { return check->QzmValue() != before; })) << "Alt+" << key;
    }

    // The full example, typed: office, client, project by Alt+letter and
    // typing; Mittelsatz two steps down the rate list; aK "500.000"; LPH 9
    // unticked by Alt+9 (LPH 1 to 8 stay); Umbau ticked by its letter (20 %
    // stays); Nebenkosten 5 %; USt 19 % stays.
    void typeFullExample(bool consumer)
    {
        alt('b');
        typeHere(QStringLiteral("Planungsbüro Beispiel GmbH"));
        alt('a');
        typeHere(QStringLiteral("Erika Mustermann"));
        if (consumer)
            toggle('v', "qzm_CHK_HON_Verbraucher");
        alt('j');
        typeHere(QStringLiteral("Einfamilienhaus Lindenweg 3"));
        alt('h');
        QTest::keyClick(focused(), Qt::Key_Down);
        QTest::keyClick(focused(), Qt::Key_Down);
        alt('c');
        typeHere(QStringLiteral("500.000"));
        QTest::keyClick(focused(), Qt::Key_Tab);
        toggle('9', "qzm_CHK_HLB_LPH9");
        toggle('m', "qzm_CHK_HLB_Umbau");
        alt('o');
        typeHere(QStringLiteral("5"));
        QTest::keyClick(focused(), Qt::Key_Tab);
    }

    int count(const QString &sSQL)
    {
        EXPECT_EQ(str(m_oSQX.QueryOpen(sSQL)), "");
        const int n = m_oSQX.gI("n");
        m_oSQX.QueryClose();
        return n;
    }

    // One value of the stored rows: through the sqlite3 client for SQLite (the
    // file as another program sees it), through TSQX for MariaDB.
    QString stored(const QString &sColumn, int iId)
    {
        QString sSQL = QStringLiteral("SELECT %1 FROM HON_Honorare WHERE HON_ID=%2").arg(sColumn).arg(iId);
        if (GetParam() == QLatin1String("SQLITE")) {
            m_oSQX.Fini();
            QProcess client;
            client.start(QStringLiteral("sqlite3"), {m_settings->databaseFile, sSQL});
            EXPECT_TRUE(client.waitForFinished(10000));
            EXPECT_EQ(client.exitCode(), 0) << client.readAllStandardError().toStdString();
            return QString::fromUtf8(client.readAllStandardOutput()).trimmed();
        }
        EXPECT_EQ(str(m_oSQX.QueryOpen(sSQL.replace(QStringLiteral("SELECT ") + sColumn,
                                                    QStringLiteral("SELECT ") + sColumn + QStringLiteral(" AS v")))),
                  "");
        const QString s = m_oSQX.gS("v");
        m_oSQX.QueryClose();
        return s;
    }

    // One value of a stored Leistungsbild: the iNr-th of calculation iId.
    QString storedPart(const QString &sColumn, int iId, int iNr = 1)
    {
        return storedIn(QStringLiteral("HLB_Leistungsbilder"),
                        QStringLiteral("HLB_HON_ID=%1 AND HLB_Nr=%2").arg(iId).arg(iNr), sColumn);
    }

    // A number of a stored Leistungsbild: the sqlite3 client's text, or TSQX's real on MariaDB.
    double storedPartNumber(const QString &sColumn, int iId, int iNr = 1)
    {
        if (GetParam() == QLatin1String("SQLITE"))
            return storedPart(sColumn, iId, iNr).toDouble();
        EXPECT_EQ(str(m_oSQX.QueryOpen(QStringLiteral("SELECT %1 AS v FROM HLB_Leistungsbilder WHERE HLB_HON_ID=%2 AND HLB_Nr=%3")
                                           .arg(sColumn).arg(iId).arg(iNr))),
                  "");
        const double r = m_oSQX.gR("v");
        m_oSQX.QueryClose();
        return r;
    }

    // One value of a row of any table, as stored() reads it.
    QString storedIn(const QString &sTable, const QString &sWhere, const QString &sColumn)
    {
        const QString sSQL = QStringLiteral("SELECT %1 AS v FROM %2 WHERE %3").arg(sColumn, sTable, sWhere);
        if (GetParam() == QLatin1String("SQLITE")) {
            m_oSQX.Fini();
            QProcess client;
            client.start(QStringLiteral("sqlite3"), {m_settings->databaseFile, sSQL});
            EXPECT_TRUE(client.waitForFinished(10000));
            EXPECT_EQ(client.exitCode(), 0) << client.readAllStandardError().toStdString();
            return QString::fromUtf8(client.readAllStandardOutput()).trimmed();
        }
        EXPECT_EQ(str(m_oSQX.QueryOpen(sSQL)), "");
        const QString s = m_oSQX.gS("v");
        m_oSQX.QueryClose();
        return s;
    }

    // A number of the stored rows: the sqlite3 client's text, or TSQX's real on MariaDB.
    double storedNumber(const QString &sColumn, int iId)
    {
        if (GetParam() == QLatin1String("SQLITE"))
            return stored(sColumn, iId).toDouble();
        EXPECT_EQ(str(m_oSQX.QueryOpen(QStringLiteral("SELECT %1 AS v FROM HON_Honorare WHERE HON_ID=%2")
                                           .arg(sColumn).arg(iId))),
                  "");
        const double r = m_oSQX.gR("v");
        m_oSQX.QueryClose();
        return r;
    }

    std::optional<qz::test::DatabaseSettings> m_settings;
    std::unique_ptr<TUserLogin> m_oProfile;
    TSQX m_oSQX;
    std::unique_ptr<HonorarForm> m_form;
    const QLocale m_savedLocale;
};

TEST_P(HonorarFormTest, FullExampleTypedShownAndSaved)
{
    HonorarForm &form = openForm();
    EXPECT_TRUE(form.manager()->QzmIsEditing());
    EXPECT_TRUE(form.manager()->QzmNewRecordModus());
    EXPECT_EQ(str(control<Tqzm_CMB_>("qzm_CMB_HLB_Leistungsbild")->GetText()), "§ 35 Abs. 1 – Gebäude");
    EXPECT_EQ(str(control<Tqzm_CMB_>("qzm_CMB_HLB_Zone")->GetText()), "III");
    EXPECT_FALSE(form.manager()->QzmIsChanged()) << "the defaults are no change";

    typeFullExample(false);

    EXPECT_DOUBLE_EQ(control<Tqzm_EDC_>("qzm_EDC_HLB_aK")->QzmValue(), 500000.0) << "\"500.000\" read the German way";
    EXPECT_EQ(str(control<Tqzm_CMB_>("qzm_CMB_HLB_Satz")->GetText()), "Mittelsatz");
    EXPECT_TRUE(control<Tqzm_CHK_>("qzm_CHK_HLB_Umbau")->QzmValue());
    EXPECT_TRUE(form.manager()->QzmIsChanged());

    // The derivation beside the inputs is the calculation's, line for line.
    const qz::FeeCalculation calculation = form.calculation();
    ASSERT_EQ(calculation.outcome(), qz::FeeOutcome::Fee) << str(calculation.message());
    EXPECT_EQ(calculation.gross, 10384999);
    const QString shown = form.derivationText();
    for (const QString &line : calculation.derivation())
        EXPECT_TRUE(shown.contains(line)) << str(line);
    EXPECT_TRUE(shown.contains("Honorar brutto: 103.849,99 €")) << str(shown);
    EXPECT_DOUBLE_EQ(control<Tqzm_EDC_>("qzm_EDC_HON_Brutto")->QzmValue(), 103849.99);

    alt('s');
    ASSERT_TRUE(waitFor([&] { return form.currentId() == 1; }));
    EXPECT_FALSE(form.manager()->QzmIsChanged());
    EXPECT_FALSE(form.manager()->QzmNewRecordModus());
    EXPECT_EQ(form.savedIds(), QList<int>({1}));
    EXPECT_EQ(str(stored("HON_Projekt", 1)), "Einfamilienhaus Lindenweg 3");
    EXPECT_EQ(str(stored("HON_Buero", 1)), "Planungsbüro Beispiel GmbH");
    EXPECT_EQ(storedPartNumber("HLB_aK", 1), 500000.0);
    EXPECT_EQ(storedNumber("HON_Brutto", 1), 103849.99);
    EXPECT_EQ(storedPart("HLB_Satz", 1).toInt(), 3);
    EXPECT_EQ(storedPartNumber("HLB_Nebenkosten", 1), 5.0);
    EXPECT_EQ(storedPart("HLB_NKBetrag", 1).toInt(), 0) << "a percentage";
    EXPECT_EQ(storedPart("HLB_Umbau", 1).toInt(), 1);
    EXPECT_EQ(storedPart("HLB_LPH9", 1).toInt(), 0) << "LPH 9 is not among the eight asked for";
    EXPECT_EQ(storedPart("HLB_LPH8", 1).toInt(), 1);
    EXPECT_EQ(storedPartNumber("HLB_Netto", 1), 87268.90);
    EXPECT_EQ(storedPart("HLB_HON_ID_PERM", 1), stored("HON_ID_PERM", 1)) << "tied by the permanent key too";
    EXPECT_EQ(count("SELECT count(*) AS n FROM syl_logging WHERE SYL_Aktion='INSERT'"), 1);

    // A change of the saved calculation: LPH 8 unticked by Alt+8, saved as an UPDATE.
    toggle('8', "qzm_CHK_HLB_LPH8");
    EXPECT_TRUE(form.manager()->QzmIsChanged());
    EXPECT_FALSE(form.derivationText().contains("103.849,99 €"));
    alt('s');
    ASSERT_TRUE(waitFor([&] { return !form.manager()->QzmIsChanged(); }));
    EXPECT_EQ(storedPart("HLB_LPH8", 1).toInt(), 0);
    EXPECT_EQ(storedNumber("HON_Brutto", 1), qz::centsToDouble(form.calculation().gross));
    EXPECT_EQ(count("SELECT count(*) AS n FROM HON_Honorare"), 1);
    EXPECT_EQ(count("SELECT count(*) AS n FROM syl_logging WHERE SYL_Aktion='UPDATE'"), 1);

    // Reopened in a new window, it shows what was stored.
    m_form.reset();
    HonorarForm &again = openForm();
    ASSERT_EQ(again.savedIds(), QList<int>({1}));
    ASSERT_TRUE(again.openCalculation(1));
    EXPECT_EQ(str(control<Tqzm_EDT_>("qzm_EDT_HON_Auftraggeber")->QzmValue()), "Erika Mustermann");
    EXPECT_FALSE(control<Tqzm_CHK_>("qzm_CHK_HLB_LPH8")->QzmValue());
    EXPECT_TRUE(control<Tqzm_CHK_>("qzm_CHK_HLB_LPH7")->QzmValue());
    EXPECT_FALSE(again.manager()->QzmIsChanged());
}

// "Kopieren" makes a new calculation of the one chosen; "Löschen" asks with
// "Nein" as the answer Return gives, deletes on "Ja" and writes its audit line.
TEST_P(HonorarFormTest, CopyThenDeleteAsksFirst)
{
    HonorarForm &form = openForm();
    typeFullExample(false);
    alt('s');
    ASSERT_TRUE(waitFor([&] { return form.currentId() == 1; }));

    auto *list = control<QListWidget>("lstErmittlungen");
    list->setCurrentRow(0);
    list->setFocus();
    alt('k');
    ASSERT_TRUE(waitFor([&] { return form.currentId() == 0; }));
    EXPECT_TRUE(form.manager()->QzmNewRecordModus());
    EXPECT_EQ(str(control<Tqzm_EDT_>("qzm_EDT_HON_Projekt")->QzmValue()), "Einfamilienhaus Lindenweg 3 (Kopie)");
    alt('s');
    ASSERT_TRUE(waitFor([&] { return form.currentId() == 2; }));
    EXPECT_EQ(str(stored("HON_Projekt", 2)), "Einfamilienhaus Lindenweg 3 (Kopie)");
    EXPECT_EQ(storedNumber("HON_Brutto", 2), 103849.99);
    EXPECT_EQ(form.savedIds(), QList<int>({1, 2}));

    QList<qz::MessageRequest> shown;
    {
        const AnsweringMessages returnKey(std::nullopt, shown);   // what Return would answer
        list->setCurrentRow(0);
        list->setFocus();
        alt('l');
        ASSERT_TRUE(waitFor([&] { return !shown.isEmpty(); }));
    }
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(str(shown[0].text), "Soll die Honorarermittlung \"Einfamilienhaus Lindenweg 3\" gelöscht werden?");
    ASSERT_TRUE(shown[0].defaultButton.has_value());
    EXPECT_EQ(*shown[0].defaultButton, qz::MessageResult::No);
    EXPECT_EQ(count("SELECT count(*) AS n FROM HON_Honorare"), 2) << "\"Nein\" keeps it";

    {
        const AnsweringMessages yes(qz::MessageResult::Yes, shown);
        list->setCurrentRow(0);
        list->setFocus();
        alt('l');
        ASSERT_TRUE(waitFor([&] { return form.savedIds().size() == 1; }));
    }
    EXPECT_EQ(count("SELECT count(*) AS n FROM HON_Honorare"), 1);
    EXPECT_EQ(count("SELECT count(*) AS n FROM HON_Honorare WHERE HON_ID=1"), 0);
    EXPECT_EQ(count("SELECT count(*) AS n FROM syl_logging WHERE SYL_Aktion='DELETE'"), 1);
    EXPECT_EQ(form.savedIds(), QList<int>({2}));
}

// "PDF …" (Alt+P) writes the client's sheet; "Drucken …" (Alt+D) prints it,
// here to a PDF file in place of the print dialog's printer.  Both hold the
// totals, the notice for a consumer and the derivation as an annex.
TEST_P(HonorarFormTest, SheetAsPdfAndPrinted)
{
    HonorarForm &form = openForm();
    typeFullExample(true);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("blatt.pdf");
    const QString printed = dir.filePath("gedruckt.pdf");
    QString suggested;
    form.setPdfPathChooser([&](const QString &s) {
        suggested = s;
        return pdf;
    });
    form.setPrintDialog([&](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        return true;
    });
    alt('p');
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(pdf); }));
    EXPECT_TRUE(suggested.endsWith("/Honorarermittlung Einfamilienhaus Lindenweg 3.pdf")) << str(suggested);
    alt('d');
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(printed); }));

    const QString stem = GetParam() == QLatin1String("SQLITE") ? QStringLiteral("hoai_honorar_blatt")
                                                                : QStringLiteral("hoai_honorar_blatt_mysql");
    for (const QString &file : {pdf, printed}) {
        SCOPED_TRACE(str(file));
        const RenderedPdf rendered = renderPdf(file, dir.filePath(QFileInfo(file).baseName()));
        EXPECT_GE(rendered.pages, 2) << "the annex has a page of its own";
        for (const char *expected : {"Planungsbüro Beispiel GmbH", "Erika Mustermann", "Einfamilienhaus Lindenweg 3",
                                     "Honorar netto", "87.268,90 €", "16.581,09 €", "Honorar brutto",
                                     "103.849,99 €", "Anlage: Herleitung", "Hinweis nach § 7 Abs. 2 HOAI"})
            EXPECT_TRUE(rendered.text.contains(QString::fromUtf8(expected))) << expected;
        EXPECT_TRUE(rendered.text.contains(QDate::currentDate().toString("dd.MM.yyyy")));
        if (file == pdf && !rendered.firstPagePng.isEmpty()) {
            QFile::remove(outputDir() + "/" + stem + ".png");
            EXPECT_TRUE(QFile::copy(rendered.firstPagePng, outputDir() + "/" + stem + ".png"));
        }
    }
}

// Every button and caption has its own Alt+letter (the phases their digits).
TEST_P(HonorarFormTest, NoTwoMnemonicsAlike)
{
    HonorarForm &form = openForm();
    QMap<QString, QString> letters;
    QStringList texts;
    for (QPushButton *b : form.findChildren<QPushButton *>())
        texts << b->text();
    for (Tqzm *t : form.findChildren<Tqzm *>())
        texts << t->GetLabel_Caption();
    for (QLabel *l : form.findChildren<QLabel *>())
        if (l->buddy() && !qobject_cast<Tqzm *>(l->parentWidget()))   // the kit's captions are counted above
            texts << l->text();
    for (const QString &text : texts) {
        const QString letter = QKeySequence::mnemonic(text).toString();
        if (letter.isEmpty())
            continue;
        EXPECT_FALSE(letters.contains(letter)) << str(text) << " and " << str(letters.value(letter));
        letters.insert(letter, text);
    }
    EXPECT_GE(letters.size(), 30);
}

// The amounts of the full example and of a second Leistungsbild (§ 35
// Innenräume, zone III, aK 250.000 €, Basissatz, every phase, LPH 5 only in
// half, Nebenkosten 1.500 € as an amount), computed by the value type from
// inputs written out here.
qz::FeeCalculation twoPartsExpected()
{
    const qz::FeeRangeTable *table = qz::findFeeRangeTable(2021, 35);
    qz::FeePartInput first;
    first.table = table;
    first.profile = qz::findServiceProfile(*table, u"gebaeude");
    first.zone = 3;
    first.keyMicros = 500000 * qz::kMicro;
    first.rateMicros = qz::kMicro / 2;
    first.rateName = QStringLiteral("Mittelsatz");
    first.rateGiven = true;
    first.phasesGiven = true;
    for (int i = 1; i <= 8; ++i)
        first.phases.append({QString::number(i), std::nullopt, 100 * qz::kMicro});
    first.surcharge = true;
    first.surchargeMicros = 20 * qz::kMicro;
    first.nebenkosten = qz::NebenkostenKind::Percent;
    first.nebenkostenMicros = 5 * qz::kMicro;
    qz::FeePartInput second;
    second.table = table;
    second.profile = qz::findServiceProfile(*table, u"innenraeume");
    second.zone = 3;
    second.keyMicros = 250000 * qz::kMicro;
    second.rateGiven = true;
    second.rateName = QStringLiteral("Basissatz");
    second.phasesGiven = true;
    for (int i = 0; i < table->profiles[second.profile]->phaseCount; ++i)
        second.phases.append({QString::fromUtf8(table->profiles[second.profile]->phases[i].lph), std::nullopt,
                              (i == 4 ? 50 : 100) * qz::kMicro});
    second.nebenkosten = qz::NebenkostenKind::Amount;
    second.nebenkostenAmount = 150000;
    return qz::FeeCalculation::compute({first, second}, 19 * qz::kMicro, true);
}

// A second Leistungsbild typed in after the full example, with a phase in
// part (§ 8 Abs. 2) and the Nebenkosten as an amount: the total of both,
// each stored as a row of its own tied to the calculation, reopened, copied
// and deleted along with it, and the sheet with both and the total.
TEST_P(HonorarFormTest, TwoLeistungsbilderTypedStoredAndPrinted)
{
    HonorarForm &form = openForm();
    typeFullExample(false);
    const qz::FeeCalculation expected = twoPartsExpected();
    ASSERT_EQ(expected.outcome(), qz::FeeOutcome::Fee) << str(expected.message());

    alt('g');   // "Hinzufügen"
    ASSERT_TRUE(waitFor([&] { return form.parts().size() == 2; }));
    EXPECT_EQ(form.shownPart(), 1);
    EXPECT_TRUE(form.manager()->QzmIsChanged());
    auto *service = control<Tqzm_CMB_>("qzm_CMB_HLB_Leistungsbild");
    EXPECT_TRUE(service->isAncestorOf(focused())) << "the new one's Leistungsbild has the focus";
    EXPECT_EQ(str(service->GetText()), "§ 35 Abs. 1 – Gebäude") << "a new one begins as a new calculation";
    QTest::keyClick(focused(), Qt::Key_Down);
    EXPECT_EQ(str(service->GetText()), "§ 35 Abs. 1 – Innenräume");
    alt('c');
    typeHere(QStringLiteral("250.000"));
    QTest::keyClick(focused(), Qt::Key_Tab);
    // Alt+5 reaches LPH 5 (and unticks it: ticked again), Tab its
    // percentage, Tab again the share of the phase.
    toggle('5', "qzm_CHK_HLB_LPH5");
    toggle('5', "qzm_CHK_HLB_LPH5");
    QTest::keyClick(focused(), Qt::Key_Tab);
    QTest::keyClick(focused(), Qt::Key_Tab);
    typeHere(QStringLiteral("50"));
    QTest::keyClick(focused(), Qt::Key_Tab);
    // Nebenkosten: the amount, and Tab to "als Pauschalbetrag in €", ticked by the space bar.
    alt('o');
    typeHere(QStringLiteral("1.500"));
    QTest::keyClick(focused(), Qt::Key_Tab);
    QTest::keyClick(focused(), Qt::Key_Space);
    ASSERT_TRUE(waitFor([&] { return control<Tqzm_CHK_>("qzm_CHK_HLB_NKBetrag")->QzmValue(); }));
    auto *nebenkosten = control<Tqzm_EDC_>("qzm_EDC_HLB_Nebenkosten");
    EXPECT_EQ(str(nebenkosten->GetLabel_Caption()), "Nebenk&ostenbetrag");
    EXPECT_EQ(str(nebenkosten->GetEinheit_Caption()), "€");
    EXPECT_EQ(str(nebenkosten->findChild<QLineEdit *>()->text()), "1.500,00");

    const qz::FeeCalculation calculation = form.calculation();
    ASSERT_EQ(calculation.outcome(), qz::FeeOutcome::Fee) << str(calculation.message());
    ASSERT_EQ(calculation.parts.size(), 2);
    EXPECT_EQ(calculation.parts[0].net, expected.parts[0].net);
    EXPECT_EQ(calculation.parts[1].net, expected.parts[1].net);
    EXPECT_EQ(calculation.parts[1].nebenkosten, 150000);
    EXPECT_EQ(calculation.parts[1].phases[4].shareMicros, 50 * qz::kMicro);
    EXPECT_EQ(calculation.gross, expected.gross);
    const QString shown = form.derivationText();
    EXPECT_TRUE(shown.contains(QStringLiteral("Summe netto = %1 + %2 = %3")
                                   .arg(qz::germanEuros(expected.parts[0].net), qz::germanEuros(expected.parts[1].net),
                                        qz::germanEuros(expected.net))))
        << str(shown);
    EXPECT_TRUE(shown.contains("Honorar brutto: " + qz::germanEuros(expected.gross)));
    EXPECT_TRUE(shown.contains("× 50 % (Teil der Leistungsphase, § 8 Abs. 2)"));
    auto *list = control<QListWidget>("lstLeistungsbilder");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(str(list->item(1)->text()), str("2. § 35 Abs. 1 – Innenräume\n    netto " + qz::germanEuros(expected.parts[1].net)));

    // Back to the first by the list's letter and the arrow key: its values are shown, the second's kept.
    alt('t');
    QTest::keyClick(focused(), Qt::Key_Up);
    ASSERT_TRUE(waitFor([&] { return form.shownPart() == 0; }));
    EXPECT_DOUBLE_EQ(control<Tqzm_EDC_>("qzm_EDC_HLB_aK")->QzmValue(), 500000.0);
    EXPECT_EQ(str(service->GetText()), "§ 35 Abs. 1 – Gebäude");
    EXPECT_EQ(form.calculation().gross, expected.gross);
    QTest::keyClick(focused(), Qt::Key_Down);
    ASSERT_TRUE(waitFor([&] { return form.shownPart() == 1; }));
    EXPECT_DOUBLE_EQ(control<Tqzm_EDC_>("qzm_EDC_HLB_LPH5T")->QzmValue(), 50.0);

    alt('s');
    ASSERT_TRUE(waitFor([&] { return form.currentId() == 1; }));
    EXPECT_FALSE(form.manager()->QzmIsChanged());
    EXPECT_EQ(count("SELECT count(*) AS n FROM HLB_Leistungsbilder WHERE HLB_HON_ID=1"), 2);
    EXPECT_EQ(storedPart("HLB_Leistungsbild", 1, 1).toInt(), storedPart("HLB_Leistungsbild", 1, 2).toInt() - 1);
    EXPECT_EQ(storedPartNumber("HLB_aK", 1, 2), 250000.0);
    EXPECT_EQ(storedPartNumber("HLB_LPH5T", 1, 2), 50.0);
    EXPECT_EQ(storedPartNumber("HLB_LPH4T", 1, 2), 100.0);
    EXPECT_EQ(storedPart("HLB_NKBetrag", 1, 2).toInt(), 1) << "an amount";
    EXPECT_EQ(storedPartNumber("HLB_Nebenkosten", 1, 2), 1500.0);
    EXPECT_EQ(storedPartNumber("HLB_Netto", 1, 2), qz::centsToDouble(expected.parts[1].net));
    EXPECT_EQ(storedNumber("HON_Brutto", 1), qz::centsToDouble(expected.gross));
    const QString perm = stored("HON_ID_PERM", 1);
    EXPECT_TRUE(perm.startsWith('{')) << str(perm);
    EXPECT_EQ(storedPart("HLB_HON_ID_PERM", 1, 1), perm);
    EXPECT_EQ(storedPart("HLB_HON_ID_PERM", 1, 2), perm);
    EXPECT_NE(storedPart("HLB_ID_PERM", 1, 1), storedPart("HLB_ID_PERM", 1, 2));
    EXPECT_EQ(count("SELECT count(*) AS n FROM syl_logging WHERE SYL_Aktion='INSERT'"), 1) << "one line for the whole";

    // The client's sheet: each Leistungsbild with its phases and net amount, then the total.
    QTemporaryDir dir;
    const QString pdf = dir.filePath("zwei.pdf");
    form.setPdfPathChooser([&](const QString &) { return pdf; });
    alt('p');
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(pdf); }));
    const RenderedPdf rendered = renderPdf(pdf, dir.filePath("zwei"));
    const QString text = QString(rendered.text).replace(QRegularExpression("\\s+"), " ");
    for (const QString &expectedText :
         {QStringLiteral("Leistungsbild Gebäude (§ 34 Abs. 3)"), QStringLiteral("Leistungsbild Innenräume"),
          QStringLiteral("Leistungsbild netto ") + qz::germanEuros(expected.parts[0].net),
          QStringLiteral("Leistungsbild netto ") + qz::germanEuros(expected.parts[1].net),
          QStringLiteral("Nebenkosten (pauschal) 1.500,00 €"), qz::germanPercent(expected.parts[1].phases[4].percentMicros) + QStringLiteral(" × 50 %"),
          QStringLiteral("Honorar netto ") + qz::germanEuros(expected.net),
          QStringLiteral("Honorar brutto ") + qz::germanEuros(expected.gross), QStringLiteral("Summe netto")})
        EXPECT_TRUE(text.contains(expectedText)) << str(expectedText) << "\n" << str(rendered.text);
    if (GetParam() == QLatin1String("SQLITE")) {
        QApplication::processEvents();
        EXPECT_TRUE(form.grab().toImage().save(outputDir() + "/hoai_honorar_zwei.png"));
        for (qsizetype i = 0; i < rendered.pagePngs.size(); ++i) {
            const QString target = outputDir() + QStringLiteral("/hoai_honorar_blatt_zwei-%1.png").arg(i + 1);
            QFile::remove(target);
            EXPECT_TRUE(QFile::copy(rendered.pagePngs.at(i), target));
        }
    }

    // Reopened in a new window, both are there in their order; removing the
    // second ("Entfernen") and saving deletes its row.
    m_form.reset();
    HonorarForm &again = openForm();
    ASSERT_TRUE(again.openCalculation(1));
    ASSERT_EQ(again.parts().size(), 2);
    EXPECT_EQ(again.parts()[1].GetDouble(qz::honorar::FeePartRecord::Share1 + 4), 50.0);
    EXPECT_EQ(again.calculation().gross, expected.gross);
    EXPECT_FALSE(again.manager()->QzmIsChanged());

    // Alt+K copies calculation 1; saving the copy stores calculation 2 with
    // two HLB_Leistungsbilder rows under its own key and permanent key, so
    // that deleting calculation 1 further down leaves calculation 2's rows.
    auto *saved = control<QListWidget>("lstErmittlungen");
    saved->setCurrentRow(0);
    saved->setFocus();
    alt('k');
    ASSERT_TRUE(waitFor([&] { return again.currentId() == 0; }));
    EXPECT_EQ(again.parts().size(), 2);
    alt('s');
    ASSERT_TRUE(waitFor([&] { return again.currentId() == 2; }));
    EXPECT_EQ(count("SELECT count(*) AS n FROM HLB_Leistungsbilder WHERE HLB_HON_ID=2"), 2);
    EXPECT_EQ(storedPart("HLB_HON_ID_PERM", 2, 2), stored("HON_ID_PERM", 2));
    EXPECT_NE(stored("HON_ID_PERM", 2), perm);
    EXPECT_EQ(storedNumber("HON_Brutto", 2), qz::centsToDouble(expected.gross));

    alt('t');
    ASSERT_TRUE(again.showPart(1));
    alt('f');   // "Entfernen"
    ASSERT_TRUE(waitFor([&] { return again.parts().size() == 1; }));
    EXPECT_TRUE(again.manager()->QzmIsChanged());
    alt('s');
    ASSERT_TRUE(waitFor([&] { return !again.manager()->QzmIsChanged(); }));
    EXPECT_EQ(count("SELECT count(*) AS n FROM HLB_Leistungsbilder WHERE HLB_HON_ID=2"), 1);
    EXPECT_EQ(storedNumber("HON_Brutto", 2), qz::centsToDouble(again.calculation().gross));
    EXPECT_EQ(count("SELECT count(*) AS n FROM syl_logging WHERE SYL_Aktion='UPDATE'"), 1);

    QList<qz::MessageRequest> asked;
    {
        const AnsweringMessages yes(qz::MessageResult::Yes, asked);
        saved->setCurrentRow(0);
        saved->setFocus();
        alt('l');
        ASSERT_TRUE(waitFor([&] { return again.savedIds() == QList<int>({2}); }));
    }
    EXPECT_EQ(count("SELECT count(*) AS n FROM HLB_Leistungsbilder WHERE HLB_HON_ID=1"), 0);
    EXPECT_EQ(count("SELECT count(*) AS n FROM HLB_Leistungsbilder WHERE HLB_HON_ID=2"), 1);
}

// "Hinzufügen" is a change that "Rückgängig" takes back, as a change of a
// Leistungsbild not shown is.
TEST_P(HonorarFormTest, AddedLeistungsbildIsAChangeUndone)
{
    HonorarForm &form = openForm();
    auto *saveButton = control<QPushButton>("btnSpeichern");
    EXPECT_FALSE(saveButton->isEnabled());
    alt('g');
    ASSERT_TRUE(waitFor([&] { return form.parts().size() == 2; }));
    EXPECT_TRUE(form.manager()->QzmIsChanged());
    EXPECT_TRUE(saveButton->isEnabled()) << "the controls show their reference values, the new row is the change";
    alt('r');
    ASSERT_TRUE(waitFor([&] { return form.parts().size() == 1; }));
    EXPECT_FALSE(form.manager()->QzmIsChanged());
    EXPECT_FALSE(saveButton->isEnabled());

    // A change in the first, then the second shown: still a change.
    alt('g');
    ASSERT_TRUE(waitFor([&] { return form.parts().size() == 2; }));
    ASSERT_TRUE(form.showPart(0));
    alt('c');
    typeHere(QStringLiteral("300.000"));
    QTest::keyClick(focused(), Qt::Key_Tab);
    ASSERT_TRUE(form.showPart(1));
    EXPECT_EQ(form.parts()[0].GetDouble(qz::honorar::FeePartRecord::aK), 300000.0);
    alt('r');
    ASSERT_TRUE(waitFor([&] { return form.parts().size() == 1; }));
    EXPECT_EQ(form.parts()[0].GetDouble(qz::honorar::FeePartRecord::aK), 0.0);
}

// Netto and Brutto are output fields: German amounts with the euro sign
// while the calculation is edited, also when one of them has the focus.
TEST_P(HonorarFormTest, NetAndGrossShownAsAmountsWhileEditing)
{
    if (GetParam() != QLatin1String("SQLITE"))
        GTEST_SKIP() << "no database in it";
    HonorarForm &form = openForm();
    typeFullExample(false);
    ASSERT_TRUE(form.manager()->QzmIsEditing());
    const auto editorOf = [this](const char *name) { return control<Tqzm_EDC_>(name)->findChild<QLineEdit *>(); };
    QLineEdit *net = editorOf("qzm_EDC_HON_Netto");
    QLineEdit *gross = editorOf("qzm_EDC_HON_Brutto");
    EXPECT_EQ(str(net->text()), "87.268,90 €");
    EXPECT_EQ(str(gross->text()), "103.849,99 €");
    // Reached by Tab from the Umsatzsteuer and by a click: the amount stays as it is.
    alt('u');
    QTest::keyClick(focused(), Qt::Key_Tab);
    EXPECT_EQ(focused(), net);
    EXPECT_EQ(str(net->text()), "87.268,90 €");
    QTest::mouseClick(gross, Qt::LeftButton);
    EXPECT_EQ(str(gross->text()), "103.849,99 €");
    QTest::keyClick(focused(), Qt::Key_1);
    EXPECT_EQ(str(gross->text()), "103.849,99 €") << "no typing into an output field";
    // A change elsewhere shows the new amounts the same way.
    alt('u');
    typeHere(QStringLiteral("7"));
    EXPECT_EQ(str(gross->text()), "93.377,72 €");
}

// A consumer's sheet without the notice would cost the office the fee above
// the Basissatz: it is there exactly when the client is a consumer.
TEST(FeeSheet, ConsumerNoticeOnlyForAConsumer)
{
    qz::honorar::FeeSheet sheet;
    qz::FeePartInput part;
    part.table = qz::findFeeRangeTable(2021, 35);
    part.zone = 3;
    part.keyMicros = 500000 * qz::kMicro;
    sheet.calculation = qz::FeeCalculation::compute({part});
    sheet.consumer = false;
    EXPECT_FALSE(qz::honorar::feeSheetHtml(sheet).contains("§ 7 Abs. 2"));
    sheet.consumer = true;
    EXPECT_TRUE(qz::honorar::feeSheetHtml(sheet).contains(qz::honorar::consumerNotice().toHtmlEscaped()));
}

// The window as a person sees it with the full example typed in.
TEST_P(HonorarFormTest, Screenshot)
{
    if (GetParam() != QLatin1String("SQLITE"))
        GTEST_SKIP() << "one picture is enough";
    HonorarForm &form = openForm();
    typeFullExample(true);
    alt('s');
    ASSERT_TRUE(waitFor([&] { return form.currentId() == 1; }));
    QApplication::processEvents();
    const QImage image = form.grab().toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image.save(outputDir() + "/hoai_honorar.png"));
}

INSTANTIATE_TEST_SUITE_P(Databases, HonorarFormTest, ::testing::Values(QStringLiteral("SQLITE"), QStringLiteral("MYSQL")),
                         qz::test::DatabaseNamePrinter());

} // namespace
