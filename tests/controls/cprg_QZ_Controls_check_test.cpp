// SPDX-License-Identifier: MIT
// The check box kind Tqzm_CHK_ and the label kind Tqzm_LAB_.
#include "controls_test_support.h"
#include "controls/cprg_QZ_Controls_check.h"
#include "controls/cprg_QZ_Controls_label.h"
#include "platform/widgets/check_box.h"
#include "tests/common/qt_gtest_printers.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Drives the check box and label controls through their setters, simulated mouse and key events
// and signal spies. A check box test first writes a text, which becomes the reference value, then
// changes the value by click or by code and compares value, modified flag, signals and picture.
// Where edit mode or spies are used, that first write comes before them, so the set-up is not
// counted as a change. Helpers match the shown pixmap against the control's three state pictures
// and name the match, so that a failure reads as a word.
enum class Picture { Output, Input, Change, Other };

const char *pictureName(Picture p)
{
    switch (p) {
    case Picture::Output: return "output";
    case Picture::Input: return "input";
    case Picture::Change: return "change";
    case Picture::Other: return "other";
    }
    return "?";
}

// Compares the image content, not the pixmap object. The tests run in the order output, input,
// change, so equal pictures would be reported as the earlier one; the result is only as good as
// the pictures are different.
Picture shownPicture(const Tqzm_CHK_ &chk)
{
    const QImage shown = chk.QzmShownBitmap().toImage();
    if (shown == chk.BitmapForOutput().toImage())
        return Picture::Output;
    if (shown == chk.BitmapForInput().toImage())
        return Picture::Input;
    if (shown == chk.BitmapForChange().toImage())
        return Picture::Change;
    return Picture::Other;
}

// Aims at the middle of the inner box widget, not at the outer control, whose area also holds the
// caption. The callers resize and show the control first, so that the box has a real place to be
// hit.
void clickBox(Tqzm_CHK_ &chk)
{
    QTest::mouseClick(chk.CheckBox(), Qt::LeftButton, {}, chk.CheckBox()->rect().center());
}

TEST(CheckBoxKind, PicturesAreTheThreeResourcesOfTwoImages)
{
    Tqzm_CHK_ chk;
    for (const QPixmap *p : {&chk.BitmapForOutput(), &chk.BitmapForInput(), &chk.BitmapForChange()}) {
        // A null pixmap ends the test here, since the comparisons below would say nothing about
        // it. The size 48 by 24 has room for two square images of 24 pixels side by side.
        ASSERT_FALSE(p->isNull());
        EXPECT_EQ(p->size(), QSize(48, 24));
    }
    EXPECT_NE(chk.BitmapForOutput().toImage(), chk.BitmapForInput().toImage());
    EXPECT_NE(chk.BitmapForInput().toImage(), chk.BitmapForChange().toImage());
    EXPECT_EQ(shownPicture(chk), Picture::Output);
    EXPECT_EQ(chk.QzmTypeCode(), 5);
    EXPECT_EQ(chk.QzmFieldCode(), 6);
    EXPECT_EQ(chk.GetQzmTextForTrue(), "1");
    EXPECT_EQ(chk.GetQzmTextForFalse(), "0");
}

TEST(CheckBoxKind, TextWritesCheckUnlessTheyAreTheFalseText)
{
    // Only the false text unticks the box, and letter case does not count. With "nein" as the
    // false text even "0" ticks it, and with "0" an empty text does.
    const struct {
        const char *textForFalse;
        const char *written;
        bool checked;
    } cases[] = {
        {"nein", "NEIN", false}, {"nein", "nein", false}, {"nein", "0", true},  {"nein", "ja", true},
        {"0", "0", false},       {"0", "1", true},        {"0", "", true},      {"0", "false", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.textForFalse) + " <- " + c.written);
        Tqzm_CHK_ chk;
        chk.SetQzmTextForTrue("ja");
        // Both texts are set before the write, because the written text is judged against the
        // false text in force.
        chk.SetQzmTextForFalse(c.textForFalse);
        chk.SetQzmText(c.written);
        EXPECT_EQ(chk.QzmValue(), c.checked);
        // Reading gives the configured spelling, not what was written: "NEIN" comes back as
        // "nein", and "0" written against "nein" comes back as "ja".
        EXPECT_EQ(chk.GetQzmText(), c.checked ? QString("ja") : QString(c.textForFalse));
        EXPECT_FALSE(chk.QzmModified());   // the first write is the reference value
        EXPECT_EQ(chk.QzmValueOrg(), c.checked);
    }
}

