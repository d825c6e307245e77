#pragma once
// SPDX-License-Identifier: MIT
// Refusing typed text that cannot be taken.  Every path that saves what a
// form holds (the form data manager, the records and their lists) refuses
// alike when a field holds text that is no number, date or time: it names
// the field and what is wrong in the one message below, stores nothing and
// puts the focus into the field.

#include <QPointer>
#include <QString>

class QObject;

namespace qz {

// What is wrong with typed text, as the fields say it.
inline QString noWholeNumberText() { return QStringLiteral("Keine ganze Zahl"); }
inline QString noNumberText() { return QStringLiteral("Keine gültige Zahl"); }

// The name the user knows a field by.  A control of the kit: its caption
// (without mnemonic marks), else its column, else its object name.  Any other
// widget: the text of the label that has it as buddy, else sColumn, else its
// object name.
QString inputFieldName(const QObject *oComponent, const QString &sColumn = QString());

// "Das Feld \"<sField>\" enthält keine gültige Eingabe (<sError>).\n"
// "Bitte korrigieren Sie die Eingabe; es wurde nichts gespeichert."
QString refusedInputText(const QString &sField, const QString &sError);

// Typed text of one field that was not taken.
struct RefusedInput {
    int iField = 0;                   // the record's field number; 0 where no record is involved
    QString sField;                   // what the user knows the field by (inputFieldName)
    QString sError;                   // what is wrong ("Keine gültige Zahl")
    QPointer<QObject> oComponent;     // the component holding the text

    QString text() const { return refusedInputText(sField, sError); }
};

// Shows refusedInputText as a warning and gives the component the focus when
// it is still there.
void showRefusedInput(const RefusedInput &refused);

} // namespace qz
