// SPDX-License-Identifier: MIT
// The edit kinds Tqzm_EDT_, Tqzm_EDI_, Tqzm_EDC_, Tqzm_MEM_ (and the date
// kind in its date-only form): the value protocol driven by typed keys.

#include "controls_test_support.h"
#include "tests/common/qt_gtest_printers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <functional>
#include <memory>

namespace {

// One row per edit kind: a factory plus the texts the kind must give back after a program write
// and after typed keys. Each ValueProtocol test builds its control from a row and walks it through
// the shared protocol, in which the first write fixes the reference, typing changes the value,
// undo returns to the reference and accept moves it. The first and typed texts of a row must stand
// for different values, because the tests tell changed from unchanged by them.
struct KindCase {
    const char *name;
    // A factory rather than a widget, because the rows are made before the fixture has created the
    // form that becomes the parent.
    std::function<Tqzm *(QWidget *)> make;
    int typeCode;
    int fieldCode;
    QString first;          // written with QzmText; becomes the reference value
    QString firstRead;      // QzmText read after that
    QString firstSQL;       // the value's SQL text in the MySQL dialect
    QString typed;          // keys typed over the editor's text
    QString typedRead;      // QzmText read after typing
    // Kept apart from typedRead because the two can differ: the currency row reads back "250,5"
    // with the German comma, while its SQL text is 250.5 with a point.
    QString typedSQL;
};

// The widget that takes the keys of a kind.
QWidget *keyTarget(Tqzm *control)
{
    // The date kind is built from several widgets, so keys must go to its inner line edit. That is
    // also the widget that editorReadOnly has to ask, and returning it here lets the QLineEdit
    // branch there serve the date kind as well.
    if (auto *date = qobject_cast<Tqzm_EDD_ *>(control))
        return date->DateEditor()->lineEdit();
    return control->EditControl();
}

// Qt has no common read-only property for these editors, so the target is matched against each
// editor family in turn. A kind with some other editor class needs its own branch here.
bool editorReadOnly(Tqzm *control)
{
    QWidget *target = keyTarget(control);
    if (auto *line = qobject_cast<QLineEdit *>(target))
        return line->isReadOnly();
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(target))
        return spin->isReadOnly();
    if (auto *memo = qobject_cast<QPlainTextEdit *>(target))
        return memo->isReadOnly();
    // An unmatched editor reports as writable, so a new kind without a branch fails the
    // EXPECT_TRUE checks of the read-only test instead of passing unnoticed.
    return false;
}

// Rows for the five kinds. The SQL texts show each kind's quoting: text, memo and date are quoted,
// with the apostrophe in Müller's doubled, while integer and currency are bare numbers.
std::vector<KindCase> kindCases()
{
    return {
        {"EDT", [](QWidget *p) { return new Tqzm_EDT_(p); }, 2, 2, "Müller's", "Müller's", "'Müller''s'", "Meier",
         "Meier", "'Meier'"},
        {"EDI", [](QWidget *p) { return new Tqzm_EDI_(p); }, 1, 3, "12", "12", "12", "42", "42", "42"},
        {"EDC", [](QWidget *p) {
             // Pins the locale, so that "250,5" reads as 250.5 whatever locale the test machine
             // runs with.
             auto *currency = new Tqzm_EDC_(p);
             currency->Editor()->setLocale(QLocale(QLocale::German, QLocale::Germany));
             return currency;
         },
         3, 5, "100", "100", "100", "250,5", "250,5", "250.5"},
        {"MEM", [](QWidget *p) { return new Tqzm_MEM_(p); }, 6, 18, "Zeile", "Zeile", "'Zeile'", "neu", "neu",
         "'neu'"},
        {"EDD", [](QWidget *p) {
             auto *date = new Tqzm_EDD_(p);
             // Without a time part the typed date "01.02.2013" reads back with midnight,
             // "20130201000000", and no time text has to be set for the row.
             date->SetQzmFieldWidth2(0);
             return date;
         },
         4, 4, "20121224000000", "20121224000000", "'20121224000000'", "01.02.2013", "20130201000000",
         "'20130201000000'"},
    };
}

// The form owns the control through the Qt parent link, so the raw pointer is valid until the
// fixture is destroyed and must not be deleted by a test.
class ValueProtocol : public ::testing::TestWithParam<KindCase> {
protected:
    void SetUp() override
    {
        form = std::make_unique<QWidget>();
        form->resize(400, 100);
        // The kind under test is chosen here; from this point on the tests use the Tqzm base
        // interface alone.
        control = GetParam().make(form.get());
        control->resize(300, 60);
    }
    std::unique_ptr<QWidget> form;
    Tqzm *control = nullptr;
};

