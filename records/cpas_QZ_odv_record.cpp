// SPDX-License-Identifier: MIT
// TQZRecord: the description, the neutral values of the base, and the
// statements that write a record (UpdateTableRaw, UpdateTable,
// InsertIntoTableRaw, InsertIntoTable).

#include "records/cpas_QZ_odv_record.h"

#include "database/cprg_QZ_SQX_component.h"
#include "database/cprg_QZ_SQX_write_retry.h"
#include "database/sql_literal_text.h"
#include "platform/message_dialog.h"
#include "records/cpas_QZ_odv_roles.h"
#include "util/cmod_string.h"

#include <QDateTime>
#include <QUuid>

namespace {

// Assignments per UPDATE statement of UpdateTableRaw, and the most statements.
constexpr int kChunkSize = 120;
// With 120 assignments per statement this bounds an update at 120,000 fields; the loop normally
// ends earlier, when the fields run out.
constexpr int kMaxChunks = 1000;

// Local time of this computer, in the date form the record fields use.
TDateTime now()
{
    return qz::fromQDateTime(QDateTime::currentDateTime());
}

QString newPermanentId()
{
    // Braced and upper case, the form stored data already holds.
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

QString errorReport(const QString &sStatement, const QString &sError)
{
    return QStringLiteral("SQL-Fehler(\"") + sStatement + QStringLiteral("\"):\r\n") + sError;
}

void showSqlError(const QString &sReport)
{
    qz::showMessage(qz::MessageKind::Warning, QStringLiteral("Warnung"), sReport);
}

// Ignores case and surrounding blanks, so an exclusion list may spell a column differently from
// the record's description.
bool containsName(const QStringList &names, const QString &sName)
{
    const QString sWanted = qz::trimBlanks(sName);
    for (const QString &entry : names)
        if (qz::trimBlanks(entry).compare(sWanted, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

TQZRecord::TQZRecord(TQZList *oQzList)
{
    // The list is not stored: a record keeps no pointer back to the list that owns it.
    Q_UNUSED(oQzList);
}

TQZRecord::~TQZRecord() = default;

void TQZRecord::SetQzList(TQZList *oQzList)
{
    Q_UNUSED(oQzList);
}

// --- Description -----------------------------------------------------------------

int TQZRecord::GetVarSize(int Nr) const
{
    // The description holds sizes as text; an empty or non-numeric one gives 0, which
    // correctionUserWidth takes as no size given.
    return TextToIntDef(ClassGetSizByNr(Nr), 0);
}

int TQZRecord::GetVarIndexByControl(const QString &sControlName) const
{
    // Only the field part of the control's name is looked up, so controls of different kinds can
    // lead to the same field. A name that does not split gives 0, the same answer as an unknown
    // field.
    qz::ComponentName parts;
    if (!qz::splitComponentName(sControlName, parts))
        return 0;
    return ClassGetVarIndex(parts.fieldPart);
}

// The base has no fields: each getter answers with a neutral value whatever the number, and the
// setters drop what they are given.
int TQZRecord::GetInt(int) const { return 0; }
TDateTime TQZRecord::GetDate(int) const { return 0; }
double TQZRecord::GetDouble(int) const { return 0; }
QString TQZRecord::GetString(int) const { return QString(); }
bool TQZRecord::GetBool(int) const { return false; }
void TQZRecord::SetInt(int, int) {}
void TQZRecord::SetDate(int, TDateTime) {}
void TQZRecord::SetDouble(int, double) {}
void TQZRecord::SetString(int, const QString &) {}
void TQZRecord::SetBool(int, bool) {}

void TQZRecord::FillFromDbRecord(TSQX *) {}

void TQZRecord::TakeLoadedValues()
{
    // Clearing before resizing gives each slot a fresh default, so nothing from an earlier load
    // remains. The slots follow the field numbers, field Nr in slot Nr - 1.
    m_lLoaded.clear();
    const int iCount = VarCount();
    m_lLoaded.resize(iCount);
    for (int Nr = 1; Nr <= iCount; ++Nr)
        takeLoadedValue(Nr);
}

void TQZRecord::takeLoadedValue(int Nr)
{
    // Also covers a record without loaded values, whose list is empty: UpdateTable can call this
    // after each write without starting a snapshot that would hold only some of the fields.
    if (Nr < 1 || Nr > m_lLoaded.size())
        return;
    Loaded value;
    {
        // Only the member that fits the field's type is filled. A field of unknown type keeps an
        // empty value but still has its slot, so the numbering of the others holds.
        switch (qz::fieldTypeOf(GetVarType(Nr))) {
        case qz::FieldType::Int:
            value.i = GetInt(Nr);
            break;
        case qz::FieldType::Str:
        case qz::FieldType::Mem:
            value.s = GetString(Nr);
            break;
        case qz::FieldType::Flt:
            value.r = GetDouble(Nr);
            break;
        case qz::FieldType::Dat:
            value.d = GetDate(Nr);
            break;
        case qz::FieldType::Chk:
            value.b = GetBool(Nr);
            break;
        case qz::FieldType::Unknown:
            break;
        }
    }
    m_lLoaded[Nr - 1] = value;
}

void TQZRecord::LoadFromDbRecord(TSQX *p_SQX)
{
    // The fields have to be filled first, since the snapshot is taken from the record's own
    // getters. UpdateTable compares the database row with this snapshot later on.
    FillFromDbRecord(p_SQX);
    TakeLoadedValues();
}

const qz::RecordFields &TQZRecord::LoadedValues() const
{
    // The view reads through this pointer, so it is valid only as long as the record is. Setting
    // it at each call ties it to the object being asked.
    m_loadedView.record = this;
    return m_loadedView;
}
bool TQZRecord::IsChangedFromRecord(TSQX *) { return false; }
bool TQZRecord::IsChangedFromObject(const TQZRecord *) const { return false; }

QString TQZRecord::ClassGetObjectName() const { return QString(); }
int TQZRecord::ClassGetVarCount() const { return 0; }
QString TQZRecord::ClassGetNamByNr(int) const { return QString(); }
QString TQZRecord::ClassGetTypByNr(int) const { return QString(); }
QString TQZRecord::ClassGetSizByNr(int) const { return QString(); }

int TQZRecord::ClassGetVarIndex(const QString &sName) const
{
    // Names match without regard to case or surrounding blanks. The result 0 stands for not found,
    // and callers such as correctionUserWidth count on that.
    const QString sWanted = qz::trimBlanks(sName);
    if (sWanted.isEmpty())
        return 0;
    const int iCount = ClassGetVarCount();
    for (int Nr = 1; Nr <= iCount; ++Nr)
        if (qz::trimBlanks(ClassGetNamByNr(Nr)).compare(sWanted, Qt::CaseInsensitive) == 0)
            return Nr;
    return 0;
}

QStringList TQZRecord::ClassGetSLNam() const
{
    QStringList names;
    for (int Nr = 1; Nr <= ClassGetVarCount(); ++Nr)
        names << ClassGetNamByNr(Nr);
    return names;
}

QStringList TQZRecord::ClassGetSLTyp() const
{
    QStringList types;
    for (int Nr = 1; Nr <= ClassGetVarCount(); ++Nr)
        types << ClassGetTypByNr(Nr);
    return types;
}

QStringList TQZRecord::ClassGetSLSiz() const
{
    QStringList sizes;
    for (int Nr = 1; Nr <= ClassGetVarCount(); ++Nr)
        sizes << ClassGetSizByNr(Nr);
    return sizes;
}

QString TQZRecord::ClassGetMemVars() const
{
    QString sResult;
    for (int Nr = 1; Nr <= ClassGetVarCount(); ++Nr) {
        const qz::FieldType type = qz::fieldTypeOf(ClassGetTypByNr(Nr));
        // Builds one "name,letter;" item per field; only string fields add their size. A string
        // field ADR_Name of size 30 ends in "30;" after its letter.
        sResult += ClassGetNamByNr(Nr) + QLatin1Char(',') + qz::fieldTypeLetter(type);
        if (type == qz::FieldType::Str)
            sResult += qz::trimBlanks(ClassGetSizByNr(Nr));
        sResult += QLatin1Char(';');
    }
    return sResult;
}

// --- Statements --------------------------------------------------------------------

int TQZRecord::correctionUserWidth(int Nr) const
{
    // Nr is 0 when the record does not describe the column; the default width then applies, as it
    // does for a field without a usable size.
    const int iSize = Nr > 0 ? GetVarSize(Nr) : 0;
    return iSize > 0 ? iSize : qz::kCorrectionUserWidth;
}

bool TQZRecord::fieldLiteral(int Nr, TSQX &oSQX, bool bCutString, QString &sLiteral) const
{
    // The record's literals are the component's, in its database's dialect.
    struct Literals {
        // Adapter handed to qz::fieldLiteralOf, which gets the value by field type while these
        // functions turn it into SQL text. It lives only for that call, so holding references is
        // enough.
        const TQZRecord &record;
        TSQX &sqx;
        bool bCut;
        QString string(int iNr, const QString &sValue) const
        {
            // With bCut the field's described size goes along with the text. InsertIntoTableRaw
            // asks for that; both updates and InsertIntoTable pass the text whole.
            return bCut ? sqx.vX(sValue, record.GetVarSize(iNr)) : sqx.vS(sValue);
        }
        // Memos take no size, whatever bCut says.
        QString memo(const QString &sValue) const { return sqx.vS(sValue); }
        QString number(double rValue) const { return sqx.vR(rValue); }
        // A date that is not set is NULL on every back-end, as the form path
        // writes it: a zero date is refused by servers in NO_ZERO_DATE mode.
        QString date(TDateTime dDate) const
        {
            return qz::isLiteralDateSet(dDate) ? sqx.vD(dDate) : QStringLiteral("NULL");
        }
        QString boolean(bool bValue) const { return sqx.vB(bValue); }
    };
    return qz::fieldLiteralOf(*this, Nr, Literals{*this, oSQX, bCutString}, sLiteral);
}

bool TQZRecord::refuseToWrite() const
{
    // Inputs that could not be taken from a form block the write, because the record still holds
    // the old value of such a field. Only the first one is shown.
    if (m_lRefusedInputs.isEmpty())
        return false;
    qz::showRefusedInput(m_lRefusedInputs.first());
    return true;
}

QString TQZRecord::UpdateTableRaw(const QString &p_sTableName, const QString &p_sIdVar, int p_iID, TSQX *p_SQX)
{
    // This function hands its errors back as text and shows no message, unlike the other three
    // write functions, so refuseToWrite is not used here.
    if (!m_lRefusedInputs.isEmpty())
        return m_lRefusedInputs.first().text();
    if (!p_SQX)
        return QStringLiteral("Fehler beim Update des Satzes");
    const QString sWhere = QStringLiteral(" WHERE ") + p_sIdVar + QLatin1Char('=') + QString::number(p_iID);
    const int iCount = VarCount();
    QString sResult;
    // The chunks of one update form one transaction where the connection has
    // them: a failing chunk rolls the earlier ones back, so the row is never
    // left half old, half new.  Without transactions every chunk is tried.
    const bool bTransaction = iCount > kChunkSize && p_SQX->beginTransaction();
    bool bChecked = false;
    // Field numbers start at 1, so chunk i covers i * 120 + 1 to (i + 1) * 120. A record with 250
    // fields gives 1 to 120, 121 to 240 and 241 to 250.
    for (int iChunk = 0; iChunk < kMaxChunks && iChunk * kChunkSize < iCount; ++iChunk) {
        QString sSQL = QStringLiteral("UPDATE ") + p_sTableName + QStringLiteral(" SET");
        bool bFirst = true;
        const int iLast = qMin(iCount, (iChunk + 1) * kChunkSize);
        for (int Nr = iChunk * kChunkSize + 1; Nr <= iLast; ++Nr) {
            QString sLiteral;
            // A field without a literal is left out, so its column keeps the value it has in the
            // database.
            if (!fieldLiteral(Nr, *p_SQX, false, sLiteral))
                continue;
            sSQL += (bFirst ? QStringLiteral(" ") : QStringLiteral(",")) + GetVarName(Nr) + QLatin1Char('=') + sLiteral;
            bFirst = false;
        }
        // Without an assignment the statement would read "SET WHERE" and fail.
        if (bFirst)
            continue;  // nothing this chunk could write
        sSQL += sWhere;
        // The first chunk also tells whether the row still exists: an UPDATE
        // of a row that another workstation deleted stores nothing.
        bool bMissing = false;
        const QString sError = bChecked ? p_SQX->Execute(sSQL)
                                        : p_SQX->executeRowUpdate(sSQL, p_sTableName, p_sIdVar, p_iID, &bMissing);
        // Set after the first statement actually sent, which need not be chunk 0, as that one may
        // have had nothing to write.
        bChecked = true;
        if (!sError.isEmpty()) {
            // Without a transaction the loop goes on, so a later failure replaces this text and
            // the caller gets the last one.
            sResult = errorReport(sSQL, sError);
            // A missing row ends the update even without a transaction, since the remaining chunks
            // address the same row and could store nothing either.
            if (bTransaction || bMissing) {
                if (bTransaction)
                    p_SQX->rollbackTransaction();
                return sResult;
            }
        }
    }
    // Reached only when all chunks went through, because a failure inside a transaction has
    // already returned. A failing commit still makes the whole update an error.
    if (bTransaction) {
        const QString sCommitError = p_SQX->commitTransaction();
        if (!sCommitError.isEmpty())
            sResult = errorReport(QStringLiteral("COMMIT"), sCommitError);
    }
    return sResult;
}

int TQZRecord::UpdateTable(const QString &p_sTableName, TSQX *p_SQX, const QString &p_sUser, int p_iID,
                           const QStringList &SLVars)
{
    // Reset before the first possible return, so a conflict from an earlier call cannot be taken
    // for the result of this one.
    m_lastConflict = {};
    if (refuseToWrite())
        return 0;
    if (!p_SQX)
        return 0;
    // The key and correction columns are named from the table's prefix: ADR leads to ADR_ID,
    // ADR_Standkorr and ADR_KrzKorr.
    const QString sPrefix = qz::namePrefix(p_sTableName).toUpper();
    // Without a snapshot from loading there is nothing to compare with, so the columns are then
    // written unguarded.
    const bool bGuarded = HasLoadedValues();
    const qz::RecordFields &loaded = LoadedValues();
    QList<qz::GuardedColumn> columns;

    // Only fields without a name role may be named: key, correction columns
    // and running number are the framework's.
    QString sSQL = QStringLiteral("UPDATE ") + p_sTableName + QStringLiteral(" SET");
    bool bFirst = true;
    for (const QString &sEntry : SLVars) {
        const QString sWanted = qz::trimBlanks(sEntry).toUpper();
        for (int Nr = 1; Nr <= VarCount(); ++Nr) {
            const QString sName = GetVarName(Nr);
            // A listed name that has a role or is unknown is passed over without a message.
            if (qz::nameRole(sName) != qz::NameRole::None || sName.toUpper() != sWanted)
                continue;
            QString sLiteral;
            if (fieldLiteral(Nr, *p_SQX, false, sLiteral)) {
                sSQL += (bFirst ? QStringLiteral(" ") : QStringLiteral(",")) + sName + QLatin1Char('=') + sLiteral;
                bFirst = false;
                qz::GuardedColumn column;
                column.sColumn = sName;
                // The part after the prefix is what the user knows the field by.
                column.sField = sName.section(QLatin1Char('_'), 1);
                column.sNewLiteral = sLiteral;
                // Guarded only when the loaded value can be given for this database's dialect.
                // Otherwise the column is still listed, with just its field type, so that its new
                // literal is known to runGuardedUpdate.
                column.bGuarded = bGuarded && qz::loadedValueOf(loaded, Nr, p_SQX->dialect(), column.loaded);
                if (!column.bGuarded)
                    column.loaded.type = qz::fieldTypeOf(GetVarType(Nr));
                columns.append(column);
            }
            break;
        }
    }
    // The correction time is written in each case, so the statement is complete even when none of
    // the listed fields produced an assignment.
    sSQL += (bFirst ? QStringLiteral(" ") : QStringLiteral(",")) + sPrefix + QStringLiteral("_Standkorr=")
            + p_SQX->vD(now());
    sSQL += QLatin1Char(',') + sPrefix + QStringLiteral("_KrzKorr=")
            + p_SQX->vX(p_sUser, correctionUserWidth(GetVarIndex(sPrefix + QStringLiteral("_KrzKorr"))));
    // The guard conditions join the key in the WHERE clause, so a row whose guarded columns have
    // changed does not match and is not overwritten.
    sSQL += QStringLiteral(" WHERE ") + sPrefix + QStringLiteral("_ID=") + QString::number(p_iID)
            + qz::guardConditions(p_SQX->dialect(), columns);

    // A row that another workstation deleted meanwhile takes the UPDATE
    // without error and stores nothing: that is a failure too; so is a
    // field that another workstation changed meanwhile.
    const qz::RowUpdateResult result =
        qz::runGuardedUpdate(*p_SQX, sSQL, p_sTableName, sPrefix + QStringLiteral("_ID"), p_iID, columns);
    // Only a stored row returns the key; the other outcomes return 0 after a message.
    switch (result.outcome) {
    case qz::RowUpdateOutcome::Stored:
        // The columns written hold the record's values now; the others still
        // hold what was loaded.
        for (const qz::GuardedColumn &column : std::as_const(columns))
            takeLoadedValue(GetVarIndex(column.sColumn));
        return p_iID;
    case qz::RowUpdateOutcome::Conflict:
        m_lastConflict = result.conflict;
        showSqlError(qz::updateConflictText(result.conflict));
        return 0;
    case qz::RowUpdateOutcome::Missing:
        showSqlError(TSQX::rowMissingText(p_sTableName, p_iID));
        return 0;
    case qz::RowUpdateOutcome::Refused:
    case qz::RowUpdateOutcome::Failed:
        break;
    }
    showSqlError(errorReport(sSQL, result.sError));
    return 0;
}

int TQZRecord::InsertIntoTableRaw(const QString &p_sTableName, TSQX *p_SQX)
{
    if (refuseToWrite())
        return 0;
    if (!p_SQX)
        return 0;
    QStringList names;
    QStringList values;
    for (int Nr = 1; Nr <= VarCount(); ++Nr) {
        QString sLiteral;
        // Goes by the field description alone: key, permanent id and correction columns are
        // written with the values the record holds, whereas InsertIntoTable generates them.
        if (!fieldLiteral(Nr, *p_SQX, true, sLiteral))
            continue;
        names << GetVarName(Nr);
        values << sLiteral;
    }
    const QString sSQL = QStringLiteral("INSERT INTO ") + p_sTableName + QStringLiteral(" (")
                         + names.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") + values.join(QLatin1Char(','))
                         + QLatin1Char(')');
    const QString sError = p_SQX->Execute(sSQL);
    if (!sError.isEmpty())
        showSqlError(errorReport(sSQL, sError));
    // The result is 0 after success as well, so a caller cannot read the outcome from it; a
    // failure shows only in the message.
    return 0;
}

int TQZRecord::InsertIntoTable(const QString &p_sTableName, TSQX *p_SQX, const QString &p_sUser,
                               const QStringList &SLExclude, bool bNoAutoLfd)
{
    if (refuseToWrite())
        return 0;
    if (!p_SQX)
        return 0;
    const QString sPrefix = qz::namePrefix(p_sTableName).toUpper();
    const QString sKeyQuery =
        QStringLiteral("SELECT max(") + sPrefix + QStringLiteral("_ID) AS maxy FROM ") + p_sTableName;

    // The key is max + 1: writers at the same moment can pick the same one,
    // and each one that lost reads the maximum again and tries once more.
    QString sSQL;
    QString sFailedQuery;
    int iKey = 0;
    const QString sError = qz::retryConflictingWrite(*p_SQX, [&]() -> QString {
        // Cleared at each attempt, so that after a retry it tells only whether the last attempt
        // failed at the key query or at the INSERT.
        sFailedQuery.clear();
        QString sQueryError = p_SQX->QueryOpen(sKeyQuery);
        if (!sQueryError.isEmpty()) {
            sFailedQuery = sQueryError;
            return sQueryError;
        }
        // A result without a row counts as 0, which makes the first key 1; a maximum of 41 gives
        // 42.
        iKey = (p_SQX->Eof() ? 0 : p_SQX->gI(QStringLiteral("maxy"))) + 1;
        // Closed before the same component is used for the INSERT.
        p_SQX->QueryClose();

        // Names and values are built anew at each attempt, because the key, and with it usually
        // the running number, changes. The permanent id and the correction time are renewed as
        // well.
        QStringList names;
        QStringList values;
        for (int Nr = 1; Nr <= VarCount(); ++Nr) {
            const QString sName = GetVarName(Nr);
            // The exclusion comes before the roles, so even the key or a correction column can be
            // left to the database.
            if (containsName(SLExclude, sName))
                continue;
            QString sLiteral;
            switch (qz::nameRole(sName)) {
            case qz::NameRole::Key:
                sLiteral = QString::number(iKey);
                break;
            case qz::NameRole::PermanentId:
                sLiteral = p_SQX->vS(newPermanentId());
                break;
            case qz::NameRole::CorrectionTime:
                sLiteral = p_SQX->vD(now());
                break;
            case qz::NameRole::CorrectionUser:
                sLiteral = p_SQX->vX(p_sUser, correctionUserWidth(Nr));
                break;
            case qz::NameRole::RunningNumber:
                // The running number equals the new key unless the caller asks to keep the number
                // already in the record.
                sLiteral = bNoAutoLfd ? QString::number(GetInt(Nr)) : QString::number(iKey);
                break;
            case qz::NameRole::None:
                // This continue belongs to the loop over the fields: it skips the two appends
                // below, so names and values stay paired.
                if (!fieldLiteral(Nr, *p_SQX, false, sLiteral))
                    continue;
                break;
            }
            names << sName;
            values << sLiteral;
        }
        sSQL = QStringLiteral("INSERT INTO ") + p_sTableName + QStringLiteral(" (") + names.join(QLatin1Char(','))
               + QStringLiteral(") VALUES (") + values.join(QLatin1Char(',')) + QLatin1Char(')');
        // The error text goes back to retryConflictingWrite, which decides whether the whole step,
        // key query included, runs again.
        return p_SQX->Execute(sSQL);
    });
    // The new key reaches the caller only as the return value; the record's own key field is not
    // set here.
    if (sError.isEmpty())
        return iKey;
    // When the key query failed, sSQL is empty or left from an earlier attempt, so the report
    // names the query instead.
    if (!sFailedQuery.isEmpty()) {
        showSqlError(errorReport(sKeyQuery, sFailedQuery));
        return 0;
    }
    showSqlError(errorReport(sSQL, sError));
    return 0;
}