TEST(CheckBoxKind, PictureFollowsModeOutputFieldAndChange)
{
    // In edit mode a change wins even on an output field; without a change only a field that is
    // not for output gets the input picture. Outside edit mode the output picture stays, changed
    // or not.
    const struct {
        bool editMode;
        bool output;
        bool changed;
        Picture picture;
    } cases[] = {
        {false, false, false, Picture::Output}, {false, false, true, Picture::Output},
        {false, true, false, Picture::Output},  {false, true, true, Picture::Output},
        {true, false, false, Picture::Input},   {true, false, true, Picture::Change},
        {true, true, false, Picture::Output},   {true, true, true, Picture::Change},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "edit " << c.editMode << " output " << c.output << " changed " << c.changed);
        Tqzm_CHK_ chk;
        // Makes false the reference, so that the SetQzmValue below is a change exactly when
        // c.changed is true.
        chk.SetQzmText("0");
        chk.SetQzmAusgabeFeld(c.output);
        chk.SetQzmEditMode(c.editMode);
        chk.SetQzmValue(c.changed);
        EXPECT_EQ(chk.QzmModified(), c.changed);
        EXPECT_STREQ(pictureName(shownPicture(chk)), pictureName(c.picture));
    }
}

TEST(CheckBoxKind, ClickInEditModeChecksAndShowsTheChange)
{
    Tqzm_CHK_ chk;
    chk.resize(300, 24);
    chk.show();
    chk.SetQzmText("0");
    chk.SetQzmEditMode(true);
    QSignalSpy clicks(&chk, &Tqzm::OnClick);
    QSignalSpy changes(&chk, &Tqzm::OnChange);
    clickBox(chk);
    EXPECT_TRUE(chk.QzmValue());
    EXPECT_TRUE(chk.QzmModified());
    EXPECT_EQ(chk.GetQzmText(), "1");
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(shownPicture(chk), Picture::Change);
    EXPECT_EQ(qztest::mySqlText(&chk), "1");

    clickBox(chk);   // back to the reference value
    EXPECT_FALSE(chk.QzmModified());
    EXPECT_EQ(shownPicture(chk), Picture::Input);
}

TEST(CheckBoxKind, ClickIsIgnoredInDisplayModeAndOnAnOutputField)
{
    for (const bool output : {false, true}) {
        SCOPED_TRACE(output ? "output field in edit mode" : "display mode");
        Tqzm_CHK_ chk;
        chk.resize(300, 24);
        chk.show();
        chk.SetQzmText("0");
        // One flag drives two settings: false gives an ordinary field in display mode, true an
        // output field in edit mode. Each case thus has a single reason to refuse the click.
        chk.SetQzmAusgabeFeld(output);
        chk.SetQzmEditMode(output);
        QSignalSpy changes(&chk, &Tqzm::OnChange);
        clickBox(chk);
        QTest::keyClick(chk.CheckBox(), Qt::Key_Space);
        EXPECT_FALSE(chk.QzmValue());
        EXPECT_FALSE(chk.QzmModified());
        // The count is needed beside the value: a click and a space bar that both got through
        // would tick and untick the box, leaving value and modified flag as they were, but with
        // two changes reported.
        EXPECT_EQ(changes.count(), 0);
        EXPECT_EQ(shownPicture(chk), Picture::Output);
    }
}

// Edit mode is never turned on here, yet the new value is reported through OnChange. OnClick stays
// silent, since it stands for the user's action.
TEST(CheckBoxKind, ChangeByCodeIsReportedInAnyMode)
{
    Tqzm_CHK_ chk;
    chk.SetQzmText("0");
    QSignalSpy clicks(&chk, &Tqzm::OnClick);
    QSignalSpy changes(&chk, &Tqzm::OnChange);
    chk.SetQzmValue(true);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(qztest::mySqlText(&chk), "1");
}

