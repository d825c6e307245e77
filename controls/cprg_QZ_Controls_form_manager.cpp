// SPDX-License-Identifier: MIT

#include "controls/cprg_QZ_Controls_form_manager.h"

#include "controls/cprg_QZ_Controls_name_roles.h"
#include "controls/input_refusal.h"
#include "database/cpas_QZ_SQX.h"
#include "database/cprg_QZ_SQX.h"
#include "database/cprg_QZ_SQX_component.h"
#include "database/cprg_QZ_SQX_write_retry.h"
#include "database/sql_literal_text.h"
#include "platform/message_dialog.h"
#include "platform/widgets/radio_group.h"
#include "Sys/cprg_UserLogin.h"
#include "util/cmod_string.h"

#include <QDateTime>
#include <QtGlobal>
#include <algorithm>
#include <QKeySequence>
#include <QShortcut>
#include <QUuid>

namespace {

// Kind number of the three combo kinds (Tqzm_CMB_, Tqzm_CMX_, Tqzm_CMZ_).
constexpr int kComboKindNumber = 7;

QString normalName(const QString &sName)
{
    return sName.trimmed().toUpper();
}

// The column of a plain radio group: its name without the first eight
// characters (qzm_RBN_ADR_Anrede gives ADR_Anrede); blank when it has none.
QString radioGroupColumn(const QObject *group)
{
    return group->objectName().mid(8);
}

// How a refusal names a field: its caption, else its column, else its name.
// The name the user knows the control by, as every refusal names it.
QString fieldTitle(const Tqzm *control)
{
    return qz::inputFieldName(control);
}

// Calls fn(component, control) for every component of the owner: its
// descendants in creation order (depth first, as findChildren), but not the
// parts inside a control of the kit (editors, labels, the radio group of a
// Tqzm_RBN_), which belong to the control and are no components of the form.
// control is the component as a control of the kit, nullptr for any other
// component (cast once per component).
template <typename Fn>
void forEachComponent(const QObject *parent, Fn &&fn)
{
    for (QObject *child : parent->children()) {
        Tqzm *control = qobject_cast<Tqzm *>(child);
        fn(child, control);
        if (!control)
            forEachComponent(child, fn);
    }
}

// Appends "," + column + "=" + literal to a SET list, piece by piece; no
// comma when the list (from listStart on) is still empty.
// The number of oRec's field named sColumn (trimmed, any case), 0 if none.
int fieldNumberOf(const qz::RecordFields &oRec, const QString &sColumn)
{
    const QString sWanted = sColumn.trimmed();
    for (int nr = 1; nr <= oRec.VarCount(); ++nr) {
        if (oRec.GetVarName(nr).trimmed().compare(sWanted, Qt::CaseInsensitive) == 0)
            return nr;
    }
    return 0;
}

// A column of a guarded UPDATE: its loaded value from oLoaded where that has
// the column, else the control's reference value (control may be nullptr).
qz::GuardedColumn guardedColumn(const qz::SqlDialect &d, const QObject *component, const QString &sColumn,
                                const QString &sLiteral, const qz::RecordFields *oLoaded, const Tqzm *control)
{
    qz::GuardedColumn column;
    column.sColumn = sColumn;
    column.sField = qz::inputFieldName(component, sColumn);
    column.sNewLiteral = sLiteral;
    if (const int nr = oLoaded ? fieldNumberOf(*oLoaded, sColumn) : 0)
        column.bGuarded = qz::loadedValueOf(*oLoaded, nr, d, column.loaded);
    if (!column.bGuarded && control)
        column.bGuarded = control->QzmReferenceValue(d, column.loaded);
    if (control) {
        const QPointer<const Tqzm> shownBy(control);
        const qz::FieldType type = column.loaded.type;
        column.fnShown = [shownBy, type](TSQX &oSQX, const QString &sName) {
            return shownBy ? shownBy->QzmShownValueOf(oSQX, sName, type) : qz::shownValue(oSQX, sName, type);
        };
    }
    return column;
}

void appendAssignment(QString &sList, const QString &sColumn, const QString &sLiteral, qsizetype listStart = -1)
{
    if (sList.size() > listStart)
        sList += QLatin1Char(',');
    sList += sColumn;
    sList += QLatin1Char('=');
    sList += sLiteral;
}

// The INSERT's literals of a record's fields, in the statement's dialect; an
// empty text is written as NULL (a memo as its empty literal).
struct ManagerLiterals {
    const qz::SqlDialect &dialect;
    QString string(int, const QString &sValue) const
    {
        const QString sLiteral = dialect.profileStringLiteral(sValue);
        return sLiteral.trimmed() == QLatin1String("''") ? QStringLiteral("NULL") : sLiteral;
    }
    QString memo(const QString &sValue) const { return dialect.profileStringLiteral(sValue); }
    QString number(double rValue) const { return dialect.realLiteral(rValue); }
    QString date(TDateTime dValue) const { return dialect.profileDateLiteral(dValue); }
    QString boolean(bool bValue) const { return dialect.profileBooleanLiteral(bValue); }
};

} // namespace

