// Metadata lists and IndexCreate of the common back-end body, reading them
// from a table object for the back-ends that do, and the connection-string quoting.
#include "database/sqx_backend.h"

#include "platform/db_error.h"
#include "platform/db_field.h"

namespace qz {

std::unique_ptr<DbQuery> SqxBackend::catalogueQuery(const QString &sSql)
{
    auto q = std::make_unique<DbQuery>();
    q->setConnection(connection());
    q->setSql(sSql);
    return q;
}

QString SqxBackend::readCatalogue(const QString &sSql, const std::function<void(DbQuery &)> &reader)
{
    if (!connection())
        return QStringLiteral("Connection-Pointer nicht gesetzt.");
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
        guardError(m_family == Family::Oracle ? QStringLiteral("Session-Pointer nicht gesetzt.")
                                              : QStringLiteral("Connection-Pointer nicht gesetzt."),
                   QStringLiteral("TableInit"));
        return;
    }
    const QString sql = tableListQuery();
    if (sql.isEmpty()) {
        guarded(QStringLiteral("TableInit"), [this, c] { m_SLTables = c->tableNames(); });
        return;
    }
    SetErrorText(QString());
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
    if (m_family == Family::Ado)
        m_oTable.reset();
}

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
    m_bIndexRead = false;
    if (m_family == Family::Ado)
        FieldFini();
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

QString SqxBackend::IndexCreate(const QString &sIndexDef)
{
    SetErrorText(QString());
    if (!m_bIndexRead)
        return QString();
    const IndexDefinition want = parseIndexDefinition(sIndexDef);
    if (want.kind == QLatin1String("P")) {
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
    auto createStatement = [](const IndexDefinition &d) {
        return (d.kind == QLatin1String("U") ? QStringLiteral("CREATE UNIQUE INDEX ") : QStringLiteral("CREATE INDEX "))
               + d.name + QStringLiteral(" ON ") + d.table + QStringLiteral(" (") + d.columns + QStringLiteral(" ASC)");
    };
    int found = -1;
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
    if (have.kind == want.kind)
        return QString();
    // The index changes its kind: drop it and create it again with its own columns.
    IndexDefinition made = have;
    made.kind = want.kind;
    const QString dropError = runStatement(dropIndexStatement(have.name, have.table));
    QString result = executeAs(createStatement(made), QStringLiteral("IndexCreate"));
    if (result.isEmpty()) {
        m_SLIndex[found] = indexEntry(made.kind, made.table, made.name, made.columns);
        return result;
    }
    // The new kind failed (duplicate values for a unique index): the table keeps its old index.
    if (dropError.isEmpty() && (have.kind == QLatin1String("I") || have.kind == QLatin1String("U"))) {
        const QString restoreError = runStatement(createStatement(have));
        if (!restoreError.isEmpty()) {
            m_SLIndex.removeAt(found);
            result += QLatin1Char('\n')
                      + fail(QStringLiteral("Der alte Index %1 konnte nicht wiederhergestellt werden: ").arg(have.name)
                                 + restoreError,
                             QStringLiteral("IndexCreate"));
            SetErrorText(result);
        }
    }
    return result;
}

// --- ADO metadata ------------------------------------------------------------------------

namespace {

QString adoLetter(DbFieldKind kind)
{
    switch (kind) {
    case DbFieldKind::String: case DbFieldKind::WideString: return QStringLiteral("S");
    case DbFieldKind::Memo: case DbFieldKind::WideMemo: return QStringLiteral("M");
    case DbFieldKind::Boolean: case DbFieldKind::SmallInt: return QStringLiteral("B");
    case DbFieldKind::Date: case DbFieldKind::Time: case DbFieldKind::DateTime: return QStringLiteral("D");
    case DbFieldKind::Float: case DbFieldKind::Currency: return QStringLiteral("R");
    case DbFieldKind::Integer: case DbFieldKind::Word: return QStringLiteral("I");
    default: return QString();
    }
}

} // namespace

void SqxBackend::adoFieldInit(const QString &sName)
{
    m_SLFields.clear();
    m_SLFieldx.clear();
    m_sTable = sName;
    DbConnection *c = connection();
    if (!c) {
        guardError(QStringLiteral("Connection-Pointer nicht gesetzt."), QStringLiteral("FieldInit"));
        return;
    }
    m_oTable = std::make_unique<DbTable>();
    m_oTable->setConnection(c);
    m_oTable->setTableName(sName);
    guarded(QStringLiteral("FieldInit"), [this] {
        m_oTable->open();
        for (int i = 0; i < m_oTable->fieldCount(); ++i) {
            const DbField *f = m_oTable->field(i);
            const QString letter = adoLetter(f->dataType());
            m_SLFields.append(f->fieldName());
            m_SLFieldx.append(fieldDef(f->fieldName(), letter,
                                       QString::number(letter == QLatin1String("S") ? f->size() : 0)));
        }
    });
}

void SqxBackend::adoIndexInit(const QString &sName)
{
    m_SLIndex.clear();
    m_SLIndexText.clear();
    if (m_SLFields.isEmpty() || m_sTable != sName || !m_oTable || !m_oTable->isActive())
        adoFieldInit(sName);
    else   // the table object is open since FieldInit: its indexes may have changed meanwhile
        guarded(QStringLiteral("IndexInit"), [this] { m_oTable->readIndexes(); });
    if (!m_oTable || !m_oTable->isActive())
        return;
    if (!m_oTable->indexError().isEmpty()) {
        // Without the catalogue IndexCreate would take every index for missing.
        fail(m_oTable->indexError(), QStringLiteral("IndexInit"));
        return;
    }
    for (const DbIndexDef &def : m_oTable->indexDefs()) {
        const QString kind = def.primary ? QStringLiteral("P") : def.unique ? QStringLiteral("U") : QStringLiteral("I");
        QString columns = def.fields;
        columns.replace(QLatin1Char(';'), QLatin1Char(','));
        m_SLIndex.append(indexEntry(kind, sName, def.name, columns));
        m_SLIndexText.append(QStringLiteral("CREATE ") + (def.unique ? QStringLiteral("UNIQUE ") : QString())
                             + QStringLiteral("INDEX [") + def.name + QStringLiteral("] ON [") + sName
                             + QStringLiteral("] (") + columns + QLatin1Char(')'));
    }
    m_bIndexRead = true;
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
    const bool plain = !sValue.contains(QLatin1Char(';')) && !sValue.contains(QLatin1Char('"'))
                       && !sValue.contains(QLatin1Char('\'')) && sValue.trimmed() == sValue;
    if (plain)
        return sValue;
    QString v = sValue;
    v.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + v + QLatin1Char('"');
}

} // namespace qz
