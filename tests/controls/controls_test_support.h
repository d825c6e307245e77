#pragma once
// SPDX-License-Identifier: MIT
// Helpers of the control kit tests: a form manager stand-in and typing.

#include "controls/cprg_QZ_Controls.h"
#include "controls/kit_form_loader.h"

#include <QApplication>
#include <QBuffer>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <memory>

namespace qztest {

// A control's value as SQL text in the MySQL dialect (the form a manager with a
// MySQL profile writes); QzmTextSQL of a control without a manager is empty.
inline QString mySqlText(const Tqzm *control)
{
    return control->QzmValueSQL(qz::sqlDialectOf(QStringLiteral("MYSQL")));
}

// Loads a stored form from its .ui text into `form`: an empty text, or what
// went wrong.
inline QString loadFromText(qz::KitFormLoader &loader, QWidget *form, QByteArray xml)
{
    QBuffer buffer(&xml);
    if (!buffer.open(QIODevice::ReadOnly))
        return QStringLiteral("buffer does not open");
    return loader.loadInto(form, &buffer);
}

// A new form loaded from its .ui text (the loader runs Loaded() on it); null
// where it does not load, loader.errorString() then says why.
inline std::unique_ptr<QWidget> loadForm(qz::KitFormLoader &loader, QByteArray xml)
{
    QBuffer buffer(&xml);
    if (!buffer.open(QIODevice::ReadOnly))
        return nullptr;
    return std::unique_ptr<QWidget>(loader.load(&buffer));
}

// A form manager over the controls of one form, with colours of its own so
// that tests can tell them from the defaults.
class FakeManager : public qz::ControlManager {
public:
    explicit FakeManager(QWidget *form) : qz::ControlManager(form), m_form(form) {}

    TColor QzmColorEnabled() const override { return 0x010203; }
    TColor QzmColorDisabled() const override { return 0x040506; }
    TColor QzmColorForced() const override { return 0x070809; }
    TColor QzmColorChanged() const override { return 0x0A0B0C; }
    TColor QzmColorChangedDis() const override { return 0x0D0E0F; }

    bool QzmIsChanged() const override { return anyModified(false); }
    bool QzmIsChangedAll() const override { return anyModified(true); }

    QPushButton *QzmButtonSpeichern() const override { return save; }
    QPushButton *QzmButtonRueck() const override { return undo; }
    QPushButton *QzmButtonExit() const override { return exit; }

    // A dialect that marks each kind of literal, so a test sees which one a control wrote.
    class MarkingDialect : public qz::SqlDialect {
    public:
        QString profileStringLiteral(const QString &StrValue) const override { return "S<" + StrValue + ">"; }
        QString realLiteral(double DoubleValue) const override { return "R<" + QString::number(DoubleValue) + ">"; }
        QString profileDateLiteral(TDateTime DateValue) const override { return "D<" + DateTimeToTimestamp(DateValue) + ">"; }
        QString profileBooleanLiteral(bool BoolValue) const override { return BoolValue ? "B<1>" : "B<0>"; }
    };
    const qz::SqlDialect *QzmDialect() const override { return &m_dialect; }

    QPointer<QPushButton> save;
    QPointer<QPushButton> undo;
    QPointer<QPushButton> exit;

private:
    MarkingDialect m_dialect;
    bool anyModified(bool all) const
    {
        if (!m_form)
            return false;
        for (Tqzm *control : m_form->findChildren<Tqzm *>()) {
            if ((all || control->QZM() == this) && control->QzmModified())
                return true;
        }
        return false;
    }

    QPointer<QWidget> m_form;
};

// Shows the window of `target`, gives `target` the focus and types `text` into
// it with key events, replacing what it held when `replace` is set.
inline void typeInto(QWidget *target, const QString &text, bool replace = true)
{
    QWidget *window = target->window();
    if (!window->isVisible()) {
        window->show();
        (void)QTest::qWaitForWindowExposed(window);
    }
    window->activateWindow();
    (void)QTest::qWaitForWindowActive(window);
    target->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    if (replace)
        QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    if (replace && text.isEmpty())
        QTest::keyClick(target, Qt::Key_Delete);
    QTest::keyClicks(target, text);
}

} // namespace qztest