TQZM_::TQZM_(QObject *AOwner)
    : qz::ControlManager(AOwner),
      m_oQzmColorEnabled(TUserLogin::DefaultColorEnabled),
      m_oQzmColorDisabled(TUserLogin::DefaultColorDisabled),
      m_oQzmColorForced(TUserLogin::DefaultColorForced),
      m_oQzmColorChanged(TUserLogin::DefaultColorChanged),
      m_oQzmColorChangedDis(TUserLogin::DefaultColorChangedDis),
      m_oQzmColorWarning1(TUserLogin::DefaultColorWarning),
      m_oQzmColorWarning2(TUserLogin::DefaultColorWarning),
      m_fnNow([] { return qz::fromQDateTime(QDateTime::currentDateTime()); }),
      m_fnGuid([] { return QUuid::createUuid().toString(QUuid::WithBraces).toUpper(); })
{
    takeForm();
}

TQZM_::~TQZM_()
{
    delete m_oCancelShortcut.data();
}

TUserLogin *TQZM_::UserLogin() const { return m_oUserLogin.data(); }

void TQZM_::SetUserLogin(TUserLogin *Value) { m_oUserLogin = Value; }

// ---- colours ----

TColor TQZM_::QzmColorEnabled() const
{
    return m_oUserLogin ? m_oUserLogin->QzmColorEnabled() : m_oQzmColorEnabled;
}

TColor TQZM_::QzmColorDisabled() const
{
    return m_oUserLogin ? m_oUserLogin->QzmColorDisabled() : m_oQzmColorDisabled;
}

TColor TQZM_::QzmColorForced() const
{
    return m_oUserLogin ? m_oUserLogin->QzmColorForced() : m_oQzmColorForced;
}

TColor TQZM_::QzmColorChanged() const
{
    return m_oUserLogin ? m_oUserLogin->QzmColorChanged() : m_oQzmColorChanged;
}

TColor TQZM_::QzmColorChangedDis() const
{
    return m_oUserLogin ? m_oUserLogin->QzmColorChangedDis() : m_oQzmColorChangedDis;
}

TColor TQZM_::QzmColorWarning1() const
{
    return m_oUserLogin ? m_oUserLogin->QzmColorWarning1() : m_oQzmColorWarning1;
}

TColor TQZM_::QzmColorWarning2() const
{
    return m_oUserLogin ? m_oUserLogin->QzmColorWarning2() : m_oQzmColorWarning2;
}

// ---- the controls taken ----

QList<Tqzm *> TQZM_::QzmControls(bool bAll) const
{
    QList<Tqzm *> controls;
    const QObject *owner = parent();
    if (!owner)
        return controls;
    forEachComponent(owner, [&](QObject *, Tqzm *control) {
        if (control && (bAll || control->QZM() == this))
            controls.append(control);
    });
    return controls;
}

// ---- taking the form ----

