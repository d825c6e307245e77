// SPDX-License-Identifier: MIT

#include "platform/db_table.h"

#include "platform/db_connection.h"
#include "platform/db_error.h"
#include "platform/db_odbc_catalogue.h"

#include <QMap>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>

namespace qz {
namespace {

// Secondary indexes by driver; the primary key comes from Qt.  A catalogue that
// cannot be read throws its error (the caller must not take "no index" for it).
// An ODBC source other than SQL Server is read through SQLStatistics; Access
// reports its key there as the index "PrimaryKey".
QList<DbIndexDef> secondaryIndexes(QSqlDatabase &db, const QString &table, DbIndexDef &primary)
{
    // Collects the indexes other than the key. The three catalogue queries below return the same
    // four columns by position (index name, unique flag, key marker, column name), one row per
    // indexed column, so one loop at the end can read them all. A new driver branch must keep that
    // order or return by itself, as the ODBC one does.
    QList<DbIndexDef> result;
    const QString driver = db.driverName();
    QSqlQuery query(db);
    if (driver == QLatin1String("QSQLITE")) {
        query.prepare(QStringLiteral("SELECT il.name, il.\"unique\", il.origin, ii.name FROM pragma_index_list(?) il "
                                     "JOIN pragma_index_info(il.name) ii ORDER BY il.seq DESC, ii.seqno"));
        query.addBindValue(table);
    } else if (driver == QLatin1String("QMYSQL")) {
        // NON_UNIQUE is turned round by 1-NON_UNIQUE: 0 becomes 1, a unique index. MySQL names
        // every primary key index PRIMARY, so the name is enough to mark it 'pk'.
        query.prepare(QStringLiteral("SELECT INDEX_NAME, 1-NON_UNIQUE, IF(INDEX_NAME='PRIMARY','pk','c'), COLUMN_NAME "
                                     "FROM information_schema.STATISTICS WHERE TABLE_SCHEMA=DATABASE() "
                                     "AND TABLE_NAME=? ORDER BY INDEX_NAME, SEQ_IN_INDEX"));
        query.addBindValue(table);
    } else if (driver == QLatin1String("QODBC")
               && odbcDbmsName(db).contains(QLatin1String("SQL Server"), Qt::CaseInsensitive)) {
        query.prepare(QStringLiteral("SELECT i.name, i.is_unique, CASE WHEN i.is_primary_key=1 THEN 'pk' ELSE 'c' END, "
                                     "c.name FROM sys.indexes i JOIN sys.index_columns ic ON ic.object_id=i.object_id "
                                     "AND ic.index_id=i.index_id JOIN sys.columns c ON c.object_id=ic.object_id AND "
                                     "c.column_id=ic.column_id WHERE i.object_id=OBJECT_ID(?) "
                                     "ORDER BY i.index_id, ic.key_ordinal"));
        query.addBindValue(table);
    } else if (driver == QLatin1String("QODBC")) {
        for (const DbIndexDef &def : odbcIndexes(db, table)) {
            // With no key from Qt, a unique index called PrimaryKey is taken as the key. Otherwise
            // the index must bear the key's name or, if Qt gave the key no name, be unique over
            // the same fields in the same order. For an unnamed key "Id;Pos", a unique index PK1
            // over "Id;Pos" matches and lends its name; a second such index then fails the name
            // test and is listed as secondary.
            const bool isKey = primary.fields.isEmpty() ? def.unique && def.name.compare(QLatin1String("PrimaryKey"), Qt::CaseInsensitive) == 0
                                                        : def.name.compare(primary.name, Qt::CaseInsensitive) == 0
                                                              || (primary.name.isEmpty() && def.unique
                                                                  && def.fields.compare(primary.fields, Qt::CaseInsensitive) == 0);
            if (isKey) {
                if (primary.fields.isEmpty())
                    primary = DbIndexDef{def.name, def.fields, true, true};
                else if (primary.name.isEmpty())
                    primary.name = def.name;
                continue;
            }
            result.append(def);
        }
        // Returns here because no query was prepared in this branch.
        return result;
    } else {
        return result;
    }
    if (!query.exec())
        throw DbError(sqlErrorText(query.lastError()));
    // Holds positions in result, not pointers, since append may move the elements.
    QMap<QString, int> byName;
    while (query.next()) {
        // The caller already has the key from Qt, so listing its index here would show it twice.
        if (query.value(2).toString() == QLatin1String("pk"))
            continue;
        const QString name = query.value(0).toString();
        auto it = byName.find(name);
        if (it == byName.end()) {
            it = byName.insert(name, int(result.size()));
            result.append(DbIndexDef{name, QString(), false, query.value(1).toInt() != 0});
        }
        DbIndexDef &def = result[*it];
        // Rows (IX, A) and (IX, B) end up as one definition with the fields "A;B".
        def.fields += (def.fields.isEmpty() ? QString() : QStringLiteral(";")) + query.value(3).toString();
    }
    return result;
}

} // namespace

DbTable::DbTable(QObject *parent) : DbDataSet(parent) {}

QString DbTable::selectStatement() const
{
    return QStringLiteral("SELECT * FROM ") + m_tableName;
}

void DbTable::afterOpen()
{
    QSqlDatabase &db = connection()->database();
    // The catalogue knows the declared kinds and lengths better than a result set does.
    const QSqlRecord record = db.record(m_tableName);
    const bool odbc = db.driverName() == QLatin1String("QODBC");
    for (int i = 0; i < fieldCount(); ++i) {
        const DbField *f = field(i);
        const int at = record.indexOf(f->fieldName());
        // A result column that the catalogue record does not name keeps the metadata it has.
        if (at < 0)
            continue;
        const QSqlField meta = record.field(at);
        if (odbc || f->dataType() == DbFieldKind::Unknown) {
            const DbFieldKind kind = f->dataType();
            const bool text = kind == DbFieldKind::String || kind == DbFieldKind::WideString;
            // The kind is handed back unchanged and only the size is new: a text field declared
            // with 40 gets 40, a length Qt reports as -1 (unknown) becomes 0, and other kinds get
            // 0.
            setFieldMetadata(i, kind, text ? qMax(0, meta.length()) : 0);
        }
    }
    readIndexes();
}

void DbTable::readIndexes()
{
    // Both are cleared first, so that a failed read leaves no definitions of an earlier one
    // behind.
    m_indexDefs.clear();
    m_indexError.clear();
    // Empty fields stand for "no key found" until Qt or secondaryIndexes fills them in.
    DbIndexDef key{QString(), QString(), true, true};
    QList<DbIndexDef> secondary;
    try {
        QSqlDatabase &db = requireConnection()->database();
        const QSqlIndex primary = db.primaryIndex(m_tableName);
        if (!primary.isEmpty()) {
            QStringList names;
            for (int i = 0; i < primary.count(); ++i)
                names.append(primary.fieldName(i));
            key.name = primary.name();
            key.fields = names.join(QLatin1Char(';'));
        }
        secondary = secondaryIndexes(db, m_tableName, key);
    } catch (const DbError &e) {
        // The definitions stay empty even if the key was already found; the error text tells this
        // case from a table without indexes.
        m_indexError = e.message();
        return;
    }
    // Added only now because secondaryIndexes may still have completed the key; it comes before
    // the secondary ones.
    if (!key.fields.isEmpty())
        m_indexDefs.append(key);
    m_indexDefs.append(secondary);
}

} // namespace qz
