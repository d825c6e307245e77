#pragma once
// SPDX-License-Identifier: MIT
// The demonstration data form: persons of the table PER_Personen in the
// framework's controls, laid out in demo_form.ui (compiled in by uic).  The form holds the
// database component TSQX (linked to the user profile), the form data
// manager TQZM_ and one record object.  "Bearbeiten" and "Neu" begin
// editing; the manager's "Speichern", "Rückgängig" and "Schließen" save the
// changes (UPDATE from the changed controls, or INSERT from the record for a
// new person), put the reference values back, or leave editing without
// saving.  "Löschen" deletes the person shown after asking.  Every save and
// every deletion is written to the audit log.

#include "demo/person_record.h"

#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class TQZM_;
class TSQX;
class TUserLogin;

namespace qz {
class ApplicationLog;
}

namespace qz::demo {

class DemoForm : public QWidget {
    Q_OBJECT
public:
    // Loads the stored form, opens the database of the profile (creating the
    // tables it lacks) and shows the first person.  The profile is not owned.
    explicit DemoForm(TUserLogin *profile, QWidget *parent = nullptr);
    // The same with the program's application object, which gets the database
    // layer's error, info and debug entries (a lost audit line, for one).
    // Neither is owned.
    DemoForm(TUserLogin *profile, qz::ApplicationLog *log, QWidget *parent = nullptr);
    ~DemoForm() override;

    // Empty when the form and the database opened; else what went wrong.
    QString openError() const { return m_sOpenError; }

    TQZM_ *manager() const { return m_oManager; }
    TSQX *database() const { return m_oSQX; }
    const PersonRecord &record() const { return m_oRecord; }
    // The key of the person shown; 0 while a new one is entered.
    int currentId() const { return m_iCurrentId; }
    // The keys of all persons, in key order.
    QList<int> ids() const { return m_lIds; }

    // Shows the person with that key; false if there is none.
    bool showPerson(int iId);

public slots:
    void beginEdit();
    void beginNew();
    // Writes the changes; false (and a message) when a field holds typed text
    // that is no number or date, a mandatory field is empty, the database
    // refused, or the person was deleted at another workstation meanwhile
    // (the UPDATE stored nothing).  A field this user changed that another
    // workstation changed too since the person was shown is not overwritten:
    // nothing is stored, the message names the field and what it holds now
    // and asks "Neu laden?"; "Ja" shows the person as stored now.  Fields
    // only the other workstation changed keep its values.  A new person's key is taken again when
    // another workstation took it meanwhile.  Leaves editing on success only;
    // every save that stored its row gets its audit line.
    bool save();
    void undo();
    // Leaves editing without saving and shows the stored values again.
    void closeEditing();
    // Asks "Soll die Person "Vorname Name" gelöscht werden?"; on "Ja" deletes
    // the person shown together with its audit line, then shows the next
    // person (the previous one after the last), or an empty form when none is
    // left.  False when the user said no, or the database refused (a
    // message says so, the person stays).  A person deleted at another
    // workstation meanwhile is said so and the next one shown.
    bool deletePerson();
    void next();
    void previous();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QString open();
    void reloadIds();
    void updateNavigation();
    void hideNavigation();
    // No person: the fields empty, the position "Keine Datensätze".
    void showNoPerson();
    // The shown person as the user knows it: "Vorname Name", else "Nr. <key>".
    QString personName() const;
    // One-line fields keep their designed height and room for a few
    // characters beside the caption, so the window cannot be shrunk below that.
    void keepFieldsReadable();
    // The changed columns, for the audit log.
    QString changedColumns() const;

    TUserLogin *m_oProfile;
    qz::ApplicationLog *m_oLog = nullptr;
    TSQX *m_oSQX = nullptr;
    TQZM_ *m_oManager = nullptr;
    PersonRecord m_oRecord;
    QList<int> m_lIds;
    int m_iCurrentId = 0;
    QString m_sOpenError;

    QLabel *m_lblPosition = nullptr;
    QPushButton *m_btnNeu = nullptr;
    QPushButton *m_btnBearbeiten = nullptr;
    QPushButton *m_btnLoeschen = nullptr;
    QPushButton *m_btnZurueck = nullptr;
    QPushButton *m_btnVor = nullptr;
    QPushButton *m_btnBeenden = nullptr;
};

} // namespace qz::demo
