#pragma once
// SPDX-License-Identifier: MIT
// TQZM_, the form data manager: a non-visual component on a data-entry form
// (a "mask") that treats the form's controls as the fields of one table row.
// It switches them between display and edit mode, takes and restores their
// reference values, tells whether something changed and whether every
// mandatory field is filled, drives the form's save, undo and exit buttons,
// hands the controls their state colours and SQL literal conversions, and
// builds the text of the row's UPDATE and INSERT statements.  It runs no
// statement itself except the key query of QzmSQLInsert.
//
// Which controls it governs: the Tqzm controls among the descendants of its
// owner (the parent object, normally the form), in creation order
// (findChildren, recursively, so controls inside group boxes and panels count
// as well).  Operations without "All" take
// only the own controls (QZM() is this manager), the "All" variants every
// Tqzm control of the owner.
//
// Column names are the controls' GetQzmCalcFieldName(); the table's prefix is
// the first "_"-part of QzmTableName (ADR for ADR_Adressen), giving the key
// column prefix_ID and the correction columns prefix_Standkorr and
// prefix_KrzKorr.
//
// Literals: the manager writes SQL text only in a dialect it knows.  With a
// linked profile (UserLogin) whose DbType names a back-end it is that
// back-end's dialect (the forms of the stand-alone Sqx* functions), and the
// correction user is the profile's UserNameForDb; an insert through a
// component (QzmSQLInsert) takes the component's dialect, which follows its
// session.  A manager that knows no dialect builds no statement: it says so
// ("... kennt das Datenbanksystem nicht ...") and its Qzm*ToSQL give empty text.
//
// Every control taken, also one of no manager in an "All" operation, writes
// its value in the statement's dialect (Tqzm::QzmValueSQL).
//
// Taking the form: when the manager is created with its owner, and again
// whenever it begins editing, it links every Tqzm control of the owner that
// has no manager yet (QZM() is nullptr) to itself; controls linked to another
// manager stay with it.  A form therefore needs no loop over its controls, and
// a control added later is linked by the next QzmBeginEdit.  A control that
// is still of no manager when the own controls are saved (added while
// editing) and that the user changed stops QzmSQLUpdate (without bAll) and
// QzmSQLUpdate2: they name it, give it the focus and build nothing, since the
// save would skip the user's input.  A field of the form that is not to be
// saved says so with QzmDoNotUpdate.
//
// A control without a column (no QzmFieldname and fewer than two "_" in its
// name, as qzmEDTohne), and a plain radio group whose name is no longer than
// eight characters, are left out of every statement, the field list and the
// field lookup: "...,=value" would make the whole statement invalid.  When the
// manager takes the form it writes, once per such component, a line for the
// developer through Qt's message handler (qWarning, which a program routes to
// its log):
//   qz: TQZM_ <mask or table>: the control "<name>" has no column (no
//   QzmFieldname, fewer than two "_" in its name); it is left out of every
//   statement

#include "controls/cprg_QZ_Controls_base.h"
#include "controls/cprg_QZ_Controls_manager.h"
#include "controls/cprg_QZ_Controls_record_fields.h"
#include "util/cmod_date.h"

#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

class QShortcut;
class TSQX;
class TUserLogin;

// The form of an OnQzmChangeClick handler (the event is the signal
// qz::ControlManager::OnQzmChangeClick): the control that changed and whether
// the manager's controls now differ from their reference values.
using TQzmChangeClickEvent = std::function<void(QObject *Sender, bool bIsChanged)>;

