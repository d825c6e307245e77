// The kit as a whole: forms stored as .ui files, the bottom panel, and a
// rendered form with every kind.

#include "controls_test_support.h"
#include "controls/kit_form_loader.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QGroupBox>
#include <QVBoxLayout>

namespace {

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
    QByteArray xml(kForm);
    QBuffer buffer(&xml);
    buffer.open(QIODevice::ReadOnly);
    std::unique_ptr<QWidget> form(loader.load(&buffer));
    ASSERT_NE(form, nullptr) << loader.errorString().toStdString();
    qz::notifyLoaded(form.get());

    auto *ak = form->findChild<Tqzm_EDC_ *>("qzm_EDC_034_ak");
    auto *hoz = form->findChild<Tqzm_EDI_ *>("qzm_EDI_034_HOZ");
    auto *hos = form->findChild<Tqzm_EDC_ *>("qzm_EDC_034_HOS");
    auto *date = form->findChild<Tqzm_EDD_ *>("qzm_EDD_ADR_Geburt");
    auto *panel = form->findChild<Tqzm_PAN_Bottom *>("qzm_PAN_Bottom1");
    ASSERT_TRUE(ak && hoz && hos && date && panel);

    EXPECT_EQ(ak->GetLabel_Caption(), "aK");
    EXPECT_EQ(ak->GetLabel_Width(), 30);
    EXPECT_TRUE(ak->GetQzmEditMode());
    EXPECT_EQ(ak->GetQzmDblDisplayFormat(), ",0.00 €;-,0.00 €");
    EXPECT_EQ(ak->height(), 21);   // Loaded sets the height back
    EXPECT_EQ(ak->GetQzmCalcFieldName(), "034_ak");
    EXPECT_EQ(ak->EditControl()->palette().color(QPalette::Base), qz::toQColor(0xF5F5F5));

    EXPECT_EQ(hoz->GetLabel_Pos(), Tqzm::lpTop);
    EXPECT_EQ(hoz->GetQzmText(), "0");
    EXPECT_FALSE(hoz->QzmModified());

    // Output field: read-only whatever the order of its stored properties.
    EXPECT_TRUE(hos->GetQzmAusgabeFeld());
    EXPECT_TRUE(hos->Editor()->isReadOnly());
    EXPECT_EQ(hos->EditControl()->palette().color(QPalette::Base), qz::toQColor(0xC8D0D4));

    EXPECT_FALSE(date->HasTimePart());
    EXPECT_TRUE(date->GetQzmZwang());

    EXPECT_EQ(panel->height(), 33);
    EXPECT_EQ(panel->geometry().bottom(), form->height() - 1);
    EXPECT_EQ(panel->width(), form->width());
    EXPECT_TRUE(panel->GetCaption().isEmpty());
}

TEST(BottomPanel, StaysAlongTheBottomOfItsParent)
{
    QWidget form;
    form.resize(400, 300);
    auto *panel = new Tqzm_PAN_Bottom(&form);
    EXPECT_EQ(panel->geometry(), QRect(0, 267, 400, 33));
    form.show();
    form.resize(696, 411);
    QApplication::processEvents();
    EXPECT_EQ(panel->geometry(), QRect(0, 378, 696, 33));

    QWidget laidOut;
    auto *layout = new QVBoxLayout(&laidOut);
    layout->addStretch();
    auto *inLayout = new Tqzm_PAN_Bottom;
    layout->addWidget(inLayout);
    laidOut.resize(300, 200);
    laidOut.show();
    QApplication::processEvents();
    EXPECT_EQ(inLayout->height(), 33);
}

