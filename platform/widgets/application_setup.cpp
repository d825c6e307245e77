#include "platform/widgets/application_setup.h"

#include "platform/widgets/widget_message_box.h"
#include "util/user_locale.h"

#include <QApplication>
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
    QPointer<QObject> &filter = returnKeysFilter();
    if (!filter && QCoreApplication::instance()) {
        filter = new ButtonReturnKeys(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(filter);
    }
    return filter;
}

void setUpApplication(QApplication &app, const QString &sName)
{
    app.setApplicationName(sName);
    installWidgetMessageHandler();
    useProgramLocale();
    installQtTranslations(QLocale());
    installButtonReturnKeys();
}

} // namespace qz
