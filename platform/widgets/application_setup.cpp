// SPDX-License-Identifier: MIT

#include "platform/widgets/application_setup.h"

#include "platform/widgets/widget_message_box.h"
#include "util/user_locale.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QPointer>
#include <QPushButton>
#include <QTranslator>

namespace qz {

namespace {

// Return and Enter on a focused push button click it.  A dialog's buttons
// (autoDefault) do so themselves; the filter does it for the buttons of
// every window in one place, before the key reaches the button, so that a
// button is never clicked twice.
class ButtonReturnKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto *button = qobject_cast<QPushButton *>(watched);
        if (!button || !button->isEnabled() || !button->isVisible() || !button->hasFocus())
            return false;
        // A button with a menu opens it as Qt does; the key stays its own.
        if (button->menu())
            return false;
        if (!key->isAutoRepeat())
            button->click();
        return true;
    }
};

// Alt with a letter or digit that is no window's mnemonic types nothing into
// a text field: a user who presses Alt+B for "Berechnen" in a window without
// it expects nothing to happen, not a "b" in the field.  Mnemonics and menu
// shortcuts are matched before the key press is sent, so what arrives here
// matched none.  AltGr's characters ("@", "€", "µ" on a German keyboard)
// come with another key code than the letter on their key and are typed.
class AltLettersTypeNothing : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
        if (modifiers != Qt::AltModifier || key->text().size() != 1)
            return false;
        const int iCode = key->key();
        const bool bLetterKey = (iCode >= Qt::Key_A && iCode <= Qt::Key_Z) || (iCode >= Qt::Key_0 && iCode <= Qt::Key_9)
            || iCode == Qt::Key_Adiaeresis || iCode == Qt::Key_Odiaeresis || iCode == Qt::Key_Udiaeresis;
        if (!bLetterKey || key->text().at(0).toUpper() != QChar(iCode))
            return false;
        return qobject_cast<QLineEdit *>(watched) || qobject_cast<QAbstractSpinBox *>(watched)
            || qobject_cast<QPlainTextEdit *>(watched) || qobject_cast<QTextEdit *>(watched)
            || qobject_cast<QComboBox *>(watched);
    }
};

template <typename Filter>
QObject *installOnce(QPointer<QObject> &filter)
{
    if (!filter && QCoreApplication::instance()) {
        filter = new Filter(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(filter);
    }
    return filter;
}

QPointer<QObject> &returnKeysFilter()
{
    static QPointer<QObject> filter;
    return filter;
}

} // namespace

void useProgramLocale()
{
    if (QLocale::system().language() == QLocale::C && QLocale().language() == QLocale::C)
        QLocale::setDefault(userLocale());
}

QList<QTranslator *> installQtTranslations(const QLocale &locale)
{
    QList<QTranslator *> installed;
    if (!QCoreApplication::instance())
        return installed;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // "qt" is the whole of Qt's texts (it pulls in qtbase and the others);
    // where a system ships only the modules, qtbase holds those of widgets.
    for (const QString &catalogue : {QStringLiteral("qt"), QStringLiteral("qtbase")}) {
        auto *translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(locale, catalogue, QStringLiteral("_"), folder)
            && QCoreApplication::installTranslator(translator)) {
            installed.append(translator);
            break;
        }
        delete translator;
    }
    return installed;
}

QObject *installButtonReturnKeys()
{
    return installOnce<ButtonReturnKeys>(returnKeysFilter());
}

QObject *installAltLettersTypeNothing()
{
    static QPointer<QObject> filter;
    return installOnce<AltLettersTypeNothing>(filter);
}

void setUpApplication(QApplication &app, const QString &sName)
{
    app.setApplicationName(sName);
    installWidgetMessageHandler();
    useProgramLocale();
    installQtTranslations(QLocale());
    installButtonReturnKeys();
    installAltLettersTypeNothing();
}

} // namespace qz
