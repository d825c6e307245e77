// SPDX-License-Identifier: MIT
// The plugin as Designer and QUiLoader load it: one collection with every kind
// of the kit in a group of its own, each created with its default properties;
// created outside a form under design, the controls are run-time controls.

#include "designer_test_support.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QUiLoader>
#include <QWidget>

#include <memory>

using namespace qztest;

namespace {

TEST(ControlKitPlugin, LoadsAsAWidgetCollection)
{
    QString error;
    QDesignerCustomWidgetCollectionInterface *collection = kitCollection(&error);
    ASSERT_NE(collection, nullptr) << error.toStdString();
    QStringList names;
    for (QDesignerCustomWidgetInterface *widget : collection->customWidgets())
        names << widget->name();
    EXPECT_EQ(names, kitClassNames());
}

TEST(ControlKitPlugin, KindsShareAGroupOfTheirOwn)
{
    ASSERT_NE(kitCollection(), nullptr);
    for (QDesignerCustomWidgetInterface *widget : kitCollection()->customWidgets()) {
        SCOPED_TRACE(widget->name().toStdString());
        EXPECT_EQ(widget->group(), "QZ Controls");
        EXPECT_FALSE(widget->toolTip().isEmpty());
        EXPECT_FALSE(widget->icon().isNull());
        // Only the bottom panel takes the form's buttons.
        EXPECT_EQ(widget->isContainer(), widget->name() == "Tqzm_PAN_Bottom");
    }
}

// Defaults after construction, read through the properties Designer shows.
struct KindDefaults {
    const char *className;
    int typeCode;
};

const KindDefaults kControlDefaults[] = {
    {"Tqzm_EDT_", 2}, {"Tqzm_EDI_", 1}, {"Tqzm_EDC_", 3}, {"Tqzm_EDD_", 4},
    {"Tqzm_MEM_", 6}, {"Tqzm_CHK_", 5}, {"Tqzm_RBN_", 1}, {"Tqzm_CMB_", 1},
    {"Tqzm_CMX_", 1}, {"Tqzm_CMZ_", 1}, {"Tqzm_LAB_", 2},
};

TEST(ControlKitPlugin, CreatesEveryControlKindWithItsDefaults)
{
    for (const KindDefaults &kind : kControlDefaults) {
        SCOPED_TRACE(kind.className);
        QDesignerCustomWidgetInterface *plugin = kitWidget(kind.className);
        ASSERT_NE(plugin, nullptr);
        std::unique_ptr<QWidget> widget(plugin->createWidget(nullptr));
        ASSERT_NE(widget, nullptr);
        EXPECT_STREQ(widget->metaObject()->className(), kind.className);
        EXPECT_TRUE(widget->inherits("Tqzm"));
        EXPECT_EQ(widget->size(), QSize(300, 21));
        EXPECT_EQ(widget->property("QzmTypeCode").toInt(), kind.typeCode);
        EXPECT_EQ(widget->property("Label_Width").toInt(), 100);
        EXPECT_EQ(widget->property("Label_Height").toInt(), 13);
        EXPECT_EQ(widget->property("Label_Pos").toInt(), 0); // lpLeft
        EXPECT_FALSE(widget->property("Label_AutoSize").toBool());
        EXPECT_FALSE(widget->property("Label_Bold").toBool());
        EXPECT_FALSE(widget->property("Label_Button").toBool());
        EXPECT_EQ(widget->property("Label_Caption").toString(), "");
        EXPECT_FALSE(widget->property("Auswahl_Visible").toBool());
        EXPECT_EQ(widget->property("Einheit_Caption").toString(), "");
        EXPECT_TRUE(widget->property("Enabled").toBool());
        EXPECT_FALSE(widget->property("QzmEditMode").toBool());
        EXPECT_FALSE(widget->property("QzmZwang").toBool());
        EXPECT_FALSE(widget->property("QzmAusgabeFeld").toBool());
        EXPECT_FALSE(widget->property("QzmModified").toBool());
        EXPECT_EQ(widget->property("QzmFieldname").toString(), "");
    }
}

TEST(ControlKitPlugin, KindsCarryTheirOwnDefaults)
{
    std::unique_ptr<QWidget> check(kitWidget("Tqzm_CHK_")->createWidget(nullptr));
    EXPECT_EQ(check->property("QzmTextForTrue").toString(), "1");
    EXPECT_EQ(check->property("QzmTextForFalse").toString(), "0");
    std::unique_ptr<QWidget> currency(kitWidget("Tqzm_EDC_")->createWidget(nullptr));
    EXPECT_DOUBLE_EQ(currency->property("QzmDblNullValue").toDouble(), 1.23456e+40);
    std::unique_ptr<QWidget> date(kitWidget("Tqzm_EDD_")->createWidget(nullptr));
    EXPECT_EQ(date->property("QzmFieldWidth2").toInt(), 80);
    std::unique_ptr<QWidget> combo(kitWidget("Tqzm_CMB_")->createWidget(nullptr));
    EXPECT_EQ(combo->property("QzmListCount").toInt(), 0);
    EXPECT_EQ(combo->property("QzmCodeIndex").toInt(), 0);
}

TEST(ControlKitPlugin, CreatesTheBottomPanel)
{
    QWidget form;
    form.resize(400, 300);
    QWidget *panel = kitWidget("Tqzm_PAN_Bottom")->createWidget(&form);
    ASSERT_NE(panel, nullptr);
    EXPECT_STREQ(panel->metaObject()->className(), "Tqzm_PAN_Bottom");
    EXPECT_TRUE(panel->inherits("QFrame"));
    EXPECT_EQ(panel->property("Caption").toString(), "");
    EXPECT_EQ(panel->geometry(), QRect(0, 300 - 33, 400, 33));
}

// A program that loads its form with QUiLoader and finds the plugin on its
// plugin path gets run-time controls: the first QzmText write fixes the
// reference value, a second one is a change.  Design-time controls would take
// every write as the reference and never report a change.
TEST(ControlKitPlugin, ControlsLoadedByAProgramAreRunTimeControls)
{
    ASSERT_NE(kitCollection(), nullptr);
    QUiLoader loader;
    loader.clearPluginPaths();
    loader.addPluginPath(pluginRoot() + "/designer");
    QStringList snippets;
    for (const char *className : {"Tqzm_EDT_", "Tqzm_EDI_", "Tqzm_EDC_"})
        snippets << kitWidget(className)->domXml();
    QByteArray ui = formWithSnippets(snippets);
    QBuffer buffer(&ui);
    std::unique_ptr<QWidget> form(loader.load(&buffer));
    ASSERT_NE(form, nullptr) << loader.errorString().toStdString();
    for (const char *name : {"qzm_EDT_Feld", "qzm_EDI_Feld", "qzm_EDC_Feld"}) {
        SCOPED_TRACE(name);
        QWidget *control = form->findChild<QWidget *>(name);
        ASSERT_NE(control, nullptr);
        control->setProperty("QzmEditMode", true);
        control->setProperty("QzmText", "1");
        EXPECT_FALSE(control->property("QzmModified").toBool());
        control->setProperty("QzmText", "2");
        EXPECT_TRUE(control->property("QzmModified").toBool());
    }
}

} // namespace
