#pragma once
// SPDX-License-Identifier: MIT
// TQZRecord, one row of a table held in memory.  A derived class describes its
// fields through the class operations (ClassGetVarCount, ClassGetNamByNr,
// ClassGetTypByNr, ClassGetSizByNr, numbered from 1) and stores the values
// behind GetInt ... SetBool.  On that description alone the base moves values
// between the record and the bound controls of a form ("mask") or frame,
// tells whether the controls differ from the record, and writes the record
// with generated UPDATE and INSERT statements through the database component.
//
// Class operations are virtual const members here: they answer for the
// class and use no state of the object.
//
// A form component is bound to field F when its trimmed name is
// "QZM_" + kind code + "_" + F (any case; see cpas_QZ_odv_roles.h).  Unbound
// components and kinds that carry no value are skipped.
//
// The description and value readers are also what the form data manager
// needs for its INSERT (qz::RecordFields), so a record can be handed to
// TQZM_::QzmSQLInsert directly.

#include "controls/cprg_QZ_Controls_record_fields.h"
#include "controls/update_guard.h"
#include "util/cmod_date.h"

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;
class TQZList;
class TSQX;

class TQZRecord : public qz::RecordFields {
public:
    TQZRecord() = default;
    // CreateFromList: a record that belongs to a list.  The base keeps no
    // link; derived classes that do call SetQzList from their constructor.
    explicit TQZRecord(TQZList *oQzList);
    ~TQZRecord() override;

    TQZRecord(const TQZRecord &) = default;
    TQZRecord &operator=(const TQZRecord &) = default;

    // Base: nothing.
    virtual void SetQzList(TQZList *oQzList);

    // --- Description -----------------------------------------------------------
    virtual bool IsValid() const { return true; }
    int VarCount() const override { return ClassGetVarCount(); }
    QString GetVarName(int Nr) const override { return ClassGetNamByNr(Nr); }
    QString GetVarType(int Nr) const override { return ClassGetTypByNr(Nr); }
    // ClassGetSizByNr as a number; 0 when it is not one.
    virtual int GetVarSize(int Nr) const;
    virtual int GetVarIndex(const QString &sName) const { return ClassGetVarIndex(sName); }
    // The field a component of that name is bound to, 0 for none.
    virtual int GetVarIndexByControl(const QString &sControlName) const;

    // --- Values (base: neutral values, writes do nothing) ---------------------
    int GetInt(int Nr) const override;
    TDateTime GetDate(int Nr) const override;
    double GetDouble(int Nr) const override;
    QString GetString(int Nr) const override;
    bool GetBool(int Nr) const override;
    virtual void SetInt(int Nr, int Value);
    virtual void SetDate(int Nr, TDateTime Value);
    virtual void SetDouble(int Nr, double Value);
    virtual void SetString(int Nr, const QString &Value);
    virtual void SetBool(int Nr, bool Value);

    // Reads the current row of the component's query (base: nothing).
    virtual void FillFromDbRecord(TSQX *p_SQX);
    // Base: false.
    virtual bool IsChangedFromRecord(TSQX *p_SQX);
    virtual bool IsChangedFromObject(const TQZRecord *o) const;

    // --- Loaded values -------------------------------------------------------------
    // What the record held when it was read from the database.  With them
    // UpdateTable writes a field only where its column still holds the loaded
    // value, so a change another workstation made meanwhile is not
    // overwritten (see controls/update_guard.h).
    // The current values become the loaded values; a program calls it right
    // after reading the row (LoadFromDbRecord does both) and UpdateTable
    // after storing.
    void TakeLoadedValues();
    // FillFromDbRecord, then TakeLoadedValues.
    void LoadFromDbRecord(TSQX *p_SQX);
    bool HasLoadedValues() const { return !m_lLoaded.isEmpty(); }
    void ForgetLoadedValues() { m_lLoaded.clear(); }
    // The loaded values as a record of the same fields (neutral values before
    // TakeLoadedValues), for TQZM_::QzmSQLUpdateGuarded.  Valid while the
    // record lives.
    const qz::RecordFields &LoadedValues() const;
    // The field another workstation changed, when the last UpdateTable stored
    // nothing for that reason; empty otherwise.
    qz::UpdateConflict LastUpdateConflict() const { return m_lastConflict; }

    // --- Class operations --------------------------------------------------------
    virtual QString ClassGetObjectName() const;  // base: ""
    virtual int ClassGetVarCount() const;        // base: 0
    // The number of the field with that name (trimmed, any case), 0 if none.
    virtual int ClassGetVarIndex(const QString &sName) const;
    virtual QString ClassGetNamByNr(int Nr) const;  // base: ""
    virtual QString ClassGetTypByNr(int Nr) const;  // base: ""
    virtual QString ClassGetSizByNr(int Nr) const;  // base: ""
    // Names, type codes and sizes of fields 1 .. count.
    virtual QStringList ClassGetSLNam() const;
    virtual QStringList ClassGetSLTyp() const;
    virtual QStringList ClassGetSLSiz() const;
    // name + "," + letter (S with its size) + ";" per field: "ADR_ID,I;ADR_Name,S40;".
    virtual QString ClassGetMemVars() const;