void TQZM_::takeForm()
{
    const QObject *owner = parent();
    if (!owner)
        return;
    forEachComponent(owner, [&](QObject *component, Tqzm *control) {
        if (control) {
            if (!control->QZM())
                control->SetQZM(this);
            if (control->QZM() == this && !hasColumn(control))
                reportNoColumn(control);
        } else if (qobject_cast<qz::RadioGroup *>(component) && radioGroupColumn(component).trimmed().isEmpty()) {
            reportNoColumn(component);
        }
    });
}

void TQZM_::reportNoColumn(const QObject *component)
{
    for (const QPointer<const QObject> &reported : std::as_const(m_noColumnReported)) {
        if (reported == component)
            return;
    }
    m_noColumnReported.append(component);
    // The manager takes the form when it is created, before the form names
    // it as a mask: the form's object name then tells which form it is.
    QString sForm = m_sMaskName.trimmed();
    if (sForm.isEmpty())
        sForm = m_sTableName.trimmed();
    if (sForm.isEmpty() && parent())
        sForm = parent()->objectName().isEmpty() ? QString::fromLatin1(parent()->metaObject()->className())
                                                 : parent()->objectName();
    const char *sWhy = qobject_cast<const Tqzm *>(component)
        ? "no QzmFieldname, fewer than two \"_\" in its name"
        : "a radio group's column is its name after the first eight characters";
    qWarning("qz: TQZM_ %s: the control \"%s\" has no column (%s); it is left out of every statement",
             qPrintable(sForm), qPrintable(component->objectName()), sWhy);
}

// ---- edit modes ----

void TQZM_::QzmBeginEdit(bool bNeu, bool bAll)
{
    // Controls added since the manager took the form become its own now.
    takeForm();
    for (Tqzm *control : QzmControls(bAll)) {
        control->SetEnableButtons(true);
        control->QzmExecute_ValToOrg();
        control->SetQzmEditMode(true);
    }
    m_bNeu = bNeu;
    m_bIsEditing = true;
    if (m_oQzmButtonSpeichern)
        m_oQzmButtonSpeichern->setDefault(true);
    makeExitTheCancelButton();
    showButtons(false);
}

void TQZM_::QzmRueckEdit(bool bAll)
{
    for (Tqzm *control : QzmControls(bAll))
        control->QzmExecute_OrgToVal();
    showButtons(false);
}

void TQZM_::QzmEndeEdit()
{
    m_bIsEditing = false;
    for (Tqzm *control : QzmControls(false))
        control->SetQzmEditMode(false);
    hideButtons();
}

void TQZM_::QzmEndeEditAll()
{
    for (Tqzm *control : QzmControls(true))
        control->SetQzmEditMode(false);
    hideButtons();
}

void TQZM_::QzmBeginReset(bool bAll)
{
    for (Tqzm *control : QzmControls(bAll))
        control->QzmExecute_ValToOrg();
}

void TQZM_::showButtons(bool bSaveUndoEnabled)
{
    if (m_oQzmButtonSpeichern) {
        m_oQzmButtonSpeichern->setVisible(true);
        m_oQzmButtonSpeichern->setEnabled(bSaveUndoEnabled);
    }
    if (m_oQzmButtonRueck) {
        m_oQzmButtonRueck->setVisible(true);
        m_oQzmButtonRueck->setEnabled(bSaveUndoEnabled);
    }
    if (m_oQzmButtonExit) {
        m_oQzmButtonExit->setVisible(true);
        m_oQzmButtonExit->setEnabled(true);
    }
}

void TQZM_::hideButtons()
{
    for (QPushButton *button : {m_oQzmButtonSpeichern.data(), m_oQzmButtonRueck.data(), m_oQzmButtonExit.data()}) {
        if (button)
            button->setVisible(false);
    }
}