TEST(CheckBoxKind, UndoPutsTheReferenceBackAndItsPicture)
{
    Tqzm_CHK_ chk;
    chk.resize(300, 24);
    chk.show();
    chk.SetQzmText("1");
    chk.SetQzmEditMode(true);
    clickBox(chk);
    ASSERT_TRUE(chk.QzmModified());
    ASSERT_EQ(shownPicture(chk), Picture::Change);

    chk.QzmExecute_OrgToVal();
    EXPECT_TRUE(chk.QzmValue());
    EXPECT_FALSE(chk.QzmModified());
    // The picture must not keep showing a change that is gone.
    EXPECT_EQ(shownPicture(chk), Picture::Input);

    // The reference is true, so this click makes the value false. Taking it over turns the
    // reference false as well, and the picture goes back to input because edit mode is still on.
    clickBox(chk);
    chk.QzmExecute_ValToOrg();   // the change is taken as the new reference
    EXPECT_FALSE(chk.QzmValueOrg());
    EXPECT_FALSE(chk.QzmModified());
    EXPECT_EQ(shownPicture(chk), Picture::Input);
}

TEST(CheckBoxKind, SecondTextWriteAtRunTimeKeepsTheReference)
{
    Tqzm_CHK_ chk;
    chk.SetQzmText("1");
    // At run time only the first write sets the reference. This one leaves it true and makes the
    // value false, which counts as a change.
    chk.SetQzmText("0");
    EXPECT_TRUE(chk.QzmValueOrg());
    EXPECT_TRUE(chk.QzmModified());

    Tqzm_CHK_ designed;
    designed.setDesigning(true);
    designed.SetQzmText("1");
    designed.SetQzmText("0");
    EXPECT_FALSE(designed.QzmModified());   // at design time every write is the reference
}

TEST(CheckBoxKind, IsAlwaysPlausibleAndLoadsAtHeight21)
{
    Tqzm_CHK_ chk;
    chk.SetQzmZwang(true);
    chk.SetQzmText("0");
    EXPECT_TRUE(chk.QzmIsPlausiZwang());
    // The height differs from 21 on purpose, so that the check below proves Loaded changed it.
    chk.resize(300, 40);
    chk.SetQzmEditMode(true);
    chk.Loaded();
    EXPECT_EQ(chk.height(), 21);
    EXPECT_EQ(shownPicture(chk), Picture::Input);
}

TEST(LabelKind, ShowsItsTextAndIsNeverEdited)
{
    Tqzm_LAB_ lab;
    EXPECT_EQ(lab.QzmTypeCode(), 2);
    EXPECT_EQ(lab.QzmFieldCode(), 1);
    EXPECT_FALSE(lab.QzmEditable());
    lab.SetQzmText("Müller's");
    EXPECT_EQ(lab.Label()->text(), "Müller's");
    EXPECT_EQ(lab.QzmValue(), "Müller's");
    EXPECT_EQ(lab.QzmValueOrg(), "Müller's");
    // A label takes its content through SetQzmText alone; writing the value or the reference
    // leaves the text as it was.
    lab.SetQzmValue("anders");
    lab.SetQzmValueOrg("anders");
    EXPECT_EQ(lab.GetQzmText(), "Müller's");
    lab.SetQzmText("Neu");
    EXPECT_FALSE(lab.QzmModified());
    lab.SetQzmEditMode(true);
    EXPECT_FALSE(lab.QzmEditMode());
    lab.QzmExecute_ValToOrg();
    lab.QzmExecute_OrgToVal();
    EXPECT_EQ(lab.GetQzmText(), "Neu");
    // The quote inside the text has to be doubled and the whole put in quotes, so a'b becomes
    // 'a''b'.
    lab.SetQzmText("a'b");
    EXPECT_EQ(lab.QzmTextSQL(), QString());   // no manager: no SQL text
    EXPECT_EQ(qztest::mySqlText(&lab), "'a''b'");
}

TEST(LabelKind, AlignmentReachesTheLabel)
{
    Tqzm_LAB_ lab;
    lab.SetQzmAlignment(Tqzm::taRightJustify);
    EXPECT_EQ(lab.GetQzmAlignment(), Tqzm::taRightJustify);
    // The alignment is a set of flags, so each is tested by its bit: setting the horizontal side
    // must not lose the vertical centring.
    EXPECT_TRUE(lab.Label()->alignment() & Qt::AlignRight);
    EXPECT_TRUE(lab.Label()->alignment() & Qt::AlignVCenter);
}

} // namespace
