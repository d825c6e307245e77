// SPDX-License-Identifier: MIT
// The test window TForm3: its stored layout against the expected object tree,
// typing and clicking through every row, the state colours, the hidden
// generator button, and a screenshot of the window with fees filled in.
#include "app/frm_Kalkora.h"
#include "controls/kit_form_loader.h"
#include "platform/message_dialog.h"
#include "platform/widgets/application_setup.h"
#include "tests/common/dark_palette.h"
#include "tests/common/message_recording.h"
#include "tests/common/test_strings.h"
#include "util/cmod_string.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QHelpEvent>
#include <QPainter>
#include <QSet>
#include <QToolTip>
#include <QStyleOptionGroupBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr TColor kDisabled = 0xC8D0D4;
constexpr TColor kEnabled = 0xF5F5F5;
constexpr TColor kChanged = 0xC0FFFF;

const char *const kKeys[] = {"034", "043", "054", "207", "AHO"};
// The stored captions: "&" marks the Alt+letter mnemonic.
const char *const kTitles[] = {"Tabelle nach § &34 HOAI", "Tabelle nach § &43 HOAI", "Tabelle nach § &54 HOAI",
                               "Tabelle nach § &207 HOAI", "Tabelle nach AH&O"};

QColor editorColor(const Tqzm *control)
{
    return control->EditControl()->palette().color(QPalette::Base);
}

// What the output field shows (the display format, not the edit text).
QString shownText(const Tqzm_EDC_ *field)
{
    return static_cast<const QLineEdit *>(field->Editor())->text();
}

class Window : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<TForm3>();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->activateWindow();
        (void)QTest::qWaitForWindowActive(form.get());
    }

    const TForm3::FeeRow &row(const char *key) const
    {
        for (const TForm3::FeeRow &r : form->rows())
            if (qstrcmp(r.key, key) == 0)
                return r;
        ADD_FAILURE() << "no row " << key;
        return form->rows().front();
    }

    // Gives the field the focus and types text into it with key events,
    // replacing what it held.
    static void typeInto(Tqzm *field, const QString &text)
    {
        QWidget *editor = field->EditControl();
        editor->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClicks(editor, text);
    }

    static void press(QPushButton *button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }

    std::unique_ptr<TForm3> form;
};

// ---- the stored layout ----

struct Expected {
    QString name;
    QString className;
    QString parent;
    QRect geometry;
    QString caption;         // group box title, button text or Label_Caption
    int labelWidth = 0;      // kit controls: the caption label's width
    std::vector<std::pair<const char *, QVariant>> settings;   // Q_PROPERTYs
};

std::vector<Expected> expectedTree()
{
    const std::vector<std::pair<const char *, QVariant>> common = {
        {"Label_Height", 13},
        {"Label_AutoSize", false},
        {"Label_Pos", QVariant::fromValue(Tqzm::lpLeft)},
        {"QzmZwang", false},
        {"QzmDoNotUpdate", false},
        {"QzmIsUpdateable", false},
        {"ReadOnly", false},
        {"ShowHint", false},
    };
    const std::vector<std::pair<const char *, QVariant>> currency = {
        {"QzmDblDisplayFormat", QStringLiteral(",0.00 €;-,0.00 €")},
        {"QzmDblDecimals", 2},
        {"QzmDblNullValue", 1.23456e+40},
    };
    const auto with = [&](std::vector<std::pair<const char *, QVariant>> own, bool isCurrency) {
        own.insert(own.end(), common.begin(), common.end());
        if (isCurrency)
            own.insert(own.end(), currency.begin(), currency.end());
        return own;
    };

    std::vector<Expected> rows;
    for (int i = 0; i < 5; ++i) {
        const QString key = QString::fromLatin1(kKeys[i]);
        const QString box = QStringLiteral("GroupBox%1").arg(i + 1);
        rows.push_back({box, "QGroupBox", "TForm3", QRect(0, 47 * i, 696, 47), QString::fromUtf8(kTitles[i]), 0, {}});
        rows.push_back({"qzm_EDC_" + key + "_ak", "Tqzm_EDC_", box, QRect(3, 20, 132, 21), "&aK", 30,
                        with({{"QzmEditMode", true},
                              {"QzmAusgabeFeld", false},
                              {"QzmAlignment", QVariant::fromValue(Tqzm::taLeftJustify)}},
                             true)});
        rows.push_back({"qzm_EDI_" + key + "_HOZ", "Tqzm_EDI_", box, QRect(141, 20, 87, 21), "&HOZ", 40,
                        with({{"QzmEditMode", true},
                              {"QzmAusgabeFeld", false},
                              {"QzmText", QStringLiteral("0")},
                              {"QzmIntMinimum", 0},
                              {"QzmIntMaximum", 0},
                              {"QzmIntIncrement", 0}},
                             false)});
        rows.push_back({"qzm_EDC_" + key + "_HOS", "Tqzm_EDC_", box, QRect(234, 20, 199, 21), "= Honorar&satz", 100,
                        with({{"QzmEditMode", false}, {"QzmAusgabeFeld", true}}, true)});
        rows.push_back({QStringLiteral("Button%1").arg(i + 2), "QPushButton", box, QRect(590, 20, 101, 21),
                        "&Berechnen", 0, {}});
    }
    rows.push_back({"qzm_PAN_Bottom1", "Tqzm_PAN_Bottom", "TForm3", QRect(0, 378, 696, 33), QString(), 0, {}});
    rows.push_back({"Button1", "QPushButton", "qzm_PAN_Bottom1", QRect(532, 6, 159, 21),
                    "qz intern: &Tabellenerstellung", 0, {}});
    return rows;
}

TEST_F(Window, TitleClientAreaAndFont)
{
    EXPECT_EQ(form->objectName(), "TForm3");
    EXPECT_EQ(form->windowTitle(), "Testprogramm für HOAI und AHO-Tabellen");
    EXPECT_EQ(form->size(), QSize(696, 411));
    EXPECT_EQ(form->font().family(), "Tahoma");
    EXPECT_EQ(form->font().pixelSize(), 11);
    // The font actually drawn is Tahoma (installed, or the one of fonts-wine).
    EXPECT_EQ(QFontInfo(form->font()).family(), "Tahoma");
    EXPECT_EQ(QFontInfo(row("034").ak->CaptionLabel()->font()).family(), "Tahoma");
}

// The caption of a running window's group box: the stored one, with a
// suffix while its table is incomplete.
QString shownTitle(const QString &sStored, const char *key)
{
    const qz::FeeTable *table = qz::findFeeTable(key);
    return table && !table->isComplete() ? sStored + " (Näherungswerte)" : sStored;
}