    // --- Forms and frames --------------------------------------------------------
    // Record values into the bound controls, in component order.  A field
    // written into its controls no longer holds refused input.
    void PushIntoMask(QWidget *Form);
    void PushIntoFrame(QWidget *p_oFrame);
    // Bound control values into the record.  A field whose control holds
    // typed text that cannot be taken (see cpas_QZ_odv_mask.h) keeps its
    // value, and the record remembers the field, the control and what is
    // wrong (refusedInputs) until a later pull takes a value for that field
    // or a push writes it; while it holds any, UpdateTableRaw, UpdateTable,
    // InsertIntoTableRaw, InsertIntoTable and TQZM_::QzmSQLInsert write
    // nothing and say so in the form manager's words (qz::refusedInputText).
    void PullFromMask(QWidget *Form);
    void PullFromFrame(QWidget *p_oFrame);
    // Some bound control differs from the record; a control holding typed
    // text that cannot be taken always does.
    bool ChangeInMask(QWidget *Form) const;
    bool ChangeInFrame(QWidget *p_oFrame) const;
    // The same over the controls of field Index only.
    bool ChangeInMaskField(QWidget *Form, int Index) const;
    bool ChangeInFrameField(QWidget *p_oFrame, int Index) const;

    // The fields whose typed text the last pulls could not take, in component
    // order; empty when every pulled value was taken.
    QList<qz::RefusedInput> refusedInputs() const override { return m_lRefusedInputs; }
    bool holdsRefusedInput() const { return !m_lRefusedInputs.isEmpty(); }
    // Forgets them, for a program that gives the typed text up on purpose.
    void clearRefusedInputs() { m_lRefusedInputs.clear(); }

    // --- Writing to the database -------------------------------------------------
    // A record that holds refused input (refusedInputs) writes nothing and
    // sends no statement: UpdateTableRaw returns the refusal text of the first
    // such field (qz::refusedInputText) as its result; UpdateTable,
    // InsertIntoTableRaw and InsertIntoTable show it in a warning box, give
    // the field the focus and return 0.
    // Every field, in UPDATE statements of 120 assignments each, all with
    // " WHERE " + p_sIdVar + "=" + p_iID, run as one transaction where the
    // connection has them.  Empty text when every statement succeeded, else
    // the error report ("SQL-Fehler(\"statement\"):" CR LF error) of the
    // first failing one, after which the earlier ones are rolled back; without
    // transactions later chunks still run and the last failure is reported.
    QString UpdateTableRaw(const QString &p_sTableName, const QString &p_sIdVar, int p_iID, TSQX *p_SQX);
    // The fields named in SLVars that have no name role, then the two
    // correction columns, WHERE prefix_ID = p_iID.  p_iID on success; 0 after
    // showing the error report in a warning box, also when the row no longer
    // exists (deleted by another workstation: the UPDATE stored nothing).
    // With loaded values (HasLoadedValues) each named field is written only
    // where its column still holds the loaded value: when another workstation
    // changed one meanwhile nothing is written, the warning says which field
    // and what it holds now (qz::updateConflictText, LastUpdateConflict), and
    // 0 is returned.  After storing, the values written become the loaded ones.
    int UpdateTable(const QString &p_sTableName, TSQX *p_SQX, const QString &p_sUser, int p_iID,
                    const QStringList &SLVars);
    // Every field as it stands (strings cut to their size); an error is shown.  Returns 0.
    int InsertIntoTableRaw(const QString &p_sTableName, TSQX *p_SQX);
    // A new row with key max + 1 (read again and retried when another writer
    // took it, qz::retryConflictingWrite), the role fields filled in, the names in SLExclude left out
    // (any case).  The running number is the record's own with bNoAutoLfd,
    // else the key.  Returns the new key, 0 after showing an error.
    int InsertIntoTable(const QString &p_sTableName, TSQX *p_SQX, const QString &p_sUser,
                        const QStringList &SLExclude, bool bNoAutoLfd);

private:
    // Width the user name is cut to for the correction column field Nr: its
    // size, or the framework's column width when the record gives none.
    int correctionUserWidth(int Nr) const;
    // The SQL literal of field Nr by its type; nothing for an unknown type.
    // bCutString cuts STR values to the field's size.
    bool fieldLiteral(int Nr, TSQX &oSQX, bool bCutString, QString &sLiteral) const;
    void pushInto(QWidget *oContainer);
    void pullFrom(QWidget *oContainer);
    bool changeIn(QWidget *oContainer, int iOnlyField) const;
    // Shows the first refused input and returns true when there is one.
    bool refuseToWrite() const;
    void forgetRefusedInput(int Nr);
    // Field Nr's current value becomes its loaded value (when there are loaded values).
    void takeLoadedValue(int Nr);

    QList<qz::RefusedInput> m_lRefusedInputs;

    // One field's loaded value, by its type.
    struct Loaded {
        int i = 0;
        double r = 0;
        TDateTime d = 0;
        QString s;
        bool b = false;
    };
    // The loaded values seen as a record: the description of the record
    // it belongs to, the values of m_lLoaded.
    class LoadedView : public qz::RecordFields {
    public:
        const TQZRecord *record = nullptr;
        int VarCount() const override { return record ? record->VarCount() : 0; }
        QString GetVarName(int Nr) const override { return record ? record->GetVarName(Nr) : QString(); }
        QString GetVarType(int Nr) const override { return record ? record->GetVarType(Nr) : QString(); }
        int GetInt(int Nr) const override { return at(Nr).i; }
        TDateTime GetDate(int Nr) const override { return at(Nr).d; }
        double GetDouble(int Nr) const override { return at(Nr).r; }
        QString GetString(int Nr) const override { return at(Nr).s; }
        bool GetBool(int Nr) const override { return at(Nr).b; }

    private:
        Loaded at(int Nr) const
        {
            return record && Nr >= 1 && Nr <= record->m_lLoaded.size() ? record->m_lLoaded.at(Nr - 1) : Loaded();
        }
    };
    QList<Loaded> m_lLoaded;
    mutable LoadedView m_loadedView;
    qz::UpdateConflict m_lastConflict;
};
