// SPDX-License-Identifier: MIT
// The kit as a whole: forms stored as .ui files, the bottom panel, and a
// rendered form with every kind.

#include "controls_test_support.h"
#include "controls/kit_form_loader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The first field is stored 30 high so that the test can see its height being set back. The field
// qzm_EDC_034_HOS has QzmEditMode twice, true before QzmAusgabeFeld and false after it, to show
// that the order does not matter. The bottom panel has no geometry and must find its place by
// itself.
const char *const kForm = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>TestForm</class>
 <widget class="QWidget" name="TestForm">
  <property name="geometry"><rect><x>0</x><y>0</y><width>500</width><height>200</height></rect></property>
  <widget class="Tqzm_EDC_" name="qzm_EDC_034_ak">
   <property name="geometry"><rect><x>3</x><y>20</y><width>132</width><height>30</height></rect></property>
   <property name="Label_Caption"><string>aK</string></property>
   <property name="Label_Width"><number>30</number></property>
   <property name="QzmEditMode"><bool>true</bool></property>
   <property name="QzmDblDisplayFormat"><string>,0.00 €;-,0.00 €</string></property>
   <property name="QzmDblDecimals"><number>2</number></property>
   <property name="QzmDblNullValue"><double>1.23456e+40</double></property>
   <property name="QzmAlignment"><enum>Tqzm::taLeftJustify</enum></property>
  </widget>
  <widget class="Tqzm_EDI_" name="qzm_EDI_034_HOZ">
   <property name="geometry"><rect><x>141</x><y>20</y><width>87</width><height>21</height></rect></property>
   <property name="Label_Caption"><string>HOZ</string></property>
   <property name="Label_Width"><number>40</number></property>
   <property name="Label_Pos"><enum>Tqzm::lpTop</enum></property>
   <property name="QzmEditMode"><bool>true</bool></property>
   <property name="QzmText"><string>0</string></property>
  </widget>
  <widget class="Tqzm_EDC_" name="qzm_EDC_034_HOS">
   <property name="geometry"><rect><x>234</x><y>20</y><width>199</width><height>21</height></rect></property>
   <property name="Label_Caption"><string>= Honorarsatz</string></property>
   <property name="QzmEditMode"><bool>true</bool></property>
   <property name="QzmAusgabeFeld"><bool>true</bool></property>
   <property name="QzmEditMode"><bool>false</bool></property>
  </widget>
  <widget class="Tqzm_EDD_" name="qzm_EDD_ADR_Geburt">
   <property name="geometry"><rect><x>3</x><y>60</y><width>300</width><height>21</height></rect></property>
   <property name="QzmFieldWidth2"><number>0</number></property>
   <property name="QzmZwang"><bool>true</bool></property>
  </widget>
  <widget class="Tqzm_PAN_Bottom" name="qzm_PAN_Bottom1"/>
 </widget>
</ui>
)";

