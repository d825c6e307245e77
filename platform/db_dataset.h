#pragma once
// SPDX-License-Identifier: MIT
// The dataset of the data-access layer: the rows of one SELECT held in
// memory, a cursor over them with BOF/EOF flags (both set on an empty set), locate, and
// editing with append/edit/post/delete.  Edits are written back to the one
// table the SELECT reads from, with bound parameters, either at once or, with
// cached updates on, when applyUpdates() is called.  Failures throw qz::DbError.
// DbQuery (SQL text) and DbTable (a whole table) give it the statement.

#include "platform/db_connection.h"
#include "platform/db_field.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class QSqlDriver;

namespace qz {

class DbConnection;

enum class DbState { Inactive, Browse, Edit, Insert };

class DbDataSet : public QObject {
    Q_OBJECT
public:
    explicit DbDataSet(QObject *parent = nullptr);
    ~DbDataSet() override;

    void setConnection(DbConnection *connection);
    DbConnection *connection() const { return m_connection; }

    void open();
    void close();
    bool isActive() const { return m_state != DbState::Inactive; }
    DbState state() const { return m_state; }

    void first();
    void last();
    void next();
    void prior();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    int recordCount() const { return int(m_rows.size()) - m_deadRows - m_front; }
    bool isEmpty() const { return recordCount() == 0; }
    // 1-based number of the current record, 0 without one.
    int recNo() const { return isEmpty() ? 0 : m_current - m_deadRows - m_front + 1; }

    // Editing.  append() adds a blank record at the end, edit() starts changing the
    // current one, post() keeps the change (and writes it unless updates are cached),
    // cancel() drops it, deleteRecord() removes the current record.
    void append();
    void edit();
    void post();
    void cancel();
    void deleteRecord();
    // True while an appended or edited record has changes that are not posted.
    bool isModified() const { return m_modified; }

    void setCachedUpdates(bool on);
    bool cachedUpdates() const { return m_cachedUpdates; }
    bool updatesPending() const;
    // Writes every cached change in one transaction; on failure nothing is written
    // and the changes stay pending.
    void applyUpdates();
    void cancelUpdates();

    // Table that edits are written to; empty means the table after FROM in the SELECT.
    void setUpdateTable(const QString &table) { m_updateTable = table; }
    QString updateTable() const;

    // Moves to the first record whose fields equal the values (text comparison,
    // case-sensitive; a null value matches a null field).  Returns whether one was found;
    // the cursor stays where it was when none was.
    bool locate(const QStringList &fieldNames, const QVariantList &values);

    int fieldCount() const { return int(m_fields.size()); }
    DbField *field(int index) const;
    // nullptr when there is no such field (names compared without case).
    DbField *findField(const QString &name) const;
    // Throws "Feld 'NAME' nicht gefunden" when there is no such field.
    DbField *fieldByName(const QString &name) const;

    // The current record's stored value of field index itself while browsing,
    // nullptr otherwise (then DbField::value() gives it): no copy for readers
    // that read every field of large results.
    const QVariant *browseValue(int index) const
    {
        if (m_state != DbState::Browse || m_rows.empty() || index < 0 || index >= int(m_fields.size()))
            return nullptr;
        return &m_values[std::size_t(m_current) * m_fields.size() + std::size_t(index)];
    }

    // Display updates of attached controls: a nesting counter, nothing more.
    void disableControls() { ++m_controlsDisabled; }
    void enableControls() { if (m_controlsDisabled > 0) --m_controlsDisabled; }
    bool controlsDisabled() const { return m_controlsDisabled > 0; }

protected:
    // The SELECT that open() runs.
    virtual QString selectStatement() const = 0;
    // Called after the rows are read; DbTable reads its column metadata here.
    virtual void afterOpen() {}
    // The connection closes or goes away; the dataset closes and lets go of Qt objects on it.
    virtual void connectionClosing();
    DbConnection *requireConnection() const;
    void setFieldMetadata(int index, DbFieldKind kind, int size);
    // Registers the dataset with its connection, so it hears when the connection closes.
    void attachToConnection();

private:
    friend class DbField;
    friend class DbConnection;
    // Dead: deleted, its storage not yet dropped (see deleteRecord).
    enum class RowState { Unchanged, Modified, Inserted, Dead };
    // The values of all rows lie in one array, row after row (fewer allocations
    // for large results); a row's state and its stored values when it changed lie here.
    struct Row {
        QVariantList original;   // as stored in the database, for a modified row
        RowState state = RowState::Unchanged;
    };

    QVariant currentValue(int index) const;
    void setCurrentValue(int index, const QVariant &value);
    void requireActive() const;
    void readThroughQt(DbConnection *connection);
    // false when the connection is no MySQL one.
    bool readThroughMysql(DbConnection *connection);
    void checkBrowseMode();
    // Drops the storage of deleted rows; the current record stays the same.
    void compact();
    // Frees the slots before m_front (done once they are as many as the rows).
    void dropFront();
    struct WriteContext;
    QVariantList rowValues(int row) const;
    void setRowValues(int row, const QVariantList &values);
    // values: the row's fieldCount() values (the stored row or the edit buffer).
    void writeRow(RowState state, const QVariant *values, const QVariantList &original);
    void writeDeletion(const QVariantList &original);
    QStringList keyColumns(const QString &table) const;
    QStringList readKeyColumns(const QString &table) const;
    // updateTable() and the driver's escaped field name, once per applyUpdates() call.
    QString writeTable() const;
    QString escapedName(const QSqlDriver &driver, const DbField &field) const;
    // The fields of a row's condition: the key columns, or every comparable column.
    // Kept in the write context while applyUpdates() runs, else in scratch.
    const std::vector<int> &whereFields(const QString &table, std::vector<int> &scratch) const;
    void appendWhere(const std::vector<int> &fields, const QVariantList &original, QVariantList &binds,
                     QByteArray &shape) const;
    QString whereText(const std::vector<int> &fields, const QVariantList &original) const;
    // Runs the statement of the shape (built by sql when it is not prepared yet).
    void runWrite(const QByteArray &shape, const std::function<QString()> &sql, const QVariantList &binds,
                  bool mustHitRow);

    QPointer<DbConnection> m_connection;
    DbState m_state = DbState::Inactive;
    std::vector<std::unique_ptr<DbField>> m_fields;
    std::vector<Row> m_rows;
    std::vector<QVariant> m_values;         // m_rows.size() * fieldCount() values
    std::vector<QVariantList> m_deleted;   // originals of deleted rows not yet written
    QVariantList m_editBuffer;             // the record being edited or appended
    int m_current = 0;
    bool m_bof = true;
    bool m_eof = true;
    bool m_modified = false;
    bool m_cachedUpdates = false;
    int m_controlsDisabled = 0;
    QString m_updateTable;
    QString m_openedStatement;   // the SELECT of the open rows (the SQL text may change meanwhile)
    // Rows deleted one after the other are marked dead instead of being erased each
    // (which moved every later row).  They lie in one block right before m_current
    // and are dropped together by the next operation that moves the cursor.
    int m_deadRows = 0;
    // The slots before this index hold no row: deleted rows whose storage was not
    // moved (a dead block right after them, as deleting from the top leaves it,
    // joins them without moving any row).  The first record is m_rows[m_front].
    int m_front = 0;
    // Where findField() starts looking: the field after the one it found last.
    // Only while no two fields have the same name.
    mutable std::size_t m_findHint = 0;
    bool m_uniqueNames = false;
    // While applyUpdates() runs: the key columns, read once, and one prepared
    // statement per statement text.
    WriteContext *m_writeContext = nullptr;
};

} // namespace qz