// Runs one control through the whole cycle, so each block depends on the state the block before it
// left. For the integer row the value goes 12, 42, 12 by undo, 42 accepted, then 12 again, which
// is now a change because the reference has become 42.
TEST_P(ValueProtocol, ReferenceValueEditingUndoAndAccept)
{
    const KindCase &c = GetParam();
    EXPECT_EQ(control->QzmTypeCode(), c.typeCode);
    EXPECT_EQ(control->QzmFieldCode(), c.fieldCode);

    control->SetQzmEditMode(true);
    control->SetQzmText(c.first);
    EXPECT_EQ(control->GetQzmText(), c.firstRead);
    EXPECT_FALSE(control->QzmModified());
    EXPECT_EQ(control->QzmColor(), 0xF5F5F5);
    EXPECT_EQ(control->QzmTextSQL(), QString());   // no manager: no SQL text
    EXPECT_EQ(qztest::mySqlText(control), c.firstSQL);

    // Typing replaces the text already in the editor, so typedRead is the typed text by itself and
    // not an addition to the first one.
    qztest::typeInto(keyTarget(control), c.typed);
    EXPECT_EQ(control->GetQzmText(), c.typedRead);
    EXPECT_TRUE(control->QzmModified());
    EXPECT_EQ(control->QzmColor(), 0xC0FFFF);
    EXPECT_EQ(qztest::mySqlText(control), c.typedSQL);

    control->QzmExecute_OrgToVal();   // undo
    EXPECT_EQ(control->GetQzmText(), c.firstRead);
    EXPECT_FALSE(control->QzmModified());
    EXPECT_EQ(control->QzmColor(), 0xF5F5F5);

    // The undo above has put the first text back, so the keys are typed once more to have a
    // changed value to accept.
    qztest::typeInto(keyTarget(control), c.typed);
    control->QzmExecute_ValToOrg();   // accept
    EXPECT_FALSE(control->QzmModified());
    EXPECT_EQ(control->QzmColor(), 0xF5F5F5);
    EXPECT_EQ(control->GetQzmText(), c.typedRead);

    // A later QzmText write changes only the value: the reference stays.
    control->SetQzmText(c.first);
    EXPECT_TRUE(control->QzmModified());
    EXPECT_EQ(control->QzmColor(), 0xC0FFFF);
}

// Two switches decide whether keys are taken: edit mode must be on and the output flag must be
// off. The output flag wins, which is why turning edit mode on again further down does not unlock
// the editor.
TEST_P(ValueProtocol, DisplayModeAndOutputFieldAreReadOnly)
{
    const KindCase &c = GetParam();
    control->SetQzmText(c.first);
    EXPECT_TRUE(editorReadOnly(control));   // display mode from construction on
    // The keys are really sent to the read-only editor. Reading the first text afterwards proves
    // that they are refused, not just that a flag is set.
    qztest::typeInto(keyTarget(control), c.typed);
    EXPECT_EQ(control->GetQzmText(), c.firstRead);
    EXPECT_EQ(control->QzmColor(), 0xC8D0D4);

    control->SetQzmEditMode(true);
    EXPECT_FALSE(editorReadOnly(control));
    EXPECT_FALSE(control->GetReadOnly());
    control->SetQzmAusgabeFeld(true);
    EXPECT_TRUE(editorReadOnly(control));
    control->SetQzmEditMode(true);
    EXPECT_TRUE(editorReadOnly(control));
    // An unchanged output field has the same colour in edit mode as a field in display mode.
    // OutputField below covers the different colour of a changed one.
    EXPECT_EQ(control->QzmColor(), 0xC8D0D4);
    control->SetQzmEditMode(false);
    EXPECT_TRUE(control->GetReadOnly());
}

// Counts are compared with a snapshot instead of fixed numbers, since one typed text can raise
// several change events, for example one for each key of "Meier".
TEST_P(ValueProtocol, EventsOnlyInEditModeAndNotAtDesignTime)
{
    const KindCase &c = GetParam();
    int changes = 0;
    QObject::connect(control, &Tqzm::OnChange, [&](Tqzm *Sender) {
        EXPECT_EQ(Sender, control);
        ++changes;
    });
    control->SetQzmText(c.first);
    control->SetQzmEditMode(true);
    // Taken after the first write and the switch to edit mode, so that events from the setup
    // cannot stand in for those the typing has to raise.
    const int afterSetup = changes;
    qztest::typeInto(keyTarget(control), c.typed);
    EXPECT_GT(changes, afterSetup);

    const int afterTyping = changes;
    control->setDesigning(true);
    // This write does change the text, from the typed one back to the first, so an unchanged count
    // shows that design time holds the event back and not that nothing happened.
    control->SetQzmText(c.first);
    EXPECT_EQ(changes, afterTyping);
}

// Counts the palette changes of one widget.
class PaletteChanges : public QObject {
public:
    // The counter watches from the moment it is built, so create it after the setup steps that are
    // allowed to repaint. Qt drops the filter by itself when the counter is destroyed.
    explicit PaletteChanges(QWidget *widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::PaletteChange)
            ++count;
        // Passing the event on lets the widget still handle its palette change; returning true
        // here would swallow it and alter the behaviour being measured.
        return QObject::eventFilter(watched, event);
    }
};