TEST(StoredForms, PropertiesAreSetFromUiXml)
{
    qz::KitFormLoader loader;
    // The form owns the controls found below, so they stay valid until this pointer goes out of
    // scope.
    std::unique_ptr<QWidget> form = qztest::loadForm(loader, kForm);
    ASSERT_NE(form, nullptr) << loader.errorString().toStdString();
    qz::notifyLoaded(form.get());

    auto *ak = form->findChild<Tqzm_EDC_ *>("qzm_EDC_034_ak");
    auto *hoz = form->findChild<Tqzm_EDI_ *>("qzm_EDI_034_HOZ");
    auto *hos = form->findChild<Tqzm_EDC_ *>("qzm_EDC_034_HOS");
    auto *date = form->findChild<Tqzm_EDD_ *>("qzm_EDD_ADR_Geburt");
    auto *panel = form->findChild<Tqzm_PAN_Bottom *>("qzm_PAN_Bottom1");
    // One check for all five pointers, made before any of them is used. A renamed control or a
    // class the loader cannot build stops the test here instead of crashing it.
    ASSERT_TRUE(ak && hoz && hos && date && panel);

    EXPECT_EQ(ak->GetLabel_Caption(), "aK");
    EXPECT_EQ(ak->GetLabel_Width(), 30);
    EXPECT_TRUE(ak->GetQzmEditMode());
    EXPECT_EQ(ak->GetQzmDblDisplayFormat(), ",0.00 €;-,0.00 €");
    EXPECT_EQ(ak->height(), 21);   // Loaded sets the height back
    // The field name is what follows the kind in the object name: "qzm_EDC_034_ak" gives "034_ak".
    EXPECT_EQ(ak->GetQzmCalcFieldName(), "034_ak");
    // The state of a field shows in the Base colour of its editor's palette. This is the colour in
    // edit mode; the output field below has a different one.
    EXPECT_EQ(ak->EditControl()->palette().color(QPalette::Base), qz::toQColor(0xF5F5F5));

    EXPECT_EQ(hoz->GetLabel_Pos(), Tqzm::lpTop);
    EXPECT_EQ(hoz->GetQzmText(), "0");
    // The text came in as a stored property, so it must not count as a change made by the user.
    EXPECT_FALSE(hoz->QzmModified());

    // Output field: read-only whatever the order of its stored properties.
    EXPECT_TRUE(hos->GetQzmAusgabeFeld());
    EXPECT_TRUE(hos->Editor()->isReadOnly());
    EXPECT_EQ(hos->EditControl()->palette().color(QPalette::Base), qz::toQColor(0xC8D0D4));

    // QzmFieldWidth2 is stored as 0, and a second field without width means a date without a time.
    EXPECT_FALSE(date->HasTimePart());
    EXPECT_TRUE(date->GetQzmZwang());

    EXPECT_EQ(panel->height(), 33);
    // QRect::bottom() is top + height - 1, so a panel that ends flush with the form of height 200
    // has its bottom at 199.
    EXPECT_EQ(panel->geometry().bottom(), form->height() - 1);
    EXPECT_EQ(panel->width(), form->width());
    EXPECT_TRUE(panel->GetCaption().isEmpty());
}

// Every one-line kind with its caption above or below, loaded from a stored
// form whose height is 21: Loaded() keeps room for the caption (21 for the
// editor plus the caption's height), the caption is shown and does not cover
// the editor.  A caption shown as a button takes Label_Height + 10.
TEST(StoredForms, CaptionAboveOrBelowKeepsItsRoomWhenLoaded)
{
    // Seven kinds, two positions and two caption forms make 28 forms, each loaded by a new loader.
    // SCOPED_TRACE names the combination in a failure message.
    const char *const kinds[] = {"Tqzm_EDT_", "Tqzm_EDI_", "Tqzm_EDC_", "Tqzm_EDD_", "Tqzm_CHK_", "Tqzm_CMX_", "Tqzm_CMZ_"};
    for (const char *kind : kinds) {
        for (const char *pos : {"lpTop", "lpBottom"}) {
            for (const bool asButton : {false, true}) {
                SCOPED_TRACE(std::string(kind) + " " + pos + (asButton ? " button" : ""));
                // The kind, the position and the button flag go in for %1, %2 and %3. Passing them
                // in one arg() call replaces them in a single pass. The object name is the same
                // for all kinds, so the lookup below needs no cases.
                const QString ui = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>F</class>
 <widget class="QWidget" name="F">
  <property name="geometry"><rect><x>0</x><y>0</y><width>400</width><height>100</height></rect></property>
  <widget class="%1" name="qzm_X_ADR_Feld">
   <property name="geometry"><rect><x>3</x><y>3</y><width>300</width><height>21</height></rect></property>
   <property name="Label_Caption"><string>Beschriftung</string></property>
   <property name="Label_Pos"><enum>Tqzm::%2</enum></property>
   <property name="Label_Button"><bool>%3</bool></property>
   <property name="QzmEditMode"><bool>true</bool></property>
  </widget>
 </widget>
</ui>
)").arg(QLatin1String(kind), QLatin1String(pos), asButton ? QStringLiteral("true") : QStringLiteral("false"));
                qz::KitFormLoader loader;
                std::unique_ptr<QWidget> form = qztest::loadForm(loader, ui.toUtf8());   // runs Loaded() itself
                ASSERT_NE(form, nullptr) << loader.errorString().toStdString();
                form->show();
                // isVisible() is true only once the window itself is shown, and the layout may
                // still move things until then, so the measuring waits for the window.
                ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
                // Searched by the common base class, which lets the same checks run for all seven
                // kinds.
                auto *control = form->findChild<Tqzm *>("qzm_X_ADR_Feld");
                ASSERT_NE(control, nullptr);
                // The two accessors return different widget types. The casts give both branches of
                // the conditional the same type, without which it would not compile.
                QWidget *caption = asButton ? static_cast<QWidget *>(control->CaptionButton())
                                            : static_cast<QWidget *>(control->CaptionLabel());
                ASSERT_NE(caption, nullptr);
                EXPECT_TRUE(caption->isVisible());
                // Caption and editor may sit in different inner widgets. Mapping both to the
                // control puts their rectangles into the same coordinates, which the overlap and
                // containment checks need.
                const QRect captionRect(caption->mapTo(control, QPoint(0, 0)), caption->size());
                const QRect editorRect(control->EditControl()->mapTo(control, QPoint(0, 0)), control->EditControl()->size());
                // A button caption takes the fixed room of Label_Height + 10, while a label takes
                // its own height. The editor's 21 is added in both cases, so the stored height of
                // 21 has to grow.
                if (asButton)
                    EXPECT_EQ(control->height(), 21 + control->GetLabel_Height() + 10);
                else
                    EXPECT_EQ(control->height(), 21 + caption->height());
                // A caption lower than its font's line height would be cut off, even if the sum
                // above came out right.
                EXPECT_GE(caption->height(), QFontMetrics(caption->font()).height());
                EXPECT_FALSE(captionRect.intersects(editorRect));
                // One pixel less than the full 21 is accepted for the editor.
                EXPECT_GE(editorRect.height(), 20);
                EXPECT_TRUE(QRect(QPoint(0, 0), control->size()).contains(editorRect));
                EXPECT_TRUE(QRect(QPoint(0, 0), control->size()).contains(captionRect));
            }
        }
    }
}

