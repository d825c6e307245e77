// SPDX-License-Identifier: MIT
// The plugin inside a real Designer: the form editor core of Designer's own
// components, with the plugin found on the library path as Designer finds it.
// Forms of the programs open with the real controls, the controls know they are
// being designed, and their properties are edited through the property sheet.

#include "designer_test_support.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QDomDocument>
#include <QFile>
#include <QLineEdit>
#include <QtDesigner/QDesignerComponents>
#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QDesignerFormWindowInterface>
#include <QtDesigner/QDesignerFormWindowManagerInterface>
#include <QtDesigner/QDesignerIntegration>
#include <QtDesigner/QDesignerPropertySheetExtension>
#include <QtDesigner/QDesignerWidgetBoxInterface>
#include <QtDesigner/QDesignerWidgetFactoryInterface>
#include <QtDesigner/QExtensionManager>
#include <QUiLoader>

#include <memory>

using namespace qztest;

namespace {

class ControlKitInDesigner : public ::testing::Test {
protected:
    // One form editor for the run, as Designer has one; it is built the way
    // Designer builds its own (components, widget box, integration).
    static void SetUpTestSuite()
    {
        if (core)
            return;
        QCoreApplication::addLibraryPath(pluginRoot());
        QDesignerComponents::initializeResources();
        core = QDesignerComponents::createFormEditor(nullptr);
        QDesignerComponents::initializePlugins(core);
        core->setWidgetBox(QDesignerComponents::createWidgetBox(core, nullptr));
        core->setPropertyEditor(QDesignerComponents::createPropertyEditor(core, nullptr));
        core->setObjectInspector(QDesignerComponents::createObjectInspector(core, nullptr));
        new QDesignerIntegration(core, core);
    }

    void TearDown() override
    {
        // Let the plugin's deferred work of a closed form run before the next test.
        for (const auto &window : windows)
            core->formWindowManager()->removeFormWindow(window.get());
        windows.clear();
        QCoreApplication::processEvents();
    }

    // A form window holding the form; nullptr with a failure when it does not open.
    QDesignerFormWindowInterface *open(const QByteArray &ui)
    {
        QDesignerFormWindowInterface *window = core->formWindowManager()->createFormWindow(nullptr);
        windows.emplace_back(window);
        QByteArray bytes = ui;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QString error;
        if (!window->setContents(&buffer, &error)) {
            ADD_FAILURE() << "the form does not open: " << error.toStdString();
            return nullptr;
        }
        // The plugin finishes its controls (Loaded) once the event loop runs.
        QCoreApplication::processEvents();
        return window;
    }

    QDesignerPropertySheetExtension *sheet(QObject *object) const
    {
        return qt_extension<QDesignerPropertySheetExtension *>(core->extensionManager(), object);
    }