void TQZM_::makeExitTheCancelButton()
{
    QWidget *window = m_oQzmButtonExit ? m_oQzmButtonExit->window() : nullptr;
    if (!window) {
        delete m_oCancelShortcut.data();
        return;
    }
    if (m_oCancelShortcut && m_oCancelShortcut->parent() == window)
        return;
    delete m_oCancelShortcut.data();
    m_oCancelShortcut = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    m_oCancelShortcut->setContext(Qt::WindowShortcut);
    connect(m_oCancelShortcut.data(), &QShortcut::activated, this, [this] {
        if (m_oQzmButtonExit && m_oQzmButtonExit->isVisible() && m_oQzmButtonExit->isEnabled())
            m_oQzmButtonExit->click();
    });
}

// ---- state ----

bool TQZM_::isTaken(const Tqzm *control, bool bAll) const
{
    if (!bAll && control->QZM() != this)
        return false;
    // A component of the owner: below it, and not a part inside another control.
    const QObject *owner = parent();
    for (const QObject *p = control->parent(); p; p = p->parent()) {
        if (p == owner)
            return true;
        if (qobject_cast<const Tqzm *>(p))
            return false;
    }
    return false;
}

bool TQZM_::anyChanged(bool bAll) const
{
    // Every control changes the buttons after each change of its value, so this is
    // asked once per change: the modified controls found by the last walk are
    // checked first, and the components are walked again only when none of them
    // is still modified.  The answer is the walk's all the same.
    std::deque<QPointer<Tqzm>> &known = m_knownModified[bAll ? 1 : 0];
    while (!known.empty()) {
        const Tqzm *control = known.front().data();
        if (control && control->QzmModified() && isTaken(control, bAll))
            return true;
        known.pop_front();
    }
    for (Tqzm *control : QzmControls(bAll)) {
        if (control->QzmModified())
            known.emplace_back(control);
    }
    return !known.empty();
}

bool TQZM_::QzmIsChanged() const
{
    return anyChanged(false);
}

bool TQZM_::QzmIsChangedAll() const
{
    return anyChanged(true);
}

bool TQZM_::QzmIsPlausiZwang() const
{
    const QList<Tqzm *> controls = QzmControls(false);
    return std::all_of(controls.cbegin(), controls.cend(), [](const Tqzm *c) { return c->QzmIsPlausiZwang(); });
}

Tqzm *TQZM_::invalidInputControl(bool bAll) const
{
    for (Tqzm *control : QzmControls(bAll)) {
        if (!control->QzmInputError().isEmpty())
            return control;
    }
    return nullptr;
}

bool TQZM_::refuseInvalidInput(bool bAll)
{
    return refuseInputOf(invalidInputControl(bAll));
}

bool TQZM_::refuseInputOf(Tqzm *control)
{
    if (!control)
        return false;
    qz::showRefusedInput({0, qz::inputFieldName(control), control->QzmInputError(), control});
    return true;
}

Tqzm *TQZM_::missingMandatoryControl(bool bAll) const
{
    for (Tqzm *control : QzmControls(bAll)) {
        if (!control->QzmIsPlausiZwang())
            return control;
    }
    return nullptr;
}

bool TQZM_::refuseMissingMandatory(bool bAll)
{
    Tqzm *control = missingMandatoryControl(bAll);
    if (!control)
        return false;
    refuseWithFocus(control, QStringLiteral("Bitte füllen Sie alle Pflichtfelder aus.\n"
                                            "Das Feld \"%1\" ist leer.")
                                 .arg(fieldTitle(control)));
    return true;
}

bool TQZM_::isUnlinkedChange(const Tqzm *control)
{
    return !control->QZM() && !columnToWrite(control).isEmpty();
}

bool TQZM_::refuseUnlinkedOf(Tqzm *control)
{
    if (!control)
        return false;
    refuseWithFocus(control, QStringLiteral("Das Feld \"%1\" ist mit keinem Formular-Manager verbunden, "
                                            "seine Eingabe kann nicht gespeichert werden.\n"
                                            "Es wurde nichts gespeichert.")
                                 .arg(fieldTitle(control)));
    return true;
}

