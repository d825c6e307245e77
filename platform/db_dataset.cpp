// SPDX-License-Identifier: MIT

#include "platform/db_dataset.h"

#include "platform/db_connection.h"
#include "platform/db_error.h"
#include "platform/db_mysql_text.h"
#include "platform/db_sqlite_fetch.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>

namespace qz {
namespace {

// ODBC SQL type codes as QODBC reports them in QSqlField::typeID().
DbFieldKind odbcKind(int sqlType)
{
    // Codes that are not listed give Unknown, for which readThroughQt() falls back on the Qt type
    // of the column.
    switch (sqlType) {
    case 1: case 12: return DbFieldKind::String;          // SQL_CHAR, SQL_VARCHAR
    case -8: case -9: return DbFieldKind::WideString;     // SQL_WCHAR, SQL_WVARCHAR
    case -1: return DbFieldKind::Memo;                    // SQL_LONGVARCHAR
    case -10: return DbFieldKind::WideMemo;               // SQL_WLONGVARCHAR
    case -7: return DbFieldKind::Boolean;                 // SQL_BIT
    case 5: case -6: return DbFieldKind::SmallInt;        // SQL_SMALLINT, SQL_TINYINT
    case 4: return DbFieldKind::Integer;                  // SQL_INTEGER
    case -5: return DbFieldKind::LargeInt;                // SQL_BIGINT
    case 6: case 7: case 8: return DbFieldKind::Float;    // SQL_FLOAT, SQL_REAL, SQL_DOUBLE
    case 2: case 3: return DbFieldKind::Currency;         // SQL_NUMERIC, SQL_DECIMAL
    case 9: case 91: return DbFieldKind::Date;            // SQL_DATE, SQL_TYPE_DATE
    case 10: case 92: return DbFieldKind::Time;           // SQL_TIME, SQL_TYPE_TIME
    case 11: case 93: return DbFieldKind::DateTime;       // SQL_TIMESTAMP, SQL_TYPE_TIMESTAMP
    case -2: case -3: case -4: return DbFieldKind::Blob;  // binary kinds
    default: return DbFieldKind::Unknown;
    }
}

// Maps a QMetaType id to a field kind. The length matters for text alone: 40 gives String, while
// 0, -1 or 70000 gives Memo.
DbFieldKind metaTypeKind(int type, int length)
{
    switch (type) {
    case QMetaType::QString:
        // Unbounded or very long text columns are memos.
        return length <= 0 || length > 65535 ? DbFieldKind::Memo : DbFieldKind::String;
    case QMetaType::Bool: return DbFieldKind::Boolean;
    case QMetaType::Short: return DbFieldKind::SmallInt;
    case QMetaType::UShort: return DbFieldKind::Word;
    case QMetaType::Int: case QMetaType::UInt: return DbFieldKind::Integer;
    case QMetaType::LongLong: case QMetaType::ULongLong: return DbFieldKind::LargeInt;
    case QMetaType::Double: case QMetaType::Float: return DbFieldKind::Float;
    case QMetaType::QDate: return DbFieldKind::Date;
    case QMetaType::QTime: return DbFieldKind::Time;
    case QMetaType::QDateTime: return DbFieldKind::DateTime;
    case QMetaType::QByteArray: return DbFieldKind::Blob;
    default: return DbFieldKind::Unknown;
    }
}

DbFieldKind metaTypeKind(const QSqlField &field)
{
    return metaTypeKind(field.metaType().id(), field.length());
}

// Decides which fields carry a size; the others, memos included, are created with size 0.
bool isTextKind(DbFieldKind kind)
{
    return kind == DbFieldKind::String || kind == DbFieldKind::WideString;
}

// Tells whether a column has to be written. Invalid and null variants are equal to each other but
// differ from an empty text, so changing NULL to "" is written. Values of different types are
// compared as text, so the number 5 and the text "5" count as unchanged.
bool sameValue(const QVariant &a, const QVariant &b)
{
    const bool aNull = !a.isValid() || a.isNull();
    const bool bNull = !b.isValid() || b.isNull();
    if (aNull || bNull)
        return aNull == bNull;
    if (a.typeId() == b.typeId())
        return a == b;
    return a.toString() == b.toString();
}

// Locate compares numbers as numbers and everything else as text.
bool locateMatch(const QVariant &fieldValue, const QVariant &wanted)
{
    const bool fieldNull = !fieldValue.isValid() || fieldValue.isNull();
    const bool wantedNull = !wanted.isValid() || wanted.isNull();
    // Null matches null and nothing else.
    if (fieldNull || wantedNull)
        return fieldNull == wantedNull;
    switch (wanted.typeId()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::Double: case QMetaType::UInt:
    case QMetaType::ULongLong: {
        bool ok = false;
        const double d = fieldValue.toDouble(&ok);
        // Searching for the number 5 finds a field holding the text "5.0"; a text that is no
        // number does not match.
        return ok && d == wanted.toDouble();
    }
    default:
        return fieldValue.toString() == wanted.toString();
    }
}

const QString kClosed = QStringLiteral("Operation bei geschlossener Datenmenge nicht möglich.");

} // namespace

// What the rows of one applyUpdates() call share. It lives on that method's stack, and
// m_writeContext points to it for the duration of the writing; with a null pointer the write
// methods work everything out per row. The optionals tell "not yet read" from a result that is
// empty, such as a table without a usable key.
struct DbDataSet::WriteContext {
    std::optional<QString> table;
    QString keyTable;
    std::optional<QStringList> keys;
    std::optional<std::vector<int>> whereFields;
    std::vector<QString> escapedNames;   // by field index
    // Prepared statements by shape, the key that writeRow() and writeDeletion() build for
    // runWrite().
    QHash<QByteArray, QSqlQuery> statements;
};

DbDataSet::DbDataSet(QObject *parent) : QObject(parent) {}

DbDataSet::~DbDataSet()
{
    if (m_connection)
        m_connection->detach(this);
}

void DbDataSet::setConnection(DbConnection *connection)
{
    if (m_connection == connection)
        return;
    // The rows belong to the old connection, so they are dropped before it is left. The new
    // connection learns of this dataset in open().
    close();
    if (m_connection)
        m_connection->detach(this);
    m_connection = connection;
}

// Checks but does not connect: a closed connection is an error for the caller.
DbConnection *DbDataSet::requireConnection() const
{
    if (!m_connection)
        throw DbError(QStringLiteral("Der Datenmenge ist keine Verbindung zugewiesen."));
    if (!m_connection->isConnected())
        throw DbError(QStringLiteral("Keine Verbindung zur Datenbank."));
    return m_connection;
}

// Reads the whole result into m_values, row after row in one flat vector, with one Row record per
// row in m_rows. SQLite is tried first, then MySQL row streaming, then a plain Qt query. The state
// turns to Browse after the reading has succeeded, so a failed open leaves the dataset inactive.
void DbDataSet::open()
{
    if (isActive())
        return;
    DbConnection *connection = requireConnection();
    m_fields.clear();
    m_rows.clear();
    m_values.clear();
    m_deadRows = 0;
    m_front = 0;
    // SQLite results are read through the driver's own handle, which is much cheaper per value.
    std::vector<FetchedColumn> columns;
    qsizetype rows = 0;
    QString error;
    // Kept so that updateTable() judges the statement the rows came from, even if the select
    // statement is changed while the dataset is open.
    m_openedStatement = selectStatement();
    switch (fetchSqlite(connection->database(), m_openedStatement, columns, m_values, rows, error)) {
    case FetchResult::Ok:
        for (int i = 0; i < int(columns.size()); ++i)
            m_fields.push_back(std::make_unique<DbField>(this, i, columns[i].name, columns[i].kind,
                                                         isTextKind(columns[i].kind) ? columns[i].size : 0));
        // The values are already in m_values; this adds the matching Row records, as both vectors
        // must stay in step.
        m_rows.resize(std::size_t(rows));
        break;
    case FetchResult::Failed:
    case FetchResult::NoResultSet:
        m_values.clear();
        throw DbError(error);
    case FetchResult::NotSqlite:
        if (!readThroughMysql(connection))
            readThroughQt(connection);
        break;
    }

    m_deleted.clear();
    // With a name twice the first field of the name is meant, so the search starts at the first.
    QSet<QString> names;
    for (const auto &f : m_fields)
        names.insert(f->name());
    // A repeated name makes the set smaller: ID, NAME, ID gives two names for three fields, and
    // findField() then does without its hint.
    m_uniqueNames = names.size() == qsizetype(m_fields.size());
    m_findHint = 0;
    m_state = DbState::Browse;
    m_current = 0;
    m_bof = true;
    // An empty result is at its beginning and its end at once, so a loop that runs until the end
    // does not start.
    m_eof = m_rows.empty();
    m_modified = false;
    connection->attach(this);
    afterOpen();
}

void DbDataSet::attachToConnection()
{
    if (m_connection)
        m_connection->attach(this);
}

// Returns false when the result was not read this way, and the caller then takes the Qt path. The
// first callback creates the fields and sets count; the second relies on it for every row.
bool DbDataSet::readThroughMysql(DbConnection *connection)
{
    // The rows come from the server one at a time (the driver would first store
    // the whole result on the client), as the driver's values.
    std::size_t count = 0;
    try {
        const bool read = streamMysql(
            connection->database(), m_openedStatement,
            [&](const std::vector<StreamedColumn> &columns) {
                count = columns.size();
                m_fields.reserve(count);
                for (std::size_t i = 0; i < count; ++i) {
                    const DbFieldKind kind = metaTypeKind(columns[i].type, columns[i].length);
                    m_fields.push_back(std::make_unique<DbField>(this, int(i), columns[i].name, kind,
                                                                 isTextKind(kind) ? qMax(0, columns[i].length) : 0));
                }
            },
            [&](const StreamedRow &row) {
                for (std::size_t i = 0; i < count; ++i)
                    m_values.push_back(row.value(int(i)));
                m_rows.emplace_back();
            });
        return read;
    } catch (const DbError &) {
        // Rows may have arrived before the failure; a partial result is thrown away before the
        // error goes on.
        m_fields.clear();
        m_rows.clear();
        m_values.clear();
        throw;
    }
}

void DbDataSet::readThroughQt(DbConnection *connection)
{
    QSqlQuery query(connection->database());
    // Has to be set before exec(). The rows are copied into m_values in one pass, so the driver
    // need not keep them for moving back.
    query.setForwardOnly(true);
    if (!query.exec(m_openedStatement))
        throw sqlError(query.lastError());
    if (!query.isSelect())
        throw DbError(QStringLiteral("Die Abfrage liefert keine Datenmenge."));

    const QSqlRecord record = query.record();
    const int count = record.count();
    const bool odbc = connection->driverName() == QLatin1String("QODBC");
    m_fields.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QSqlField f = record.field(i);
        DbFieldKind kind = odbc ? odbcKind(f.typeID()) : metaTypeKind(f);
        // An ODBC code unknown to odbcKind() gets a second chance through the column's Qt type.
        if (kind == DbFieldKind::Unknown)
            kind = metaTypeKind(f);
        m_fields.push_back(std::make_unique<DbField>(this, i, f.name(), kind,
                                                     isTextKind(kind) ? qMax(0, f.length()) : 0));
    }
    // Where the driver knows the row count (MySQL keeps the whole result on the
    // client), the rows are stored without the vectors growing step by step.
    if (const int size = query.size(); size > 0) {
        m_values.reserve(m_values.size() + std::size_t(size) * std::size_t(count));
        m_rows.reserve(m_rows.size() + std::size_t(size));
    }
    // MySQL's values come from the row's bytes (a leading U+FEFF of a text kept).
    const MysqlRowValues row(query);
    while (query.next()) {
        for (int i = 0; i < count; ++i)
            m_values.push_back(row.value(query, i));
        m_rows.emplace_back();
    }
    // next() returns false at the end and on an error alike; without this test a result cut short
    // would pass for a complete one.
    if (query.lastError().isValid()) {
        const DbError error = sqlError(query.lastError());
        m_fields.clear();
        m_rows.clear();
        m_values.clear();
        throw error;
    }
}

