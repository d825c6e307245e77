#pragma once
// SPDX-License-Identifier: MIT
// Values of Qt's MySQL driver read from the row's bytes.
//
// The driver decodes every text value with QString::fromUtf8, which takes a
// leading U+FEFF for a byte-order mark and drops it; the row's bytes still
// hold it.  And it turns every number into a QString first and parses that
// (QString::toDouble for each DOUBLE or DECIMAL), which costs more than the
// rest of a large read together.  MysqlRowValues reads the common kinds from
// the client's result structure directly, giving the very QVariant the driver
// gives (a text with its leading U+FEFF kept), and leaves every other kind,
// and every byte sequence it does not parse completely, to the driver.

#include "platform/db_streamed_row.h"
#include "platform/stored_text_blocks.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

namespace qz {

class MysqlRowValues {
public:
    // After query.exec() of a SELECT; for any other driver every value comes from query.value().
    explicit MysqlRowValues(const QSqlQuery &query);

    // After query.next(): the value of column as query.value(column) gives it,
    // a leading U+FEFF of a text kept.
    QVariant value(const QSqlQuery &query, int column) const;

private:
    enum class Read { Driver, Int, UInt, LongLong, ULongLong, Double, Text };
    const void *m_result = nullptr;
    std::vector<Read> m_reads;
    mutable StoredTextBlocks m_texts;   // the texts of the rows read
};

// A column of a result read by streamMysql: as Qt's MySQL driver describes it
// in QSqlQuery::record() (its type and length).
struct StreamedColumn {
    QString name;
    QMetaType::Type type = QMetaType::QString;
    int length = 0;
};

// Runs sql on db's MySQL handle and reads the rows one at a time from the server
// (mysql_use_result), so that no result is held in memory: onColumns gets the
// columns, then onRow each row, whose values are the ones QSqlQuery::value
// gives (a leading U+FEFF of a text kept) and whose texts are the server's.  No
// other statement may run on the connection until it returns.  Throws qz::DbError
// with the text and code QSqlQuery would report (rows handed over before a
// failure stay handed over); false without running anything when db is no open
// QMYSQL connection.
bool streamMysql(QSqlDatabase &db, const QString &sql,
                 const std::function<void(const std::vector<StreamedColumn> &columns)> &onColumns,
                 const std::function<void(const StreamedRow &row)> &onRow);

// Whether the session of db's MySQL handle is inside a transaction by the
// server's own status of its last answer (a BEGIN sent as text counts), with no
// statement sent; false for any other connection.
bool mysqlSessionInTransaction(const QSqlDatabase &db);

} // namespace qz