// Checks the widgets of a form built from frm_Kalkora.ui against the table;
// bWindow: it is the running window TForm3, not the bare stored layout, whose
// rows show their captions' mnemonics only in the row the focus is in
// (the first one, as the window opens).
void expectStoredLayout(QWidget *form, bool bWindow)
{
    const std::vector<Expected> expected = expectedTree();
    QSet<QString> expectedNames;
    for (const Expected &e : expected) {
        SCOPED_TRACE(e.name.toStdString());
        expectedNames.insert(e.name);
        auto *widget = form->findChild<QWidget *>(e.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(QString::fromLatin1(widget->metaObject()->className()), e.className);
        ASSERT_NE(widget->parentWidget(), nullptr);
        EXPECT_EQ(widget->parentWidget()->objectName(), e.parent);
        EXPECT_EQ(widget->geometry(), e.geometry);
        const bool inFirstRow = e.parent == "GroupBox1" || e.name == "GroupBox1";
        const QString caption =
            !bWindow || inFirstRow || e.parent == "qzm_PAN_Bottom1" ? e.caption : qz::withoutMnemonics(e.caption);
        if (auto *box = qobject_cast<QGroupBox *>(widget)) {
            const int i = e.name.mid(8).toInt() - 1;   // GroupBox1 ... GroupBox5
            EXPECT_EQ(box->title(), bWindow ? shownTitle(e.caption, kKeys[i]) : e.caption);
        }
        if (auto *button = qobject_cast<QPushButton *>(widget)) {
            EXPECT_EQ(button->text(), caption);
        }
        if (auto *control = qobject_cast<Tqzm *>(widget)) {
            EXPECT_EQ(control->GetLabel_Caption(), caption);
            EXPECT_EQ(control->GetLabel_Width(), e.labelWidth);
            // The caption stands left of the field, right-aligned, with " : ".
            QLabel *label = control->CaptionLabel();
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->text(), caption + " : ");
            EXPECT_EQ(label->buddy(), control->EditControl());
            EXPECT_EQ(label->geometry(), QRect(0, 0, e.labelWidth, 21));
            EXPECT_TRUE(label->alignment() & Qt::AlignRight);
            EXPECT_EQ(control->EditControl()->geometry(), QRect(e.labelWidth, 0, e.geometry.width() - e.labelWidth, 21));
            for (const auto &[property, value] : e.settings) {
                SCOPED_TRACE(property);
                EXPECT_EQ(control->property(property), value);
            }
        }
    }
    // Nothing beyond the layout: no other group box, kit control or button.
    for (QWidget *widget : form->findChildren<QWidget *>()) {
        if (qobject_cast<QGroupBox *>(widget) || qobject_cast<Tqzm *>(widget) || qobject_cast<Tqzm_PAN_Bottom *>(widget)
            || (qobject_cast<QPushButton *>(widget) && !qobject_cast<Tqzm *>(widget->parentWidget()))) {
            EXPECT_TRUE(expectedNames.contains(widget->objectName())) << widget->objectName().toStdString();
        }
    }
    auto *hidden = form->findChild<QPushButton *>("Button1");
    ASSERT_NE(hidden, nullptr);
    EXPECT_TRUE(hidden->isHidden());
}

TEST_F(Window, ObjectTreeIsTheStoredLayout)
{
    expectStoredLayout(form.get(), true);
    for (const TForm3::FeeRow &r : form->rows()) {
        EXPECT_TRUE(r.HOS->Editor()->isReadOnly());
        EXPECT_FALSE(r.ak->Editor()->isReadOnly());
        EXPECT_FALSE(r.HOZ->Editor()->isReadOnly());
        EXPECT_TRUE(r.Button->isVisible());
    }
}

TEST_F(Window, TabOrderRunsThroughTheRowsInOrder)
{
    std::vector<QWidget *> chain;
    for (const TForm3::FeeRow &r : form->rows())
        chain.insert(chain.end(), {r.ak->EditControl(), r.HOZ->EditControl(), r.HOS->EditControl(), r.Button});
    chain.push_back(chain.front());   // and round again; the hidden Button1 is skipped

    chain.front()->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    for (std::size_t i = 1; i < chain.size(); ++i) {
        QWidget *before = QApplication::focusWidget();
        ASSERT_NE(before, nullptr);
        QTest::keyClick(before, Qt::Key_Tab);
        QWidget *now = QApplication::focusWidget();
        SCOPED_TRACE(i);
        ASSERT_NE(now, nullptr);
        EXPECT_TRUE(now == chain[i] || chain[i]->isAncestorOf(now))
            << "focus on " << now->metaObject()->className() << " " << now->objectName().toStdString();
    }
}

// A focused "Berechnen" button is pressed by Return and Enter as by Space.
TEST_F(Window, ReturnEnterAndSpacePressTheFocusedBerechnenButton)
{
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        for (const TForm3::FeeRow &r : form->rows()) {
            SCOPED_TRACE(std::string(r.key) + " key " + std::to_string(int(key)));
            r.HOS->Editor()->clearValue();
            typeInto(r.ak, QStringLiteral("100000"));
            r.Button->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            ASSERT_TRUE(r.Button->hasFocus());
            QTest::keyClick(r.Button, key);
            QApplication::processEvents();
            EXPECT_FALSE(shownText(r.HOS).isEmpty());
            EXPECT_GT(r.HOS->QzmValue(), 0.0);
        }
    }
}

TEST_F(Window, StartColoursAndZones)
{
    for (const TForm3::FeeRow &r : form->rows()) {
        SCOPED_TRACE(r.key);
        EXPECT_EQ(r.HOZ->GetText(), "0");
        EXPECT_EQ(editorColor(r.ak), qz::toQColor(kEnabled));
        EXPECT_EQ(editorColor(r.HOZ), qz::toQColor(kEnabled));
        EXPECT_EQ(editorColor(r.HOS), qz::toQColor(kDisabled));
        EXPECT_TRUE(shownText(r.HOS).isEmpty());
    }
}