// Drops the rows together with an unfinished edit and any cached updates not yet applied. The
// field objects are destroyed too, so pointers from field() or findField() must not be used
// afterwards.
void DbDataSet::close()
{
    m_state = DbState::Inactive;
    m_fields.clear();
    m_uniqueNames = false;
    m_findHint = 0;
    m_rows.clear();
    m_values.clear();
    m_deadRows = 0;
    m_front = 0;
    m_deleted.clear();
    m_editBuffer.clear();
    m_current = 0;
    m_bof = m_eof = true;
    m_modified = false;
}

// Called by DbConnection before it closes its session.
void DbDataSet::connectionClosing()
{
    close();
}

void DbDataSet::requireActive() const
{
    if (!isActive())
        throw DbError(kClosed);
}

// Removes the block of deleted rows that deleteRecord() leaves directly before the current row.
// The vectors hold, in order, m_front free slots, the live rows before the block, m_deadRows dead
// rows, and then the current row and those after it. The smaller of the two live parts is moved,
// and m_current points to the same record afterwards.
void DbDataSet::compact()
{
    if (m_deadRows == 0)
        return;
    const std::size_t n = m_fields.size();
    // With m_current 3 and two dead rows, the block is rows 1 and 2.
    const int firstDead = m_current - m_deadRows;
    auto value = [&](int row) { return m_values.begin() + std::ptrdiff_t(std::size_t(row) * n); };
    // Ten rows, no front, current row 3, two dead: one row before the block against seven from the
    // current one on, so row 0 moves to slot 2 and slots 0 and 1 become the front. m_current stays
    // 3.
    if (firstDead - m_front <= int(m_rows.size()) - m_current) {
        // Fewer rows before the block than after it: those move down to close the gap
        // (none when the block starts at the top), and the freed slots join the front.
        std::move_backward(value(m_front), value(firstDead), value(m_current));
        // Source and target may overlap with the target higher up, so the move has to run from the
        // back. Row records take the same path as their values.
        std::move_backward(m_rows.begin() + m_front, m_rows.begin() + firstDead, m_rows.begin() + m_current);
        const int front = m_front + m_deadRows;
        // Frees what the slots still hold. The Dead mark set below keeps updatesPending(), which
        // scans from slot 0, from counting them as changes.
        std::fill(value(m_front), value(front), QVariant());
        for (int r = m_front; r < front; ++r) {
            m_rows[std::size_t(r)].state = RowState::Dead;
            m_rows[std::size_t(r)].original.clear();
        }
        m_front = front;
        m_deadRows = 0;
        dropFront();
        return;
    }
    // The later rows move down instead. Ten rows, current row 8, two dead: rows 6 and 7 are erased
    // and the current record is now row 6.
    m_values.erase(value(firstDead), value(m_current));
    m_rows.erase(m_rows.begin() + firstDead, m_rows.begin() + m_current);
    m_current = firstDead;
    m_deadRows = 0;
}