class TQZM_ : public qz::ControlManager {
    Q_OBJECT
    // The property's type is only declared here; its meta type needs the class.
    Q_MOC_INCLUDE("Sys/cprg_UserLogin.h")
    // Stored with the form
    Q_PROPERTY(QString QzmMaskenName READ QzmMaskenName WRITE SetQzmMaskenName)
    Q_PROPERTY(QString QzmTableName READ QzmTableName WRITE SetQzmTableName)
    Q_PROPERTY(TUserLogin *UserLogin READ UserLogin WRITE SetUserLogin)
    Q_PROPERTY(QPushButton *QzmButtonSpeichern READ QzmButtonSpeichern WRITE SetQzmButtonSpeichern)
    Q_PROPERTY(QPushButton *QzmButtonRueck READ QzmButtonRueck WRITE SetQzmButtonRueck)
    Q_PROPERTY(QPushButton *QzmButtonExit READ QzmButtonExit WRITE SetQzmButtonExit)
    // Run time
    Q_PROPERTY(bool QzmIsChanged READ QzmIsChanged STORED false)
    Q_PROPERTY(bool QzmIsChangedAll READ QzmIsChangedAll STORED false)
    Q_PROPERTY(bool QzmNewRecordModus READ QzmNewRecordModus WRITE SetQzmNewRecordModus STORED false)
    Q_PROPERTY(bool QzmIsEditing READ QzmIsEditing WRITE SetQzmIsEditing STORED false)
    Q_PROPERTY(bool QzmIsPlausiZwang READ QzmIsPlausiZwang STORED false)
    Q_PROPERTY(int QzmColorEnabled READ QzmColorEnabled WRITE SetQzmColorEnabled STORED false)
    Q_PROPERTY(int QzmColorDisabled READ QzmColorDisabled WRITE SetQzmColorDisabled STORED false)
    Q_PROPERTY(int QzmColorForced READ QzmColorForced WRITE SetQzmColorForced STORED false)
    Q_PROPERTY(int QzmColorChanged READ QzmColorChanged WRITE SetQzmColorChanged STORED false)
    Q_PROPERTY(int QzmColorChangedDis READ QzmColorChangedDis WRITE SetQzmColorChangedDis STORED false)
    Q_PROPERTY(int QzmColorWarning1 READ QzmColorWarning1 WRITE SetQzmColorWarning1 STORED false)
    Q_PROPERTY(int QzmColorWarning2 READ QzmColorWarning2 WRITE SetQzmColorWarning2 STORED false)

public:
    // Own colours: enabled $F5F5F5, disabled $C8D0D4, forced $F4DEA4, changed
    // $C0FFFF, changed output $80E0E0, both warnings $FF0000.
    explicit TQZM_(QObject *AOwner = nullptr);
    ~TQZM_() override;

    // --- Links and stored values ---------------------------------------------
    QString QzmMaskenName() const { return m_sMaskName; }
    void SetQzmMaskenName(const QString &Value) { m_sMaskName = Value; }
    QString QzmTableName() const { return m_sTableName; }
    void SetQzmTableName(const QString &Value) { m_sTableName = Value; }
    // Plain references: a removed profile or button is simply no longer used.
    TUserLogin *UserLogin() const;
    void SetUserLogin(TUserLogin *Value);
    QPushButton *QzmButtonSpeichern() const override { return m_oQzmButtonSpeichern.data(); }
    void SetQzmButtonSpeichern(QPushButton *Value) { m_oQzmButtonSpeichern = Value; }
    QPushButton *QzmButtonRueck() const override { return m_oQzmButtonRueck.data(); }
    void SetQzmButtonRueck(QPushButton *Value) { m_oQzmButtonRueck = Value; }
    QPushButton *QzmButtonExit() const override { return m_oQzmButtonExit.data(); }
    void SetQzmButtonExit(QPushButton *Value) { m_oQzmButtonExit = Value; }

    // --- Colours: the profile's when one is linked, else the own values -------
    // The setters write the own values only.
    TColor QzmColorEnabled() const override;
    TColor QzmColorDisabled() const override;
    TColor QzmColorForced() const override;
    TColor QzmColorChanged() const override;
    TColor QzmColorChangedDis() const override;
    TColor QzmColorWarning1() const;
    TColor QzmColorWarning2() const;
    void SetQzmColorEnabled(TColor Value) { m_oQzmColorEnabled = Value; }
    void SetQzmColorDisabled(TColor Value) { m_oQzmColorDisabled = Value; }
    void SetQzmColorForced(TColor Value) { m_oQzmColorForced = Value; }
    void SetQzmColorChanged(TColor Value) { m_oQzmColorChanged = Value; }
    void SetQzmColorChangedDis(TColor Value) { m_oQzmColorChangedDis = Value; }
    void SetQzmColorWarning1(TColor Value) { m_oQzmColorWarning1 = Value; }
    void SetQzmColorWarning2(TColor Value) { m_oQzmColorWarning2 = Value; }