// While a table lacks rows of the published one, the window says where its
// fee is shown that the fees are approximations; complete tables say nothing.
TEST_F(Window, IncompleteTablesAreMarkedAsApproximations)
{
    int incomplete = 0;
    for (std::size_t i = 0; i < form->rows().size(); ++i) {
        const TForm3::FeeRow &r = form->rows()[i];
        SCOPED_TRACE(r.key);
        const qz::FeeTable *table = qz::findFeeTable(r.key);
        ASSERT_NE(table, nullptr);
        const QString stored = QString::fromUtf8(kTitles[i]);
        if (table->isComplete()) {
            EXPECT_EQ(r.GroupBox->title(), stored);
            EXPECT_EQ(r.HOS->toolTip(), QString());
            continue;
        }
        ++incomplete;
        EXPECT_EQ(r.GroupBox->title(), stored + " (Näherungswerte)");
        EXPECT_TRUE(r.HOS->toolTip().contains(QStringLiteral("nur %1 von %2 Zeilen").arg(table->rows).arg(table->publishedRows)))
            << r.HOS->toolTip().toStdString();
        EXPECT_TRUE(r.HOS->toolTip().contains("Näherungswerte"));
        // The tooltip is shown over the output field's editor.
        QHelpEvent help(QEvent::ToolTip, QPoint(4, 4), r.HOS->EditControl()->mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(r.HOS->EditControl(), &help);
        EXPECT_EQ(QToolTip::text(), r.HOS->toolTip());
        QToolTip::hideText();
    }
    // The three HOAI tables are shipped complete; the § 207 and AHO files as SOURCES.md says.
    EXPECT_TRUE(qz::findFeeTable("034")->isComplete());
    EXPECT_EQ(incomplete, int(!qz::findFeeTable("207")->isComplete()) + int(!qz::findFeeTable("AHO")->isComplete()));
}

// ---- calculating ----

TEST_F(Window, BerechnenWithoutTypingGivesTheFirstRowForZoneOne)
{
    press(row("034").Button);
    EXPECT_EQ(shownText(row("034").HOS), "2.182,00 €");
}

struct Calculation {
    const char *key;
    const char *aK;           // typed into the aK field
    const char *zone;         // typed into the HOZ field; nullptr leaves the 0
    const char *shown;        // the output field afterwards
};

// Rows of the published tables; the fees follow from the lookups' interpolation.
const Calculation kCalculations[] = {
    {"034", "100000", "3", "12.442,00 €"},         // a table row itself
    {"034", "27782,5", "1", "2.370,00 €"},          // half-way between rows 1 and 2, decimal comma
    {"034", "30000000", "5", "2.378.856,00 €"},     // above the last row
    {"034", "-5", nullptr, "2.182,00 €"},           // below the first row, zone 0 as zone 1
    {"034", "100000", "-3", "8.531,00 €"},         // a negative zone is typed as it stands, counts as zone 1
    {"043", "60000", "2", "6.425,80 €"},           // t = 0.4 between rows 6 and 7
    {"054", "12500", "1", "3.357,50 €"},           // half-way between rows 3 and 4
    {"054", "10000", "7", "4.421,00 €"},           // zone 7 as zone 3
    {"207", "750000", "1", "22.957,50 €"},         // half-way between rows 1 and 2
    {"AHO", "100000", "2", "1.948,50 €"},
    {"AHO", "100000", "9", "2.435,00 €"},          // zone 9 as zone 3
    {"AHO", "", "", "1.078,00 €"},                 // both fields emptied: aK 0, zone 0
};

TEST_F(Window, TypedAmountsAndZonesGiveTheFeeInGermanCurrency)
{
    for (const Calculation &c : kCalculations) {
        SCOPED_TRACE(std::string(c.key) + " aK " + c.aK + " HOZ " + (c.zone ? c.zone : "(start)"));
        const TForm3::FeeRow &r = row(c.key);
        typeInto(r.ak, QString::fromUtf8(c.aK));
        if (c.zone)
            typeInto(r.HOZ, QString::fromUtf8(c.zone));
        else
            r.HOZ->SetQzmText(QStringLiteral("0"));
        press(r.Button);
        EXPECT_EQ(shownText(r.HOS), QString::fromUtf8(c.shown));
    }
}

// Amounts typed with the grouping of the user's locale, in the § 34 row:
// "30.000" is the 30.000 € row (2.558 € in zone 1), not 30 €.
TEST_F(Window, TypedAmountsAreReadInTheUsersLocale)
{
    const struct {
        const char *aK;
        const char *zone;
        const char *german;    // the output field under a German locale
        const char *english;   // ... under an English one
    } cases[] = {
        {"30.000", "1", "2.558,00 €", "2,182.00 €"},         // English: 30 €, below the first row
        {"100.000", "1", "8.531,00 €", "2,182.00 €"},
        {"100,000", "1", "2.182,00 €", "8,531.00 €"},        // German: 100 €
        {"100000", "3", "12.442,00 €", "12,442.00 €"},
        {"27.782,5", "1", "2.370,00 €", nullptr},            // English: no number
        {"27,782.5", "1", nullptr, "2,370.00 €"},
        {"1.23,4", "1", nullptr, nullptr},
        {"100000", "3,5", nullptr, nullptr},                 // no whole number, not zone 35
    };
    for (const QLocale &locale : {QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::English, QLocale::UnitedStates)}) {
        const bool german = locale.language() == QLocale::German;
        SCOPED_TRACE(locale.name().toStdString());
        form->setLocale(locale);
        const TForm3::FeeRow &r = row("034");
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.aK) + " HOZ " + c.zone);
            const char *expected = german ? c.german : c.english;
            std::vector<qz::MessageRequest> shown;
            const qz::test::MessageRecording recording(shown);
            typeInto(r.ak, QString::fromUtf8(c.aK));
            typeInto(r.HOZ, QString::fromUtf8(c.zone));
            press(r.Button);
            if (expected) {
                EXPECT_EQ(shownText(r.HOS), QString::fromUtf8(expected));
                EXPECT_TRUE(shown.empty());
                continue;
            }
            // Nothing is calculated from text that is no number: the row
            // says which field it is and shows no fee.
            EXPECT_TRUE(shownText(r.HOS).isEmpty());
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].kind, qz::MessageKind::Warning);
            const bool zone = QString::fromUtf8(c.zone).contains(',');
            const Tqzm *field = zone ? static_cast<Tqzm *>(r.HOZ) : static_cast<Tqzm *>(r.ak);
            EXPECT_TRUE(shown[0].text.contains(zone ? "\"HOZ\": Keine ganze Zahl" : "\"aK\": Keine gültige Zahl"))
                << shown[0].text.toStdString();
            EXPECT_EQ(field->QzmColor(), qz::kInvalidInputColor);
            EXPECT_EQ(field->EditControl()->toolTip(), zone ? "Keine ganze Zahl" : "Keine gültige Zahl");
        }
    }
}

// An amount wider than its field shows its leading digits, not its end.
TEST_F(Window, HugeAmountShowsItsLeadingDigits)
{
    const TForm3::FeeRow &r = row("034");
    typeInto(r.ak, QStringLiteral("123456789012345"));
    typeInto(r.HOZ, QStringLiteral("1"));
    press(r.Button);
    const auto *ak = static_cast<const QLineEdit *>(r.ak->Editor());
    ASSERT_EQ(ak->text(), "123.456.789.012.345,00 €");
    ASSERT_GT(ak->fontMetrics().horizontalAdvance(ak->text()), ak->width());   // it does not fit
    EXPECT_EQ(ak->cursorPosition(), 0);
    const auto *fee = static_cast<const QLineEdit *>(r.HOS->Editor());
    EXPECT_EQ(fee->cursorPosition(), 0);
}

// The group boxes' captions stand a little in from the frame.
TEST_F(Window, GroupBoxCaptionsAreInsetFromTheFrame)
{
    for (const TForm3::FeeRow &r : form->rows()) {
        SCOPED_TRACE(r.key);
        QStyleOptionGroupBox option;
        option.initFrom(r.GroupBox);
        option.text = r.GroupBox->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect label = r.GroupBox->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, r.GroupBox);
        const QRect frame = r.GroupBox->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, r.GroupBox);
        EXPECT_GE(label.left() - frame.left(), 4);
        EXPECT_LE(label.left() - frame.left(), 10);
    }
}

TEST_F(Window, ZoneThatIsNoNumberCountsAsZoneOne)
{
    const TForm3::FeeRow &r = row("034");
    typeInto(r.ak, "100000");
    r.HOZ->SetText(QStringLiteral("III"));
    press(r.Button);
    EXPECT_EQ(shownText(r.HOS), "8.531,00 €");
}

TEST_F(Window, ACalculationWritesOnlyItsOwnRow)
{
    const TForm3::FeeRow &target = row("054");
    typeInto(target.ak, "15000");
    typeInto(target.HOZ, "2");
    press(target.Button);
    EXPECT_EQ(shownText(target.HOS), "4.981,00 €");
    for (const TForm3::FeeRow &r : form->rows()) {
        if (&r == &target)
            continue;
        SCOPED_TRACE(r.key);
        EXPECT_TRUE(shownText(r.HOS).isEmpty());
        EXPECT_EQ(r.HOS->QzmValue(), 0.0);
        EXPECT_EQ(r.HOZ->GetText(), "0");
    }
    // The inputs keep what was typed; the amount is shown in the display format again.
    EXPECT_EQ(target.ak->QzmValue(), 15000.0);
    EXPECT_EQ(target.HOZ->QzmValue(), 2);
}

TEST_F(Window, TypingColoursTheInputFieldsAndTheOutputStaysDisabled)
{
    const TForm3::FeeRow &r = row("034");
    typeInto(r.ak, "100000");
    EXPECT_EQ(editorColor(r.ak), qz::toQColor(kChanged));
    EXPECT_EQ(editorColor(r.HOZ), qz::toQColor(kEnabled));
    typeInto(r.HOZ, "3");
    EXPECT_EQ(editorColor(r.HOZ), qz::toQColor(kChanged));

    press(r.Button);
    EXPECT_EQ(shownText(r.HOS), "12.442,00 €");
    EXPECT_EQ(editorColor(r.HOS), qz::toQColor(kDisabled));
    EXPECT_EQ(editorColor(r.ak), qz::toQColor(kChanged));

    // Back to the start value: the enabled colour again.
    typeInto(r.HOZ, "0");
    EXPECT_EQ(editorColor(r.HOZ), qz::toQColor(kEnabled));
    typeInto(r.ak, "0");
    EXPECT_EQ(editorColor(r.ak), qz::toQColor(kEnabled));
}

// ---- the hidden generator button ----

class HiddenButton : public Window {
protected:
    void SetUp() override
    {
        Window::SetUp();
        ASSERT_TRUE(dir.isValid());
        const QDir shipped(QStringLiteral(QZ_FEE_TABLE_DIR));
        for (const qz::FeeTableInput &input : qz::kFeeTableInputs) {
            const QString name = qz::feeTableFileName(input);
            ASSERT_TRUE(QFile::copy(shipped.filePath(name), dir.filePath(name))) << name.toStdString();
        }
        form->setGeneratorDirectory(dir.path());
        ASSERT_TRUE(out.isValid());
        form->setGeneratorOutputDirectory(out.path() + QStringLiteral("/data/hoai-tabellen"));
    }