void DbDataSet::dropFront()
{
    // Once the free slots are as many as the rows, so that each row is moved a
    // bounded number of times however many are deleted from the top.
    if (m_front == 0 || m_front < int(m_rows.size()) - m_front - m_deadRows)
        return;
    // For 100 slots without dead rows, a front of 40 stays because 60 rows follow it; a front of
    // 50 is erased, and m_current goes down by 50 with it.
    const std::size_t n = m_fields.size();
    m_values.erase(m_values.begin(), m_values.begin() + std::ptrdiff_t(std::size_t(m_front) * n));
    m_rows.erase(m_rows.begin(), m_rows.begin() + m_front);
    m_current -= m_front;
    m_front = 0;
}

void DbDataSet::checkBrowseMode()
{
    // Runs before every cursor step: the common case (browsing, nothing deleted) costs two tests.
    if (m_state == DbState::Inactive)
        throw DbError(kClosed);
    if (m_deadRows != 0)
        compact();
    // A cursor step saves the open record first. If post() throws, the exception leaves the
    // calling step before the cursor has moved.
    if (m_state == DbState::Edit || m_state == DbState::Insert)
        post();
}

void DbDataSet::first()
{
    checkBrowseMode();
    // Slots before m_front hold no records, so the first record is at m_front and not at 0.
    m_current = m_front;
    m_bof = true;
    m_eof = m_rows.empty();
}