    // --- Edit modes --------------------------------------------------------------
    // Each control taken: buttons enabled, current value as reference, edit
    // mode on; then QzmNewRecordModus becomes bNeu and QzmIsEditing true; save
    // shown, default and disabled, undo shown and disabled, exit shown, the
    // form's cancel button (Escape) and enabled.
    void QzmBeginEdit(bool bNeu, bool bAll);
    void QzmBeginEditAll(bool bNeu) { QzmBeginEdit(bNeu, true); }
    // Undo: the reference values go back into the editors; save and undo
    // disabled, exit enabled.  Modes stay.
    void QzmRueckEdit(bool bAll);
    void QzmRueckEditAll() { QzmRueckEdit(true); }
    // QzmIsEditing becomes false, own controls leave edit mode, buttons hidden.
    void QzmEndeEdit();
    // Every control leaves edit mode, buttons hidden; QzmIsEditing stays.
    void QzmEndeEditAll();
    // The shown values become the reference values; modes and buttons stay.
    void QzmBeginReset(bool bAll);
    void QzmBeginResetAll() { QzmBeginReset(true); }

    bool QzmNewRecordModus() const { return m_bNeu; }
    void SetQzmNewRecordModus(bool Value) { m_bNeu = Value; }
    bool QzmIsEditing() const { return m_bIsEditing; }
    void SetQzmIsEditing(bool Value) { m_bIsEditing = Value; }

    // --- State ---------------------------------------------------------------------
    bool QzmIsChanged() const override;
    bool QzmIsChangedAll() const override;
    // Every own control has its mandatory value (true when there are none).
    bool QzmIsPlausiZwang() const;

    // --- Field lookup (names trimmed and upper-cased on both sides) ------------------
    // The first control of the owner, of any manager, with that column; nullptr if none.
    // A blank name finds nothing (it is no column, see hasColumn).
    Tqzm *QzmFieldByName(const QString &sFieldName) const;
    bool QzmFieldExists(const QString &sFieldName) const;
    bool QzmFieldExistsAll(const QString &sFieldName) const;
    // Fills the field list with column name and control of each own (or every)
    // control that has a column, in component order; returns the count.
    int QzmBuildList();
    int QzmBuildListAll();
    // The control of field list entry iNr (from 1); nullptr outside 1..count.
    Tqzm *QzmListFieldByNr(int iNr) const;
    // The column names of the field list, in its order.
    QStringList QzmFieldNames() const;

    // --- SQL literals in the profile's dialect (empty text without one) ------------------
    // The dialect of the profile's DbType; nullptr without a profile or for a type
    // without a back-end.
    const qz::SqlDialect *QzmDialect() const override;
    QString QzmDateToSQL(TDateTime DateValue) const;
    QString QzmDateToString(TDateTime DateValue) const;
    QString QzmBooleanToSQL(bool BoolValue) const;
    QString QzmBooleanToString(bool BoolValue) const;
    QString QzmDoubleToSQL(double DoubleValue) const;
    QString QzmDoubleToString(double DoubleValue) const;
    QString QzmStringToSQL(const QString &StrValue) const;

