#pragma once
// SPDX-License-Identifier: MIT
// The bare window of the demo's yardsticks: plain Qt widgets with the demo
// form's layout, size and texts, built in code (no stored form, no profile,
// no framework).  It does what a plain Qt program does to show the demo's
// first person: it opens the same SQLite file with QSqlDatabase("QSQLITE"),
// reads that person's columns with one forward-only QSqlQuery (values by
// index) and fills its widgets from them; the connection stays open while the
// window lives and is closed when the window goes, as the demo form keeps its
// database.  It shows what the demo form shows in its first paint: the
// person in read-only fields, captions with their Alt+letter marks and
// " : ", the memo with its scroll bar, and the buttons of display mode (those
// of edit mode are there but hidden).

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVBoxLayout>
#include <QVariant>
#include <QWidget>

#include <memory>

namespace qz::bench {

// The demo's database file: <data folder>/qz-demo.sqlite of the running
// application (named "qz-demo").
inline QString bareDemoDatabaseFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/qz-demo.sqlite");
}

// The first person as the window shows it.
struct BarePerson {
    int id = 0;
    int count = 0;        // persons in the table
    int salutation = 0;   // 1 Herr, 2 Frau, 3 Divers
    QString firstName;
    QString name;
    QDate birth;
    bool active = false;
    double amount = 0;
    QString note;
    QString changedBy;
};

// Opens databaseFile on the connection named connection (left open) and reads
// the first person; an empty person when the file or the row is not there.
inline BarePerson readBareFirstPerson(const QString &databaseFile, const QString &connection)
{
    BarePerson person;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(databaseFile);
    if (!db.open())
        return person;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT PER_ID, (SELECT count(*) FROM PER_Personen), PER_Anrede, PER_Vorname, "
                                   "PER_Name, PER_Geburt, PER_Aktiv, PER_Betrag, PER_Notiz, PER_KrzKorr "
                                   "FROM PER_Personen ORDER BY PER_ID LIMIT 1"))
        || !query.next())
        return person;
    person.id = query.value(0).toInt();
    person.count = query.value(1).toInt();
    person.salutation = query.value(2).toInt();
    person.firstName = query.value(3).toString();
    person.name = query.value(4).toString();
    const qlonglong stamp = query.value(5).toLongLong();   // yyyyMMddhhmmss
    person.birth = QDate(int(stamp / 10000000000LL), int(stamp / 100000000 % 100), int(stamp / 1000000 % 100));
    person.active = query.value(6).toInt() != 0;
    person.amount = query.value(7).toDouble();
    person.note = query.value(8).toString();
    person.changedBy = query.value(9).toString();
    return person;
}

inline std::unique_ptr<QWidget> makeBareDemoWindow(const QString &databaseFile)
{
    static const QString connection = QStringLiteral("bare-demo");
    const BarePerson person = readBareFirstPerson(databaseFile, connection);
    auto window = std::make_unique<QWidget>();
    QObject::connect(window.get(), &QObject::destroyed, [] { QSqlDatabase::removeDatabase(connection); });
    window->setWindowTitle(QStringLiteral("Personen – qz-demo"));
    window->resize(620, 420);
    auto *layout = new QVBoxLayout(window.get());
    layout->addWidget(new QLabel(QStringLiteral("Datensatz 1 von %1 (Nr. %2)").arg(person.count).arg(person.id)));
    auto *fields = new QFormLayout;
    fields->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const auto caption = [](const char *text, QWidget *field) {
        auto *label = new QLabel(QString::fromUtf8(text) + QStringLiteral(" : "));
        label->setBuddy(field);
        return label;
    };
    const auto line = [](const QString &text) {
        auto *edit = new QLineEdit(text);
        edit->setReadOnly(true);
        return edit;
    };
    auto *salutation = new QComboBox;
    salutation->addItems({QStringLiteral("Herr"), QStringLiteral("Frau"), QStringLiteral("Divers")});
    salutation->setCurrentIndex(person.salutation - 1);
    fields->addRow(caption("&Anrede", salutation), salutation);
    QLineEdit *first = line(person.firstName);
    fields->addRow(caption("&Vorname", first), first);
    QLineEdit *name = line(person.name);
    fields->addRow(caption("Na&me", name), name);
    auto *birth = new QDateEdit(person.birth);
    birth->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    birth->setReadOnly(true);
    fields->addRow(caption("&Geburtsdatum", birth), birth);
    auto *active = new QCheckBox;
    active->setChecked(person.active);
    active->setEnabled(false);
    fields->addRow(caption("A&ktiv", active), active);
    QLineEdit *amount = line(QLocale(QLocale::German, QLocale::Germany).toString(person.amount, 'f', 2) + QStringLiteral(" €"));
    fields->addRow(caption("&Umsatz", amount), amount);
    auto *note = new QPlainTextEdit(person.note);
    note->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    note->setReadOnly(true);
    fields->addRow(caption("No&tiz", note), note);
    fields->addRow(new QLabel(QStringLiteral("Geändert von : ")), new QLabel(person.changedBy));
    layout->addLayout(fields);
    layout->addStretch();
    auto *bottom = new QFrame;
    auto *buttons = new QHBoxLayout(bottom);
    for (const char *text : {"&Neu", "&Bearbeiten", "&Löschen", "◀", "▶"})
        buttons->addWidget(new QPushButton(QString::fromUtf8(text)));
    buttons->itemAt(3)->widget()->setEnabled(false);   // no person before the first
    buttons->itemAt(4)->widget()->setEnabled(person.count > 1);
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