void DbDataSet::last()
{
    checkBrowseMode();
    m_current = m_rows.empty() ? 0 : int(m_rows.size()) - 1;
    m_eof = true;
    m_bof = m_rows.empty();
}

// At the last row the cursor stays and the end flag is set. With three rows, the third call after
// first() leaves m_current at 2 and sets m_eof, so a loop until the end sees each row once.
void DbDataSet::next()
{
    checkBrowseMode();
    if (m_current + 1 < int(m_rows.size())) {
        ++m_current;
        m_eof = false;
    } else {
        m_eof = true;
    }
    m_bof = false;
}

void DbDataSet::prior()
{
    checkBrowseMode();
    // The free front slots are a border here: stepping below m_front would land on a slot without
    // a record.
    if (m_current > m_front && !m_rows.empty()) {
        --m_current;
        m_bof = false;
    } else {
        m_bof = true;
    }
    m_eof = false;
}

DbField *DbDataSet::field(int index) const
{
    return index >= 0 && index < int(m_fields.size()) ? m_fields[index].get() : nullptr;
}

namespace {

// Field names are short: compared in place, without a library call per field read.
bool sameCharacters(const QChar *a, const QChar *b, qsizetype length)
{
    for (qsizetype i = 0; i < length; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

} // namespace

DbField *DbDataSet::findField(const QString &name) const
{
    const std::size_t count = m_fields.size();
    // Also the case of a closed dataset, which has no fields; the caller gets a null pointer and
    // no exception.
    if (count == 0)
        return nullptr;
    // Rows are mostly read field after field in the same order: the field after
    // the one found last is tried first, so a read by name costs one comparison.
    const std::size_t hint = m_uniqueNames && m_findHint < count ? m_findHint : 0;
    const qsizetype length = name.size();
    std::size_t i = hint;
    // k counts the comparisons while i wraps round: with four fields and hint 2 the order is 2, 3,
    // 0, 1.
    for (std::size_t k = 0; k < count; ++k, ++i) {   // callers mostly write the name as the database does
        if (i == count)
            i = 0;
        const QString &fieldName = m_fields[i]->name();
        if (fieldName.size() == length && sameCharacters(fieldName.constData(), name.constData(), length)) {
            // May equal the field count after the last field; the next search then starts at 0,
            // which suits the start of the next row.
            m_findHint = i + 1;
            return m_fields[i].get();
        }
    }
    // Comes second, so a name in the exact spelling wins over an earlier one that differs in case.
    for (std::size_t i = 0; i < count; ++i) {
        if (m_fields[i]->name().compare(name, Qt::CaseInsensitive) == 0) {
            m_findHint = i + 1;
            return m_fields[i].get();
        }
    }
    return nullptr;
}

// For callers that need the field: an unknown name throws, where findField() returns null.
DbField *DbDataSet::fieldByName(const QString &name) const
{
    DbField *f = findField(name);
    if (!f)
        throw DbError(QStringLiteral("Feld '%1' nicht gefunden").arg(name));
    return f;
}

void DbDataSet::setFieldMetadata(int index, DbFieldKind kind, int size)
{
    if (index < 0 || index >= int(m_fields.size()))
        return;
    const DbField &old = *m_fields[index];
    // The field object is replaced, so earlier pointers to this field are no longer valid. The
    // name stays the same, and with it m_uniqueNames remains right.
    m_fields[index] = std::make_unique<DbField>(this, index, old.fieldName(), kind, size);
}

// While browsing the value comes from the stored row, while editing or inserting from the edit
// buffer. A closed dataset, an empty one or an index out of range gives a null value and no error.
QVariant DbDataSet::currentValue(int index) const
{
    if (m_state == DbState::Browse) {
        if (m_rows.empty() || index < 0 || index >= int(m_fields.size()))
            return QVariant();
        // With three fields, field 1 of row 2 is value 2 * 3 + 1 = 7. Dead rows keep their slots
        // until compact(), so m_current is a valid row number at any time.
        return m_values[std::size_t(m_current) * m_fields.size() + std::size_t(index)];
    }
    if (m_state == DbState::Inactive)
        return QVariant();
    return m_editBuffer.value(index);
}

QVariantList DbDataSet::rowValues(int row) const
{
    const std::size_t n = m_fields.size();
    QVariantList values;
    values.reserve(qsizetype(n));
    for (std::size_t i = 0; i < n; ++i)
        values.append(m_values[std::size_t(row) * n + i]);
    return values;
}

void DbDataSet::setRowValues(int row, const QVariantList &values)
{
    const std::size_t n = m_fields.size();
    // A list shorter than the field count leaves the remaining fields null, so a row keeps its
    // full width.
    for (std::size_t i = 0; i < n; ++i)
        m_values[std::size_t(row) * n + i] = values.value(qsizetype(i));
}

void DbDataSet::setCurrentValue(int index, const QVariant &value)
{
    if (m_state != DbState::Edit && m_state != DbState::Insert)
        throw DbError(QStringLiteral("Die Datenmenge ist nicht im Bearbeitungs- oder Einfügemodus."));
    if (index < 0 || index >= m_editBuffer.size())
        return;
    // The stored row is untouched until post(), which is what lets cancel() simply drop the
    // buffer.
    m_editBuffer[index] = value;
    m_modified = true;
}

void DbDataSet::append()
{
    // Saves a record still being edited and removes dead rows. The latter matters because post()
    // moves m_current to the new row, while the dead block is located by its distance from
    // m_current.
    checkBrowseMode();
    m_editBuffer.clear();
    for (int i = 0; i < int(m_fields.size()); ++i)
        m_editBuffer.append(QVariant());
    // The new record is in the buffer alone and m_current does not move, so after cancel() the
    // former record is current again.
    m_state = DbState::Insert;
    m_modified = false;
}

void DbDataSet::edit()
{
    requireActive();
    if (m_state == DbState::Edit || m_state == DbState::Insert)
        return;
    // No dead block exists while a record is being edited; post() can then work on m_current
    // directly.
    compact();
    if (m_rows.empty()) {   // editing an empty dataset starts a new record: there is none to edit
        append();
        return;
    }
    m_editBuffer = rowValues(m_current);
    m_state = DbState::Edit;
    m_modified = false;
}

// Takes the edit buffer into the rows. Without cached updates the database is written first, and
// the rows change after that has succeeded; with them the row is just marked for applyUpdates().
void DbDataSet::post()
{
    requireActive();
    if (m_state == DbState::Browse)
        return;
    Row row;
    if (m_state == DbState::Insert) {
        row.state = RowState::Inserted;
    } else {
        row = m_rows[m_current];
        // The original is saved at the first change and kept through later ones, because the
        // database still holds those values and the condition of the UPDATE is built from them. A
        // row not yet inserted stays Inserted, so it is later sent as one INSERT with its latest
        // values.
        if (row.state == RowState::Unchanged) {
            row.original = rowValues(m_current);
            row.state = RowState::Modified;
        }
    }
    if (!m_cachedUpdates) {
        writeRow(row.state, m_editBuffer.constData(), row.original);   // throws: the record stays in edit mode
        // The row now agrees with the database, so it is no longer pending and needs no original.
        row.state = RowState::Unchanged;
        row.original.clear();
    }
    if (m_state == DbState::Insert) {
        for (const QVariant &value : std::as_const(m_editBuffer))
            m_values.push_back(value);
        // A new record goes to the end, wherever the cursor was, and becomes the current one.
        m_rows.push_back(std::move(row));
        m_current = int(m_rows.size()) - 1;
    } else {
        setRowValues(m_current, m_editBuffer);
        m_rows[m_current] = std::move(row);
    }
    m_state = DbState::Browse;
    m_editBuffer.clear();
    m_modified = false;
    m_bof = m_eof = false;
}

// Drops the buffer and returns to browsing. The cursor and the stored rows were not changed by the
// edit, so there is nothing to restore.
void DbDataSet::cancel()
{
    requireActive();
    if (m_state == DbState::Edit || m_state == DbState::Insert)
        m_state = DbState::Browse;
    m_editBuffer.clear();
    m_modified = false;
}

void DbDataSet::deleteRecord()
{
    requireActive();
    // The new record is not among the rows yet; dropping the buffer is the whole deletion, and no
    // stored row is touched.
    if (m_state == DbState::Insert) {
        cancel();
        return;
    }
    if (m_state == DbState::Edit)
        cancel();
    if (isEmpty())
        throw DbError(QStringLiteral("Die Datenmenge ist leer."));
    Row &row = m_rows[m_current];
    const std::size_t n = m_fields.size();
    // An Inserted row has not reached the database, so there is nothing to delete there.
    if (row.state != RowState::Inserted) {
        QVariantList original;
        if (row.state == RowState::Modified) {
            // The database still has the values from before the change, and the deletion has to
            // find the row by them.
            original = row.original;
        } else {
            original.reserve(qsizetype(n));
            for (std::size_t i = 0; i < n; ++i)
                original.append(m_values[std::size_t(m_current) * n + i]);
        }
        // Cached deletions wait in m_deleted for applyUpdates(). Otherwise the database is written
        // now, and if that throws, the row is still in place.
        if (m_cachedUpdates)
            m_deleted.push_back(std::move(original));
        else
            writeDeletion(original);
    }
    // Deleting from the top moves no values: after three deletions in five rows m_current is 3 and
    // m_deadRows is 3, and the next cursor step closes the gap once.
    if (m_current + 1 < int(m_rows.size())) {
        // The next row becomes the current one; this one joins the dead block before
        // it (its values go with the block).
        row.state = RowState::Dead;
        row.original.clear();
        ++m_current;
        ++m_deadRows;
    } else {
        // The last row: dropped with the dead block before it; the row before them becomes current.
        m_values.resize(std::size_t(m_current - m_deadRows) * n);
        // Five rows, the last one current, one dead before it: three rows remain and row 2 becomes
        // current.
        m_rows.resize(std::size_t(m_current - m_deadRows));
        m_deadRows = 0;
        if (int(m_rows.size()) == m_front) {   // no record left: the free slots go too
            m_values.clear();
            m_rows.clear();
            m_front = 0;
        }
        m_current = qMax(m_front, int(m_rows.size()) - 1);
        dropFront();
    }
    m_bof = m_eof = isEmpty();
}

void DbDataSet::setCachedUpdates(bool on)
{
    // Switches the mode for later posts and deletions; changes already cached are neither written
    // nor dropped by it.
    m_cachedUpdates = on;
}

// Dead rows do not count: a deletion that matters to the database is listed in m_deleted, and a
// row inserted and deleted again leaves nothing to do.
bool DbDataSet::updatesPending() const
{
    if (!m_deleted.empty())
        return true;
    for (const Row &row : m_rows) {
        if (row.state != RowState::Unchanged && row.state != RowState::Dead)
            return true;
    }
    return false;
}

// Writes the cached changes, in one transaction where the driver offers it. The marks are cleared
// after the commit, so after an error the same changes are still pending and can be applied again
// or cancelled.
void DbDataSet::applyUpdates()
{
    // Posts an open edit so that it is included, and removes the dead rows, so the loops below can
    // start at m_front.
    checkBrowseMode();
    if (!updatesPending())
        return;
    DbConnection *connection = requireConnection();
    QSqlDatabase &db = connection->database();
    // If no transaction could be started, the rows are written one by one and a failure leaves the
    // earlier ones written.
    const bool transaction = db.driver()->hasFeature(QSqlDriver::Transactions) && db.transaction();
    WriteContext context;
    m_writeContext = &context;
    try {
        // Deletions come before insertions, so a new row may take the key of a deleted one.
        for (const QVariantList &original : m_deleted)
            writeDeletion(original);
        for (int r = m_front; r < int(m_rows.size()); ++r) {
            if (m_rows[r].state != RowState::Unchanged)
                writeRow(m_rows[r].state, &m_values[std::size_t(r) * m_fields.size()], m_rows[r].original);
        }
    } catch (const DbError &) {
        // The context is a local object, so the pointer is reset before the exception leaves. The
        // statements are released before the rollback for the same reason as before the commit.
        m_writeContext = nullptr;
        context.statements.clear();
        if (transaction)
            db.rollback();
        throw;
    }
    m_writeContext = nullptr;
    context.statements.clear();   // before the commit, which some drivers refuse with open statements
    if (transaction && !db.commit())
        throw sqlError(db.lastError());
    m_deleted.clear();
    for (int r = m_front; r < int(m_rows.size()); ++r) {
        m_rows[std::size_t(r)].state = RowState::Unchanged;
        m_rows[std::size_t(r)].original.clear();
    }
}

// Rebuilds the rows as they were read or last applied: inserted rows go, modified ones get their
// original back, deleted ones return. The deleted rows are added at the end and not at their old
// place: A, B changed, C new and D deleted gives A, old B, D.
void DbDataSet::cancelUpdates()
{
    requireActive();
    cancel();
    compact();
    const std::size_t n = m_fields.size();
    std::vector<Row> keptRows;
    std::vector<QVariant> keptValues;
    for (int r = m_front; r < int(m_rows.size()); ++r) {
        Row &row = m_rows[r];
        if (row.state == RowState::Inserted)
            continue;
        const QVariantList values = row.state == RowState::Modified ? row.original : rowValues(r);
        for (std::size_t i = 0; i < n; ++i)
            keptValues.push_back(values.value(qsizetype(i)));
        keptRows.emplace_back();
    }
    for (const QVariantList &original : m_deleted) {
        for (std::size_t i = 0; i < n; ++i)
            keptValues.push_back(original.value(qsizetype(i)));
        keptRows.emplace_back();
    }
    m_rows = std::move(keptRows);
    m_values = std::move(keptValues);
    // The rebuilt vectors contain no free slots.
    m_front = 0;
    m_deleted.clear();
    m_current = 0;
    m_bof = true;
    m_eof = m_rows.empty();
}

QString DbDataSet::updateTable() const
{
    if (!m_updateTable.isEmpty())
        return m_updateTable;
    // The table after the first FROM, unless the statement reads from several tables.
    static const QRegularExpression from(
        QStringLiteral(R"(\bFROM\s+([A-Za-z0-9_$.\[\]`"]+)\s*(\b(WHERE|ORDER|GROUP|HAVING|LIMIT|UNION)\b|;|$))"),
        QRegularExpression::CaseInsensitiveOption);
    // "SELECT * FROM KUNDEN ORDER BY NAME" gives KUNDEN. "FROM A, B", a join or a table alias does
    // not match and gives an empty name, which the write methods report as an error.
    const QRegularExpressionMatch match = from.match(isActive() ? m_openedStatement : selectStatement());
    if (!match.hasMatch())
        return QString();
    return match.captured(1);
}