    static inline QDesignerFormEditorInterface *core = nullptr;
    std::vector<std::unique_ptr<QDesignerFormWindowInterface>> windows;
};

// The forms the programs ship: every .ui file of app/ and demo/.
QStringList programForms()
{
    QStringList files;
    for (const char *folder : {"app", "demo"}) {
        const QDir dir(QStringLiteral(QZ_SOURCE_DIR "/") + folder);
        for (const QString &name : dir.entryList({"*.ui"}, QDir::Files))
            files << dir.filePath(name);
    }
    return files;
}

// The names of the properties a .ui file sets on each kit widget.
QMap<QString, QStringList> kitPropertiesOf(const QByteArray &ui)
{
    QDomDocument document;
    document.setContent(ui);
    QMap<QString, QStringList> properties;
    const QDomNodeList nodes = document.elementsByTagName("widget");
    for (int i = 0; i < nodes.count(); ++i) {
        const QDomElement element = nodes.at(i).toElement();
        if (!kitClassNames().contains(element.attribute("class")))
            continue;
        QStringList &names = properties[element.attribute("name")];
        for (QDomElement property = element.firstChildElement("property"); !property.isNull();
             property = property.nextSiblingElement("property"))
            names << property.attribute("name");
    }
    return properties;
}

// Object name -> class of every kit widget in a .ui file.
QList<QPair<QString, QString>> kitWidgetsOf(const QByteArray &ui)
{
    QDomDocument document;
    document.setContent(ui);
    QList<QPair<QString, QString>> widgets;
    const QDomNodeList nodes = document.elementsByTagName("widget");
    for (int i = 0; i < nodes.count(); ++i) {
        const QDomElement element = nodes.at(i).toElement();
        if (kitClassNames().contains(element.attribute("class")))
            widgets.append({element.attribute("name"), element.attribute("class")});
    }
    return widgets;
}

// Every form the project ships: the .ui files of the source tree outside the
// tests and any build tree inside it.
QStringList shippedForms()
{
    QStringList files;
    const QDir root(QStringLiteral(QZ_SOURCE_DIR));
    for (const QString &folder : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (folder == "tests" || folder.startsWith("build") || QFileInfo::exists(root.filePath(folder + "/CMakeCache.txt")))
            continue;
        QDirIterator it(root.filePath(folder), {"*.ui"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
    }
    files.sort();
    return files;
}

// Records what Qt prints as a warning (or worse) while it lives.
class WarningRecording {
public:
    WarningRecording()
    {
        s_warnings = &m_warnings;
        m_previous = qInstallMessageHandler(&record);
    }
    ~WarningRecording()
    {
        qInstallMessageHandler(m_previous);
        s_warnings = nullptr;
    }
    const QStringList &warnings() const { return m_warnings; }

private:
    static void record(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        if (type != QtDebugMsg && type != QtInfoMsg && s_warnings)
            s_warnings->append(message);
    }
    static inline QStringList *s_warnings = nullptr;
    QStringList m_warnings;
    QtMessageHandler m_previous = nullptr;
};

TEST_F(ControlKitInDesigner, ShippedFormsOpenWithoutAWarning)
{
    const QStringList files = shippedForms();
    for (const char *expected : {"app/frm_Kalkora.ui", "demo/demo_form.ui", "examples/data-form/contact_form.ui",
                                 "Sys/login_dialog.ui"})
        EXPECT_TRUE(files.contains(QStringLiteral(QZ_SOURCE_DIR "/") + expected)) << expected;
    QUiLoader loader;
    loader.clearPluginPaths();
    loader.addPluginPath(pluginRoot() + "/designer");
    for (const QString &file : files) {
        SCOPED_TRACE(file.toStdString());
        QFile source(file);
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        QByteArray ui = source.readAll();
        {
            // In Designer's form editor, whose widget factory makes the kit's
            // controls through the plugin.
            const WarningRecording recording;
            ASSERT_NE(open(ui), nullptr);
            EXPECT_EQ(recording.warnings(), QStringList()) << "in Designer";
        }
        {
            // As a program loads it at run time, through the same plugin.
            const WarningRecording recording;
            QBuffer buffer(&ui);
            std::unique_ptr<QWidget> form(loader.load(&buffer));
            QCoreApplication::processEvents();
            EXPECT_NE(form, nullptr) << loader.errorString().toStdString();
            EXPECT_EQ(recording.warnings(), QStringList()) << "through QUiLoader";
        }
    }
}

TEST_F(ControlKitInDesigner, WidgetBoxHasTheKitGroup)
{
    QDesignerWidgetBoxInterface *box = core->widgetBox();
    // Designer's own widget box file; the custom widgets are added on loading.
    box->setFileName(":/qt-project.org/widgetbox/widgetbox.xml");
    ASSERT_TRUE(box->load());
    QStringList names;
    for (int i = 0; i < box->categoryCount(); ++i) {
        if (box->category(i).name() != "QZ Controls")
            continue;
        for (int j = 0; j < box->category(i).widgetCount(); ++j)
            names << box->category(i).widget(j).name();
    }
    EXPECT_EQ(names, kitClassNames());
}

TEST_F(ControlKitInDesigner, ProgramFormsOpenWithTheRealControls)
{
    const QStringList files = programForms();
    if (files.isEmpty())
        GTEST_SKIP() << "no .ui file in app/ or demo/";
    for (const QString &file : files) {
        SCOPED_TRACE(file.toStdString());
        QFile source(file);
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        const QByteArray ui = source.readAll();
        const auto expected = kitWidgetsOf(ui);
        EXPECT_FALSE(expected.isEmpty());
        QDesignerFormWindowInterface *window = open(ui);
        ASSERT_NE(window, nullptr);
        for (const auto &[name, className] : expected) {
            SCOPED_TRACE(name.toStdString());
            QWidget *widget = window->mainContainer()->findChild<QWidget *>(name);
            ASSERT_NE(widget, nullptr);
            // A class Designer did not know would come back as a placeholder QWidget.
            EXPECT_EQ(widget->metaObject()->className(), className);
        }
    }
}

// Saving a form from Designer writes back every property the file set, with
// its value: the form loaded from the saved text equals the one it was saved from.
TEST_F(ControlKitInDesigner, ProgramFormsKeepTheirPropertiesWhenSaved)
{
    const QStringList files = programForms();
    if (files.isEmpty())
        GTEST_SKIP() << "no .ui file in app/ or demo/";
    QUiLoader loader;
    loader.clearPluginPaths();
    loader.addPluginPath(pluginRoot() + "/designer");
    const auto load = [&loader](QByteArray ui) {
        QBuffer buffer(&ui);
        return std::unique_ptr<QWidget>(loader.load(&buffer));
    };
    for (const QString &file : files) {
        SCOPED_TRACE(file.toStdString());
        QFile source(file);
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        const QByteArray original = source.readAll();
        QDesignerFormWindowInterface *window = open(original);
        ASSERT_NE(window, nullptr);
        const QByteArray saved = window->contents().toUtf8();
        std::unique_ptr<QWidget> before = load(original);
        std::unique_ptr<QWidget> after = load(saved);
        ASSERT_NE(before, nullptr);
        ASSERT_NE(after, nullptr);
        const QMap<QString, QStringList> properties = kitPropertiesOf(original);
        for (auto widget = properties.begin(); widget != properties.end(); ++widget) {
            QWidget *was = before->findChild<QWidget *>(widget.key());
            QWidget *is = after->findChild<QWidget *>(widget.key());
            ASSERT_NE(was, nullptr);
            ASSERT_NE(is, nullptr) << widget.key().toStdString();
            for (const QString &name : widget.value()) {
                const QByteArray property = name.toLatin1();
                EXPECT_EQ(is->property(property), was->property(property))
                    << widget.key().toStdString() << "." << name.toStdString();
            }
        }
    }
}

// The design-time reference rule: every QzmText write becomes the reference
// value, so a control being designed never reports a change.  At run time the
// second write is one (see ControlKitPlugin.ControlsLoadedByAProgramAreRunTimeControls).
TEST_F(ControlKitInDesigner, ControlsOnTheFormAreBeingDesigned)
{
    QStringList snippets;
    for (const char *className : {"Tqzm_EDT_", "Tqzm_EDI_", "Tqzm_EDC_"})
        snippets << kitWidget(className)->domXml();
    QDesignerFormWindowInterface *window = open(formWithSnippets(snippets));
    ASSERT_NE(window, nullptr);
    for (const char *name : {"qzm_EDT_Feld", "qzm_EDI_Feld", "qzm_EDC_Feld"}) {
        SCOPED_TRACE(name);
        QWidget *control = window->mainContainer()->findChild<QWidget *>(name);
        ASSERT_NE(control, nullptr);
        control->setProperty("QzmEditMode", true);
        control->setProperty("QzmText", "1");
        control->setProperty("QzmText", "2");
        EXPECT_FALSE(control->property("QzmModified").toBool());
        EXPECT_EQ(control->property("QzmText").toString(), "2");
    }
}

// A list-bound combo out of edit mode shows its display field at run time;
// in Designer the combo box itself is shown, so its list can be seen.
TEST_F(ControlKitInDesigner, ListBoundComboShowsItsComboBox)
{
    for (const char *className : {"Tqzm_CMX_", "Tqzm_CMZ_"}) {
        SCOPED_TRACE(className);
        QDesignerFormWindowInterface *window = open(formWithSnippets({kitWidget(className)->domXml()}));
        ASSERT_NE(window, nullptr);
        QWidget *control = window->mainContainer()->findChild<QWidget *>(
            QString("qzm_%1_Feld").arg(QString(className).section('_', 1, 1)));
        ASSERT_NE(control, nullptr);
        ASSERT_FALSE(control->property("QzmEditMode").toBool());
        QComboBox *combo = control->findChild<QComboBox *>();
        ASSERT_NE(combo, nullptr);
        EXPECT_TRUE(combo->isVisibleTo(control));
        for (QLineEdit *edit : control->findChildren<QLineEdit *>()) {
            if (edit->parentWidget() == control) {
                EXPECT_FALSE(edit->isVisibleTo(control)) << "the display field is shown";
            }
        }
    }
}

// Designer's preview builds a run-time form through the same plugin: its
// controls are not being designed.
TEST_F(ControlKitInDesigner, PreviewControlsAreRunTimeControls)
{
    QWidget preview;
    QWidget *control = core->widgetFactory()->createWidget("Tqzm_EDT_", &preview);
    ASSERT_NE(control, nullptr);
    ASSERT_STREQ(control->metaObject()->className(), "Tqzm_EDT_");
    QCoreApplication::processEvents();
    control->setProperty("QzmEditMode", true);
    control->setProperty("QzmText", "1");
    control->setProperty("QzmText", "2");
    EXPECT_TRUE(control->property("QzmModified").toBool());
}

// The kit's published properties are in the property editor, and writing one
// there reaches the control.
TEST_F(ControlKitInDesigner, PropertiesAreEditable)
{
    QStringList snippets;
    for (QDesignerCustomWidgetInterface *widget : kitCollection()->customWidgets())
        snippets << widget->domXml();
    QDesignerFormWindowInterface *window = open(formWithSnippets(snippets));
    ASSERT_NE(window, nullptr);
    for (const QString &className : kitClassNames()) {
        SCOPED_TRACE(className.toStdString());
        QWidget *widget = nullptr;
        for (QWidget *child : window->mainContainer()->findChildren<QWidget *>()) {
            if (child->metaObject()->className() == className)
                widget = child;
        }
        ASSERT_NE(widget, nullptr);
        QDesignerPropertySheetExtension *properties = sheet(widget);
        ASSERT_NE(properties, nullptr);
        const bool isControl = className != "Tqzm_PAN_Bottom";
        const char *textProperty = isControl ? "Label_Caption" : "Caption";
        const int index = properties->indexOf(textProperty);
        ASSERT_GE(index, 0);
        EXPECT_TRUE(properties->isVisible(index));
        properties->setProperty(index, QString("Betrag"));
        EXPECT_EQ(widget->property(textProperty).toString(), "Betrag");
        if (!isControl)
            continue;
        for (const char *name : {"Label_Width", "Label_Pos", "Auswahl_Visible", "Einheit_Caption", "QzmZwang",
                                 "QzmEditMode", "QzmAusgabeFeld", "QzmFieldname", "QzmText"}) {
            const int i = properties->indexOf(name);
            EXPECT_TRUE(i >= 0 && properties->isVisible(i)) << name;
        }
        // The manager link is set by the program, not in the form.
        const int manager = properties->indexOf("QZM");
        EXPECT_TRUE(manager < 0 || !properties->isVisible(manager));
    }
    // A list kind's code list, edited as a string list.
    QWidget *combo = window->mainContainer()->findChild<QWidget *>("qzm_CMB_Feld");
    ASSERT_NE(combo, nullptr);
    QDesignerPropertySheetExtension *properties = sheet(combo);
    properties->setProperty(properties->indexOf("QzmCodes"), QStringList{"1;Ja", "2;Nein"});
    EXPECT_EQ(combo->property("QzmListCount").toInt(), 2);
}

} // namespace