void TQZM_::refuseWithFocus(Tqzm *control, const QString &sText)
{
    // The message box may take the control away (a form closed meanwhile).
    const QPointer<Tqzm> target(control);
    qz::showMessage(qz::MessageKind::Warning, QString(), sText);
    if (target)
        target->SetFocus();
}

bool TQZM_::hasColumn(const Tqzm *control)
{
    return !control->GetQzmCalcFieldName().trimmed().isEmpty();
}

QString TQZM_::columnToWrite(const Tqzm *control)
{
    if (!control->QzmModified() || control->GetQzmDoNotUpdate())
        return QString();
    const QString sColumn = control->GetQzmCalcFieldName();
    return sColumn.trimmed().isEmpty() ? QString() : sColumn;
}

QStringList TQZM_::changedColumns(bool bAll) const
{
    QStringList columns;
    for (Tqzm *control : QzmControls(bAll)) {
        const QString sColumn = columnToWrite(control);
        if (!sColumn.isEmpty())
            columns.append(sColumn);
    }
    return columns;
}

// ---- field lookup ----

Tqzm *TQZM_::QzmFieldByName(const QString &sFieldName) const
{
    const QString sWanted = normalName(sFieldName);
    if (sWanted.isEmpty())
        return nullptr;
    for (Tqzm *control : QzmControls(true)) {
        if (normalName(control->GetQzmCalcFieldName()) == sWanted)
            return control;
    }
    return nullptr;
}

bool TQZM_::fieldExists(const QString &sFieldName, bool bAll) const
{
    const QString sWanted = normalName(sFieldName);
    if (sWanted.isEmpty())
        return false;
    const QList<Tqzm *> controls = QzmControls(bAll);
    return std::any_of(controls.cbegin(), controls.cend(), [&](const Tqzm *c) {
        return normalName(c->GetQzmCalcFieldName()) == sWanted;
    });
}

bool TQZM_::QzmFieldExists(const QString &sFieldName) const
{
    return fieldExists(sFieldName, false);
}

bool TQZM_::QzmFieldExistsAll(const QString &sFieldName) const
{
    return fieldExists(sFieldName, true);
}

int TQZM_::buildList(bool bAll)
{
    m_lFelder.clear();
    for (Tqzm *control : QzmControls(bAll)) {
        if (hasColumn(control))
            m_lFelder.append({control->GetQzmCalcFieldName(), control});
    }
    return int(m_lFelder.size());
}

int TQZM_::QzmBuildList()
{
    return buildList(false);
}

int TQZM_::QzmBuildListAll()
{
    return buildList(true);
}

Tqzm *TQZM_::QzmListFieldByNr(int iNr) const
{
    if (iNr < 1 || iNr > m_lFelder.size())
        return nullptr;
    return m_lFelder.at(iNr - 1).oControl.data();
}

QStringList TQZM_::QzmFieldNames() const
{
    QStringList names;
    names.reserve(m_lFelder.size());
    for (const FieldEntry &entry : m_lFelder)
        names.append(entry.sName);
    return names;
}

// ---- literals ----

QString TQZM_::QzmDbType() const
{
    return m_oUserLogin ? m_oUserLogin->DbType() : QString();
}

const qz::SqlDialect *TQZM_::QzmDialect() const
{
    if (!m_oUserLogin)
        return nullptr;
    const qz::SqlDialect &named = qz::sqlDialectOf(QzmDbType());
    return named.typeCode() == qz::DbTypeUnknown ? nullptr : &named;
}

QString TQZM_::QzmDateToSQL(TDateTime DateValue) const
{
    const qz::SqlDialect *d = QzmDialect();
    return d ? d->profileDateLiteral(DateValue) : QString();
}

QString TQZM_::QzmDateToString(TDateTime DateValue) const
{
    return QzmDateToSQL(DateValue);
}

QString TQZM_::QzmBooleanToSQL(bool BoolValue) const
{
    const qz::SqlDialect *d = QzmDialect();
    return d ? d->profileBooleanLiteral(BoolValue) : QString();
}