TEST(BottomPanel, StaysAlongTheBottomOfItsParent)
{
    QWidget form;
    form.resize(400, 300);
    // The parent owns the panel and deletes it, so the test does not.
    auto *panel = new Tqzm_PAN_Bottom(&form);
    // The panel takes its place in the constructor, before the form is shown: y is 300 - 33 = 267,
    // over the whole width of 400.
    EXPECT_EQ(panel->geometry(), QRect(0, 267, 400, 33));
    form.show();
    form.resize(696, 411);
    QApplication::processEvents();
    // After the resize the panel must have followed by itself: 411 - 33 = 378, and the new width
    // of 696.
    EXPECT_EQ(panel->geometry(), QRect(0, 378, 696, 33));

    QWidget laidOut;
    auto *layout = new QVBoxLayout(&laidOut);
    layout->addStretch();
    // Created without a parent; addWidget hands it to laidOut. Inside a layout the position is the
    // layout's business, so only the fixed height of 33 is checked.
    auto *inLayout = new Tqzm_PAN_Bottom;
    layout->addWidget(inLayout);
    laidOut.resize(300, 200);
    laidOut.show();
    QApplication::processEvents();
    EXPECT_EQ(inLayout->height(), 33);
}

// One stored form with every kind, built through the kit loader (so that
// Loaded() runs as for every stored form), put into its states and written
// to the build tree for a person to look at (test-output/controls_kinds.png).
const char *const kKindsForm = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>Steuerelemente</class>
 <widget class="QWidget" name="Steuerelemente">
  <property name="geometry"><rect><x>0</x><y>0</y><width>640</width><height>470</height></rect></property>
  <property name="windowTitle"><string>Steuerelemente</string></property>
  <widget class="Tqzm_EDT_" name="qzm_EDT_ADR_Name">
   <property name="geometry"><rect><x>9</x><y>6</y><width>622</width><height>21</height></rect></property>
   <property name="Label_Caption"><string>Name</string></property>
   <property name="Auswahl_Visible"><bool>true</bool></property>
  </widget>
  <widget class="Tqzm_EDT_" name="qzm_EDT_ADR_Ort">
   <property name="geometry"><rect><x>9</x><y>33</y><width>622</width><height>21</height></rect></property>
   <property name="Label_Caption"><string>Ort (geändert)</string></property>
  </widget>
  <widget class="Tqzm_EDT_" name="qzm_EDT_ADR_Pflicht">
   <property name="geometry"><rect><x>9</x><y>60</y><width>622</width><height>21</height></rect></property>
   <property name="Label_Caption"><string>Pflichtfeld</string></property>
   <property name="QzmZwang"><bool>true</bool></property>
  </widget>
  <widget class="Tqzm_EDI_" name="qzm_EDI_034_HOZ">
   <property name="geometry"><rect><x>9</x><y>87</y><width>622</width><height>21</height></rect></property>
   <property name="Label_Caption"><string>HOZ</string></property>
   <property name="Einheit_Caption"><string>Zone</string></property>
  </widget>
  <widget class="Tqzm_EDC_" name="qzm_EDC_034_ak">
   <property name="geometry"><rect><x>9</x><y>114</y><width>622</width><height>21</height></rect></property>
   <property name="Label_Caption"><string>aK</string></property>
   <property name="QzmDblDisplayFormat"><string>,0.00 €;-,0.00 €</string></property>
  </widget>
  <widget class="Tqzm_EDC_" name="qzm_EDC_034_HOS">
   <property name="geometry"><rect><x>9</x><y>141</y><width>622</width><height>21</height></rect></property>
   <property name="Label_Caption"><string>= Honorarsatz</string></property>
   <property name="QzmDblDisplayFormat"><string>,0.00 €;-,0.00 €</string></property>
   <property name="QzmAusgabeFeld"><bool>true</bool></property>
  </widget>
  <widget class="Tqzm_EDD_" name="qzm_EDD_ADR_Termin">
   <property name="geometry"><rect><x>9</x><y>168</y><width>622</width><height>21</height></rect></property>
   <property name="Label_Caption"><string>Termin</string></property>
  </widget>
  <widget class="Tqzm_EDD_" name="qzm_EDD_ADR_Geburt">
   <property name="geometry"><rect><x>9</x><y>195</y><width>622</width><height>21</height></rect></property>
   <property name="Label_Caption"><string>Geburtstag</string></property>
   <property name="QzmFieldWidth2"><number>0</number></property>
  </widget>
  <widget class="Tqzm_EDT_" name="qzm_EDT_ADR_Oben">
   <property name="geometry"><rect><x>9</x><y>222</y><width>300</width><height>21</height></rect></property>
   <property name="Label_Caption"><string>Beschriftung oben</string></property>
   <property name="Label_Pos"><enum>Tqzm::lpTop</enum></property>
  </widget>
  <widget class="Tqzm_EDT_" name="qzm_EDT_ADR_Unten">
   <property name="geometry"><rect><x>331</x><y>222</y><width>300</width><height>21</height></rect></property>
   <property name="Label_Caption"><string>Beschriftung unten</string></property>
   <property name="Label_Pos"><enum>Tqzm::lpBottom</enum></property>
  </widget>
  <widget class="Tqzm_EDT_" name="qzm_EDT_ADR_Rechts">
   <property name="geometry"><rect><x>9</x><y>264</y><width>622</width><height>21</height></rect></property>
   <property name="Label_Caption"><string>rechts</string></property>
   <property name="Label_Pos"><enum>Tqzm::lpRight</enum></property>
  </widget>
  <widget class="Tqzm_EDT_" name="qzm_EDT_ADR_Kunde">
   <property name="geometry"><rect><x>9</x><y>291</y><width>622</width><height>21</height></rect></property>
   <property name="Label_Caption"><string>Kunde</string></property>
   <property name="Label_Button"><bool>true</bool></property>
  </widget>
  <widget class="Tqzm_MEM_" name="qzm_MEM_ADR_Notiz">
   <property name="geometry"><rect><x>9</x><y>324</y><width>622</width><height>60</height></rect></property>
   <property name="Label_Caption"><string>Bemerkung</string></property>
  </widget>
  <widget class="Tqzm_EDC_" name="qzm_EDC_ADR_Betrag">
   <property name="geometry"><rect><x>9</x><y>392</y><width>622</width><height>21</height></rect></property>
   <property name="Label_Caption"><string>Ungültig</string></property>
   <property name="QzmDblDisplayFormat"><string>,0.00 €;-,0.00 €</string></property>
   <property name="QzmEditMode"><bool>true</bool></property>
  </widget>
  <widget class="Tqzm_PAN_Bottom" name="qzm_PAN_Bottom1">
   <widget class="QPushButton" name="Button1">
    <property name="geometry"><rect><x>530</x><y>6</y><width>101</width><height>21</height></rect></property>
    <property name="text"><string>Berechnen</string></property>
   </widget>
  </widget>
 </widget>
