// SPDX-License-Identifier: MIT

#include "demo/demo_form.h"

#include "controls/cprg_QZ_Controls.h"
#include "database/cprg_QZ_SQX_component.h"
#include "demo/demo_form_ui.h"
#include "demo/demo_setup.h"
#include "platform/application_log.h"
#include "platform/message_dialog.h"
#include "Sys/cprg_UserLogin.h"
#include "util/cmod_string.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

// The stored form is a resource of this static library: it has to be
// registered by name, outside any namespace.
static void initDemoResources()
{
    Q_INIT_RESOURCE(demo);
}

namespace qz::demo {
namespace {

void showError(const QString &sText)
{
    showMessage(MessageKind::Warning, QStringLiteral("qz-demo"),
                QStringLiteral("Es ist ein Fehler aufgetreten:\n") + marksAsParagraphs(logLineMessage(sText)));
}

} // namespace

DemoForm::DemoForm(TUserLogin *profile, QWidget *parent) : DemoForm(profile, nullptr, parent) {}

DemoForm::DemoForm(TUserLogin *profile, qz::ApplicationLog *log, QWidget *parent)
    : QWidget(parent), m_oProfile(profile), m_oLog(log)
{
    m_sOpenError = open();
}

DemoForm::~DemoForm() = default;

QString DemoForm::open()
{
    initDemoResources();
    // The stored form is compiled in (no XML is read and no form loader library
    // is loaded at start-up); the kit's controls finish once their properties are set.
    Ui::DemoForm layout;
    layout.setupUi(this);
    qz::notifyLoaded(this);
    m_lblPosition = findChild<QLabel *>(QStringLiteral("lblPosition"));
    m_btnNeu = findChild<QPushButton *>(QStringLiteral("btnNeu"));
    m_btnBearbeiten = findChild<QPushButton *>(QStringLiteral("btnBearbeiten"));
    m_btnLoeschen = findChild<QPushButton *>(QStringLiteral("btnLoeschen"));
    m_btnZurueck = findChild<QPushButton *>(QStringLiteral("btnZurueck"));
    m_btnVor = findChild<QPushButton *>(QStringLiteral("btnVor"));
    m_btnBeenden = findChild<QPushButton *>(QStringLiteral("btnBeenden"));

    m_oSQX = new TSQX(this);
    m_oSQX->SetUserLogin(m_oProfile);
    m_oSQX->SetAppConnection(m_oLog);

    m_oManager = new TQZM_(this);
    m_oManager->SetQzmMaskenName(objectName());
    m_oManager->SetQzmTableName(PersonRecord::tableName());
    m_oManager->SetUserLogin(m_oProfile);
    m_oManager->SetQzmButtonSpeichern(findChild<QPushButton *>(QStringLiteral("btnSpeichern")));
    m_oManager->SetQzmButtonRueck(findChild<QPushButton *>(QStringLiteral("btnRueck")));
    m_oManager->SetQzmButtonExit(findChild<QPushButton *>(QStringLiteral("btnExit")));
    for (Tqzm *control : findChildren<Tqzm *>())
        control->SetQZM(m_oManager);

    connect(m_btnNeu, &QPushButton::clicked, this, &DemoForm::beginNew);
    connect(m_btnBearbeiten, &QPushButton::clicked, this, &DemoForm::beginEdit);
    connect(m_btnLoeschen, &QPushButton::clicked, this, &DemoForm::deletePerson);
    connect(m_btnZurueck, &QPushButton::clicked, this, &DemoForm::previous);
    connect(m_btnVor, &QPushButton::clicked, this, &DemoForm::next);
    connect(m_btnBeenden, &QPushButton::clicked, this, &QWidget::close);
    connect(m_oManager->QzmButtonSpeichern(), &QPushButton::clicked, this, &DemoForm::save);
    connect(m_oManager->QzmButtonRueck(), &QPushButton::clicked, this, &DemoForm::undo);
    connect(m_oManager->QzmButtonExit(), &QPushButton::clicked, this, &DemoForm::closeEditing);
    m_oManager->QzmEndeEdit();
    keepFieldsReadable();

    QString sError = ensureSchema(*m_oSQX, m_oProfile);
    if (!sError.isEmpty()) {
        updateNavigation();
        return sError;
    }
    if (auto *anrede = findChild<Tqzm_CMX_ *>(QStringLiteral("qzm_CMX_PER_Anrede"))) {
        // The list brings its own caption; where it reads as the form's, the
        // form's one stays, with its Alt+letter mark.
        const QString sCaption = anrede->GetLabel_Caption();
        anrede->QzmLixFill(m_oSQX, false, 0);
        if (qz::withoutMnemonics(sCaption) == anrede->GetLabel_Caption())
            anrede->SetLabel_Caption(sCaption);
    }
    reloadIds();
    if (m_lIds.isEmpty())
        updateNavigation();
    else
        showPerson(m_lIds.first());
    return QString();
}

void DemoForm::reloadIds()
{
    m_lIds.clear();
    if (!m_oSQX->QueryOpen(QStringLiteral("SELECT PER_ID FROM PER_Personen ORDER BY PER_ID")).isEmpty())
        return;
    for (; !m_oSQX->Eof(); m_oSQX->Next())
        m_lIds.append(m_oSQX->gI(QStringLiteral("PER_ID")));
    m_oSQX->QueryClose();
}

bool DemoForm::showPerson(int iId)
{
    const QString sError = m_oSQX->QueryOpen(QStringLiteral("SELECT * FROM PER_Personen WHERE PER_ID=")
                                             + m_oSQX->vI(iId));
    if (!sError.isEmpty() || m_oSQX->Eof()) {
        m_oSQX->QueryClose();
        return false;
    }
    m_oRecord.clear();
    // The values loaded are what a save expects the row still to hold.
    m_oRecord.LoadFromDbRecord(m_oSQX);
    m_oSQX->QueryClose();
    m_oRecord.PushIntoMask(this);
    m_oManager->QzmBeginReset(false);
    m_iCurrentId = iId;
    updateNavigation();
    return true;
}

void DemoForm::beginEdit()
{
    if (m_iCurrentId == 0 || m_oManager->QzmIsEditing())
        return;
    hideNavigation();
    m_oManager->QzmBeginEdit(false, false);
    updateNavigation();
    if (auto *first = findChild<Tqzm *>(QStringLiteral("qzm_EDT_PER_Vorname")))
        first->SetFocus();
}

void DemoForm::beginNew()
{
    if (m_oManager->QzmIsEditing())
        return;
    m_oRecord.clear();
    m_oRecord.PushIntoMask(this);
    m_oManager->QzmBeginReset(false);
    m_iCurrentId = 0;
    hideNavigation();
    m_oManager->QzmBeginEdit(true, false);
    updateNavigation();
    if (auto *first = findChild<Tqzm *>(QStringLiteral("qzm_EDT_PER_Vorname")))
        first->SetFocus();
}

QString DemoForm::changedColumns() const
{
    return m_oManager->changedColumns(false).join(QLatin1Char(','));
}

bool DemoForm::save()
{
    if (!m_oManager->QzmIsEditing())
        return false;
    // A field holding typed text that is no number or date, or a mandatory
    // field left empty: the manager names it, gives it the focus, and nothing is saved.
    if (m_oManager->refuseSaving(false))
        return false;
    const QString sTable = PersonRecord::tableName();
    const QString sChanged = changedColumns();
    const bool bNew = m_oManager->QzmNewRecordModus();
    int iId = 0;
    bool bShown = false;   // the manager has told the user why nothing was saved
    RowUpdateResult update;
    update.outcome = RowUpdateOutcome::Stored;   // an INSERT has no guarded update
    if (bNew) {
        m_oRecord.clear();
        m_oRecord.PullFromMask(this);
    }
    // The person and its audit line are stored together or not at all; when
    // the server ends the transaction (a deadlock) it runs again from its start.
    const QString sError = m_oSQX->runTransaction([&]() -> QString {
        QString sStep;
        if (bNew) {
            // The next key; taken again when another workstation took it meanwhile.
            iId = m_oManager->insertRecord(&m_oRecord, m_oSQX, &sStep);
            if (iId == 0 && sStep.isEmpty()) {
                bShown = true;
                sStep = QStringLiteral("Nicht gespeichert.");
            }
        } else {
            // A changed field is written only where the row still holds what this
            // form loaded: another workstation's change is never overwritten.
            iId = m_iCurrentId;
            update = m_oManager->updateRow(iId, m_oSQX, &m_oRecord.LoadedValues());
            if (update.outcome != RowUpdateOutcome::Stored)
                return update.sError.isEmpty() ? QStringLiteral("Nicht gespeichert.") : update.sError;
        }
        if (!sStep.isEmpty())
            return sStep;
        const QString sLogError = m_oSQX->writeAuditLine(bNew ? QStringLiteral("INSERT") : QStringLiteral("UPDATE"),
                                                         sChanged, sTable, iId);
        // Without transactions the person stands and the lost line is in the error log.
        return m_oSQX->inTransaction() ? sLogError : QString();
    });
    if (m_oSQX->lastOutcome().kind == SqxOutcome::Kind::Unknown) {
        // The connection dropped after the save was sent: what stands is shown.
        showMessage(MessageKind::Warning, QStringLiteral("qz-demo"),
                    QStringLiteral("Die Verbindung zur Datenbank brach beim Speichern ab; die Person wurde %1. "
                                   "Angezeigt wird, was jetzt in der Datenbank steht.")
                        .arg(TSQX::possiblyStoredText()));
        m_oManager->QzmEndeEdit();
        reloadIds();
        if (!(iId != 0 && showPerson(iId)) && !(m_iCurrentId != 0 && showPerson(m_iCurrentId))) {
            if (m_lIds.isEmpty())
                showNoPerson();
            else
                showPerson(m_lIds.last());
        }
        return false;
    }
    switch (update.outcome) {
    case RowUpdateOutcome::Stored:
        break;
    case RowUpdateOutcome::Refused:
        return false;   // the manager has shown why
    case RowUpdateOutcome::Conflict:
        // Nothing was stored.  On "Ja" the row is shown as it stands now;
        // else the typed values stay in the form, in edit mode.
        if (askReloadAfterConflict(update.conflict)) {
            m_oManager->QzmEndeEdit();
            if (!showPerson(iId))
                closeEditing();
        }
        return false;
    case RowUpdateOutcome::Missing:
        // Nothing was stored: the typed values stay in the form, in edit mode.
        showMessage(MessageKind::Warning, QStringLiteral("qz-demo"), TSQX::rowMissingText(sTable, iId));
        return false;
    case RowUpdateOutcome::Failed:
        break;   // shown below
    }
    if (!sError.isEmpty()) {
        if (!bShown)
            showError(sError);
        return false;
    }
    m_oManager->QzmEndeEdit();
    reloadIds();
    if (!showPerson(iId)) {
        // Stored, but the row could not be read back (the connection broke
        // right after): the form shows the values just stored, as that row.
        m_oRecord.PullFromMask(this);
        m_oRecord.TakeLoadedValues();
        m_iCurrentId = iId;
        if (!m_lIds.contains(iId))
            m_lIds.append(iId);
        updateNavigation();
    }
    return true;
}

void DemoForm::undo()
{
    m_oManager->QzmRueckEdit(false);
}

void DemoForm::closeEditing()
{
    const bool bNew = m_oManager->QzmNewRecordModus();
    m_oManager->QzmEndeEdit();
    m_oManager->SetQzmNewRecordModus(false);
    if (!bNew && m_iCurrentId != 0 && showPerson(m_iCurrentId))
        return;
    if (!m_lIds.isEmpty())
        showPerson(m_lIds.first());
    else
        showNoPerson();
}

void DemoForm::showNoPerson()
{
    m_oRecord.clear();
    m_oRecord.PushIntoMask(this);
    m_oManager->QzmBeginReset(false);
    m_iCurrentId = 0;
    updateNavigation();
}

QString DemoForm::personName() const
{
    const QString sName = (m_oRecord.GetString(PersonRecord::Vorname).trimmed() + QLatin1Char(' ')
                           + m_oRecord.GetString(PersonRecord::Name).trimmed())
                              .trimmed();
    return sName.isEmpty() ? QStringLiteral("Nr. %1").arg(m_iCurrentId) : sName;
}

bool DemoForm::deletePerson()
{
    if (m_iCurrentId == 0 || m_oManager->QzmIsEditing())
        return false;
    const QString sName = personName();
    MessageRequest request;
    request.kind = MessageKind::Confirmation;
    request.title = QStringLiteral("qz-demo");
    request.text = QStringLiteral("Soll die Person \"%1\" gelöscht werden?").arg(sName);
    request.buttons = MessageButtons::YesNo;
    request.defaultButton = MessageResult::No;   // Return keeps the person
    if (showMessage(request) != MessageResult::Yes)
        return false;

    const int iId = m_iCurrentId;
    const qsizetype iPosition = m_lIds.indexOf(iId);
    bool bMissing = false;
    const QString sError =
        m_oSQX->deleteRow(PersonRecord::tableName(), QStringLiteral("PER_ID"), iId, sName, &bMissing);
    if (bMissing) {
        showMessage(MessageKind::Information, QStringLiteral("qz-demo"),
                    QStringLiteral("Die Person \"%1\" gibt es nicht mehr; sie wurde inzwischen an einem "
                                   "anderen Arbeitsplatz gelöscht.")
                        .arg(sName));
    } else if (!sError.isEmpty()) {
        // Nothing was deleted: the person stays on the form.
        showMessage(MessageKind::Warning, QStringLiteral("qz-demo"),
                    QStringLiteral("Die Person \"%1\" wurde nicht gelöscht, es ist nichts verloren gegangen.\n")
                            .arg(sName)
                        + marksAsParagraphs(logLineMessage(sError)));
        return false;
    }
    reloadIds();
    if (m_lIds.isEmpty()) {
        showNoPerson();
    } else {
        // The person that followed takes the place; after the last, the one before.
        const qsizetype i = qBound(qsizetype(0), iPosition, m_lIds.size() - 1);
        if (!showPerson(m_lIds.at(i)))
            showNoPerson();
    }
    return !bMissing;
}

void DemoForm::keepFieldsReadable()
{
    // Enough for a date or an amount beside the caption.
    constexpr int kReadableCharacters = 14;
    for (Tqzm *control : findChildren<Tqzm *>()) {
        const QFontMetrics metrics(control->font());
        const int iWidth = qMax(0, control->GetLabel_Width()) + kReadableCharacters * metrics.averageCharWidth();
        const int iHeight = qMax(control->sizeHint().height(), metrics.height() + 8);
        control->setMinimumSize(qMax(control->minimumWidth(), iWidth), qMax(control->minimumHeight(), iHeight));
    }
}

void DemoForm::next()
{
    const qsizetype i = m_lIds.indexOf(m_iCurrentId);
    if (i >= 0 && i + 1 < m_lIds.size())
        showPerson(m_lIds.at(i + 1));
}

void DemoForm::previous()
{
    const qsizetype i = m_lIds.indexOf(m_iCurrentId);
    if (i > 0)
        showPerson(m_lIds.at(i - 1));
}

void DemoForm::hideNavigation()
{
    // Before the manager shows its buttons: all of them at once would ask the
    // window for more width than it has, and it would keep that width.
    for (QPushButton *button : {m_btnNeu, m_btnBearbeiten, m_btnLoeschen, m_btnZurueck, m_btnVor, m_btnBeenden}) {
        if (button)
            button->setVisible(false);
    }
}

void DemoForm::updateNavigation()
{
    const bool bEditing = m_oManager && m_oManager->QzmIsEditing();
    const qsizetype i = m_lIds.indexOf(m_iCurrentId);
    for (QPushButton *button : {m_btnNeu, m_btnBearbeiten, m_btnLoeschen, m_btnZurueck, m_btnVor, m_btnBeenden}) {
        if (button)
            button->setVisible(!bEditing);
    }
    for (QPushButton *button : {m_btnBearbeiten, m_btnLoeschen}) {
        if (button)
            button->setEnabled(m_iCurrentId != 0);
    }
    if (m_btnZurueck)
        m_btnZurueck->setEnabled(i > 0);
    if (m_btnVor)
        m_btnVor->setEnabled(i >= 0 && i + 1 < m_lIds.size());
    if (!m_lblPosition)
        return;
    if (bEditing && m_oManager->QzmNewRecordModus())
        m_lblPosition->setText(QStringLiteral("Neuer Datensatz"));
    else if (i >= 0)
        m_lblPosition->setText(QStringLiteral("Datensatz %1 von %2 (Nr. %3)%4")
                                   .arg(i + 1)
                                   .arg(m_lIds.size())
                                   .arg(m_iCurrentId)
                                   .arg(bEditing ? QStringLiteral(" – wird bearbeitet") : QString()));
    else
        m_lblPosition->setText(QStringLiteral("Keine Datensätze"));
}

void DemoForm::closeEvent(QCloseEvent *event)
{
    if (m_oManager && m_oManager->QzmIsEditing() && m_oManager->QzmIsChanged()) {
        MessageRequest request;
        request.kind = MessageKind::Confirmation;
        request.title = QStringLiteral("qz-demo");
        request.text = QStringLiteral("Die Änderungen wurden nicht gespeichert. Trotzdem schließen?");
        request.buttons = MessageButtons::YesNo;
        request.defaultButton = MessageResult::No;   // Return keeps the changes
        if (showMessage(request) != MessageResult::Yes) {
            event->ignore();
            return;
        }
    }
    event->accept();
}

} // namespace qz::demo