TEST_P(ValueProtocol, FirstWriteInEditModeIsNoChangeAtAnyMoment)
{
    // A stored form writes its texts in edit mode: the field must neither
    // read as modified to its change handlers nor flash the changed colour.
    const KindCase &c = GetParam();
    // Entering edit mode recolours the field from 0xC8D0D4 to 0xF5F5F5. It therefore has to come
    // before the palette counter is installed, or that legitimate change would be counted.
    control->SetQzmEditMode(true);
    std::vector<bool> modifiedSeen;
    // The state is sampled inside the handler because a check after SetQzmText returns would miss
    // a field that reads as modified for just the moment its handlers run.
    QObject::connect(control, &Tqzm::OnChange, [&](Tqzm *) { modifiedSeen.push_back(control->QzmModified()); });
    PaletteChanges repaints(control->EditControl());
    control->SetQzmText(c.first);
    for (bool modified : modifiedSeen)
        EXPECT_FALSE(modified);
    // A final colour of 0xF5F5F5 alone would not reveal a short switch to the changed colour and
    // back; the count of palette changes does.
    EXPECT_EQ(repaints.count, 0);
    EXPECT_EQ(control->QzmColor(), 0xF5F5F5);
}

// At run time the second of two writes is a change against the first. At design time the reference
// moves along with each write, so the field stays unmodified although its text has changed.
TEST_P(ValueProtocol, DesignTimeWritesAlwaysSetTheReference)
{
    const KindCase &c = GetParam();
    control->setDesigning(true);
    control->SetQzmEditMode(true);
    control->SetQzmText(c.first);
    control->SetQzmText(c.typedRead);
    EXPECT_FALSE(control->QzmModified());
    EXPECT_EQ(control->GetQzmText(), c.typedRead);
}

// The mandatory flag decides whether emptiness matters: a filled field passes with and without it,
// an emptied one fails once it is set.
TEST_P(ValueProtocol, MandatoryFieldIsPlausibleOnlyWithAValue)
{
    const KindCase &c = GetParam();
    control->SetQzmText(c.first);
    EXPECT_TRUE(control->QzmIsPlausiZwang());
    control->SetQzmZwang(true);
    EXPECT_TRUE(control->QzmIsPlausiZwang());
    control->SetQzmText(QString());
    EXPECT_FALSE(control->QzmIsPlausiZwang());
    control->SetQzmEditMode(true);
    // Accepting the empty text makes it the reference, so the field counts as unchanged and the
    // colour read next is that of a mandatory field without a value, not that of a change.
    control->QzmExecute_ValToOrg();
    EXPECT_EQ(control->QzmColor(), 0xF4DEA4);
}

// The generator turns the row name into the last part of the test name, so names must be unique
// and consist of letters, digits or underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(EditKinds, ValueProtocol, ::testing::ValuesIn(kindCases()),
                         [](const ::testing::TestParamInfo<KindCase> &info) { return std::string(info.param.name); });

// ---- kind by kind ----

TEST(TextField, TypedValuesAndEditorProperties)
{
    Tqzm_EDT_ control;
    control.SetQzmMaxText(5);
    control.SetQzmEditMode(true);
    // Eight keys against a limit of five: the surplus keys are dropped and "abcde" remains.
    qztest::typeInto(control.EditControl(), "abcdefgh");
    EXPECT_EQ(control.QzmValue(), "abcde");
    EXPECT_EQ(control.GetQzmMaxText(), 5);
    control.SetPasswordChar("*");
    EXPECT_EQ(control.Editor()->echoMode(), QLineEdit::Password);
    // A blank stands for no password character, so it is the way back to readable text.
    control.SetPasswordChar(" ");
    EXPECT_EQ(control.Editor()->echoMode(), QLineEdit::Normal);
    control.SetQzmAlignment(Tqzm::taRightJustify);
    EXPECT_EQ(control.GetQzmAlignment(), Tqzm::taRightJustify);
    EXPECT_TRUE(control.Editor()->alignment() & Qt::AlignRight);
    control.SetQzmValueOrg("abcde");
    EXPECT_FALSE(control.QzmModified());
    control.SetQzmText("  ");
    control.SetQzmZwang(true);
    EXPECT_FALSE(control.QzmIsPlausiZwang());   // blanks only count as empty
}

// The length limit binds typing, not program writes, so stored text longer than the field is not
// cut when it is loaded. The steps shrink one text: seven characters are kept over the limit,
// Backspace still works at seven, and a full retype ends at the new limit of four.
TEST(TextField, LongerTextWrittenByTheProgramIsKeptWhole)
{
    QWidget form;
    auto *control = new Tqzm_EDT_(&form);
    control->SetQzmMaxText(5);
    control->SetQzmEditMode(true);
    control->SetQzmText("abcdefg");
    EXPECT_EQ(control->GetQzmText(), "abcdefg");
    EXPECT_FALSE(control->QzmModified());
    control->SetQzmMaxText(4);   // a new limit does not cut it either
    EXPECT_EQ(control->GetQzmText(), "abcdefg");
    // With false as third argument the helper leaves the present text in place instead of typing
    // over it, so the key is an attempt to lengthen a text that is already over the limit.
    qztest::typeInto(control->EditControl(), "x", false);   // no longer than it is
    EXPECT_EQ(control->GetQzmText(), "abcdefg");
    QTest::keyClick(control->EditControl(), Qt::Key_Backspace);
    EXPECT_EQ(control->GetQzmText(), "abcdef");
    qztest::typeInto(control->EditControl(), "uvwxyz");   // typing stays within the limit
    EXPECT_EQ(control->GetQzmText(), "uvwx");
    EXPECT_EQ(control->GetQzmMaxText(), 4);
}

