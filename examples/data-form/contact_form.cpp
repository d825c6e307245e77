// SPDX-License-Identifier: MIT

#include "contact_form.h"

#include "controls/cprg_QZ_Controls.h"
#include "controls/kit_form_loader.h"
#include "database/cprg_QZ_SQX_component.h"
#include "platform/message_dialog.h"
#include "Sys/cprg_UserLogin.h"

#include <QPushButton>

namespace {

// Shows, edits and saves one contact row through controls that come from a stored form. The
// constructor runs open(), which loads the form, sets up the database component and the form data
// manager, connects the buttons and shows contact 1. showContact() fills the controls and keeps
// the key in m_iId, which save() later uses for its UPDATE. Saving and closing both end editing
// first and then read the row again, so the controls return to what the database holds.
const QString kTable = QStringLiteral("KON_Kontakte");

} // namespace

ContactForm::ContactForm(TUserLogin *profile, QWidget *parent) : QWidget(parent), m_oProfile(profile)
{
    // A failure is kept as text. Callers check openError() before they use the form, because after
    // an early return m_oSQX and m_oManager may still be null.
    m_sOpenError = open();
}

QString ContactForm::open()
{
    // Registers the compiled-in resources, which a static library would not do by itself; the ":/"
    // path below depends on them.
    Q_INIT_RESOURCE(contact_form);
    QString sError = qz::loadStoredForm(this, QStringLiteral(":/kontakte/contact_form.ui"));
    if (!sError.isEmpty())
        return sError;

    m_oSQX = new TSQX(this);
    m_oSQX->SetUserLogin(m_oProfile);

    m_oManager = new TQZM_(this);
    m_oManager->SetQzmMaskenName(objectName());
    m_oManager->SetQzmTableName(kTable);
    m_oManager->SetUserLogin(m_oProfile);
    m_oManager->SetQzmButtonSpeichern(findChild<QPushButton *>(QStringLiteral("btnSpeichern")));
    m_oManager->SetQzmButtonRueck(findChild<QPushButton *>(QStringLiteral("btnRueck")));
    m_oManager->SetQzmButtonExit(findChild<QPushButton *>(QStringLiteral("btnExit")));
    // This runs once, so a control added to the form later is not linked to the manager.
    for (Tqzm *control : findChildren<Tqzm *>())
        control->SetQZM(m_oManager);
    connect(findChild<QPushButton *>(QStringLiteral("btnBearbeiten")), &QPushButton::clicked,
            this, &ContactForm::beginEdit);
    // A lambda is used because clicked() cannot supply the error pointer. Empty text on failure
    // means the user has already been told.
    connect(m_oManager->QzmButtonSpeichern(), &QPushButton::clicked, this, [this] {
        QString sSaveError;
        if (!save(&sSaveError) && !sSaveError.isEmpty())
            qz::showMessage(qz::MessageKind::Warning, windowTitle(), sSaveError);
    });
    connect(m_oManager->QzmButtonRueck(), &QPushButton::clicked, this, &ContactForm::undo);
    connect(m_oManager->QzmButtonExit(), &QPushButton::clicked, this, &ContactForm::closeEditing);
    m_oManager->QzmEndeEdit();

    // The table and a first contact, on the first start.
    const bool bHasTable = m_oSQX->QueryOpen(QStringLiteral("SELECT count(*) AS n FROM ") + kTable).isEmpty();
    m_oSQX->QueryClose();
    // Any error of the count query is taken as a missing table; if the cause was another one, the
    // CREATE reports it.
    if (!bHasTable) {
        sError = m_oSQX->Execute(QStringLiteral(
            "CREATE TABLE KON_Kontakte (KON_ID INTEGER PRIMARY KEY, KON_Name VARCHAR(40) NOT NULL, "
            "KON_Ort VARCHAR(40), KON_Umsatz DOUBLE PRECISION, KON_Aktiv INTEGER)"));
        // The INSERT names no columns, so its values must keep the order of the CREATE: key, name,
        // place, turnover, active.
        if (sError.isEmpty())
            sError = m_oSQX->Execute(QStringLiteral("INSERT INTO KON_Kontakte VALUES (1, ")
                                     + m_oSQX->vS(QStringLiteral("Erika Mustermann")) + QStringLiteral(", ")
                                     + m_oSQX->vS(QStringLiteral("Köln")) + QStringLiteral(", ")
                                     + m_oSQX->vR(1250.5) + QStringLiteral(", ") + m_oSQX->vB(true)
                                     + QStringLiteral(")"));
        if (!sError.isEmpty())
            return sError;
    }
    if (!showContact(1))
        return QStringLiteral("Der Kontakt 1 fehlt in ") + kTable + QLatin1Char('.');
    return QString();
}

// On failure the controls and m_iId stay as they were, so a later save() still writes to the row
// on display.
bool ContactForm::showContact(int iId)
{
    const QString sError = m_oSQX->QueryOpen(QStringLiteral("SELECT * FROM KON_Kontakte WHERE KON_ID=")
                                             + m_oSQX->vI(iId));
    if (!sError.isEmpty() || m_oSQX->Eof()) {
        m_oSQX->QueryClose();
        return false;
    }
    // Every control shows the column named after it (qzm_EDT_KON_Name: KON_Name).
    for (Tqzm *control : findChildren<Tqzm *>()) {
        const QString sColumn = control->GetQzmCalcFieldName();
        if (auto *check = qobject_cast<Tqzm_CHK_ *>(control))
            check->SetQzmValue(m_oSQX->gB(sColumn));
        else if (qobject_cast<Tqzm_EDC_ *>(control))
            control->SetAsFloat(m_oSQX->gR(sColumn));
        else
            control->SetText(m_oSQX->gS(sColumn));
    }
    // Closed only after the loop, since the getters read from the open row.
    m_oSQX->QueryClose();
    m_oManager->QzmBeginReset(false);   // the shown values are the reference
    m_iId = iId;
    return true;
}

void ContactForm::beginEdit()
{
    // A second click during editing does nothing, so changes already made are not disturbed.
    if (!m_oManager->QzmIsEditing())
        m_oManager->QzmBeginEdit(false, false);
}

// psError must not be null, and should come in empty: a refusal by the manager returns without
// touching it.
bool ContactForm::save(QString *psError)
{
    if (!m_oManager->QzmIsEditing()) {
        *psError = QStringLiteral("Es wird nicht bearbeitet.");
        return false;
    }
    // An empty mandatory field, or a field the statement cannot take: the
    // manager names it and gives it the focus.
    if (m_oManager->refuseMissingMandatory(false))
        return false;
    QString sSQL;
    if (m_oManager->QzmSQLUpdate(sSQL, m_iId, false, false) == 0)
        return false;
    *psError = m_oSQX->Execute(sSQL);
    // Editing stays on after a database error, so the entries remain for another attempt.
    if (!psError->isEmpty())
        return false;
    m_oManager->QzmEndeEdit();
    showContact(m_iId);
    return true;
}

void ContactForm::undo()
{
    m_oManager->QzmRueckEdit(false);
}

void ContactForm::closeEditing()
{
    // Reading the row again replaces entries that were not saved.
    m_oManager->QzmEndeEdit();
    showContact(m_iId);
}