QString TQZM_::QzmBooleanToString(bool BoolValue) const
{
    return QzmBooleanToSQL(BoolValue);
}

QString TQZM_::QzmDoubleToSQL(double DoubleValue) const
{
    const qz::SqlDialect *d = QzmDialect();
    return d ? d->realLiteral(DoubleValue) : QString();
}

QString TQZM_::QzmDoubleToString(double DoubleValue) const
{
    return QzmDoubleToSQL(DoubleValue);
}

QString TQZM_::QzmStringToSQL(const QString &StrValue) const
{
    const qz::SqlDialect *d = QzmDialect();
    return d ? d->profileStringLiteral(StrValue) : QString();
}

const qz::SqlDialect *TQZM_::dialectOrRefuse()
{
    if (const qz::SqlDialect *d = QzmDialect())
        return d;
    // The base quoting rules are no dialect: on a MySQL server with backslash
    // escapes a typed "\'" would end their literal.
    qz::showMessage(qz::MessageKind::Warning, QString(),
                    QStringLiteral("Der Formular-Manager kennt das Datenbanksystem nicht (kein Benutzerprofil mit "
                                   "Datenbanktyp verbunden), deshalb schreibt er keine SQL-Anweisung.\n"
                                   "Es wurde nichts gespeichert."));
    return nullptr;
}

// ---- SQL text ----

QString TQZM_::tablePrefix() const
{
    return qz::namePrefix(m_sTableName);
}

QString TQZM_::userNameForDb() const
{
    // Cut to the width of the correction column, which a login name may exceed.
    return m_oUserLogin ? qz::leftCharacters(m_oUserLogin->UserNameForDb(), qz::kCorrectionUserWidth) : QString();
}

QString TQZM_::correctionAssignments(const qz::SqlDialect &d, const QString &sPrefix) const
{
    return QLatin1Char(',') + sPrefix + QLatin1String("_Standkorr=") + d.profileDateLiteral(m_fnNow())
        + QLatin1Char(',') + sPrefix + QLatin1String("_KrzKorr=") + d.profileStringLiteral(userNameForDb());
}

int TQZM_::QzmSQLUpdate(QString &pSQL, int iId, bool bAll, bool bMitKorr)
{
    return buildUpdate(pSQL, iId, bAll, bMitKorr, nullptr, nullptr);
}

int TQZM_::QzmSQLUpdateGuarded(QString &pSQL, int iId, bool bAll, bool bMitKorr, const qz::RecordFields *oLoaded,
                               QList<qz::GuardedColumn> *pColumns)
{
    QList<qz::GuardedColumn> columns;
    const int iResult = buildUpdate(pSQL, iId, bAll, bMitKorr, oLoaded, &columns);
    if (pColumns)
        *pColumns = columns;
    return iResult;
}

qz::RowUpdateResult TQZM_::updateRow(int iId, TSQX *oSQX, const qz::RecordFields *oLoaded, QString *pSQL)
{
    qz::RowUpdateResult result;
    result.outcome = qz::RowUpdateOutcome::Refused;
    if (!oSQX)
        return result;
    QString sSQL;
    QList<qz::GuardedColumn> columns;
    if (QzmSQLUpdateGuarded(sSQL, iId, false, true, oLoaded, &columns) == 0)
        return result;
    if (pSQL)
        *pSQL = sSQL;
    return qz::runGuardedUpdate(*oSQX, sSQL, m_sTableName, tablePrefix() + QLatin1String("_ID"), iId, columns);
}