// A character outside the BMP (an emoji, two UTF-16 code units) that does
// not fit the field's length any more is left out whole, whether typed (one
// key event with its text) or pasted: the field never holds half of it.
TEST(TextField, LengthLimitNeverSplitsACharacter)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    // The emoji counts as two units. After "abcd" with a limit of five one unit is free, so it is
    // left out; after "abc" two are free and it fits exactly, giving a length of five.
    const struct {
        const char *how;
        const char *before;   // typed first
        int maxText;
        const char *expected;
    } cases[] = {
        {"typed at the limit", "abcd", 5, "abcd"},
        {"typed with room", "abc", 5, "abc\xF0\x9F\x98\x80"},
        {"pasted at the limit", "abcd", 5, "abcd"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        QWidget form;
        auto *control = new Tqzm_EDT_(&form);
        control->SetQzmMaxText(c.maxText);
        control->SetQzmEditMode(true);
        qztest::typeInto(control->EditControl(), c.before);
        auto *editor = qobject_cast<QLineEdit *>(control->EditControl());
        ASSERT_NE(editor, nullptr);
        // The row's name chooses the route, so a row meant to paste must have a name beginning
        // with "pasted".
        if (QByteArray(c.how).startsWith("pasted")) {
            // The trailing z would fit into the one free unit by itself. Expecting plain "abcd"
            // therefore also checks that the pasted text is cut at the emoji and not resumed
            // behind it.
            QApplication::clipboard()->setText(emoji + QStringLiteral("z"));
            QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, emoji, Qt::NoModifier);
        }
        EXPECT_EQ(control->GetQzmText(), QString::fromUtf8(c.expected));
        // A surrogate is accepted only if the complete emoji is in the text, so a single leftover
        // half makes the check fail.
        for (const QChar ch : control->GetQzmText())
            EXPECT_FALSE(ch.isSurrogate() && !control->GetQzmText().contains(emoji)) << "half a character";
    }
}

// Visiting a field must not rewrite its text. "007" and " 7" are the telling samples, since
// turning them into a number and back would give "7" and make an untouched field look changed.
TEST(IntegerField, LeavingTheFieldWithoutAnEditKeepsItsText)
{
    for (const char *text : {"", "12a", " 7", "007"}) {
        SCOPED_TRACE(text);
        QWidget form;
        auto *control = new Tqzm_EDI_(&form);
        auto *other = new QLineEdit(&form);
        other->move(0, 40);
        control->SetQzmEditMode(true);
        control->SetQzmText(text);
        qztest::typeInto(control->EditControl(), QString(), false);   // focus in, no key
        other->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(control->GetQzmText(), text);
        EXPECT_FALSE(control->QzmModified());
        EXPECT_EQ(control->QzmColor(), 0xF5F5F5);
    }
}

// Text that is not wholly a number counts as 0, so "12a" does not give 12, yet the text itself is
// kept for display. A mandatory field refuses it until a real number such as 7 is written.
TEST(IntegerField, TextThatIsNoNumberReadsZero)
{
    QWidget form;
    auto *control = new Tqzm_EDI_(&form);
    control->SetQzmText("12a");
    form.show();
    EXPECT_EQ(control->GetQzmText(), "12a");   // survives showing the spin editor
    EXPECT_EQ(control->QzmValue(), 0);
    EXPECT_EQ(qztest::mySqlText(control), "0");
    control->SetQzmZwang(true);
    EXPECT_FALSE(control->QzmIsPlausiZwang());
    control->SetQzmValue(7);
    EXPECT_EQ(control->GetQzmText(), "7");
    EXPECT_TRUE(control->QzmIsPlausiZwang());
    control->SetQzmValueOrg(7);
    EXPECT_FALSE(control->QzmModified());
    EXPECT_EQ(control->QzmValueOrg(), 7);
}

TEST(IntegerField, LimitsAndTypedDigits)
{
    QWidget form;
    auto *control = new Tqzm_EDI_(&form);
    control->SetQzmText("0");
    control->SetQzmEditMode(true);
    qztest::typeInto(control->EditControl(), "3x");   // the spin editor takes digits only
    EXPECT_EQ(control->GetQzmText(), "3");
    EXPECT_EQ(control->QzmValue(), 3);
    control->SetQzmIntMinimum(1);
    control->SetQzmIntMaximum(6);
    EXPECT_EQ(control->Editor()->minimum(), 1);
    EXPECT_EQ(control->Editor()->maximum(), 6);
    control->SetQzmIntMinimum(0);
    control->SetQzmIntMaximum(0);
    EXPECT_EQ(control->Editor()->maximum(), std::numeric_limits<int>::max());   // 0 and 0: no limit
}

