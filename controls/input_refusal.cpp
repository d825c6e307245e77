// SPDX-License-Identifier: MIT

#include "controls/input_refusal.h"

#include "controls/cprg_QZ_Controls_base.h"
#include "platform/message_dialog.h"
#include "util/cmod_string.h"

#include <QLabel>
#include <QWidget>

namespace qz {

namespace {

// The text of the label in the widget's window that names it (its buddy).
QString buddyCaption(const QWidget *oWidget)
{
    const QWidget *oWindow = oWidget->window();
    if (!oWindow)
        return QString();
    for (const QLabel *label : oWindow->findChildren<QLabel *>()) {
        if (label->buddy() != oWidget)
            continue;
        // "&Betrag :" becomes "Betrag": the mnemonic mark goes first, then every trailing colon,
        // and the second trim removes the blank that stood before the colon. A label with nothing
        // left, such as ":", is passed over and the search goes on.
        QString sText = withoutMnemonics(label->text()).trimmed();
        while (sText.endsWith(QLatin1Char(':')))
            sText.chop(1);
        sText = sText.trimmed();
        if (!sText.isEmpty())
            return sText;
    }
    return QString();
}

} // namespace

QString inputFieldName(const QObject *oComponent, const QString &sColumn)
{
    if (!oComponent)
        return sColumn;
    QString sField;
    // The kit's controls are tested first because they carry their own caption; only other widgets
    // need the search for a buddy label. A plain QObject matches neither branch and falls through
    // to sColumn.
    if (const auto *control = qobject_cast<const Tqzm *>(oComponent)) {
        sField = withoutMnemonics(control->GetLabel_Caption()).trimmed();
        if (sField.isEmpty())
            sField = control->GetQzmCalcFieldName();
    } else if (const auto *widget = qobject_cast<const QWidget *>(oComponent)) {
        sField = buddyCaption(widget);
    }
    if (sField.isEmpty())
        sField = sColumn;
    if (sField.isEmpty())
        sField = oComponent->objectName();
    return sField;
}

QString refusedInputText(const QString &sField, const QString &sError)
{
    // Both texts go into a single arg call, so a "%2" inside the field name is not taken for a
    // placeholder.
    return QStringLiteral("Das Feld \"%1\" enthält keine gültige Eingabe (%2).\n"
                          "Bitte korrigieren Sie die Eingabe; es wurde nichts gespeichert.")
        .arg(sField, sError);
}

void showRefusedInput(const RefusedInput &refused)
{
    // The component may be destroyed while the message is up. The guarded pointer is then null,
    // both casts yield null and no focus is set.
    const QPointer<QObject> target = refused.oComponent;
    showMessage(MessageKind::Warning, QString(), refused.text());
    if (auto *control = qobject_cast<Tqzm *>(target.data()))
        control->SetFocus();
    else if (auto *widget = qobject_cast<QWidget *>(target.data()))
        widget->setFocus(Qt::OtherFocusReason);
}

} // namespace qz
