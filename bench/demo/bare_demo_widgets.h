#pragma once
// SPDX-License-Identifier: MIT
// The bare window of the demo's yardsticks: plain Qt widgets with the demo
// form's layout, size and texts, built in code (no stored form, no database,
// no profile).  It shows what the demo form shows in its first paint: the
// first sample person in read-only fields, captions with their Alt+letter
// marks and " : ", the memo with its scroll bar, and the buttons of display
// mode (those of edit mode are there but hidden).

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace qz::bench {

inline std::unique_ptr<QWidget> makeBareDemoWindow()
{
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle(QStringLiteral("Personen – qz-demo"));
    window->resize(620, 420);
    auto *layout = new QVBoxLayout(window.get());
    layout->addWidget(new QLabel(QStringLiteral("Datensatz 1 von 2 (Nr. 1)")));
    auto *fields = new QFormLayout;
    fields->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const auto caption = [](const char *text, QWidget *field) {
        auto *label = new QLabel(QString::fromUtf8(text) + QStringLiteral(" : "));
        label->setBuddy(field);
        return label;
    };
    const auto line = [](const char *text) {
        auto *edit = new QLineEdit(QString::fromUtf8(text));
        edit->setReadOnly(true);
        return edit;
    };
    auto *salutation = new QComboBox;
    salutation->addItems({QStringLiteral("Herr"), QStringLiteral("Frau"), QStringLiteral("Divers")});
    salutation->setCurrentIndex(1);
    fields->addRow(caption("&Anrede", salutation), salutation);
    QLineEdit *first = line("Erika");
    fields->addRow(caption("&Vorname", first), first);
    QLineEdit *name = line("Mustermann");
    fields->addRow(caption("Na&me", name), name);
    auto *birth = new QDateEdit(QDate(1964, 8, 12));
    birth->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    birth->setReadOnly(true);
    fields->addRow(caption("&Geburtsdatum", birth), birth);
    auto *active = new QCheckBox;
    active->setChecked(true);
    active->setEnabled(false);
    fields->addRow(caption("A&ktiv", active), active);
    QLineEdit *amount = line("1.250,50 €");
    fields->addRow(caption("&Umsatz", amount), amount);
    auto *note = new QPlainTextEdit(QStringLiteral("Ansprechpartnerin für Rechnungen.\nBitte nur vormittags anrufen."));
    note->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    note->setReadOnly(true);
    fields->addRow(caption("No&tiz", note), note);
    fields->addRow(new QLabel(QStringLiteral("Geändert von : ")), new QLabel(QStringLiteral("root")));
    layout->addLayout(fields);
    layout->addStretch();
    auto *bottom = new QFrame;
    auto *buttons = new QHBoxLayout(bottom);
    for (const char *text : {"&Neu", "&Bearbeiten", "&Löschen", "◀", "▶"})
        buttons->addWidget(new QPushButton(QString::fromUtf8(text)));
    buttons->itemAt(3)->widget()->setEnabled(false);   // no person before the first
    buttons->addStretch();
    for (const char *text : {"&Speichern", "&Rückgängig", "S&chließen"}) {
        auto *editing = new QPushButton(QString::fromUtf8(text));
        editing->hide();
        buttons->addWidget(editing);
    }
    buttons->addWidget(new QPushButton(QStringLiteral("B&eenden")));
    layout->addWidget(bottom);
    return window;
}

} // namespace qz::bench