// Amounts typed key by key into a currency field, read the way the locale
// writes numbers; text that is no number stays as typed, in the error state.
TEST(CurrencyField, TypedAmountsReadAsTheLocaleWritesNumbers)
{
    // Marks rows where the locale can read no number. It is compared with == below, which is exact
    // because the same constant is on both sides, but no row may use -999 as a real amount.
    constexpr double kNo = -999;   // no number in that locale
    // Each text is read under both locales because the separators swap roles: "100,000" is 100 in
    // German and 100000 in English. Grouping must be regular, so German "12.5" is no number, as
    // the point there must be followed by three digits. The English "-1.234" shows that the
    // display rounds to -1.23 while the value keeps its third decimal.
    const struct {
        const char *typed;
        double german;
        const char *germanShown;   // after leaving the field
        double english;
        const char *englishShown;
    } cases[] = {
        {"30.000", 30000, "30.000,00 €", 30, "30.00 €"},
        {"100.000", 100000, "100.000,00 €", 100, "100.00 €"},
        {"100000", 100000, "100.000,00 €", 100000, "100,000.00 €"},
        {"1.000,50", 1000.5, "1.000,50 €", kNo, "1.000,50"},
        {"1.234,56", 1234.56, "1.234,56 €", kNo, "1.234,56"},
        {"12,5", 12.5, "12,50 €", kNo, "12,5"},
        {"12.5", kNo, "12.5", 12.5, "12.50 €"},
        {"100,000", 100, "100,00 €", 100000, "100,000.00 €"},
        {"-1.234", -1234, "-1.234,00 €", -1.234, "-1.23 €"},
        {"1e3", 1000, "1.000,00 €", 1000, "1,000.00 €"},
        {"1.23,4", kNo, "1.23,4", kNo, "1.23,4"},
        {"abc", kNo, "abc", kNo, "abc"},
        {"", 0, "", 0, ""},   // empty: no amount, reads 0
        {"  7 ", 7, "7,00 €", 7, "7.00 €"},
    };
    for (const QLocale &locale : {QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::English, QLocale::UnitedStates)}) {
        const bool german = locale.language() == QLocale::German;
        SCOPED_TRACE(locale.name().toStdString());
        QWidget form;
        // The field gets its locale from the form, unlike the tests that set it on the editor
        // directly.
        form.setLocale(locale);
        auto *field = new Tqzm_EDC_(&form);
        field->SetQzmDblDisplayFormat(QStringLiteral(",0.00 €;-,0.00 €"));
        field->SetQzmEditMode(true);
        field->SetQzmText(QStringLiteral("0"));
        auto *other = new QLineEdit(&form);
        other->move(0, 40);
        // One field takes all rows in turn, so a valid row after an invalid one, such as the empty
        // text after "abc", also checks that the error state and its tooltip are cleared.
        for (const auto &c : cases) {
            SCOPED_TRACE(c.typed);
            const double expected = german ? c.german : c.english;
            const QString shown = QString::fromUtf8(german ? c.germanShown : c.englishShown);
            qztest::typeInto(field->EditControl(), QString::fromUtf8(c.typed));
            // The display format and the error state appear when the focus leaves, so the focus
            // has to move before the shown text is compared.
            other->setFocus();
            QApplication::processEvents();
            // The qualified call reads what QLineEdit itself holds, which is the formatted text on
            // the screen.
            EXPECT_EQ(field->Editor()->QLineEdit::text(), shown);
            if (expected == kNo) {
                EXPECT_EQ(field->QzmValue(), 0.0);
                EXPECT_EQ(field->GetQzmText(), QString::fromUtf8(c.typed));   // kept as typed
                EXPECT_EQ(field->QzmInputError(), "Keine gültige Zahl");
                EXPECT_TRUE(field->QzmInputErrorShown());
                EXPECT_EQ(field->QzmColor(), qz::kInvalidInputColor);
                EXPECT_EQ(field->EditControl()->toolTip(), "Keine gültige Zahl");
                // The value reads 0 and so equals the reference, yet the field must count as
                // modified: text that cannot be read is a change of its own.
                EXPECT_TRUE(field->QzmModified());
            } else {
                EXPECT_DOUBLE_EQ(field->QzmValue(), expected);
                EXPECT_EQ(field->QzmInputError(), QString());
                EXPECT_FALSE(field->QzmInputErrorShown());
                // The reference is 0, so the row with the empty text, which reads 0, is unchanged
                // and has the normal colour; the other valid rows differ from it.
                EXPECT_EQ(field->QzmColor(), expected == 0 ? 0xF5F5F5 : 0xC0FFFF);
                EXPECT_EQ(field->EditControl()->toolTip(), QString());
            }
        }
    }
}

