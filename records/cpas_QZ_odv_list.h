#pragma once
// SPDX-License-Identifier: MIT
// TQZList, an ordered list of records that it owns.  Each entry carries the
// text of its running number (1, 2, 3 ... as the records were added) and its
// record.  Derived lists set the SELECT part (m_sSelect) and read the rows
// of CreateListSQL's query into records in CreateList; the base only builds
// and opens the query.  Records are numbered from 1.

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TQZRecord;
class TSQX;

class TQZList {
public:
    explicit TQZList(const QString &p_sDbTyp = QString());  // Create
    virtual ~TQZList();                                      // Destroy: clears the list

    TQZList(const TQZList &) = delete;
    TQZList &operator=(const TQZList &) = delete;

    // Properties.
    QString Selectx() const { return m_sSelect; }
    void SetSelectx(const QString &sValue) { m_sSelect = sValue; }
    QString Wherex() const { return m_sWhere; }
    void SetWherex(const QString &sValue) { m_sWhere = sValue; }
    QString Order() const { return m_sOrder; }
    void SetOrder(const QString &sValue) { m_sOrder = sValue; }
    int RecordCount() const { return GetRecordCount(); }
    QString DbTyp() const { return m_sDbTyp; }

    // m_sSelect + " " CR LF + m_sWhere + " " CR LF + m_sOrder.
    virtual QString GetSQL() const;
    virtual int GetRecordCount() const;
    // Entry LfdNr (from 1); nullptr outside the list.
    virtual TQZRecord *GetRecord(int LfdNr) const;
    // The running-number text of entry LfdNr; empty outside the list.
    QString GetRecordText(int LfdNr) const;
    // Takes ownership and appends with the text of count + 1; nullptr is ignored.
    virtual void AddRecord(TQZRecord *o);
    void AddRecord(std::unique_ptr<TQZRecord> o);
    // Frees and removes entry LfdNr; nothing outside the list.
    void DeleteRecord(int LfdNr);
    // Frees every record.
    void ClearList();

    // Stores the condition and order, builds GetSQL and opens it with
    // QueryOpen.  The query's error text, or "" after clearing the list (the
    // query then stands open for the derived class to read).
    virtual QString CreateListSQL(TSQX *oSQX, const QString &p_Where, const QString &p_Order);
    // Base: nothing (empty text); derived lists read the rows into records.
    virtual QString CreateList(TSQX *oSQX, const QString &p_Where, const QString &p_Order, bool bNurSQL);
    virtual QString GetTitle() const;  // base: ""

    // Class operations (base: no fields; the lookups search ClassGetNamByNr).
    virtual QString ClassGetObjectName() const;
    virtual int ClassGetVarCount() const;
    virtual int ClassGetVarIndex(const QString &sName) const;
    virtual QString ClassGetNamByNr(int Nr) const;
    virtual QString ClassGetTypByNr(int Nr) const;
    virtual QString ClassGetSizByNr(int Nr) const;
    virtual QStringList ClassGetSLNam() const;
    virtual QStringList ClassGetSLTyp() const;
    virtual QStringList ClassGetSLSiz() const;

protected:
    struct Entry {
        QString text;
        std::unique_ptr<TQZRecord> record;
    };
    std::vector<Entry> m_lSL;
    QString m_sDbTyp;
    QString m_sSQL;
    QString m_sSelect;
    QString m_sWhere;
    QString m_sOrder;
};