    // --- SQL text -------------------------------------------------------------------------
    // "UPDATE table SET " + assignments + " WHERE prefix_ID=iId": every plain
    // radio group of the owner (name without its first eight characters =
    // item index + 1), every modified control taken that is not
    // QzmDoNotUpdate, and with bMitKorr the two correction columns.  Returns iId.
    // Controls and radio groups without a column are left out.  Refused
    // (0, pSQL unchanged, the field named and focused) when a control taken
    // holds text that cannot be taken, and, without bAll, when a control of
    // no manager was changed (see "Taking the form" above).
    int QzmSQLUpdate(QString &pSQL, int iId, bool bAll, bool bMitKorr);
    int QzmSQLUpdateAll(QString &SQL, int iId) { return QzmSQLUpdate(SQL, iId, true, true); }
    // QzmSQLUpdate that overwrites no other workstation's change: the same
    // SET list, and after the key one condition per written column that it
    // still holds the value it had when editing began
    // ("... WHERE prefix_ID=7 AND PER_Vorname IS 'Anna'", see update_guard.h).
    // That value is the field's of oLoaded (the record the form loaded, its
    // values as they came from the database) where it has the column, else
    // the control's reference value; a column with neither (a plain radio
    // group, a kind without reference value) is written unguarded.
    // *pColumns gets the written columns for runGuardedUpdate.  Refused as
    // QzmSQLUpdate.
    int QzmSQLUpdateGuarded(QString &pSQL, int iId, bool bAll, bool bMitKorr,
                            const qz::RecordFields *oLoaded = nullptr, QList<qz::GuardedColumn> *pColumns = nullptr);
    // The save of a changed row: QzmSQLUpdateGuarded of the own controls with
    // the correction columns, run with oSQX (qz::runGuardedUpdate).  Stored;
    // Conflict with the field another workstation changed meanwhile and what
    // it holds now (nothing written); Missing when the row was deleted
    // meanwhile; Failed with the database's error; Refused when no statement
    // was built (the manager has shown why).  *pSQL gets the statement.
    qz::RowUpdateResult updateRow(int iId, TSQX *oSQX, const qz::RecordFields *oLoaded = nullptr,
                                  QString *pSQL = nullptr);
    // Own controls only, no radio groups, the combo kinds as their shown text
    // (trimmed, a string literal), always the correction columns.  Refused as
    // QzmSQLUpdate without bAll.
    int QzmSQLUpdate2(QString &pSQL, int iId);
    // "INSERT INTO table (columns) VALUES (values)" from the record's fields of
    // the table's prefix, with the new key max(field 1) + 1 read through oSQX.
    // Returns the new key; 0 (pSQL unchanged) after showing a failed key query,
    // or after refusing a record that holds typed text it could not take
    // (RecordFields::refusedInputs, the same message as refuseInvalidInput).
    // bAll only chooses the controls checked by refuseInvalidInput.
    int QzmSQLInsert(QString &pSQL, const qz::RecordFields *oRec, TSQX *oSQX, bool bAll);
    int QzmSQLInsertAll(QString &pSQL, const qz::RecordFields *oRec, TSQX *oSQX)
    {
        return QzmSQLInsert(pSQL, oRec, oSQX, true);
    }
    // "," + column + "=" + literal when qzm is modified, else empty text
    // (also for a control without a column, and where the manager knows no dialect).
    QString QzmUpdateModified(Tqzm *qzm);

    // --- Input checks, the controls taken, clock and identifiers ----------------------
    // The first control taken (own ones, or every one with bAll) that is
    // mandatory and empty (QzmIsPlausiZwang false); nullptr when there is none.
    Tqzm *missingMandatoryControl(bool bAll) const;
    // When such a control exists: shows "Bitte füllen Sie alle Pflichtfelder
    // aus." and on the next line which field is empty, gives that field the
    // focus and returns true (nothing is to be saved).  False when every
    // mandatory field is filled.  The form's save asks it before building its
    // statement.
    bool refuseMissingMandatory(bool bAll);
    // The columns an UPDATE of the controls taken writes now: each modified
    // control that is not QzmDoNotUpdate and has a column, in component order.
    QStringList changedColumns(bool bAll) const;
    // Whether the control names a column (GetQzmCalcFieldName not blank).
    static bool hasColumn(const Tqzm *control);
    // The first control taken (own ones, or every one with bAll) whose typed
    // text cannot be taken (Tqzm::QzmInputError); nullptr when there is none.
    Tqzm *invalidInputControl(bool bAll) const;
    // When such a control exists: shows in German which field it is and what
    // is wrong, gives it the focus and returns true (nothing is to be saved).
    // False when every field can be saved.  QzmSQLUpdate2 and QzmSQLInsert
    // ask it first (QzmSQLUpdate finds the same control in its own walk) and
    // then build no statement, return 0 and leave pSQL unchanged.
    bool refuseInvalidInput(bool bAll);
    // What a form's save asks before it builds a statement: refuseInvalidInput,
    // then refuseMissingMandatory; true when either refused (nothing is to be saved).
    bool refuseSaving(bool bAll) { return refuseInvalidInput(bAll) || refuseMissingMandatory(bAll); }
    // QzmSQLInsert and the execution of its statement with oSQX, as a form's
    // save does.  When another workstation took the new key max + 1 meanwhile,
    // the key is read again and the insert repeated (qz::retryConflictingWrite),
    // so that simultaneous saves all land with distinct keys.  Returns the new
    // key; 0 on failure, with the error text in *psError (empty when
    // QzmSQLInsert itself gave 0: a field it refused or a failed key query,
    // which it has shown).  *pSQL gets the statement of the last try.
    int insertRecord(const qz::RecordFields *oRec, TSQX *oSQX, QString *psError, QString *pSQL = nullptr);
    // The controls taken: own ones, or every Tqzm of the owner with bAll.
    QList<Tqzm *> QzmControls(bool bAll) const;
    // The profile's database type name; empty without a profile.
    QString QzmDbType() const;
    // The clock of the correction time and the source of new permanent
    // identifiers; tests make them fixed.  Defaults: local now, a new GUID in
    // registry form ("{...}", upper case).
    void setNowFunction(std::function<TDateTime()> fnNow) { m_fnNow = std::move(fnNow); }
    void setGuidFunction(std::function<QString()> fnGuid) { m_fnGuid = std::move(fnGuid); }

private:
    struct FieldEntry {
        QString sName;
        QPointer<Tqzm> oControl;
    };