// The error message and the user's hint share one tooltip, so the test follows it as well: the
// message replaces the hint while the error shows, and the hint must return when the text is
// mended.
TEST(CurrencyField, ErrorStateShowsOnLeavingAndEndsWhenMended)
{
    QWidget form;
    form.setLocale(QLocale(QLocale::German, QLocale::Germany));
    auto *field = new Tqzm_EDC_(&form);
    field->SetQzmEditMode(true);
    field->SetQzmText(QStringLiteral("5"));
    field->SetShowHint(true);
    field->SetHint(QStringLiteral("Betrag in Euro"));
    auto *other = new QLineEdit(&form);
    other->move(0, 40);
    qztest::typeInto(field->EditControl(), QStringLiteral("1.2"));   // on the way to 1.234,56
    EXPECT_EQ(field->QzmInputError(), "Keine gültige Zahl");
    EXPECT_FALSE(field->QzmInputErrorShown());                       // not while typing
    EXPECT_EQ(field->QzmColor(), 0xC0FFFF);
    other->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(field->QzmInputErrorShown());
    EXPECT_EQ(field->EditControl()->toolTip(), "Keine gültige Zahl");
    field->SetFocus();
    QApplication::processEvents();
    // End puts the cursor behind "1.2", so the next keys extend it to "1.234" instead of replacing
    // it or landing in front.
    QTest::keyClick(field->EditControl(), Qt::Key_End);
    QTest::keyClicks(field->EditControl(), "34");                    // 1.234: a number again
    EXPECT_FALSE(field->QzmInputErrorShown());
    EXPECT_DOUBLE_EQ(field->QzmValue(), 1234.0);
    EXPECT_EQ(field->QzmColor(), 0xC0FFFF);
    EXPECT_EQ(field->EditControl()->toolTip(), "Betrag in Euro");    // the hint is back
    // Undo puts the reference value back and ends an error state too.
    qztest::typeInto(field->EditControl(), QStringLiteral("x"));
    other->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(field->QzmInputErrorShown());
    field->QzmExecute_OrgToVal();
    EXPECT_FALSE(field->QzmInputErrorShown());
    EXPECT_DOUBLE_EQ(field->QzmValue(), 5.0);
    EXPECT_FALSE(field->QzmModified());
}

// The results are the same in both locales, because an integer field takes no separator of either
// kind. Even "1.000", which a German currency field would read as one thousand, is kept as text
// and reads 0.
TEST(IntegerField, TypedDecimalSeparatorIsKeptAsNoWholeNumber)
{
    for (const QLocale &locale : {QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::English, QLocale::UnitedStates)}) {
        SCOPED_TRACE(locale.name().toStdString());
        for (const char *typed : {"3,5", "3.5", "1.000", ","}) {
            SCOPED_TRACE(typed);
            QWidget form;
            form.setLocale(locale);
            auto *field = new Tqzm_EDI_(&form);
            field->SetQzmEditMode(true);
            field->SetQzmText(QStringLiteral("0"));
            auto *other = new QLineEdit(&form);
            other->move(0, 40);
            qztest::typeInto(field->EditControl(), QString::fromUtf8(typed));
            EXPECT_EQ(field->GetQzmText(), QString::fromUtf8(typed));   // not 35, not dropped
            other->setFocus();
            QApplication::processEvents();
            EXPECT_EQ(field->GetQzmText(), QString::fromUtf8(typed));
            EXPECT_EQ(field->QzmValue(), 0);
            EXPECT_EQ(qztest::mySqlText(field), "0");   // no digits from around the separator
            EXPECT_EQ(field->QzmInputError(), "Keine ganze Zahl");
            EXPECT_EQ(field->QzmColor(), qz::kInvalidInputColor);
            EXPECT_EQ(field->EditControl()->toolTip(), "Keine ganze Zahl");
            // Typing a plain 4 afterwards shows that the field recovers: the message goes, and the
            // colour is that of a change because the reference is 0.
            qztest::typeInto(field->EditControl(), QStringLiteral("4"));
            other->setFocus();
            QApplication::processEvents();
            EXPECT_EQ(field->QzmValue(), 4);
            EXPECT_EQ(field->QzmInputError(), QString());
            EXPECT_EQ(field->QzmColor(), 0xC0FFFF);
        }
    }
}

// The spin editor fixes an emptied or unfinished number up when the focus
// leaves; the field is coloured by what it then holds.
TEST(IntegerField, FixedUpTextOnLeavingIsColouredAsHeld)
{
    for (const char *typed : {"", "-", "+"}) {
        SCOPED_TRACE(typed);
        QWidget form;
        auto *field = new Tqzm_EDI_(&form);
        field->SetQzmEditMode(true);
        field->SetQzmText(QStringLiteral("0"));
        auto *other = new QLineEdit(&form);
        other->move(0, 40);
        qztest::typeInto(field->EditControl(), QString::fromUtf8(typed));
        EXPECT_EQ(field->QzmColor(), 0xC0FFFF);   // "" or "-" differs from "0"
        other->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(field->GetQzmText(), "0");
        EXPECT_FALSE(field->QzmModified());
        EXPECT_EQ(field->QzmColor(), 0xF5F5F5);
    }
}

TEST(CurrencyField, ModifiedBeyondOneMillionth)
{
    Tqzm_EDC_ control;
    control.SetQzmText("100");
    EXPECT_DOUBLE_EQ(control.QzmValueOrg(), 100.0);
    control.SetQzmValue(100.0000005);
    EXPECT_FALSE(control.QzmModified());
    control.SetQzmValue(100.00001);
    EXPECT_TRUE(control.QzmModified());
}

TEST(CurrencyField, NullValueAndEmptyEditor)
{
    Tqzm_EDC_ control;
    EXPECT_DOUBLE_EQ(control.GetQzmDblNullValue(), 1.23456e+40);
    control.SetQzmValue(1.23456e+40);
    EXPECT_EQ(qztest::mySqlText(&control), "NULL");
    control.SetQzmText(QString());
    EXPECT_DOUBLE_EQ(control.QzmValue(), 0.0);   // empty reads 0 and is written as a number
    EXPECT_EQ(qztest::mySqlText(&control), "0");
    control.SetQzmText("abc");
    EXPECT_DOUBLE_EQ(control.QzmValue(), 0.0);
}