// updateTable(), worked out once per applyUpdates() call.
QString DbDataSet::writeTable() const
{
    if (!m_writeContext)
        return updateTable();
    if (!m_writeContext->table)
        m_writeContext->table = updateTable();
    return *m_writeContext->table;
}

QString DbDataSet::escapedName(const QSqlDriver &driver, const DbField &field) const
{
    if (!m_writeContext)
        return driver.escapeIdentifier(field.fieldName(), QSqlDriver::FieldName);
    std::vector<QString> &names = m_writeContext->escapedNames;
    // The first use in an applyUpdates() call escapes the names of all fields at once; later rows
    // read them by field index.
    if (names.empty()) {
        names.reserve(m_fields.size());
        for (const auto &f : m_fields)
            names.push_back(driver.escapeIdentifier(f->fieldName(), QSqlDriver::FieldName));
    }
    return names[std::size_t(field.index())];
}

QStringList DbDataSet::keyColumns(const QString &table) const
{
    // One catalogue read per applyUpdates() call, not one per row.
    if (m_writeContext) {
        if (!m_writeContext->keys || m_writeContext->keyTable != table) {
            m_writeContext->keys = readKeyColumns(table);
            m_writeContext->keyTable = table;
        }
        return *m_writeContext->keys;
    }
    return readKeyColumns(table);
}