</ui>
)";

TEST(Rendering, EveryKindToPng)
{
    QWidget form;
    qz::KitFormLoader loader;
    // The stored form is built into an existing widget here, instead of being returned as a new
    // one. An empty string means that it worked.
    ASSERT_EQ(qztest::loadFromText(loader, &form, kKindsForm), QString());
    // Looks up a control by name. It uses EXPECT because ASSERT returns without a value and cannot
    // stand in a lambda that returns a pointer. A missing control is therefore reported by name,
    // but the caller still gets the null pointer.
    const auto kind = [&form](const char *name) {
        auto *control = form.findChild<Tqzm *>(QLatin1String(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    };

    Tqzm *text = kind("qzm_EDT_ADR_Name");
    text->SetQzmText("Müller");
    text->SetQzmEditMode(true);

    // SetQzmText gives the field its original content "Köln"; the later SetQzmValue makes it
    // differ from that. The colour is then brought up to date, and the picture must show the one
    // for a changed field. The cast is unchecked and relies on the class given in kKindsForm.
    auto *changed = static_cast<Tqzm_EDT_ *>(kind("qzm_EDT_ADR_Ort"));
    changed->SetQzmText("Köln");
    changed->SetQzmEditMode(true);
    changed->SetQzmValue("Bonn");
    changed->UpdateQzmColor();

    Tqzm *mandatory = kind("qzm_EDT_ADR_Pflicht");
    // A mandatory field that is empty in edit mode has a colour of its own, which is checked in
    // the picture below.
    mandatory->SetQzmText(QString());
    mandatory->SetQzmEditMode(true);

    Tqzm *zone = kind("qzm_EDI_034_HOZ");
    zone->SetQzmText("3");
    zone->SetQzmEditMode(true);

    Tqzm *amount = kind("qzm_EDC_034_ak");
    amount->SetQzmText("100000");
    amount->SetQzmEditMode(true);

    // An output field gets its value from the program and not from typing, so it is filled while
    // edit mode is off.
    auto *fee = static_cast<Tqzm_EDC_ *>(kind("qzm_EDC_034_HOS"));
    fee->SetQzmEditMode(false);
    fee->SetQzmValue(2182);

    Tqzm *date = kind("qzm_EDD_ADR_Termin");
    date->SetQzmText("20121027143000");
    date->SetQzmEditMode(true);

    kind("qzm_EDD_ADR_Geburt")->SetQzmText("19700101000000");

    Tqzm *top = kind("qzm_EDT_ADR_Oben");
    top->SetQzmText("lpTop");
    top->SetQzmEditMode(true);
    Tqzm *bottom = kind("qzm_EDT_ADR_Unten");
    bottom->SetQzmText("lpBottom");
    bottom->SetQzmEditMode(true);

    kind("qzm_EDT_ADR_Rechts")->SetQzmText("lpRight");
    kind("qzm_EDT_ADR_Kunde")->SetQzmText("Knopf als Beschriftung");

    Tqzm *memo = kind("qzm_MEM_ADR_Notiz");
    memo->SetQzmText("Erste Zeile\nZweite Zeile eines längeren Textes, der umbricht");
    memo->SetQzmEditMode(true);

    // The locale passes on to child widgets that have none of their own, so the result does not
    // depend on the machine's language. In German the dot groups digits and the comma starts the
    // decimals.
    form.setLocale(QLocale(QLocale::German, QLocale::Germany));
    form.show();
    (void)QTest::qWaitForWindowExposed(&form);
    // Typed text that is no number, left: the error state.
    Tqzm *invalid = kind("qzm_EDC_ADR_Betrag");
    qztest::typeInto(invalid->EditControl(), "1.23,4");
    // Moving the focus to another control makes the user's entry count as finished, which is when
    // the error state is expected. processEvents lets the change take effect before it is checked.
    text->SetFocus();
    QApplication::processEvents();
    // Stops here if the error state is missing, since the picture and the colour check for this
    // field would then be pointless.
    ASSERT_TRUE(invalid->QzmInputErrorShown());
    const QImage image = form.grab().toImage();
    ASSERT_FALSE(image.isNull());

    // A few pixels in the middle of editors carry the state colours.
    const auto pixelAt = [&](QWidget *editor) {
        // The sample is taken 6 pixels from the right edge at half height, where the short
        // left-aligned texts do not reach. In an editor 100 wide and 21 high that is the point
        // (94, 10), which is then mapped to the form.
        const QPoint centre = editor->mapTo(&form, QPoint(editor->width() - 6, editor->height() / 2));
        // On a high-resolution screen the grabbed image has more pixels than the form has units.
        // With a ratio of 2 the point (94, 10) is found at (188, 20).
        return image.pixelColor(centre * image.devicePixelRatio());
    };
    // These compare painted pixels, not the palette, so a style sheet or a frame drawn over the
    // editor would be noticed. The four states are changed, mandatory and empty, output field, and
    // invalid input.
    EXPECT_EQ(pixelAt(changed->EditControl()), qz::toQColor(0xC0FFFF));
    EXPECT_EQ(pixelAt(mandatory->EditControl()), qz::toQColor(0xF4DEA4));
    EXPECT_EQ(pixelAt(fee->EditControl()), qz::toQColor(0xC8D0D4));
    EXPECT_EQ(pixelAt(invalid->EditControl()), qz::toQColor(qz::kInvalidInputColor));

    // Loaded() keeps room for a caption above or below: 21 for the editor
    // and the caption's own height, not a squashed line of 21 in all.
    EXPECT_EQ(text->height(), 21);
    // Both fields were stored 21 high. The control has to grow by the caption's height while the
    // editor keeps its full 21 and, being unchanged, the normal edit colour.
    for (Tqzm *captioned : {top, bottom}) {
        SCOPED_TRACE(captioned->objectName().toStdString());
        QLabel *caption = captioned->CaptionLabel();
        ASSERT_NE(caption, nullptr);
        EXPECT_TRUE(caption->isVisible());
        EXPECT_GE(caption->height(), QFontMetrics(caption->font()).height());
        EXPECT_EQ(captioned->height(), 21 + caption->height());
        EXPECT_EQ(captioned->EditControl()->height(), 21);
        EXPECT_FALSE(caption->geometry().intersects(captioned->EditControl()->geometry()));
        EXPECT_EQ(pixelAt(captioned->EditControl()), qz::toQColor(0xF5F5F5));
    }
    // A caption above the editor is shown with " : " added, one below it without. The y values
    // confirm the order: at the top the label starts at 0, at the bottom the editor does.
    EXPECT_EQ(top->CaptionLabel()->text(), "Beschriftung oben : ");
    EXPECT_EQ(top->CaptionLabel()->y(), 0);
    EXPECT_EQ(bottom->CaptionLabel()->text(), "Beschriftung unten");
    EXPECT_EQ(bottom->EditControl()->y(), 0);
    EXPECT_EQ(memo->height(), 60);   // the memo keeps its stored height

    // QImage::save does not create directories, so the folder is made first; mkpath also succeeds
    // when it already exists. QZ_BINARY_DIR has to be defined as a string literal for
    // QStringLiteral to accept it.
    const QString dir = QStringLiteral(QZ_BINARY_DIR) + "/test-output";
    QDir().mkpath(dir);
    // Failed EXPECT checks above do not end the test, so the picture is still written when a
    // colour or height is wrong, and can be used to see why.
    EXPECT_TRUE(image.save(dir + "/controls_kinds.png"));
}

} // namespace
