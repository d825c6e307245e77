// SPDX-License-Identifier: MIT
// What Designer writes from the plugin's descriptions: the snippet placed for a
// new widget, loaded back with QUiLoader, and the header a generated form includes.

#include "designer_test_support.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>
#include <QUiLoader>
#include <QWidget>

#include <memory>

using namespace qztest;

namespace {

class ControlKitKinds : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_NE(kitCollection(&error), nullptr) << error.toStdString();
        loader.clearPluginPaths();
        loader.addPluginPath(pluginRoot() + "/designer");
    }

    std::unique_ptr<QWidget> load(QByteArray ui)
    {
        QBuffer buffer(&ui);
        std::unique_ptr<QWidget> form(loader.load(&buffer));
        EXPECT_NE(form, nullptr) << loader.errorString().toStdString();
        return form;
    }

    QUiLoader loader;
};

TEST_F(ControlKitKinds, QUiLoaderKnowsEveryKindThroughThePlugin)
{
    const QStringList available = loader.availableWidgets();
    for (const QString &className : kitClassNames())
        EXPECT_TRUE(available.contains(className)) << className.toStdString();
}

TEST_F(ControlKitKinds, FormWrittenFromTheSnippetsYieldsTheKinds)
{
    QStringList snippets;
    for (QDesignerCustomWidgetInterface *widget : kitCollection()->customWidgets())
        snippets << widget->domXml();
    std::unique_ptr<QWidget> form = load(formWithSnippets(snippets));
    ASSERT_NE(form, nullptr);
    for (QDesignerCustomWidgetInterface *widget : kitCollection()->customWidgets()) {
        const QString className = widget->name();
        SCOPED_TRACE(className.toStdString());
        QWidget *created = nullptr;
        for (QWidget *child : form->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (child->metaObject()->className() == className)
                created = child;
        }
        ASSERT_NE(created, nullptr);
        // The object name follows the kit's naming, so the column of a new
        // control is the part after the second "_".
        const QString kind = className.section('_', 1, 1);
        EXPECT_TRUE(created->objectName().startsWith("qzm_" + kind + "_")) << created->objectName().toStdString();
        EXPECT_EQ(created->inherits("Tqzm"), className != "Tqzm_PAN_Bottom");
        EXPECT_GE(created->height(), 21);
    }
}

// A form compiled with uic includes the header Designer writes from
// includeFile: it has to be the kit's header that declares the class.
TEST_F(ControlKitKinds, IncludeFileDeclaresTheClass)
{
    for (QDesignerCustomWidgetInterface *widget : kitCollection()->customWidgets()) {
        SCOPED_TRACE(widget->name().toStdString());
        QFile header(QStringLiteral(QZ_SOURCE_DIR "/") + widget->includeFile());
        ASSERT_TRUE(header.open(QIODevice::ReadOnly)) << widget->includeFile().toStdString();
        const QRegularExpression declaration("^class " + QRegularExpression::escape(widget->name()) + " : public ",
                                             QRegularExpression::MultilineOption);
        EXPECT_TRUE(declaration.match(QString::fromUtf8(header.readAll())).hasMatch());
    }
}

} // namespace
