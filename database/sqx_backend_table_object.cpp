// SPDX-License-Identifier: MIT
// The metadata of the back-ends whose statements run on the connection: the
// columns and indexes of a table object opened on the connection.
#include "database/sqx_backend.h"

#include "platform/db_error.h"
#include "platform/db_field.h"

namespace qz {

namespace {

// Maps the driver's field type to the letter that fieldDef takes. A type not listed gives an empty
// letter, and its column still enters the field lists.
QString tableObjectLetter(DbFieldKind kind)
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

void SqxBackend::tableObjectFieldInit(const QString &sName)
{
    m_SLFields.clear();
    m_SLFieldx.clear();
    m_sTable = sName;
    DbConnection *c = connection();
    if (!c) {
        guardError(kConnectionPointerNotSet, QStringLiteral("FieldInit"));
        return;
    }
    // The table object stays open after this method: Field() looks columns up in it, and
    // tableObjectIndexInit reads the indexes from it.
    m_oTable = std::make_unique<DbTable>();
    m_oTable->setConnection(c);
    m_oTable->setTableName(sName);
    guarded(QStringLiteral("FieldInit"), [this] {
        m_oTable->open();
        for (int i = 0; i < m_oTable->fieldCount(); ++i) {
            const DbField *f = m_oTable->field(i);
            const QString letter = tableObjectLetter(f->dataType());
            m_SLFields.append(f->fieldName());
            // Only text columns carry their length: a String field of size 30 passes "30", an
            // Integer field passes "0".
            m_SLFieldx.append(fieldDef(f->fieldName(), letter,
                                       QString::number(letter == QLatin1String("S") ? f->size() : 0)));
        }
    });
}

void SqxBackend::tableObjectIndexInit(const QString &sName)
{
    m_SLIndex.clear();
    m_SLIndexText.clear();
    // The open table object is reused only when it belongs to this table and its fields were read;
    // otherwise the field list is built anew, which also opens the table.
    if (m_SLFields.isEmpty() || m_sTable != sName || !m_oTable || !m_oTable->isActive())
        tableObjectFieldInit(sName);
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
        // Primary is tested before unique, so an index flagged as both is listed as P, while its
        // text in m_SLIndexText still says CREATE UNIQUE INDEX.
        const QString kind = def.primary ? QStringLiteral("P") : def.unique ? QStringLiteral("U") : QStringLiteral("I");
        QString columns = def.fields;
        // The definition separates columns with semicolons, SQL with commas: "No;Pos" becomes
        // "No,Pos".
        columns.replace(QLatin1Char(';'), QLatin1Char(','));
        m_SLIndex.append(indexEntry(kind, sName, def.name, columns));
        m_SLIndexText.append(QStringLiteral("CREATE ") + (def.unique ? QStringLiteral("UNIQUE ") : QString())
                             + QStringLiteral("INDEX [") + def.name + QStringLiteral("] ON [") + sName
                             + QStringLiteral("] (") + columns + QLatin1Char(')'));
    }
    // Raised only after the whole list is built, and also for a table without indexes, so that
    // IndexCreate can add the first one.
    m_bIndexRead = true;
}

} // namespace qz
