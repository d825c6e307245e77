// SPDX-License-Identifier: MIT
// The yardstick of qz-demo's start-up memory: a bare window of plain Qt widgets
// with the demo form's layout, texts and size, built in code (no stored form,
// no database, no profile).  It shows the window and runs until it is ended,
// like qz-demo; scripts/bench.sh ends both after their first paint and compares
// their peak resident memory (target: qz-demo at most 1.3 times this window).
#include <QApplication>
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

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Personen – qz-demo"));
    window.resize(620, 420);
    auto *layout = new QVBoxLayout(&window);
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
    window.show();
    return app.exec();
}
