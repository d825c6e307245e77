#pragma once
// SPDX-License-Identifier: MIT
// The bare window of the demo's yardsticks: plain Qt widgets with the demo
// form's layout, texts and size, built in code (no stored form, no database,
// no profile).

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
    layout->addWidget(new QLabel(QStringLiteral("Datensatz")));
    auto *fields = new QFormLayout;
    auto *salutation = new QComboBox;
    salutation->addItems({QStringLiteral("Herr"), QStringLiteral("Frau"), QStringLiteral("Firma")});
    fields->addRow(QStringLiteral("Anrede"), salutation);
    fields->addRow(QStringLiteral("Vorname"), new QLineEdit);
    fields->addRow(QStringLiteral("Name"), new QLineEdit);
    fields->addRow(QStringLiteral("Geburtsdatum"), new QDateEdit);
    fields->addRow(QStringLiteral("Aktiv"), new QCheckBox);
    fields->addRow(QStringLiteral("Umsatz"), new QLineEdit);
    fields->addRow(QStringLiteral("Notiz"), new QPlainTextEdit);
    fields->addRow(QStringLiteral("Geändert von"), new QLabel);
    layout->addLayout(fields);
    auto *bottom = new QFrame;
    auto *buttons = new QHBoxLayout(bottom);
    for (const char *text : {"&Neu", "&Bearbeiten", "&Löschen", "◀", "▶", "&Speichern", "&Rückgängig", "S&chließen", "B&eenden"})
        buttons->addWidget(new QPushButton(QString::fromUtf8(text)));
    layout->addWidget(bottom);
    return window;
}

} // namespace qz::bench