// Renders one form with every kind in its states and writes it to the build
// tree, so that a person can look at it (test-output/controls_kinds.png).
TEST(Rendering, EveryKindToPng)
{
    QWidget form;
    form.setWindowTitle("Steuerelemente");
    form.resize(640, 420);
    auto *column = new QVBoxLayout(&form);

    const auto add = [&](Tqzm *control, const QString &caption, int height = 21) {
        control->SetLabel_Caption(caption);
        control->setFixedHeight(height);
        column->addWidget(control);
        return control;
    };

    auto *text = new Tqzm_EDT_;
    add(text, "Name");
    text->SetQzmText("Müller");
    text->SetQzmEditMode(true);
    text->SetAuswahl_Visible(true);

    auto *changed = new Tqzm_EDT_;
    add(changed, "Ort (geändert)");
    changed->SetQzmText("Köln");
    changed->SetQzmEditMode(true);
    changed->SetQzmValue("Bonn");
    changed->UpdateQzmColor();

    auto *mandatory = new Tqzm_EDT_;
    add(mandatory, "Pflichtfeld");
    mandatory->SetQzmZwang(true);
    mandatory->SetQzmText(QString());
    mandatory->SetQzmEditMode(true);

    auto *zone = new Tqzm_EDI_;
    add(zone, "HOZ");
    zone->SetQzmText("3");
    zone->SetQzmEditMode(true);
    zone->SetEinheit_Caption("Zone");

    auto *amount = new Tqzm_EDC_;
    add(amount, "aK");
    amount->SetQzmDblDisplayFormat(",0.00 €;-,0.00 €");
    amount->SetQzmText("100000");
    amount->SetQzmEditMode(true);

    auto *fee = new Tqzm_EDC_;
    add(fee, "= Honorarsatz");
    fee->SetQzmDblDisplayFormat(",0.00 €;-,0.00 €");
    fee->SetQzmAusgabeFeld(true);
    fee->SetQzmEditMode(false);
    fee->SetQzmValue(2182);

    auto *date = new Tqzm_EDD_;
    add(date, "Termin");
    date->SetQzmText("20121027143000");
    date->SetQzmEditMode(true);

    auto *dateOnly = new Tqzm_EDD_;
    add(dateOnly, "Geburtstag");
    dateOnly->SetQzmFieldWidth2(0);
    dateOnly->SetQzmText("19700101000000");

    auto *top = new Tqzm_EDT_;
    add(top, "Beschriftung oben", 40);
    top->SetLabel_Pos(Tqzm::lpTop);
    top->SetQzmText("lpTop");
    top->SetQzmEditMode(true);

    auto *right = new Tqzm_EDT_;
    add(right, "rechts");
    right->SetLabel_Pos(Tqzm::lpRight);
    right->SetQzmText("lpRight");

    auto *button = new Tqzm_EDT_;
    add(button, "Kunde");
    button->SetLabel_Button(true);
    button->SetQzmText("Knopf als Beschriftung");

    auto *memo = new Tqzm_MEM_;
    add(memo, "Bemerkung", 60);
    memo->SetQzmText("Erste Zeile\nZweite Zeile eines längeren Textes, der umbricht");
    memo->SetQzmEditMode(true);

    column->addStretch();
    auto *panel = new Tqzm_PAN_Bottom;
    auto *panelButton = new QPushButton("Berechnen", panel);
    panelButton->setGeometry(530, 6, 101, 21);
    column->addWidget(panel);

    form.show();
    (void)QTest::qWaitForWindowExposed(&form);
    QApplication::processEvents();
    const QImage image = form.grab().toImage();
    ASSERT_FALSE(image.isNull());

    // A few pixels in the middle of editors carry the state colours.
    const auto pixelAt = [&](QWidget *editor) {
        const QPoint centre = editor->mapTo(&form, QPoint(editor->width() - 6, editor->height() / 2));
        return image.pixelColor(centre * image.devicePixelRatio());
    };
    EXPECT_EQ(pixelAt(changed->EditControl()), qz::toQColor(0xC0FFFF));
    EXPECT_EQ(pixelAt(mandatory->EditControl()), qz::toQColor(0xF4DEA4));
    EXPECT_EQ(pixelAt(fee->EditControl()), qz::toQColor(0xC8D0D4));

    const QString dir = QStringLiteral(QZ_BINARY_DIR) + "/test-output";
    QDir().mkpath(dir);
    EXPECT_TRUE(image.save(dir + "/controls_kinds.png"));
}

} // namespace