TEST(CurrencyField, ReferenceTextReadsCommaAsPoint)
{
    Tqzm_EDC_ control;
    control.SetQzmText("1234,5");
    EXPECT_DOUBLE_EQ(control.QzmValueOrg(), 1234.5);
    EXPECT_DOUBLE_EQ(control.QzmValue(), 1234.5);
    control.SetQzmValueOrg(3);   // leaves the reference text alone
    control.QzmExecute_OrgToVal();
    EXPECT_DOUBLE_EQ(control.QzmValue(), 1234.5);
}

TEST(CurrencyField, ShowsTheDisplayFormatOutOfEditing)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    QWidget form;
    auto *control = new Tqzm_EDC_(&form);
    control->Editor()->setLocale(german);
    control->SetQzmDblDisplayFormat(",0.00 €;-,0.00 €");
    control->SetQzmDblDecimals(2);
    control->SetQzmAusgabeFeld(true);
    control->SetQzmEditMode(false);
    control->SetQzmValue(2182);
    EXPECT_EQ(control->Editor()->QLineEdit::text(), "2.182,00 €");
    EXPECT_EQ(control->GetQzmText(), "2182");
    // A result written into an output field out of edit mode keeps the disabled colour.
    EXPECT_EQ(control->QzmColor(), 0xC8D0D4);

    auto *input = new Tqzm_EDC_(&form);
    input->Editor()->setLocale(german);
    input->SetQzmDblDisplayFormat(",0.00 €;-,0.00 €");
    input->SetQzmEditMode(true);
    input->SetQzmText("0");
    qztest::typeInto(input->EditControl(), "100000");
    EXPECT_DOUBLE_EQ(input->QzmValue(), 100000.0);
    control->SetFocus();
    QApplication::processEvents();
    EXPECT_EQ(input->Editor()->QLineEdit::text(), "100.000,00 €");
}