    // The table's prefix: first "_"-part of QzmTableName, trimmed.
    QString tablePrefix() const;
    // UserLogin's UserNameForDb cut to the width of the "_KrzKorr" columns.
    QString userNameForDb() const;
    // refuseInvalidInput's message for control, which invalidInputControl
    // found; false for nullptr.
    bool refuseInputOf(Tqzm *control);
    // The save's message for a changed control of no manager; false for nullptr.
    bool refuseUnlinkedOf(Tqzm *control);
    // Shows a refusal of the save in German and gives the control the focus.
    void refuseWithFocus(Tqzm *control, const QString &sText);
    // A changed control of no manager that has a column and is not
    // QzmDoNotUpdate: the own controls' save would skip what the user typed.
    static bool isUnlinkedChange(const Tqzm *control);
    // The column an UPDATE writes the control to: its column name when it is
    // modified, not QzmDoNotUpdate and has a column; else empty.
    static QString columnToWrite(const Tqzm *control);
    // Links the owner's controls of no manager and reports, once each, the
    // own controls and radio groups without a column.
    void takeForm();
    void reportNoColumn(const QObject *component);
    // The manager's dialect, or nullptr after the German message that the
    // manager knows no database system and nothing was saved.
    const qz::SqlDialect *dialectOrRefuse();
    QString correctionAssignments(const qz::SqlDialect &d, const QString &sPrefix) const;
    // QzmSQLUpdate, and with pColumns the guarded form of QzmSQLUpdateGuarded.
    int buildUpdate(QString &pSQL, int iId, bool bAll, bool bMitKorr, const qz::RecordFields *oLoaded,
                    QList<qz::GuardedColumn> *pColumns);
    int buildList(bool bAll);
    bool fieldExists(const QString &sFieldName, bool bAll) const;
    void showButtons(bool bSaveUndoEnabled);
    void hideButtons();
    void makeExitTheCancelButton();
    // Whether the control is one that QzmControls(bAll) would take.
    bool isTaken(const Tqzm *control, bool bAll) const;
    bool anyChanged(bool bAll) const;

    bool m_bNeu = false;
    bool m_bIsEditing = false;
    QString m_sMaskName;
    QString m_sTableName;
    QList<FieldEntry> m_lFelder;
    QPointer<TUserLogin> m_oUserLogin;
    QPointer<QPushButton> m_oQzmButtonSpeichern;
    QPointer<QPushButton> m_oQzmButtonRueck;
    QPointer<QPushButton> m_oQzmButtonExit;
    TColor m_oQzmColorEnabled;
    TColor m_oQzmColorDisabled;
    TColor m_oQzmColorForced;
    TColor m_oQzmColorChanged;
    TColor m_oQzmColorChangedDis;
    TColor m_oQzmColorWarning1;
    TColor m_oQzmColorWarning2;

    std::function<TDateTime()> m_fnNow;
    std::function<QString()> m_fnGuid;
    // Escape clicks the exit button while it is shown and enabled.
    QPointer<QShortcut> m_oCancelShortcut;
    // The modified controls the last walk found, own ones [0] and all [1]: a
    // value change then costs no walk over every component of the form.
    mutable std::deque<QPointer<Tqzm>> m_knownModified[2];
    // The components without a column already reported by takeForm.
    QList<QPointer<const QObject>> m_noColumnReported;
};