int TQZM_::buildUpdate(QString &pSQL, int iId, bool bAll, bool bMitKorr, const qz::RecordFields *oLoaded,
                       QList<qz::GuardedColumn> *pColumns)
{
    // One walk over the components writes the SET list into the statement
    // while each component is at hand.  The first taken control whose typed
    // text cannot be taken (the one refuseInvalidInput finds) ends the walk
    // and the statement is dropped; building it changed nothing.  So does,
    // without bAll, a changed control of no manager, which the save would skip.
    QString sStatement = QLatin1String("UPDATE ") + m_sTableName + QLatin1String(" SET ");
    const qsizetype listStart = sStatement.size();
    // Without a dialect the walk only looks for input to refuse; no SQL text is built.
    const qz::SqlDialect *d = QzmDialect();
    Tqzm *invalid = nullptr;
    Tqzm *unlinked = nullptr;
    if (const QObject *owner = parent()) {
        forEachComponent(owner, [&](QObject *component, Tqzm *control) {
            if (invalid || unlinked)
                return;
            if (!control) {
                if (auto *group = qobject_cast<qz::RadioGroup *>(component)) {
                    const QString sColumn = radioGroupColumn(group);
                    if (sColumn.trimmed().isEmpty())
                        return;
                    const int iIndex = group->itemIndex();
                    const QString sLiteral = QString::number(iIndex < 0 ? 0 : iIndex + 1);
                    appendAssignment(sStatement, sColumn, sLiteral, listStart);
                    if (pColumns && d)
                        pColumns->append(guardedColumn(*d, group, sColumn, sLiteral, oLoaded, nullptr));
                }
                return;
            }
            if (!(bAll || control->QZM() == this)) {
                if (isUnlinkedChange(control))
                    unlinked = control;
                return;
            }
            if (!control->QzmInputError().isEmpty()) {
                invalid = control;
                return;
            }
            const QString sColumn = columnToWrite(control);
            if (!sColumn.isEmpty() && d) {
                const QString sLiteral = control->QzmValueSQL(*d);
                appendAssignment(sStatement, sColumn, sLiteral, listStart);
                if (pColumns)
                    pColumns->append(guardedColumn(*d, control, sColumn, sLiteral, oLoaded, control));
            }
        });
    }
    if (refuseInputOf(invalid) || refuseUnlinkedOf(unlinked))
        return 0;
    if (!d) {
        dialectOrRefuse();
        return 0;
    }
    const QString sPrefix = tablePrefix();
    if (bMitKorr) {
        const QString sCorrection = correctionAssignments(*d, sPrefix);
        sStatement += QStringView(sCorrection).mid(sStatement.size() > listStart ? 0 : 1);
    }
    sStatement += QLatin1String(" WHERE ") + sPrefix + QLatin1String("_ID=") + QString::number(iId);
    if (pColumns)
        sStatement += qz::guardConditions(*d, *pColumns);
    pSQL = sStatement;
    return iId;
}

int TQZM_::QzmSQLUpdate2(QString &pSQL, int iId)
{
    if (refuseInvalidInput(false))
        return 0;
    for (Tqzm *control : QzmControls(true)) {
        if (isUnlinkedChange(control)) {
            refuseUnlinkedOf(control);
            return 0;
        }
    }
    const qz::SqlDialect *d = dialectOrRefuse();
    if (!d)
        return 0;
    QString sStatement = QLatin1String("UPDATE ") + m_sTableName + QLatin1String(" SET ");
    const QString sPrefix = tablePrefix();
    QString sAssignments;
    for (Tqzm *control : QzmControls(false)) {
        const QString sColumn = columnToWrite(control);
        if (sColumn.isEmpty())
            continue;
        const QString sLiteral = control->QzmFieldCode() == kComboKindNumber
            ? d->profileStringLiteral(control->GetText().trimmed())
            : control->QzmValueSQL(*d);
        appendAssignment(sAssignments, sColumn, sLiteral);
    }
    sAssignments += correctionAssignments(*d, sPrefix);
    sStatement += sAssignments.mid(1) + QLatin1String(" WHERE ") + sPrefix + QLatin1String("_ID=")
        + QString::number(iId);
    pSQL = sStatement;
    return iId;
}