    // The developer shows the button and clicks it.
    void clickHiddenButton()
    {
        form->Button1->show();
        QApplication::processEvents();
        press(form->Button1);
    }

    static QByteArray readBytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;   // the tables, as an installed read-only folder would hold them
    QTemporaryDir out;   // stands for the user's data folder
    std::vector<qz::MessageRequest> shown;
    qz::ScopedMessageHandler handler{[this](const qz::MessageRequest &request) {
        shown.push_back(request);
        return qz::defaultAnswer(request.buttons);
    }};
};

TEST_F(HiddenButton, WorksInTheGeneratorsFixedDirectoryByDefault)
{
    EXPECT_EQ(TForm3().generatorDirectory(), QString::fromUtf8(qz::kFeeTableDir));
    EXPECT_FALSE(form->Button1->isVisible());
}

TEST_F(HiddenButton, WritesIntoTheUsersDataFolderByDefault)
{
    EXPECT_EQ(TForm3().generatorOutputDirectory(),
              QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/hoai-tabellen"));
}

// The tables' folder may be the installed, read-only one: HOT.pas goes into the
// user's data folder (made when missing), and a message says where.
TEST_F(HiddenButton, WritesHotPasIntoTheOutputFolderAndSaysWhere)
{
    clickHiddenButton();
    const QString written = form->generatorOutputDirectory() + QStringLiteral("/HOT.pas");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, qz::MessageKind::Information);
    EXPECT_EQ(shown[0].text, QDir::toNativeSeparators(written) + QStringLiteral(" geschrieben."));
    EXPECT_EQ(readBytes(written), readBytes(QStringLiteral(QZ_SOURCE_DIR "/tests/app/data/HOT.pas")));
    EXPECT_FALSE(QFile::exists(dir.filePath("HOT.pas")));
    // No fee was calculated on the way.
    for (const TForm3::FeeRow &r : form->rows())
        EXPECT_TRUE(shownText(r.HOS).isEmpty());
}

// The developer button has its letter too ("qz intern: &Tabellenerstellung"),
// but a hidden button answers to no key: Alt+T does nothing until it is shown.
TEST_F(HiddenButton, AltTRunsTheGeneratorOnlyOnceTheButtonIsShown)
{
    const TForm3::FeeRow &r = form->rows().front();
    r.ak->EditControl()->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    const QString written = form->generatorOutputDirectory() + QStringLiteral("/HOT.pas");
    QFile::remove(written);
    QTest::keyClick(r.ak->EditControl(), Qt::Key_T, Qt::AltModifier);
    QTest::qWait(300);   // longer than a button's animated click
    EXPECT_FALSE(QFile::exists(written));
    EXPECT_TRUE(shown.empty());
    typeInto(r.ak, "");
    form->Button1->show();
    QApplication::processEvents();
    QTest::keyClick(r.ak->EditControl(), Qt::Key_T, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(written); }));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, QDir::toNativeSeparators(written) + QStringLiteral(" geschrieben."));
    EXPECT_EQ(str(r.ak->GetQzmText()), "");
}

TEST_F(HiddenButton, MissingInputShowsAGermanErrorAndLeavesHotPasAlone)
{
    const QByteArray before("MAXHOT034 = 1;\r\n");
    const QString written = form->generatorOutputDirectory() + QStringLiteral("/HOT.pas");
    ASSERT_TRUE(QDir().mkpath(form->generatorOutputDirectory()));
    {
        QFile old(written);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(before);
    }
    ASSERT_TRUE(QFile::remove(dir.filePath("HOTAHO.csv")));

    clickHiddenButton();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, qz::MessageKind::Error);
    EXPECT_EQ(shown[0].title, "Fehler");
    EXPECT_TRUE(shown[0].text.contains("HOTAHO.csv")) << shown[0].text.toStdString();
    EXPECT_TRUE(shown[0].text.contains("nicht vorhanden")) << shown[0].text.toStdString();
    EXPECT_EQ(readBytes(written), before);
}

// ---- the loader ----

// The window is compiled from frm_Kalkora.ui; the same file also builds at run
// time with the kit form loader (as Qt Designer and other forms use it).
TEST(KitFormLoader, BuildsTheStoredLayoutOfTheWindowAtRunTime)
{
    QWidget form;
    ASSERT_EQ(qz::loadStoredForm(&form, QStringLiteral(QZ_SOURCE_DIR "/app/frm_Kalkora.ui")), QString());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.objectName(), "TForm3");
    EXPECT_EQ(form.windowTitle(), "Testprogramm für HOAI und AHO-Tabellen");
    EXPECT_EQ(form.size(), QSize(696, 411));
    expectStoredLayout(&form, false);
}

// ---- screenshot ----

// The window with a fee in every row, saved to test-output/hoai_tabellen.png
// for a person to compare with the layout.
TEST_F(Window, ScreenshotWithFeesFilledIn)
{
    const std::pair<const char *, const char *> inputs[] = {
        {"100000", "3"}, {"60000", "2"}, {"12500", "1"}, {"750000", "4"}, {"100000", "9"}};
    for (std::size_t i = 0; i < form->rows().size(); ++i) {
        const TForm3::FeeRow &r = form->rows()[i];
        typeInto(r.ak, inputs[i].first);
        typeInto(r.HOZ, inputs[i].second);
        press(r.Button);
    }
    EXPECT_EQ(shownText(row("034").HOS), "12.442,00 €");
    form->rows().back().Button->setFocus();
    QApplication::processEvents();

    const QImage image = form->grab().toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size() / image.devicePixelRatio(), QSize(696, 411));
    const auto pixelIn = [&](const Tqzm *control) {
        QWidget *editor = control->EditControl();
        const QPoint inside = editor->mapTo(form.get(), QPoint(editor->width() - 4, editor->height() / 2));
        return image.pixelColor(inside * image.devicePixelRatio());
    };
    EXPECT_EQ(pixelIn(row("034").ak), qz::toQColor(kChanged));
    EXPECT_EQ(pixelIn(row("034").HOS), qz::toQColor(kDisabled));

    const QString dir = QStringLiteral(QZ_BINARY_DIR) + "/test-output";
    QDir().mkpath(dir);
    EXPECT_TRUE(image.save(dir + "/hoai_tabellen.png"));
}

} // namespace

// The user's locale as the program takes it (QLocale's default, not a locale
// set on the window): a user clicks into the aK field, types the amount, goes
// on to HOZ with Tab, types the zone and clicks "Berechnen".
TEST(WindowInDefaultLocale, AmountTypedThenTabAndBerechnenReadsAsTheLocaleWrites)
{
    const struct {
        QLocale locale;
        const char *aK;
        const char *zone;
        const char *shown;   // nullptr: refused as no number, nothing calculated
    } cases[] = {
        {QLocale(QLocale::German, QLocale::Germany), "30.000", "1", "2.558,00 €"},
        {QLocale(QLocale::German, QLocale::Germany), "12.5", "1", nullptr},
        {QLocale(QLocale::English, QLocale::UnitedStates), "1.000,50", "1", nullptr},
        {QLocale(QLocale::English, QLocale::UnitedStates), "3,5", "1", nullptr},
        {QLocale(QLocale::English, QLocale::UnitedStates), "100000", "3.5", nullptr},
        {QLocale(QLocale::German, QLocale::Germany), "1.234,56", "1", "2.182,00 €"},
        {QLocale(QLocale::German, QLocale::Germany), "100000", "3", "12.442,00 €"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "100,000", "1", "8,531.00 €"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "30.000", "1", "2,182.00 €"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "30,000", "1", "2,558.00 €"},
    };
    // The default locale is set back however the test ends.
    const struct Restore {
        QLocale saved;
        ~Restore() { QLocale::setDefault(saved); }
    } restore;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString() + " " + c.aK);
        QLocale::setDefault(c.locale);
        TForm3 form;
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        form.activateWindow();
        (void)QTest::qWaitForWindowActive(&form);
        const TForm3::FeeRow &r = form.rows().front();
        QWidget *ak = r.ak->EditControl();
        QTest::mouseClick(ak, Qt::LeftButton);
        ASSERT_TRUE(ak->hasFocus());
        QTest::keyClicks(ak, QString::fromUtf8(c.aK));
        QTest::keyClick(ak, Qt::Key_Tab);
        QWidget *zone = QApplication::focusWidget();
        ASSERT_TRUE(zone && r.HOZ->isAncestorOf(zone));
        QTest::keyClicks(zone, QString::fromUtf8(c.zone));
        std::vector<qz::MessageRequest> messages;
        const qz::test::MessageRecording recording(messages);
        QTest::mouseClick(r.Button, Qt::LeftButton);
        EXPECT_EQ(str(shownText(r.HOS)), c.shown ? c.shown : "");
        EXPECT_EQ(messages.size(), c.shown ? 0u : 1u);
        EXPECT_EQ(str(r.HOZ->GetQzmText()), c.zone);
        if (!r.ak->QzmInputError().isEmpty()) {
            EXPECT_EQ(str(static_cast<QLineEdit *>(ak)->text()), c.aK) << "text that is no number is kept";
        }
    }
}

