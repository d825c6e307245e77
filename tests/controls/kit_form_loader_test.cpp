// SPDX-License-Identifier: MIT
// The kit form loader: forms stored as .ui files whose widgets are the kit's
// classes, built without any Designer plugin from the kit's list of kinds.

#include "controls/cprg_QZ_Controls.h"
#include "controls_test_support.h"
#include "controls/kit_form_loader.h"
#include "controls/kit_kinds.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>

namespace {

using qztest::loadFromText;

TEST(KitFormLoader, ReportsAnUnreadableFormAndLoadsNoPlugins)
{
    QWidget form;
    const QString error = qz::loadStoredForm(&form, QStringLiteral(QZ_SOURCE_DIR "/app/no-such-form.ui"));
    EXPECT_TRUE(error.contains("no-such-form.ui")) << error.toStdString();

    qz::KitFormLoader loader;
    EXPECT_TRUE(loader.pluginPaths().isEmpty());
    EXPECT_TRUE(qz::KitFormLoader::isKitClass("Tqzm_EDC_"));
    EXPECT_FALSE(qz::KitFormLoader::isKitClass("QLineEdit"));
}

TEST(KitFormLoader, BuildsTheStoredFormIntoAGivenWidget)
{
    QWidget form;
    qz::KitFormLoader loader;
    EXPECT_EQ(loadFromText(loader, &form, R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0"><class>Probe</class>
 <widget class="QWidget" name="Probe">
  <widget class="Tqzm_EDI_" name="qzm_EDI_X_Zone">
   <property name="QzmEditMode"><bool>true</bool></property>
   <property name="QzmText"><string>4</string></property>
  </widget>
 </widget>
</ui>)"),
              QString());
    EXPECT_EQ(form.objectName(), "Probe");
    auto *zone = form.findChild<Tqzm_EDI_ *>("qzm_EDI_X_Zone");
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->parentWidget(), &form);
    EXPECT_EQ(zone->QzmValue(), 4);
    EXPECT_FALSE(zone->QzmModified());
    EXPECT_EQ(zone->height(), 21);   // Loaded() ran
}

// The one list of kinds serves the loader and the Designer plugin: every
// kind in it is made by the loader as its own class, with no plugin at hand.
TEST(KitFormLoader, MakesEveryKindOfTheKitList)
{
    QString widgets;
    for (const qz::KitKind &kind : qz::kitKinds())
        widgets += QStringLiteral("  <widget class=\"%1\" name=\"%2\"/>\n").arg(kind.className, kind.objectName);
    const QByteArray xml = (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                           "<ui version=\"4.0\"><class>AllKinds</class>\n"
                                           " <widget class=\"QWidget\" name=\"AllKinds\">\n")
                            + widgets + QStringLiteral(" </widget>\n</ui>\n"))
                               .toUtf8();
    QWidget form;
    qz::KitFormLoader loader;
    ASSERT_EQ(loadFromText(loader, &form, xml), QString());

    const QStringList expected = {"Tqzm_EDT_", "Tqzm_EDI_", "Tqzm_EDC_", "Tqzm_EDD_", "Tqzm_MEM_", "Tqzm_CHK_",
                                  "Tqzm_RBN_", "Tqzm_CMB_", "Tqzm_CMX_", "Tqzm_CMZ_", "Tqzm_LAB_", "Tqzm_PAN_Bottom"};
    QStringList classNames;
    for (const qz::KitKind &kind : qz::kitKinds()) {
        SCOPED_TRACE(kind.className.toStdString());
        classNames.append(kind.className);
        EXPECT_TRUE(qz::KitFormLoader::isKitClass(kind.className));
        EXPECT_EQ(qz::findKitKind(kind.className), &kind);
        auto *widget = form.findChild<QWidget *>(kind.objectName, Qt::FindDirectChildrenOnly);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(QString::fromLatin1(widget->metaObject()->className()), kind.className);
        EXPECT_EQ(widget->inherits("Tqzm"), !kind.isContainer);
    }
    EXPECT_EQ(classNames, expected);
    // Class names are matched exactly, as QUiLoader names them.
    EXPECT_EQ(qz::findKitKind("tqzm_edt_"), nullptr);
}

TEST(KitFormLoader, ReportsAFormThatIsNoStoredForm)
{
    QWidget form;
    qz::KitFormLoader loader;
    const QString error = loadFromText(loader, &form, "<ui version=\"4.0\"><widget class=\"QWidget\"");
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(form.children().isEmpty());
}

} // namespace