// The primary key columns of the table, or an empty list when there is no key to work with.
QStringList DbDataSet::readKeyColumns(const QString &table) const
{
    QStringList keys;
    QString bare = table;
    // The driver is asked for the bare name: "[KUNDEN]" becomes "KUNDEN".
    bare.remove(QLatin1Char('[')).remove(QLatin1Char(']')).remove(QLatin1Char('`')).remove(QLatin1Char('"'));
    const QSqlIndex primary = m_connection->database().primaryIndex(bare);
    for (int i = 0; i < primary.count(); ++i) {
        // Part of a composite key could match several rows, so one missing column rules out the
        // whole key.
        if (!findField(primary.fieldName(i)))
            return QStringList();   // the key is not in the result: compare every column instead
        keys.append(primary.fieldName(i));
    }
    return keys;
}

// The fields whose original values identify a row: the primary key, or without one every column
// except memos and blobs. The reference returned points into the write context or into scratch, so
// the caller must keep scratch alive as long as it uses the result.
const std::vector<int> &DbDataSet::whereFields(const QString &table, std::vector<int> &scratch) const
{
    if (m_writeContext && m_writeContext->whereFields && m_writeContext->keyTable == table)
        return *m_writeContext->whereFields;
    std::vector<int> fields;
    const QStringList keys = keyColumns(table);
    if (!keys.isEmpty()) {
        for (const QString &column : keys)
            fields.push_back(findField(column)->index());
    } else {
        for (const auto &f : m_fields) {
            if (f->dataType() != DbFieldKind::Memo && f->dataType() != DbFieldKind::WideMemo
                && f->dataType() != DbFieldKind::Blob)
                fields.push_back(f->index());
        }
    }
    if (m_writeContext) {
        m_writeContext->whereFields = std::move(fields);
        return *m_writeContext->whereFields;
    }
    scratch = std::move(fields);
    return scratch;
}