int TQZM_::QzmSQLInsert(QString &pSQL, const qz::RecordFields *oRec, TSQX *oSQX, bool bAll)
{
    if (!oRec || !oSQX || oRec->VarCount() < 1)
        return 0;
    // Typed text that cannot be taken in any field of the form stops the save,
    // and so does a record that holds such text from an earlier pull.
    if (refuseInvalidInput(bAll))
        return 0;
    if (const QList<qz::RefusedInput> refused = oRec->refusedInputs(); !refused.isEmpty()) {
        qz::showRefusedInput(refused.first());
        return 0;
    }
    // The statement runs through oSQX: its back-end's dialect (the profile's before the first Init()).
    const qz::SqlDialect *d = oSQX->knownDialect();
    if (!d)
        d = dialectOrRefuse();
    if (!d)
        return 0;
    const QString sPrefix = tablePrefix();
    const QString sKeyField = oRec->GetVarName(1);

    QString sError = oSQX->Init();
    if (sError.isEmpty())
        sError = oSQX->QueryOpen(QLatin1String("SELECT max(") + sKeyField + QLatin1String(") as maxy FROM ")
                                 + m_sTableName);
    if (!sError.isEmpty()) {
        oSQX->QueryClose();
        qz::showMessage(qz::MessageKind::Warning, QString(),
                        QLatin1String("Es ist ein Fehler aufgetreten:\n") + qz::marksAsParagraphs(sError));
        return 0;
    }
    const int iNewKey = oSQX->gI(QStringLiteral("maxy")) + 1;
    oSQX->QueryClose();

    QStringList lColumns;
    QStringList lValues;
    for (int nr = 1; nr <= oRec->VarCount(); ++nr) {
        const QString sName = oRec->GetVarName(nr);
        if (qz::namePrefix(sName).compare(sPrefix, Qt::CaseInsensitive) != 0)
            continue;
        QString sValue;
        switch (qz::nameRole(sName)) {
        case qz::NameRole::Key:
        case qz::NameRole::RunningNumber:
            sValue = QString::number(iNewKey);
            break;
        case qz::NameRole::PermanentId:
            sValue = d->profileStringLiteral(m_fnGuid());
            break;
        case qz::NameRole::CorrectionTime:
            sValue = d->profileDateLiteral(m_fnNow());
            break;
        case qz::NameRole::CorrectionUser:
            sValue = d->profileStringLiteral(userNameForDb());
            break;
        case qz::NameRole::None:
            // An unknown type gives no value: leave the column out too,
            // so columns and values stay in step.
            if (!qz::fieldLiteralOf(*oRec, nr, ManagerLiterals{*d}, sValue))
                continue;
            break;
        }
        lColumns.append(sName);
        lValues.append(sValue);
    }
    pSQL = QLatin1String("INSERT INTO ") + m_sTableName + QLatin1String(" (") + lColumns.join(QLatin1Char(','))
        + QLatin1String(") VALUES (") + lValues.join(QLatin1Char(',')) + QLatin1Char(')');
    return iNewKey;
}

int TQZM_::insertRecord(const qz::RecordFields *oRec, TSQX *oSQX, QString *psError, QString *pSQL)
{
    if (psError)
        psError->clear();
    if (!oSQX)
        return 0;
    bool bKeyQueryFailed = false;
    int iKey = 0;
    QString sSQL;
    const QString sError = qz::retryConflictingWrite(*oSQX, [&]() -> QString {
        iKey = QzmSQLInsert(sSQL, oRec, oSQX, false);
        if (iKey == 0) {
            bKeyQueryFailed = true;   // shown by QzmSQLInsert; nothing to retry
            return QString();
        }
        return oSQX->Execute(sSQL);
    });
    if (pSQL)
        *pSQL = sSQL;
    if (bKeyQueryFailed)
        return 0;
    if (!sError.isEmpty()) {
        if (psError)
            *psError = sError;
        return 0;
    }
    return iKey;
}

QString TQZM_::QzmUpdateModified(Tqzm *qzm)
{
    const qz::SqlDialect *d = QzmDialect();
    if (!qzm || !d || !qzm->QzmModified() || !hasColumn(qzm))
        return QString();
    return QLatin1Char(',') + qzm->GetQzmCalcFieldName() + QLatin1Char('=') + qzm->QzmValueSQL(*d);
}
