// SPDX-License-Identifier: MIT
// Metadata lists and IndexCreate of the common back-end body, reading them
// from a table object for the back-ends that do, and the connection-string quoting.
#include "database/sqx_backend.h"

#include "platform/db_error.h"
#include "platform/db_field.h"

namespace qz {

// Only prepares the query: the caller opens it, so a DbError raised on opening falls inside the
// try block of readCatalogue.
std::unique_ptr<DbQuery> SqxBackend::catalogueQuery(const QString &sSql)
{
    auto q = std::make_unique<DbQuery>();
    q->setConnection(connection());
    q->setSql(sSql);
    return q;
}

// Calls reader once per row and returns an empty string on success, also when the query has no
// rows and reader never runs. The loop itself moves to the next row, so reader must not call
// next(). A DbError thrown by open(), by reader or by next() comes back as its message with the
// SQL appended; rows read before it have already been handed to reader.
QString SqxBackend::readCatalogue(const QString &sSql, const std::function<void(DbQuery &)> &reader)
{
    if (!connection())
        return kConnectionPointerNotSet;
    auto q = catalogueQuery(sSql);
    try {
        q->open();
        while (!q->eof()) {
            reader(*q);
            q->next();
        }
    } catch (const DbError &e) {
        return e.message() + sqlSuffix(sSql);
    }
    return QString();
}

void SqxBackend::TableInit()
{
    m_SLTables.clear();   // a second TableInit must not list every table twice
    DbConnection *c = connection();
    if (!c) {
        guardError(m_description.missingConnection, QStringLiteral("TableInit"));
        return;
    }
    // An empty query text marks a back-end without a catalogue query of its own; its table names
    // then come from the connection.
    const QString sql = tableListQuery();
    if (sql.isEmpty()) {
        guarded(QStringLiteral("TableInit"), [this, c] { m_SLTables = c->tableNames(); });
        return;
    }
    SetErrorText(QString());
    // The names are gathered in a local list, so that a read that fails halfway leaves m_SLTables
    // empty instead of holding part of the tables.
    QStringList names;
    const QString error = readCatalogue(sql, [&names](DbQuery &q) {
        names.append(q.fieldByName(QStringLiteral("TABLE_NAME"))->asString());
    });
    if (!error.isEmpty()) {
        fail(error, QStringLiteral("TableInit"));
        return;
    }
    m_SLTables = names;
}

void SqxBackend::TableFini()
{
    m_SLTables.clear();
}

void SqxBackend::FieldFini()
{
    m_SLFields.clear();
    m_SLFieldx.clear();
    if (m_description.statements == Statements::OnConnection)
        m_oTable.reset();   // the table object the field list was read from
}

// Returns null unless the table object is open, so callers must check the result. On back-ends
// with Statements::OnConnection, FieldFini resets that table object; do not keep the pointer
// beyond it.
DataField *SqxBackend::Field(const QString &sName)
{
    if (!m_oTable || !m_oTable->isActive())
        return nullptr;
    return m_oTable->findField(sName);
}

void SqxBackend::IndexFini()
{
    m_SLIndex.clear();
    m_SLIndexText.clear();
    // With this flag down IndexCreate returns at once without running a statement, until an index
    // list has been read again.
    m_bIndexRead = false;
    if (m_description.statements == Statements::OnConnection)
        FieldFini();   // the index list was read from the field list's table object
}

void SqxBackend::startFieldList(const QString &sTable)
{
    m_SLFields.clear();
    m_SLFieldx.clear();
    m_sTable = sTable;
}

// Appends to both lists together: position i of m_SLFields and position i of m_SLFieldx describe
// the same column. Append to one alone and they drift apart.
void SqxBackend::addField(const QString &sName, const QString &sLetter, const QString &sLength)
{
    m_SLFields.append(sName);
    m_SLFieldx.append(fieldDef(sName, sLetter, sLength));
}

void SqxBackend::startIndexList(const QString &sTable)
{
    m_SLIndex.clear();
    m_SLIndexText.clear();
    m_sTable = sTable;
}

// Returns the position of the new entry, 0 for the first, which setIndex takes to replace that
// entry later. The position holds until the list is cleared or an earlier entry is removed, as
// IndexCreate may do.
int SqxBackend::addIndex(const QString &sKind, const QString &sTable, const QString &sName, const QString &sColumns)
{
    m_SLIndex.append(indexEntry(sKind, sTable, sName, sColumns));
    return int(m_SLIndex.size()) - 1;
}

// The position must be one that exists in m_SLIndex; it is not checked here.
void SqxBackend::setIndex(int iPosition, const QString &sKind, const QString &sTable, const QString &sName,
                          const QString &sColumns)
{
    m_SLIndex[iPosition] = indexEntry(sKind, sTable, sName, sColumns);
}

QString SqxBackend::dropIndexStatement(const QString &sName, const QString &sTable) const
{
    return QStringLiteral("DROP INDEX ") + sName + QStringLiteral(" ON ") + sTable;
}

namespace {

struct IndexDefinition {
    QString kind, table, name, columns;
};

// "~kind~table~name~columns~": the first character is the separator.
IndexDefinition parseIndexDefinition(const QString &sText)
{
    // "~U~Orders~ix_no~No,Pos~" gives kind U, table Orders, name ix_no and columns "No,Pos". Parts
    // that are absent come out empty through value(), and a text shorter than two characters gives
    // an empty definition, whose kind IndexCreate ignores.
    IndexDefinition d;
    if (sText.size() < 2)
        return d;
    const QStringList parts = sText.mid(1).split(sText.at(0));
    d.kind = parts.value(0).trimmed().toUpper();
    d.table = parts.value(1).trimmed();
    d.name = parts.value(2).trimmed();
    d.columns = parts.value(3).trimmed();
    return d;
}

} // namespace

// Returns an empty string both when the index was created and when there was nothing to do,
// otherwise the error text. It decides from m_SLIndex, not from the database, so each successful
// statement must also be entered in that list.
QString SqxBackend::IndexCreate(const QString &sIndexDef)
{
    SetErrorText(QString());
    if (!m_bIndexRead)
        return QString();
    const IndexDefinition want = parseIndexDefinition(sIndexDef);
    if (want.kind == QLatin1String("P")) {
        // A table has one primary key at most, so an existing P entry ends the request, whatever
        // its name or columns.
        for (const QString &entry : std::as_const(m_SLIndex)) {
            if (parseIndexDefinition(entry).kind == QLatin1String("P"))
                return QString();
        }
        const QString unsupported = addPrimaryKeyUnsupported(want.table, want.columns);
        if (!unsupported.isEmpty())
            return fail(unsupported, QStringLiteral("IndexCreate"));
        const QString result = executeAs(QStringLiteral("ALTER TABLE ") + want.table + QStringLiteral(" ADD Primary Key (")
                                             + want.columns + QLatin1Char(')'),
                                         QStringLiteral("IndexCreate"));
        if (result.isEmpty())
            m_SLIndex.append(indexEntry(want.kind, want.table, want.name, want.columns));
        return result;
    }
    if (want.kind != QLatin1String("I") && want.kind != QLatin1String("U"))
        return QString();
    // For kind U, name ix_no, table Orders and columns "No,Pos" this builds CREATE UNIQUE INDEX
    // ix_no ON Orders (No,Pos ASC). ASC follows the whole list and so belongs to the last column;
    // the others take the ascending default.
    auto createStatement = [](const IndexDefinition &d) {
        return (d.kind == QLatin1String("U") ? QStringLiteral("CREATE UNIQUE INDEX ") : QStringLiteral("CREATE INDEX "))
               + d.name + QStringLiteral(" ON ") + d.table + QStringLiteral(" (") + d.columns + QStringLiteral(" ASC)");
    };
    int found = -1;
    // The loop ends at the first entry whose name matches without regard to case; found stays -1
    // when there is none.
    for (int i = 0; i < m_SLIndex.size() && found < 0; ++i) {
        if (parseIndexDefinition(m_SLIndex.at(i)).name.compare(want.name, Qt::CaseInsensitive) == 0)
            found = i;
    }
    if (found < 0) {
        const QString result = executeAs(createStatement(want), QStringLiteral("IndexCreate"));
        if (result.isEmpty())   // a second request for the same index finds it
            m_SLIndex.append(indexEntry(want.kind, want.table, want.name, want.columns));
        return result;
    }
    const IndexDefinition have = parseIndexDefinition(m_SLIndex.at(found));
    // Only the kind is compared: an index of the same name and kind but with other columns stays
    // as it is.
    if (have.kind == want.kind)
        return QString();
    // The index changes its kind: drop it and create it again with its own columns.
    IndexDefinition made = have;
    made.kind = want.kind;
    // The create below is tried whether or not the drop worked; the result is kept because only an
    // index that was really dropped has to be restored.
    const bool bDropped = runStatement(dropIndexStatement(have.name, have.table)).isOk();
    QString result = executeAs(createStatement(made), QStringLiteral("IndexCreate"));
    if (result.isEmpty()) {
        m_SLIndex[found] = indexEntry(made.kind, made.table, made.name, made.columns);
        return result;
    }
    // The new kind failed (duplicate values for a unique index): the table keeps its old index.
    if (bDropped && (have.kind == QLatin1String("I") || have.kind == QLatin1String("U"))) {
        const SqxOutcome restored = runStatement(createStatement(have));
        if (!restored.isOk()) {
            // Neither the old nor the new index exists now. With the entry gone, a later request
            // for this name takes the path that creates it.
            m_SLIndex.removeAt(found);
            result += QLatin1Char('\n')
                      + fail(QStringLiteral("Der alte Index %1 konnte nicht wiederhergestellt werden: ").arg(have.name)
                                 + restored.text,
                             QStringLiteral("IndexCreate"));
            // Sets the combined text, so that the first failure is reported along with the failed
            // restore.
            SetErrorText(result);
        }
    }
    return result;
}

// --- Connection strings ------------------------------------------------------------------

QString odbcValue(const QString &sValue)
{
    QString v = sValue;
    v.replace(QLatin1Char('}'), QLatin1String("}}"));
    return QLatin1Char('{') + v + QLatin1Char('}');
}

QString oleDbValue(const QString &sValue)
{
    // Quotes are needed for a semicolon, either kind of quote, or white space at the ends. A value
    // such as a;"b becomes "a;""b", with inner double quotes doubled; a plain value, also an empty
    // one, is returned unchanged.
    const bool plain = !sValue.contains(QLatin1Char(';')) && !sValue.contains(QLatin1Char('"'))
                       && !sValue.contains(QLatin1Char('\'')) && sValue.trimmed() == sValue;
    if (plain)
        return sValue;
    QString v = sValue;
    v.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + v + QLatin1Char('"');
}

} // namespace qz
