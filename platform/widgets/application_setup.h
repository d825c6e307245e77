#pragma once
// SPDX-License-Identifier: MIT
// The setting-up that every program of the system with windows does on its
// application object before it opens a window (hoai-tabellen, qz-demo):
//
// - message boxes of showMessage() are QMessageBox;
// - Qt's own texts (the buttons "Ja"/"Nein" of a message box, the context
//   menu of a text field, the calendar) in the user's language, from the
//   translations Qt ships (Debian: qt6-translations-l10n); under a C/POSIX
//   locale the program is German, for numbers as for Qt's texts and dates;
// - Return and Enter press the focused push button of any window, as Space
//   does (Qt leaves that to dialog buttons);
// - Alt with a letter that is no mnemonic types nothing into a text field.

#include <QList>
#include <QLocale>
#include <QString>

class QApplication;
class QObject;
class QTranslator;

namespace qz {

void setUpApplication(QApplication &app, const QString &sName);

// Under a C/POSIX locale Qt's default locale becomes the program's German
// (qz::userLocale()), so that widgets which format by locale (the calendar's
// month and day names) agree with the numbers.  Other locales stay.
void useProgramLocale();

// Loads Qt's translations for the language of `locale` from Qt's
// translations folder (QLibraryInfo::TranslationsPath) and installs them on
// the application; returns the installed translators (children of the
// application), none when Qt has no translation for that language (English).
QList<QTranslator *> installQtTranslations(const QLocale &locale);

// Installs, once per application, the filter under which Return and Enter
// on a focused, enabled push button click it.  Returns the filter object
// (a child of the application).
QObject *installButtonReturnKeys();

// Installs, once per application, the filter under which Alt with a letter
// or digit that matched no mnemonic types nothing into a text field, a spin
// box, a memo or a combo box.  Returns the filter object.
QObject *installAltLettersTypeNothing();

} // namespace qz