// Through a row with the keyboard alone: aK, Tab, HOZ, Tab past the output
// field to "Berechnen", then Return or Space.
TEST_F(Window, KeyboardAloneThroughARowToBerechnen)
{
    const TForm3::FeeRow &r = row("034");
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        SCOPED_TRACE(int(key));
        r.HOS->SetQzmValue(1.23456e+40);
        QTest::mouseClick(r.ak->EditControl(), Qt::LeftButton);
        QTest::keyClick(r.ak->EditControl(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(r.ak->EditControl(), "100.000");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_TRUE(r.HOZ->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClicks(QApplication::focusWidget(), "3");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (QApplication::focusWidget() != r.Button)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);   // past the output field
        ASSERT_EQ(QApplication::focusWidget(), r.Button);
        QTest::keyClick(r.Button, key);
        EXPECT_EQ(str(shownText(r.HOS)), "12.442,00 €");
    }
}

// The zone field: an emptied field is fixed up to 0 on leaving and coloured
// as the value it now holds; "3,5" is kept as no whole number until mended.
TEST_F(Window, ZoneFieldFixUpAndErrorStateFollowWhatItHolds)
{
    const TForm3::FeeRow &r = row("034");
    QWidget *zone = r.HOZ->EditControl();
    typeInto(r.HOZ, "3");
    QTest::keyClick(zone, Qt::Key_Tab);
    EXPECT_EQ(r.HOZ->QzmColor(), kChanged);
    typeInto(r.HOZ, "");
    QTest::keyClick(zone, Qt::Key_Tab);
    EXPECT_EQ(str(r.HOZ->GetQzmText()), "0");
    EXPECT_EQ(r.HOZ->QzmColor(), kEnabled) << "0 is the start value";
    EXPECT_EQ(editorColor(r.HOZ), QColor(0xF5, 0xF5, 0xF5));
    // Return fixes it up too, and so recolours it.
    typeInto(r.HOZ, "3");
    QTest::keyClick(zone, Qt::Key_Return);
    EXPECT_EQ(r.HOZ->QzmColor(), kChanged);
    typeInto(r.HOZ, "");
    EXPECT_EQ(r.HOZ->QzmColor(), kChanged) << "empty is not the start value";
    QTest::keyClick(zone, Qt::Key_Return);
    EXPECT_EQ(str(r.HOZ->GetQzmText()), "0");
    EXPECT_EQ(r.HOZ->QzmColor(), kEnabled);
    QTest::keyClick(zone, Qt::Key_Tab);
    EXPECT_EQ(r.HOZ->QzmColor(), kEnabled);

    typeInto(r.HOZ, "3,5");
    {
        // Return calculates the row, as "Berechnen" would: it names the field.
        std::vector<qz::MessageRequest> shown;
        const qz::test::MessageRecording recording(shown);
        QTest::keyClick(zone, Qt::Key_Return);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_TRUE(shown[0].text.contains("\"HOZ\": Keine ganze Zahl")) << str(shown[0].text);
    }
    EXPECT_EQ(str(r.HOZ->GetQzmText()), "3,5") << "Return keeps the typed text";
    QTest::keyClick(zone, Qt::Key_Tab);
    EXPECT_EQ(str(r.HOZ->GetQzmText()), "3,5");
    EXPECT_EQ(r.HOZ->QzmColor(), qz::kInvalidInputColor);
    EXPECT_EQ(str(zone->toolTip()), "Keine ganze Zahl");
    {
        std::vector<qz::MessageRequest> shown;
        const qz::test::MessageRecording recording(shown);
        press(r.Button);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_TRUE(shown[0].text.contains("\"HOZ\": Keine ganze Zahl")) << str(shown[0].text);
        EXPECT_EQ(str(r.HOZ->GetQzmText()), "3,5") << "the typed text stays";
    }
    typeInto(r.HOZ, "3");
    EXPECT_NE(r.HOZ->QzmColor(), qz::kInvalidInputColor);
    EXPECT_EQ(str(zone->toolTip()), "");
    typeInto(r.ak, "100000");
    press(r.Button);
    EXPECT_EQ(str(shownText(r.HOS)), "12.442,00 €");
}

TEST_F(Window, AmountRefusedAtBerechnenIsMendedAndCalculated)
{
    const TForm3::FeeRow &r = row("034");
    typeInto(r.ak, "1.23,4");
    {
        std::vector<qz::MessageRequest> shown;
        const qz::test::MessageRecording recording(shown);
        QTest::mouseClick(r.Button, Qt::LeftButton);
        ASSERT_EQ(shown.size(), 1u);
    }
    EXPECT_TRUE(r.ak->EditControl()->hasFocus());
    EXPECT_EQ(str(static_cast<QLineEdit *>(r.ak->EditControl())->text()), "1.23,4");
    EXPECT_EQ(r.ak->QzmColor(), qz::kInvalidInputColor);
    QTest::keyClick(r.ak->EditControl(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(r.ak->EditControl(), "30.000");
    EXPECT_EQ(r.ak->QzmColor(), kChanged);
    QTest::mouseClick(r.Button, Qt::LeftButton);
    EXPECT_EQ(str(shownText(r.HOS)), "2.558,00 €");
    EXPECT_EQ(str(shownText(r.ak)), "30.000,00 €");
    EXPECT_EQ(str(r.ak->EditControl()->toolTip()), "");
}

// The output field keeps the disabled colour whenever a result is written,
// also after the focus has passed through it with Tab (before and after the
// result), and while the focus sits in it when the next result comes.
TEST_F(Window, OutputFieldKeepsTheDisabledColourWhenTabPassesThroughIt)
{
    const TForm3::FeeRow &r = row("034");
    const auto tabFrom = [](QWidget *from) {
        QTest::keyClick(from, Qt::Key_Tab);
        QApplication::processEvents();
        return QApplication::focusWidget();
    };
    typeInto(r.ak, "100000");
    QWidget *zone = tabFrom(r.ak->EditControl());
    ASSERT_TRUE(r.HOZ->isAncestorOf(zone) || zone == r.HOZ->EditControl());
    QTest::keyClicks(zone, "3");
    QWidget *output = tabFrom(zone);
    ASSERT_EQ(output, r.HOS->EditControl());
    ASSERT_EQ(tabFrom(output), r.Button);
    EXPECT_EQ(editorColor(r.HOS), qz::toQColor(kDisabled)) << "an empty output field, passed through";
    QTest::keyClick(r.Button, Qt::Key_Space);
    ASSERT_EQ(str(shownText(r.HOS)), "12.442,00 €");
    EXPECT_EQ(editorColor(r.HOS), qz::toQColor(kDisabled));

    // Round again: Shift+Tab back into the output field and Tab out of it.
    QTest::keyClick(r.Button, Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), r.HOS->EditControl());
    EXPECT_EQ(editorColor(r.HOS), qz::toQColor(kDisabled));
    ASSERT_EQ(tabFrom(r.HOS->EditControl()), r.Button);
    EXPECT_EQ(editorColor(r.HOS), qz::toQColor(kDisabled)) << "a result written, then passed through";
    EXPECT_EQ(r.HOS->QzmColor(), kDisabled);

    // A new result while the focus is in the output field, then Tab on.
    QTest::keyClick(r.Button, Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), r.HOS->EditControl());
    typeInto(r.HOZ, "5");
    r.HOS->EditControl()->setFocus(Qt::TabFocusReason);
    press(r.Button);
    ASSERT_EQ(str(shownText(r.HOS)), "18.032,00 €");
    QTest::keyClick(r.Button, Qt::Key_Backtab);
    tabFrom(r.HOS->EditControl());
    EXPECT_EQ(editorColor(r.HOS), qz::toQColor(kDisabled));
    // The input fields still show their own state.
    EXPECT_EQ(editorColor(r.ak), qz::toQColor(kChanged));
}

// ---- the keyboard: Return in a field, Alt+letter mnemonics ----

// Return or Enter (main keyboard or keypad) in a row's aK or HOZ field
// calculates that row, as its "Berechnen" would; the focus stays in the field.
TEST_F(Window, ReturnOrEnterInAkOrHozCalculatesTheRow)
{
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Enter, Qt::NoModifier}, {Qt::Key_Enter, Qt::KeypadModifier}};
    for (const auto &k : keys) {
        for (const TForm3::FeeRow &r : form->rows()) {
            for (Tqzm *field : {static_cast<Tqzm *>(r.ak), static_cast<Tqzm *>(r.HOZ)}) {
                SCOPED_TRACE(std::string(r.key) + " " + field->objectName().toStdString() + " key "
                             + std::to_string(int(k.key)) + " modifiers " + std::to_string(int(k.modifiers)));
                for (const TForm3::FeeRow &other : form->rows())
                    other.HOS->Editor()->clearValue();
                typeInto(r.ak, "100000");
                typeInto(r.HOZ, "3");
                field->EditControl()->setFocus(Qt::TabFocusReason);
                QApplication::processEvents();
                std::vector<qz::MessageRequest> shown;
                const qz::test::MessageRecording recording(shown);
                QTest::keyClick(field->EditControl(), k.key, k.modifiers);
                EXPECT_TRUE(shown.empty());
                EXPECT_EQ(r.HOS->QzmValue(), r.lookup(3, 100000));
                EXPECT_FALSE(shownText(r.HOS).isEmpty());
                EXPECT_EQ(QApplication::focusWidget(), field->EditControl());
                for (const TForm3::FeeRow &other : form->rows())
                    if (&other != &r) {
                        EXPECT_TRUE(shownText(other.HOS).isEmpty()) << other.key;
                    }
            }
        }
    }
    // An emptied zone is taken as 0 first, then calculated (zone 1).
    const TForm3::FeeRow &r = row("034");
    typeInto(r.ak, "100000");
    typeInto(r.HOZ, "");
    QTest::keyClick(r.HOZ->EditControl(), Qt::Key_Return);
    EXPECT_EQ(str(r.HOZ->GetQzmText()), "0");
    EXPECT_EQ(str(shownText(r.HOS)), "8.531,00 €");
    // Text that is no number is refused as "Berechnen" refuses it.
    typeInto(r.ak, "1.23,4");
    std::vector<qz::MessageRequest> shown;
    const qz::test::MessageRecording recording(shown);
    QTest::keyClick(r.ak->EditControl(), Qt::Key_Enter);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(str(shown[0].text),
              "Tabelle nach § 34 HOAI, Feld \"aK\": Keine gültige Zahl.\n"
              "Bitte korrigieren Sie die Eingabe; es wurde nichts berechnet.");
    EXPECT_TRUE(shownText(r.HOS).isEmpty());
    // Shift+Return is no Return for the row.
    typeInto(r.ak, "100000");
    QTest::keyClick(r.ak->EditControl(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_TRUE(shownText(r.HOS).isEmpty());
}

// The Alt+letter mnemonics the window answers to now, with the widget of
// each: the visible buttons, the group box captions and the caption labels
// that lead to a field.
std::vector<std::pair<QKeySequence, QWidget *>> mnemonicsOf(QWidget *form)
{
    std::vector<std::pair<QKeySequence, QWidget *>> found;
    const auto add = [&](const QString &text, QWidget *widget) {
        const QKeySequence key = QKeySequence::mnemonic(text);
        if (!key.isEmpty())
            found.emplace_back(key, widget);
    };
    for (QWidget *widget : form->findChildren<QWidget *>()) {
        if (!widget->isVisible())
            continue;
        if (auto *label = qobject_cast<QLabel *>(widget); label && label->buddy())
            add(label->text(), label);
        else if (auto *button = qobject_cast<QAbstractButton *>(widget))
            add(button->text(), button);
        else if (auto *box = qobject_cast<QGroupBox *>(widget))
            add(box->title(), box);
    }
    return found;
}

QKeySequence alt(Qt::Key key)
{
    return QKeySequence(QKeyCombination(Qt::AltModifier, key));
}

// Wherever the focus is, no two captions or buttons answer to the same
// Alt+letter: the group boxes have theirs, and the captions and the button of
// the row the focus is in theirs.
TEST_F(Window, MnemonicsAreUniqueWhereverTheFocusIs)
{
    const Qt::Key rowKeys[] = {Qt::Key_3, Qt::Key_4, Qt::Key_5, Qt::Key_2, Qt::Key_O};
    for (std::size_t i = 0; i < form->rows().size(); ++i) {
        const TForm3::FeeRow &focused = form->rows()[i];
        for (QWidget *target : {focused.ak->EditControl(), focused.HOS->EditControl(), static_cast<QWidget *>(focused.Button)}) {
            SCOPED_TRACE(std::string(focused.key) + " " + target->metaObject()->className());
            target->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            const auto found = mnemonicsOf(form.get());
            QSet<QKeySequence> keys;
            for (const auto &[key, widget] : found) {
                EXPECT_FALSE(keys.contains(key)) << key.toString().toStdString() << " twice";
                keys.insert(key);
            }
            QSet<QKeySequence> expected = {alt(Qt::Key_A), alt(Qt::Key_H), alt(Qt::Key_S), alt(Qt::Key_B)};
            for (const Qt::Key key : rowKeys)
                expected.insert(alt(key));
            EXPECT_EQ(keys, expected);
            // The row's own captions and button carry them.
            for (const auto &[key, widget] : found) {
                if (qobject_cast<QGroupBox *>(widget))
                    continue;
                EXPECT_TRUE(focused.GroupBox->isAncestorOf(widget)) << widget->objectName().toStdString();
            }
            // The captions read as ever.
            for (const TForm3::FeeRow &r : form->rows()) {
                EXPECT_EQ(str(qz::withoutMnemonics(r.Button->text())), "Berechnen");
                EXPECT_EQ(str(qz::withoutMnemonics(r.ak->CaptionLabel()->text())), "aK : ");
                EXPECT_EQ(str(qz::withoutMnemonics(r.HOS->CaptionLabel()->text())), "= Honorarsatz : ");
            }
        }
    }
}

// Alt+letter goes to the field of its caption or presses the button, and
// types nothing into the field the focus is in; the group box caption's
// letter leads into its row, where Alt+B then calculates that row.
TEST_F(Window, AltLetterFocusesTheFieldOrPressesTheButtonAndTypesNothing)
{
    const Qt::Key rowKeys[] = {Qt::Key_3, Qt::Key_4, Qt::Key_5, Qt::Key_2, Qt::Key_O};
    const auto altClick = [](Qt::Key key) {
        QWidget *focus = QApplication::focusWidget();
        EXPECT_NE(focus, nullptr);
        if (focus)
            QTest::keyClick(focus, key, Qt::AltModifier);
        QApplication::processEvents();
    };
    for (std::size_t i = 0; i < form->rows().size(); ++i) {
        const TForm3::FeeRow &r = form->rows()[i];
        SCOPED_TRACE(r.key);
        typeInto(r.ak, "100000");
        typeInto(r.HOZ, "2");
        // From another row: the group box's letter leads into this row's aK.
        form->rows()[(i + 1) % form->rows().size()].HOZ->EditControl()->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        altClick(rowKeys[i]);
        EXPECT_EQ(QApplication::focusWidget(), r.ak->EditControl());
        altClick(Qt::Key_H);
        EXPECT_EQ(QApplication::focusWidget(), r.HOZ->EditControl());
        altClick(Qt::Key_S);
        EXPECT_EQ(QApplication::focusWidget(), r.HOS->EditControl());
        altClick(Qt::Key_A);
        EXPECT_EQ(QApplication::focusWidget(), r.ak->EditControl());
        altClick(Qt::Key_B);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !shownText(r.HOS).isEmpty(); }));
        EXPECT_EQ(r.HOS->QzmValue(), r.lookup(2, 100000));
        EXPECT_EQ(QApplication::focusWidget(), r.ak->EditControl()) << "the focus stays where it was";
        // Nothing was typed on the way.
        EXPECT_EQ(str(r.ak->GetQzmText()), "100000");
        EXPECT_EQ(str(r.HOZ->GetQzmText()), "2");
        // Only this row was calculated.
        for (const TForm3::FeeRow &other : form->rows()) {
            if (&other != &r) {
                EXPECT_TRUE(shownText(other.HOS).isEmpty()) << other.key;
            }
        }
        r.HOS->Editor()->clearValue();
    }
    // Again from the same group box, after its fields have had the focus.
    form->rows()[2].ak->EditControl()->setFocus(Qt::TabFocusReason);
    form->rows()[0].Button->setFocus(Qt::TabFocusReason);
    altClick(Qt::Key_5);
    EXPECT_EQ(QApplication::focusWidget(), form->rows()[2].ak->EditControl());
}