namespace {

bool isNullValue(const QVariant &value)
{
    return !value.isValid() || value.isNull();
}

// The list's value at index without a copy; a null value past its end.
const QVariant &valueAt(const QVariantList &values, int index)
{
    static const QVariant none;
    return index >= 0 && index < values.size() ? values.at(index) : none;
}

} // namespace

// Adds the values and the shape letters of the condition that whereText() writes. Both must treat
// nulls alike and walk the fields in the same order, or the values would go to the wrong
// placeholders.
void DbDataSet::appendWhere(const std::vector<int> &fields, const QVariantList &original, QVariantList &binds,
                            QByteArray &shape) const
{
    for (int index : fields) {
        const QVariant &value = valueAt(original, index);
        if (isNullValue(value)) {
            // A null takes no placeholder and no value, as "=?" is not true for NULL in SQL; the
            // letter makes such rows use a statement of their own.
            shape += 'n';
        } else {
            shape += 'v';
            binds.append(value);
        }
    }
}

// For ID 7 and a null NAME this gives ID=? AND NAME IS NULL, with the names escaped; appendWhere()
// adds "vn" and the single value 7.
QString DbDataSet::whereText(const std::vector<int> &fields, const QVariantList &original) const
{
    const QSqlDriver *driver = m_connection->database().driver();
    QString where;
    for (int index : fields) {
        if (!where.isEmpty())
            where += QLatin1String(" AND ");
        where += escapedName(*driver, *m_fields[std::size_t(index)]);
        where += isNullValue(original.value(index)) ? QLatin1String(" IS NULL") : QLatin1String("=?");
    }
    return where;
}

// Prepares, binds and executes one write. The SQL comes as a function because it is called just
// when a statement has to be built; a row whose shape is already known skips that work. Two writes
// may share a shape only if their SQL text is the same.
void DbDataSet::runWrite(const QByteArray &shape, const std::function<QString()> &sql, const QVariantList &binds,
                         bool mustHitRow)
{
    // Holds the statement of a single write outside applyUpdates(), released on return.
    std::optional<QSqlQuery> own;
    QSqlQuery *prepared = nullptr;
    if (m_writeContext) {
        // Rows of one shape (the same columns written, the same NULLs in the
        // condition) share their statement: built and prepared once per call.
        auto it = m_writeContext->statements.find(shape);
        if (it == m_writeContext->statements.end()) {
            QSqlQuery query(m_connection->database());
            if (!query.prepare(sql()))
                throw sqlError(query.lastError());
            // Stored after a successful prepare, so a statement that failed is not found by the
            // next row.
            it = m_writeContext->statements.emplace(shape, std::move(query));
        }
        prepared = &it.value();
    } else {
        own.emplace(m_connection->database());
        if (!own->prepare(sql()))
            throw sqlError(own->lastError());
        prepared = &*own;
    }
    QSqlQuery &query = *prepared;
    // Values are bound by position, so binds must follow the order of the "?" in the text.
    for (int i = 0; i < binds.size(); ++i)
        query.bindValue(i, binds[i]);
    if (!query.exec())
        throw sqlError(query.lastError());
    // A key that matches nothing means the row changed under us; do not report success.
    if (mustHitRow && query.numRowsAffected() == 0)
        throw DbError(QStringLiteral("Der Datensatz wurde nicht gefunden; er wurde zwischenzeitlich "
                                     "geändert oder gelöscht."));
}

