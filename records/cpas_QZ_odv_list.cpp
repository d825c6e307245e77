// SPDX-License-Identifier: MIT

#include "records/cpas_QZ_odv_list.h"

#include "database/cprg_QZ_SQX_component.h"
#include "records/cpas_QZ_odv_record.h"
#include "util/cmod_string.h"

// Keeps owned records in order and opens the query that a derived list reads them from.
// CreateListSQL stores condition and order, joins them to the SELECT part through GetSQL, opens
// the query and only then empties the list, so a derived CreateList has to call it before adding
// rows with AddRecord. Access by number counts from 1 and is shifted to the vector's 0-based
// index. The field lookups at the end run on the virtual ClassGet functions, which describe no
// fields here.
TQZList::TQZList(const QString &p_sDbTyp) : m_sDbTyp(p_sDbTyp) {}

TQZList::~TQZList()
{
    ClearList();
}

QString TQZList::GetSQL() const
{
    return m_sSelect + QStringLiteral(" \r\n") + m_sWhere + QStringLiteral(" \r\n") + m_sOrder;
}

int TQZList::GetRecordCount() const
{
    return int(m_lSL.size());
}

TQZRecord *TQZList::GetRecord(int LfdNr) const
{
    if (LfdNr < 1 || LfdNr > GetRecordCount())
        return nullptr;
    return m_lSL[size_t(LfdNr - 1)].record.get();
}

QString TQZList::GetRecordText(int LfdNr) const
{
    if (LfdNr < 1 || LfdNr > GetRecordCount())
        return QString();
    return m_lSL[size_t(LfdNr - 1)].text;
}

void TQZList::AddRecord(TQZRecord *o)
{
    AddRecord(std::unique_ptr<TQZRecord>(o));
}

void TQZList::AddRecord(std::unique_ptr<TQZRecord> o)
{
    if (!o)
        return;
    // The text is fixed when the record is added and DeleteRecord does not renumber: after entry 1
    // of three is deleted, the new entry 1 still carries "2".
    m_lSL.push_back({QString::number(GetRecordCount() + 1), std::move(o)});
}

void TQZList::DeleteRecord(int LfdNr)
{
    if (LfdNr < 1 || LfdNr > GetRecordCount())
        return;
    m_lSL.erase(m_lSL.begin() + (LfdNr - 1));
}

void TQZList::ClearList()
{
    m_lSL.clear();
}

QString TQZList::CreateListSQL(TSQX *oSQX, const QString &p_Where, const QString &p_Order)
{
    // Stored before the component is checked, so GetSQL shows the new condition and order even
    // when the call fails.
    m_sWhere = p_Where;
    m_sOrder = p_Order;
    m_sSQL = GetSQL();
    if (!oSQX)
        return QStringLiteral("Keine Datenbankkomponente");
    QString sError = oSQX->QueryOpen(m_sSQL);
    // A query that does not open leaves the old records in place.
    if (!sError.isEmpty())
        return sError;
    ClearList();
    return QString();
}

QString TQZList::CreateList(TSQX *, const QString &, const QString &, bool)
{
    return QString();
}

QString TQZList::GetTitle() const { return QString(); }
QString TQZList::ClassGetObjectName() const { return QString(); }
int TQZList::ClassGetVarCount() const { return 0; }
QString TQZList::ClassGetNamByNr(int) const { return QString(); }
QString TQZList::ClassGetTypByNr(int) const { return QString(); }
QString TQZList::ClassGetSizByNr(int) const { return QString(); }

int TQZList::ClassGetVarIndex(const QString &sName) const
{
    const QString sWanted = qz::trimBlanks(sName);
    if (sWanted.isEmpty())
        return 0;
    // Count and name are virtual, so a derived list that overrides these two gets a working
    // lookup. The result 0 means not found, as fields count from 1.
    for (int Nr = 1; Nr <= ClassGetVarCount(); ++Nr)
        if (qz::trimBlanks(ClassGetNamByNr(Nr)).compare(sWanted, Qt::CaseInsensitive) == 0)
            return Nr;
    return 0;
}

QStringList TQZList::ClassGetSLNam() const
{
    QStringList names;
    for (int Nr = 1; Nr <= ClassGetVarCount(); ++Nr)
        names << ClassGetNamByNr(Nr);
    return names;
}

QStringList TQZList::ClassGetSLTyp() const
{
    QStringList types;
    for (int Nr = 1; Nr <= ClassGetVarCount(); ++Nr)
        types << ClassGetTypByNr(Nr);
    return types;
}

QStringList TQZList::ClassGetSLSiz() const
{
    QStringList sizes;
    for (int Nr = 1; Nr <= ClassGetVarCount(); ++Nr)
        sizes << ClassGetSizByNr(Nr);
    return sizes;
}
