#pragma once
// SPDX-License-Identifier: MIT
// A contact form of the QZ framework: the controls come from the stored form
// contact_form.ui, the database component TSQX reads and writes the table
// KON_Kontakte of the profile's database, and the form data manager TQZM_
// follows the changes: "Bearbeiten" begins editing, "Speichern" writes an
// UPDATE of the changed fields, "Rückgängig" puts the shown values back and
// "Schließen" leaves editing.

#include <QString>
#include <QWidget>

class TQZM_;
class TSQX;
class TUserLogin;

class ContactForm : public QWidget {
    Q_OBJECT
public:
    // Loads the stored form and opens the profile's database, creating the
    // table with one contact when it is missing.  The profile is not owned.
    explicit ContactForm(TUserLogin *profile, QWidget *parent = nullptr);

    // Empty when the form and the database opened; else what went wrong.
    QString openError() const { return m_sOpenError; }
    TQZM_ *manager() const { return m_oManager; }

    // Shows the contact with that key; false when there is none.
    bool showContact(int iId);

public slots:
    void beginEdit();
    // Writes the changed fields; true on success.  False with the database's
    // error in *psError, or with *psError empty where the manager refused the
    // save and has shown why.
    bool save(QString *psError);
    void undo();
    void closeEditing();

private:
    QString open();

    TUserLogin *m_oProfile;
    TSQX *m_oSQX = nullptr;
    TQZM_ *m_oManager = nullptr;
    int m_iId = 0;
    QString m_sOpenError;
};