// The tooltip of the output field says when the amount lay outside the table
// and its first or last row's fee is shown (together with the approximation
// note of an incomplete table); an amount too wide for its field is shown
// whole in the field's tooltip.
TEST_F(Window, ToolTipsTellClampedAmountsAndShowCutOffValues)
{
    const struct {
        const char *key;
        const char *aK;
        const char *clampNote;     // nullptr: none
        bool akCutOff;
    } cases[] = {
        {"034", "100000", nullptr, false},
        {"034", "25565", nullptr, false},                 // the first row itself
        {"034", "25564", "aK unter der ersten Tafelzeile: Honorar der ersten Zeile", false},
        {"034", "", "aK unter der ersten Tafelzeile: Honorar der ersten Zeile", false},
        {"034", "-5", "aK unter der ersten Tafelzeile: Honorar der ersten Zeile", false},
        {"034", "25564594", nullptr, false},              // the last row itself
        {"034", "25564595", "aK über der letzten Tafelzeile: Honorar der letzten Zeile", false},
        {"034", "123456789012345", "aK über der letzten Tafelzeile: Honorar der letzten Zeile", true},
        {"054", "5000", "aK unter der ersten Tafelzeile: Honorar der ersten Zeile", false},
        {"207", "30000000", "aK über der letzten Tafelzeile: Honorar der letzten Zeile", false},
        {"AHO", "100000", nullptr, false},
        {"AHO", "49999", "aK unter der ersten Tafelzeile: Honorar der ersten Zeile", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.key) + " aK " + c.aK);
        const TForm3::FeeRow &r = row(c.key);
        const qz::FeeTable *table = qz::findFeeTable(c.key);
        ASSERT_NE(table, nullptr);
        typeInto(r.ak, QString::fromUtf8(c.aK));
        typeInto(r.HOZ, "1");
        press(r.Button);
        ASSERT_FALSE(shownText(r.HOS).isEmpty());
        QStringList expected;
        if (c.clampNote)
            expected << QString::fromUtf8(c.clampNote);
        if (!table->isComplete())
            expected << QStringLiteral("Die Tabelle nach %1 enthält nur %2 von %3 Zeilen: Honorare zwischen den "
                                       "vorhandenen Zeilen sind Näherungswerte, nicht die veröffentlichten Werte.")
                            .arg(QString::fromUtf8(table->title))
                            .arg(table->rows)
                            .arg(table->publishedRows);
        EXPECT_EQ(str(r.HOS->toolTip()), str(expected.join('\n')));
        EXPECT_EQ(str(r.ak->toolTip()), c.akCutOff ? str(shownText(r.ak)) : "");
        // Shown over the editors, as the mouse rests there.
        for (Tqzm *field : {static_cast<Tqzm *>(r.HOS), static_cast<Tqzm *>(r.ak)}) {
            if (field->toolTip().isEmpty())
                continue;
            QWidget *editor = field->EditControl();
            QHelpEvent help(QEvent::ToolTip, QPoint(4, 4), editor->mapToGlobal(QPoint(4, 4)));
            QApplication::sendEvent(editor, &help);
            EXPECT_EQ(str(QToolTip::text()), str(field->toolTip()));
            QToolTip::hideText();
        }
    }
    // Typing another amount tells the aK field's tooltip at once; the output
    // field's note stays with the fee it explains until the next calculation.
    const TForm3::FeeRow &r = row("034");
    typeInto(r.ak, "123456789012345");
    EXPECT_EQ(str(r.ak->toolTip()), "123.456.789.012.345,00 €");
    typeInto(r.ak, "100000");
    EXPECT_EQ(str(r.ak->toolTip()), "");
    press(r.Button);
    EXPECT_EQ(str(r.HOS->toolTip()), "");
    // A refused amount empties the output field and its note.
    typeInto(r.ak, "-5");
    press(r.Button);
    ASSERT_FALSE(r.HOS->toolTip().isEmpty());
    typeInto(r.ak, "abc");
    {
        std::vector<qz::MessageRequest> shown;
        const qz::test::MessageRecording recording(shown);
        press(r.Button);
    }
    EXPECT_EQ(str(r.HOS->toolTip()), "");
    // A fee too wide for a narrower output field is shown whole.
    typeInto(r.ak, "30000000");
    typeInto(r.HOZ, "5");
    r.HOS->resize(r.HOS->GetLabel_Width() + 40, r.HOS->height());
    press(r.Button);
    EXPECT_EQ(str(r.HOS->toolTip()), "2.378.856,00 €\naK über der letzten Tafelzeile: Honorar der letzten Zeile");
}