// Leaving an output field (edit mode off) is no editing: a value written into
// it keeps the disabled colour when Tab passes through the field, for every
// kind that watches the focus leave its editor.
TEST(OutputField, KeepsTheDisabledColourWhenTabPassesThrough)
{
    const struct {
        const char *name;
        std::function<Tqzm *(QWidget *)> make;
        std::function<void(Tqzm *)> write;   // a result, written as QzmValue
    } cases[] = {
        {"EDC", [](QWidget *p) { return new Tqzm_EDC_(p); },
         [](Tqzm *c) { static_cast<Tqzm_EDC_ *>(c)->SetQzmValue(2182); }},
        {"EDI", [](QWidget *p) { return new Tqzm_EDI_(p); },
         [](Tqzm *c) { static_cast<Tqzm_EDI_ *>(c)->SetQzmValue(7); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget form;
        auto *before = new QLineEdit(&form);
        Tqzm *output = c.make(&form);
        output->move(0, 30);
        output->SetQzmAusgabeFeld(true);
        output->SetQzmEditMode(false);
        auto *after = new QLineEdit(&form);
        after->move(0, 60);
        qztest::typeInto(before, "x");
        c.write(output);
        ASSERT_TRUE(output->QzmModified());
        EXPECT_EQ(output->QzmColor(), 0xC8D0D4);
        QTest::keyClick(before, Qt::Key_Tab);
        ASSERT_TRUE(output->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), after);
        EXPECT_EQ(output->QzmColor(), 0xC8D0D4);
        EXPECT_EQ(output->EditControl()->palette().color(QPalette::Base), QColor(0xD4, 0xD0, 0xC8));
        // In edit mode leaving recolours by the full rule: a changed output.
        output->SetQzmEditMode(true);
        c.write(output);
        QTest::keyClick(after, Qt::Key_Backtab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(output->QzmColor(), 0x80E0E0);
    }
}

TEST(CurrencyField, LimitsApplyToWrittenValues)
{
    Tqzm_EDC_ control;
    control.SetQzmDblMinimum(0);
    control.SetQzmDblMaximum(1000);
    control.SetQzmValue(5000);
    EXPECT_DOUBLE_EQ(control.QzmValue(), 1000.0);
    control.SetQzmValue(-1);
    EXPECT_DOUBLE_EQ(control.QzmValue(), 0.0);
}

TEST(CurrencyField, MandatoryNeedsAnAmount)
{
    Tqzm_EDC_ control;
    control.SetQzmZwang(true);
    control.SetQzmValue(0.0005);
    EXPECT_FALSE(control.QzmIsPlausiZwang());
    control.SetQzmValue(-0.001);
    EXPECT_TRUE(control.QzmIsPlausiZwang());
}

TEST(Memo, NeverModifiedOutOfEditMode)
{
    Tqzm_MEM_ control;
    control.SetQzmText("a");
    control.SetQzmValue("b");
    EXPECT_FALSE(control.QzmModified());
    control.SetQzmEditMode(true);
    EXPECT_TRUE(control.QzmModified());
    EXPECT_EQ(control.QzmColor(), 0xC0FFFF);
}

// The memo's text has CR LF line breaks, as stored memos have them,
// whichever breaks it was given: the editor holds LF.
TEST(Memo, LineBreaksOfAnyFormAreNoChange)
{
    const struct {
        const char *written;
        const char *read;
        const char *shown;
    } cases[] = {{"a\r\nb", "a\r\nb", "a\nb"},
                 {"a\rb", "a\r\nb", "a\nb"},
                 {"a\nb", "a\r\nb", "a\nb"},
                 {"a\r\n\r\nb\r\n", "a\r\n\r\nb\r\n", "a\n\nb\n"},
                 {"a\n\rb\r\r\n", "a\r\n\r\nb\r\n\r\n", "a\n\nb\n\n"},
                 {"ab", "ab", "ab"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.written);
        Tqzm_MEM_ control;
        control.SetQzmText(c.written);
        control.SetQzmEditMode(true);
        EXPECT_EQ(control.GetQzmText(), c.read);
        EXPECT_EQ(control.QzmValue(), c.read);
        EXPECT_EQ(control.QzmValueOrg(), c.read);
        EXPECT_EQ(control.Editor()->toPlainText(), c.shown);
        EXPECT_FALSE(control.QzmModified());
        EXPECT_EQ(control.QzmColor(), 0xF5F5F5);
        control.SetQzmValue(QString(c.shown) + "x");
        EXPECT_TRUE(control.QzmModified());
        control.SetQzmValue(c.shown);
        EXPECT_FALSE(control.QzmModified()) << "LF and CR LF are the same text";
        control.SetQzmValueOrg(c.shown);
        EXPECT_EQ(control.QzmValueOrg(), c.read);
        EXPECT_FALSE(control.QzmModified());
    }
}

// The SQL literal of a memo carries CR LF line breaks, whether the text was
// typed (LF in the editor) or written with CR LF.
TEST(Memo, SqlTextHasCrLfLineBreaks)
{
    QWidget form;
    qztest::FakeManager manager(&form);
    auto *typed = new Tqzm_MEM_(&form);
    auto *written = new Tqzm_MEM_(&form);
    for (Tqzm_MEM_ *control : {typed, written}) {
        control->SetQZM(&manager);
        control->SetQzmText(QString());
        control->SetQzmEditMode(true);
    }
    qztest::typeInto(typed->EditControl(), "eins");
    QTest::keyClick(typed->EditControl(), Qt::Key_Return);
    QTest::keyClicks(typed->EditControl(), "zwei");
    written->SetQzmValue("eins\r\nzwei");
    EXPECT_EQ(typed->QzmTextSQL(), "S<eins\r\nzwei>");
    EXPECT_EQ(written->QzmTextSQL(), "S<eins\r\nzwei>");
}

TEST(Memo, PaintedAtCreationAndTakesLineBreaks)
{
    QWidget form;
    auto *control = new Tqzm_MEM_(&form);
    control->resize(300, 80);
    EXPECT_EQ(control->EditControl()->palette().color(QPalette::Base), qz::toQColor(0xC8D0D4));
    EXPECT_EQ(control->Editor()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(control->Editor()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    control->SetQzmEditMode(true);
    qztest::typeInto(control->EditControl(), "eins");
    QTest::keyClick(control->EditControl(), Qt::Key_Return);
    QTest::keyClicks(control->EditControl(), "zwei");
    EXPECT_EQ(control->QzmValue(), "eins\r\nzwei");
}

TEST(Memo, TextWithTagsEndsEveryLineWithCrLf)
{
    const struct {
        const char *text;
        const char *expected;
    } cases[] = {
        {"", ""},
        {"a", "a\r\n"},
        {"a\nb", "a\r\nb\r\n"},
        {"a\n", "a\r\n"},
        {"a\n\nb", "a\r\n\r\nb\r\n"},
        {"Grüße €", "Grüße €\r\n"},
        {"Ω", "?\r\n"},   // no place in the ANSI code page
    };
    Tqzm_MEM_ control;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        control.SetQzmValue(QString::fromUtf8(c.text));
        EXPECT_EQ(control.QzmTextMitTags(), QString::fromUtf8(c.expected));
    }
}

TEST(EditKinds, LoadedSetsHeightAndStartColour)
{
    const struct {
        const char *name;
        std::function<Tqzm *()> make;
        bool keepsHeight;
    } cases[] = {
        {"EDT", [] { return new Tqzm_EDT_; }, false},
        {"EDI", [] { return new Tqzm_EDI_; }, false},
        {"EDC", [] { return new Tqzm_EDC_; }, false},
        {"EDD", [] { return new Tqzm_EDD_; }, false},
        {"MEM", [] { return new Tqzm_MEM_; }, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Tqzm> control(c.make());
        control->resize(300, 60);
        control->SetQzmEditMode(true);
        control->SetQzmText("1");
        control->SetText("2");
        control->Loaded();
        EXPECT_EQ(control->height(), c.keepsHeight ? 60 : 21);
        if (!c.keepsHeight) {   // the start colour ignores the change
            EXPECT_EQ(control->EditControl()->palette().color(QPalette::Base), qz::toQColor(0xF5F5F5));
        }
    }
}

} // namespace