// Writes one row as INSERT or UPDATE; other states write nothing. values points to one value per
// field in field order, either the edit buffer or the row's stretch of m_values. original is
// needed for Modified rows, both to find what changed and to build the condition.
void DbDataSet::writeRow(RowState state, const QVariant *values, const QVariantList &original)
{
    requireConnection();
    const QString table = writeTable();
    if (table.isEmpty())
        throw DbError(QStringLiteral("Änderungen sind nur an Abfragen auf genau eine Tabelle möglich."));
    const QSqlDriver *driver = m_connection->database().driver();
    QVariantList binds;
    QByteArray shape;
    // One letter for the kind of statement, one per field, and at most one more per field for the
    // condition.
    shape.reserve(qsizetype(2 * m_fields.size() + 1));
    if (state == RowState::Inserted) {
        shape += 'I';
        for (const auto &f : m_fields) {
            const QVariant &value = values[f->index()];
            if (isNullValue(value)) {
                shape += 'n';   // left to the column's default
                continue;
            }
            shape += 'v';
            binds.append(value);
        }
        runWrite(shape, [&] {
            QStringList columns, marks;
            for (const auto &f : m_fields) {
                if (isNullValue(values[f->index()]))
                    continue;
                columns.append(escapedName(*driver, *f));
                marks.append(QStringLiteral("?"));
            }
            // With every value null no column would be listed, and not every database accepts
            // empty lists. Naming the first field with NULL keeps the statement valid.
            if (columns.isEmpty() && !m_fields.empty()) {
                columns.append(escapedName(*driver, *m_fields.front()));
                marks.append(QStringLiteral("NULL"));
            }
            return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
        }, binds, false);
        return;
    }
    if (state != RowState::Modified)
        return;
    shape += 'U';
    bool changed = false;
    for (const auto &f : m_fields) {
        const QVariant &value = values[f->index()];
        // Unchanged columns are left out of the UPDATE, so changes others made to them are not
        // overwritten.
        if (sameValue(value, valueAt(original, f->index()))) {
            shape += '-';
            continue;
        }
        shape += 's';
        changed = true;
        // An invalid variant has no type; a null of text type is bound in its place.
        binds.append(value.isValid() ? value : QVariant(QMetaType::fromType<QString>()));
    }
    // Nothing differs from the original, so no statement is sent and the row's existence is not
    // checked either.
    if (!changed)
        return;
    std::vector<int> scratch;
    const std::vector<int> &fields = whereFields(table, scratch);
    // The condition uses the original values, so a row whose key was edited is still found. With
    // fields A (key), B and C and a change in B, the shape is "U-s-v" and the values are the new B
    // and the old A.
    appendWhere(fields, original, binds, shape);
    runWrite(shape, [&] {
        QStringList sets;
        for (const auto &f : m_fields) {
            // The shape begins with "U", so the letter of field i is at 1 + i.
            if (shape.at(1 + f->index()) == 's')
                sets.append(escapedName(*driver, *f) + QStringLiteral("=?"));
        }
        return QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table, sets.join(QLatin1Char(',')), whereText(fields, original));
    }, binds, true);
}

// Deletes the row that still has these original values; the shape is "D" plus the letters of the
// condition. If no row matches, runWrite() throws.
void DbDataSet::writeDeletion(const QVariantList &original)
{
    requireConnection();
    const QString table = writeTable();
    if (table.isEmpty())
        throw DbError(QStringLiteral("Änderungen sind nur an Abfragen auf genau eine Tabelle möglich."));
    QVariantList binds;
    QByteArray shape("D");
    std::vector<int> scratch;
    const std::vector<int> &fields = whereFields(table, scratch);
    appendWhere(fields, original, binds, shape);
    runWrite(shape, [&] { return QLatin1String("DELETE FROM ") + table + QLatin1String(" WHERE ") + whereText(fields, original); },
             binds, true);
}

// Moves to the first row, counted from the top and not from the cursor, in which every named field
// matches its value. Without a match the cursor and its flags stay as they are, but an open edit
// has been posted by then. An unknown field name throws.
bool DbDataSet::locate(const QStringList &fieldNames, const QVariantList &values)
{
    checkBrowseMode();
    // Each field needs its value; without this test the loop below could read past the end of the
    // values.
    if (fieldNames.isEmpty() || fieldNames.size() != values.size())
        return false;
    QList<int> indexes;
    // Names are resolved once before the search, so that each row costs value comparisons alone.
    for (const QString &name : fieldNames)
        indexes.append(fieldByName(name.trimmed())->index());
    const std::size_t n = m_fields.size();
    for (int r = m_front; r < int(m_rows.size()); ++r) {
        bool all = true;
        for (int k = 0; k < indexes.size() && all; ++k)
            all = locateMatch(m_values[std::size_t(r) * n + std::size_t(indexes[k])], values[k]);
        if (all) {
            m_current = r;
            m_bof = m_eof = false;
            return true;
        }
    }
    return false;
}

} // namespace qz