// The window does not shrink below the size at which every caption, field and
// button stands whole in it.
TEST_F(Window, MinimumSizeKeepsEveryFieldWhole)
{
    form->resize(100, 100);
    QApplication::processEvents();
    EXPECT_EQ(form->size(), QSize(696, 5 * 47 + 33));
    EXPECT_EQ(form->minimumSize().width(), 696);
    for (QWidget *widget : form->findChildren<QWidget *>()) {
        if (!widget->isVisible() || !(qobject_cast<Tqzm *>(widget) || qobject_cast<QPushButton *>(widget)))
            continue;
        SCOPED_TRACE(widget->objectName().toStdString());
        // Not cut by its group box, nor the box by the window.
        for (QWidget *outer = widget->parentWidget(); outer; outer = outer->parentWidget()) {
            EXPECT_TRUE(outer->rect().contains(QRect(widget->mapTo(outer, QPoint(0, 0)), widget->size())))
                << "cut by " << outer->objectName().toStdString();
            if (outer == form.get())
                break;
        }
    }
    for (const TForm3::FeeRow &r : form->rows()) {
        SCOPED_TRACE(r.key);
        EXPECT_EQ(r.ak->geometry(), QRect(3, 20, 132, 21));
        EXPECT_EQ(r.HOS->geometry(), QRect(234, 20, 199, 21));
        EXPECT_EQ(r.Button->geometry(), QRect(590, 20, 101, 21));
        // A caption's text fits its label.
        for (const Tqzm *control : {static_cast<const Tqzm *>(r.ak), static_cast<const Tqzm *>(r.HOZ),
                                    static_cast<const Tqzm *>(r.HOS)}) {
            const QLabel *label = control->CaptionLabel();
            EXPECT_LE(label->fontMetrics().horizontalAdvance(qz::withoutMnemonics(label->text())), label->width())
                << str(label->text());
        }
    }
    // The largest fee of every table fits its output field.
    for (const TForm3::FeeRow &r : form->rows()) {
        typeInto(r.ak, "1000000000");
        typeInto(r.HOZ, "5");
        press(r.Button);
        EXPECT_TRUE(r.HOS->toolTip().isEmpty() || r.HOS->toolTip().startsWith("aK über")) << str(r.HOS->toolTip());
    }
    const QString dir = QStringLiteral(QZ_BINARY_DIR) + "/test-output";
    QDir().mkpath(dir);
    EXPECT_TRUE(form->grab().toImage().save(dir + "/hoai_tabellen_minimum.png"));
}

// ---- screenshots ----

// The window as grabbed, with the tooltip shown (a window of its own) drawn
// in where it stands.
QImage grabWithToolTip(QWidget *form)
{
    QImage image = form->grab().toImage();
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->inherits("QTipLabel") && top->isVisible()) {
            QPainter painter(&image);
            painter.drawPixmap(form->mapFromGlobal(top->pos()), top->grab());
        }
    }
    return image;
}

// The window after typing, with the focus in the § 54 row (whose captions and
// button show their mnemonics), and with the tooltip of a clamped amount;
// saved to test-output/hoai_tabellen_keyboard.png and _tooltip.png.
TEST_F(Window, ScreenshotsOfMnemonicsAndToolTips)
{
    const std::pair<const char *, const char *> inputs[] = {
        {"100000", "3"}, {"123456789012345", "2"}, {"5000", "1"}, {"750000", "4"}, {"100000", "9"}};
    for (std::size_t i = 0; i < form->rows().size(); ++i) {
        const TForm3::FeeRow &r = form->rows()[i];
        typeInto(r.ak, inputs[i].first);
        typeInto(r.HOZ, inputs[i].second);
        QTest::keyClick(r.HOZ->EditControl(), Qt::Key_Return);
    }
    const TForm3::FeeRow &r = row("054");
    r.HOZ->EditControl()->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    const QString dir = QStringLiteral(QZ_BINARY_DIR) + "/test-output";
    QDir().mkpath(dir);
    EXPECT_TRUE(form->grab().toImage().save(dir + "/hoai_tabellen_keyboard.png"));

    QWidget *editor = r.HOS->EditControl();
    QHelpEvent help(QEvent::ToolTip, QPoint(10, 10), editor->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(editor, &help);
    QApplication::processEvents();
    EXPECT_EQ(str(QToolTip::text()), "aK unter der ersten Tafelzeile: Honorar der ersten Zeile");
    EXPECT_TRUE(grabWithToolTip(form.get()).save(dir + "/hoai_tabellen_tooltip.png"));
    QToolTip::hideText();

    QWidget *amount = row("043").ak->EditControl();
    QHelpEvent helpAmount(QEvent::ToolTip, QPoint(10, 10), amount->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(amount, &helpAmount);
    QApplication::processEvents();
    EXPECT_EQ(str(QToolTip::text()), "123.456.789.012.345,00 €");
    EXPECT_TRUE(grabWithToolTip(form.get()).save(dir + "/hoai_tabellen_tooltip_amount.png"));
    QToolTip::hideText();
}
namespace {

// ---- desktop: dark palette, keyboard, screen readers ----

// Under a dark desktop palette every field's text reads on its state colour
// and every caption on the window; the picture goes to
// $QZ_SHOTS_DIR/dark-test-window.png when asked for.
TEST(WindowOnADarkDesktop, FieldsAndCaptionsRead)
{
    const qz::test::ScopedDarkDesktop dark;
    TForm3 form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.activateWindow();
    (void)QTest::qWaitForWindowActive(&form);
    const char *const inputs[][2] = {{"100000", "3"}, {"60000", "2"}, {"abc", "1"}, {"750000", "4"}, {"", ""}};
    for (std::size_t i = 0; i < form.rows().size(); ++i) {
        const TForm3::FeeRow &r = form.rows()[i];
        if (!*inputs[i][0])
            continue;
        QTest::mouseClick(r.ak->EditControl(), Qt::LeftButton);
        QTest::keyClick(r.ak->EditControl(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(r.ak->EditControl(), inputs[i][0]);
        QTest::keyClick(r.ak->EditControl(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), inputs[i][1]);
        if (i < 2) {
            std::vector<qz::MessageRequest> shown;
            const qz::test::MessageRecording recording(shown);
            QTest::mouseClick(r.Button, Qt::LeftButton);
        }
    }
    form.rows()[3].ak->EditControl()->setFocus();
    QApplication::processEvents();
    for (Tqzm *control : form.findChildren<Tqzm *>()) {
        SCOPED_TRACE(control->objectName().toStdString());
        QWidget *editor = control->EditControl();
        const QPalette &palette = editor->palette();
        EXPECT_GE(qz::contrastRatio(palette.color(QPalette::Text), palette.color(QPalette::Base)), qz::kReadableContrast)
            << palette.color(QPalette::Text).name().toStdString() << " on "
            << palette.color(QPalette::Base).name().toStdString();
        ASSERT_NE(control->CaptionLabel(), nullptr);
        EXPECT_GE(qz::contrastRatio(control->CaptionLabel()->palette().color(QPalette::WindowText),
                                    control->palette().color(QPalette::Window)),
                  qz::kReadableContrast);
    }
    EXPECT_TRUE(qz::test::saveShot(&form, QStringLiteral("dark-test-window")));
}

// Return and Enter press whichever push button has the focus, as in the
// program (its application setup installs the keys).
TEST_F(HiddenButton, ReturnAndEnterOnTheFocusedGeneratorButtonPressIt)
{
    qz::installButtonReturnKeys();
    form->Button1->show();
    const QString written = form->generatorOutputDirectory() + QStringLiteral("/HOT.pas");
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(int(key));
        QFile::remove(written);
        shown.clear();
        form->Button1->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(form->Button1->hasFocus());
        QTest::keyClick(form->Button1, key);
        EXPECT_TRUE(QFile::exists(written));
        EXPECT_EQ(shown.size(), 1u) << "pressed once";
    }
}

// Screen readers hear the captions as the fields' names; the fee field is
// read-only; the focus is framed in the highlight colour wherever it is.
TEST_F(Window, FieldsAreNamedByCaptionTheFeeIsReadOnlyAndFocusIsFramed)
{
    for (const TForm3::FeeRow &r : form->rows()) {
        SCOPED_TRACE(r.key);
        const struct {
            Tqzm *field;
            const char *name;
            bool readOnly;
        } fields[] = {{r.ak, "aK", false}, {r.HOZ, "HOZ", false}, {r.HOS, "= Honorarsatz", true}};
        for (const auto &f : fields) {
            SCOPED_TRACE(f.name);
            QAccessibleInterface *editor = QAccessible::queryAccessibleInterface(f.field->EditControl());
            ASSERT_NE(editor, nullptr);
            EXPECT_EQ(str(editor->text(QAccessible::Name)), f.name);
            EXPECT_EQ(bool(editor->state().readOnly), f.readOnly);

            f.field->EditControl()->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            qz::FocusFrame *frame = f.field->QzmFocusFrame();
            ASSERT_NE(frame, nullptr);
            EXPECT_TRUE(frame->isVisible());
            EXPECT_EQ(frame->geometry(), f.field->EditControl()->geometry());
            const QImage image = form->grab().toImage();
            const QPoint corner = f.field->EditControl()->mapTo(form.get(), QPoint(0, 0)) * image.devicePixelRatio();
            EXPECT_EQ(image.pixelColor(corner), frame->frameColor());
        }
        r.Button->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_FALSE(r.HOS->QzmFocusFrame()->isVisible()) << "the frame leaves with the focus";
    }
}

} // namespace
