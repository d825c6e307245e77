// SPDX-License-Identifier: MIT

#include "platform/db_mysql_text.h"

#include "platform/db_error.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QSqlDriver>
#include <QTime>

#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>

#include <charconv>
#include <cmath>
#include <cstring>
#include <dlfcn.h>
#include <mysql.h>

namespace qz {

namespace {

// Reads MySQL values from the client library's own structures instead of through Qt's text
// conversions. MysqlRowValues works beside a QSqlQuery: it chooses a way of reading for each
// column once, then parses the current row's bytes and asks the query for whatever it cannot read.
// streamMysql runs a statement itself on the connection's handle, with functions looked up in the
// loaded client library, and passes one reused MysqlStreamedRow to the caller for each row. Both
// borrow the driver's handles, which are unwrapped only when their type name matches, and never
// free them.
const void *mysqlResultOf(const QSqlQuery &query)
{
    const QSqlResult *result = query.result();
    if (!result)
        return nullptr;
    // The driver wraps a MYSQL_RES* (a MYSQL_STMT* for prepared queries, which are not used here).
    const QVariant handle = result->handle();
    // The type name must be checked before the cast below, since the variant's contents are
    // reinterpreted without any conversion. Two spellings are accepted because the name can be
    // that of the typedef or of the struct.
    const char *type = handle.isValid() ? handle.typeName() : nullptr;
    if (!type || (std::strcmp(type, "MYSQL_RES*") != 0 && std::strcmp(type, "st_mysql_res*") != 0))
        return nullptr;
    // The variant stores the pointer itself, so constData() is the address of a MYSQL_RES*.
    return *static_cast<MYSQL_RES *const *>(handle.constData());
}

// The bytes of column of the current row; false for NULL.  A stored result
// (the driver's) keeps a row's fields one after another, each ended by a NUL,
// with one more pointer behind the last: a field ends where the next non-NULL
// one begins.  A result read row by row has the lengths filled in.
bool fieldBytes(const MYSQL_RES *res, int column, const char *&begin, std::size_t &size)
{
    const MYSQL_ROW row = res->current_row;
    begin = row[column];
    if (!begin)
        return false;
    // Without stored rows the result is being read row by row, and only then are the lengths used.
    if (!res->data) {
        size = res->lengths[column];
        return true;
    }
    // Runs up to and including field_count to reach the extra pointer behind the last field. With
    // "12" at offset 0 and "abc" at offset 3, the first size is 3 - 0 - 1 = 2. NULL fields in
    // between take no bytes and are skipped.
    for (unsigned next = unsigned(column) + 1; next <= res->field_count; ++next) {
        if (row[next]) {
            size = std::size_t(row[next] - begin) - 1;
            return true;
        }
    }
    // No later pointer to measure against: the caller then falls back to the driver just as for
    // NULL.
    return false;
}

// The number the bytes spell in full, as the driver's QString conversion reads them.
template <typename Number>
bool parsedWhole(const char *begin, std::size_t size, Number &number)
{
    const char *end = begin + size;
    const auto [at, error] = std::from_chars(begin, end, number);
    // Both tests are needed: "12x" stops at the x without an error, while 99999999999 read into an
    // int consumes every digit but reports a range error. An empty text fails as well.
    return error == std::errc() && at == end;
}

// Checks the characters and not their order: "1-2" passes here and is refused by parsedWhole(),
// which stops at the second sign.
bool plainDecimal(const char *begin, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i) {
        const char c = begin[i];
        if (!((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'))
            return false;
    }
    return size > 0;
}

} // namespace

// Plans the reading of each column once per result, so that value() only has to look up the plan.
// Without a usable result m_result is null and m_reads stays empty, and every value comes from the
// query.
MysqlRowValues::MysqlRowValues(const QSqlQuery &query) : m_result(mysqlResultOf(query))
{
    const auto *res = static_cast<const MYSQL_RES *>(m_result);
    if (!res)
        return;
    const QSqlRecord record = query.record();
    // The plan is indexed by the result's columns but built from the query's record, so the two
    // must agree in number. If they differ, direct reading is switched off altogether.
    if (unsigned(record.count()) != res->field_count) {
        m_result = nullptr;
        return;
    }
    // Under the other precision policies the driver gives integers or text for these columns, so
    // they are left to it.
    const bool doubles = query.numericalPrecisionPolicy() == QSql::LowPrecisionDouble;
    // Driver is the default, so a column kind not named in the switch below is read by the query.
    m_reads.resize(res->field_count, Read::Driver);
    for (unsigned i = 0; i < res->field_count; ++i) {
        if (res->fields[i].type == MYSQL_TYPE_BIT)   // the driver reads those bits as a number
            continue;
        // The narrow types share Int and UInt because the driver, too, returns their values as int
        // or uint: a TINYINT of -5 arrives as QVariant(int).
        switch (record.field(int(i)).metaType().id()) {
        case QMetaType::Char:
        case QMetaType::Short:
        case QMetaType::Int:
            m_reads[i] = Read::Int;
            break;
        case QMetaType::UChar:
        case QMetaType::UShort:
        case QMetaType::UInt:
            m_reads[i] = Read::UInt;
            break;
        case QMetaType::LongLong:
            m_reads[i] = Read::LongLong;
            break;
        case QMetaType::ULongLong:
            m_reads[i] = Read::ULongLong;
            break;
        case QMetaType::Double:
            if (doubles)
                m_reads[i] = Read::Double;
            break;
        case QMetaType::QString:
            m_reads[i] = Read::Text;
            break;
        default:
            break;
        }
    }
}

// Tries the row's bytes first and ends in query.value() whenever they are not usable, so a failed
// parse costs time but does not change the value.
QVariant MysqlRowValues::value(const QSqlQuery &query, int column) const
{
    const auto *res = static_cast<const MYSQL_RES *>(m_result);
    const char *begin = nullptr;
    std::size_t size = 0;
    // The order matters: the column is checked against m_reads before it is used as an index, and
    // current_row is checked before fieldBytes() reads through it.
    if (!res || column < 0 || std::size_t(column) >= m_reads.size() || m_reads[std::size_t(column)] == Read::Driver
        || !res->current_row || !fieldBytes(res, column, begin, size))
        return query.value(column);   // NULL (a null value of the column's type) and the other kinds
    switch (m_reads[std::size_t(column)]) {
    case Read::Int:
        // A text that does not fit the number type completely leaves the switch and reaches the
        // driver's conversion at the end.
        if (int n = 0; parsedWhole(begin, size, n))
            return QVariant(n);
        break;
    case Read::UInt:
        if (uint n = 0; parsedWhole(begin, size, n))
            return QVariant(n);
        break;
    case Read::LongLong:
        if (qlonglong n = 0; parsedWhole(begin, size, n))
            return QVariant(n);
        break;
    case Read::ULongLong:
        if (qulonglong n = 0; parsedWhole(begin, size, n))
            return QVariant(n);
        break;
    case Read::Double:
        // Digits, sign, point and exponent only: from_chars would also take "inf" or "nan".
        if (double d = 0; plainDecimal(begin, size) && parsedWhole(begin, size, d) && std::isfinite(d))
            return QVariant(d);
        break;
    case Read::Text:
        // The text store is mutable because decoding adds to it while value() is const.
        return QVariant(m_texts.decode(begin, qsizetype(size)));
    case Read::Driver:
        break;
    }
    return query.value(column);
}

namespace {

// The client library's functions, from the library that Qt's MySQL driver loaded
// (the programs do not link it themselves).
struct ClientLibrary {
    // decltype takes each signature from mysql.h without using the function, so the program needs
    // no link to the library. The members stay null until resolve() fills them.
    decltype(&::mysql_real_query) realQuery = nullptr;
    decltype(&::mysql_use_result) useResult = nullptr;
    decltype(&::mysql_store_result) storeResult = nullptr;
    decltype(&::mysql_next_result) nextResult = nullptr;
    decltype(&::mysql_field_count) fieldCount = nullptr;
    decltype(&::mysql_fetch_fields) fetchFields = nullptr;
    decltype(&::mysql_fetch_row) fetchRow = nullptr;
    decltype(&::mysql_fetch_lengths) fetchLengths = nullptr;
    decltype(&::mysql_free_result) freeResult = nullptr;
    decltype(&::mysql_errno) errorNumber = nullptr;
    decltype(&::mysql_error) errorText = nullptr;

    // A single missing function makes the whole table unusable, because streamMysql calls through
    // these pointers without checking them.
    bool complete() const
    {
        return realQuery && useResult && storeResult && nextResult && fieldCount && fetchFields && fetchRow
               && fetchLengths && freeResult && errorNumber && errorText;
    }
};

// Function is deduced from the member, so the cast always matches its declared signature. dlsym
// gives null for an unknown name, which complete() then detects.
template <typename Function>
void resolve(void *library, const char *name, Function &function)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
}

// Gives the function table, or null unless every function was found. The lookup runs once, in the
// initialiser of a static.
const ClientLibrary *clientLibrary()
{
    static const ClientLibrary functions = [] {
        ClientLibrary f;
        // Only when already loaded (by the driver); kept for the program's life.
        void *library = dlopen("libmariadb.so.3", RTLD_LAZY | RTLD_NOLOAD);
        // With RTLD_NOLOAD a null only means that the library is not in the process; the empty
        // table then fails complete().
        if (!library)
            return f;
        resolve(library, "mysql_real_query", f.realQuery);
        resolve(library, "mysql_use_result", f.useResult);
        resolve(library, "mysql_store_result", f.storeResult);
        resolve(library, "mysql_next_result", f.nextResult);
        resolve(library, "mysql_field_count", f.fieldCount);
        resolve(library, "mysql_fetch_fields", f.fetchFields);
        resolve(library, "mysql_fetch_row", f.fetchRow);
        resolve(library, "mysql_fetch_lengths", f.fetchLengths);
        resolve(library, "mysql_free_result", f.freeResult);
        resolve(library, "mysql_errno", f.errorNumber);
        resolve(library, "mysql_error", f.errorText);
        return f;
    }();
    return functions.complete() ? &functions : nullptr;
}

// The type Qt's MySQL driver gives a column of the field's type.
QMetaType::Type driverType(const MYSQL_FIELD &field)
{
    // Matters only for the integer types; the YEAR and floating-point cases ignore it.
    const bool isUnsigned = field.flags & UNSIGNED_FLAG;
    switch (field.type) {
    case MYSQL_TYPE_TINY: return isUnsigned ? QMetaType::UChar : QMetaType::Char;
    case MYSQL_TYPE_SHORT: return isUnsigned ? QMetaType::UShort : QMetaType::Short;
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_INT24: return isUnsigned ? QMetaType::UInt : QMetaType::Int;
    case MYSQL_TYPE_YEAR: return QMetaType::Int;
    case MYSQL_TYPE_LONGLONG: return isUnsigned ? QMetaType::ULongLong : QMetaType::LongLong;
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL: return QMetaType::Double;
    case MYSQL_TYPE_DATE: return QMetaType::QDate;
    // A MySQL TIME may be negative or longer than a day, such as "-12:00:00" or "100:00:00", which
    // QTime cannot hold.
    case MYSQL_TYPE_TIME: return QMetaType::QString;
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP: return QMetaType::QDateTime;
    case MYSQL_TYPE_STRING:
    case MYSQL_TYPE_VAR_STRING:
    case MYSQL_TYPE_BLOB:
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_GEOMETRY:
    case MYSQL_TYPE_JSON:
        // TEXT and BLOB columns share their type codes; the binary flag decides between bytes and
        // text.
        return field.flags & BINARY_FLAG ? QMetaType::QByteArray : QMetaType::QString;
    default: return QMetaType::QString;   // BIT too: its bytes decoded as text
    }
}

// The row handed to the stream's callback. The constructor fixes how each column is read; setRow()
// then points the same object at one row after another. The bytes belong to the client library and
// hold only until the next fetch, so whatever outlives the callback must be copied.
class MysqlStreamedRow : public StreamedRow {
public:
    MysqlStreamedRow(const MYSQL_FIELD *fields, unsigned count, QSql::NumericalPrecisionPolicy policy)
        : m_policy(policy)
    {
        m_columns.reserve(count);
        for (unsigned i = 0; i < count; ++i) {
            Column c;
            c.type = driverType(fields[i]);
            c.bits = fields[i].type == MYSQL_TYPE_BIT;   // bytes, not UTF-8 text
            // Decides which columns text() may offer as raw bytes. Columns that need conversion,
            // such as dates and byte arrays, keep Text::None and are read through value().
            switch (c.type) {
            case QMetaType::Char: case QMetaType::Short: case QMetaType::Int:
            case QMetaType::UChar: case QMetaType::UShort: case QMetaType::UInt:
            case QMetaType::LongLong: case QMetaType::ULongLong:
                // Plain decimal unless the column pads with zeros (ZEROFILL; YEAR writes "0000").
                if (!c.bits && fields[i].type != MYSQL_TYPE_YEAR && !(fields[i].flags & ZEROFILL_FLAG))
                    c.text = Text::Integer;
                break;
            case QMetaType::Double:
                if (policy == QSql::LowPrecisionDouble)   // else the value is no double
                    c.text = Text::Number;
                break;
            case QMetaType::QString:
                if (!c.bits)
                    c.text = Text::Utf8;
                break;
            default:
                break;
            }
            m_columns.push_back(c);
        }
    }

    // Must be called after each fetch and before text() or value(), which use both pointers
    // unchecked. Nothing is copied here.
    void setRow(MYSQL_ROW row, const unsigned long *lengths)
    {
        m_row = row;
        m_lengths = lengths;
    }

    Text text(int column, const char *&data, qsizetype &size) const override
    {
        // Text::None has two meanings that data tells apart: for NULL it is null and size is left
        // untouched, while for a column that needs value() it points at the bytes.
        data = m_row[column];
        if (!data)
            return Text::None;
        size = qsizetype(m_lengths[column]);
        return m_columns[std::size_t(column)].text;
    }

    // Converts one field to the QVariant the driver would give. Numbers are parsed from the bytes
    // first, and only what does not parse goes through a QString.
    QVariant value(int column) const override
    {
        const Column &c = m_columns[std::size_t(column)];
        const char *begin = m_row[column];
        // A null variant that still carries the column's type. For a TINYINT that type is Char,
        // although its non-null values are int.
        if (!begin)
            return QVariant(QMetaType(c.type));
        const std::size_t size = m_lengths[column];
        // Must come before the switch: driverType() gives BIT columns QString, so they would
        // otherwise land in the default branch.
        if (c.bits)   // the driver decodes the bits' bytes as UTF-8 text
            return QVariant(utf8(begin, size));
        switch (c.type) {
        case QMetaType::Char: case QMetaType::Short: case QMetaType::Int:
            // Leading zeros are accepted, so a ZEROFILL value "00042" gives 42 without the detour
            // below.
            if (int n = 0; parsedWhole(begin, size, n))
                return QVariant(n);
            return QVariant(utf8(begin, size).toInt());
        case QMetaType::UChar: case QMetaType::UShort: case QMetaType::UInt:
            if (uint n = 0; parsedWhole(begin, size, n))
                return QVariant(n);
            return QVariant(utf8(begin, size).toUInt());
        case QMetaType::LongLong:
            if (qlonglong n = 0; parsedWhole(begin, size, n))
                return QVariant(n);
            return QVariant(utf8(begin, size).toLongLong());
        case QMetaType::ULongLong:
            if (qulonglong n = 0; parsedWhole(begin, size, n))
                return QVariant(n);
            return QVariant(utf8(begin, size).toULongLong());
        case QMetaType::Double:
            return number(begin, size);
        case QMetaType::QDate:
            if (size == 0)
                return QVariant(QDate());
            // A zero date such as "0000-00-00" gives an invalid QDate.
            return QVariant(QDate::fromString(utf8(begin, size), Qt::ISODate));
        case QMetaType::QDateTime: {
            if (size == 0)
                return QVariant(QDateTime());
            QString text = utf8(begin, size);
            // Each position counts the separators already inserted: 20240305143000 becomes
            // 2024-03-05T14:30:00. The usual form with separators has 19 characters and is left as
            // it is.
            if (text.size() == 14)   // a TIMESTAMP written yyyyMMddhhmmss
                text.insert(4, u'-').insert(7, u'-').insert(10, u'T').insert(13, u':').insert(16, u':');
            return QVariant(QDateTime::fromString(text, Qt::ISODate));
        }
        case QMetaType::QByteArray:
            // This constructor copies the bytes, which is needed because the next fetch may reuse
            // the buffer.
            return QVariant(QByteArray(begin, qsizetype(size)));
        default:
            // Reached by text columns and by TIME, which driverType() also reports as QString.
            return QVariant(m_texts.decode(begin, qsizetype(size)));
        }
    }

private:
    struct Column {
        QMetaType::Type type = QMetaType::QString;
        bool bits = false;
        // None means that text() offers no bytes and the reader has to call value().
        Text text = Text::None;
    };

    static QString utf8(const char *begin, std::size_t size) { return QString::fromUtf8(begin, qsizetype(size)); }

    // Applies the connection's precision policy to a DOUBLE or DECIMAL. The direct parse serves
    // LowPrecisionDouble; the other policies, and bytes it refuses, go through a QString.
    QVariant number(const char *begin, std::size_t size) const
    {
        if (m_policy == QSql::LowPrecisionDouble) {
            // Digits, sign, point and exponent only: from_chars would also take "inf" or "nan".
            if (double d = 0; plainDecimal(begin, size) && parsedWhole(begin, size, d) && std::isfinite(d))
                return QVariant(d);
        }
        const QString text = utf8(begin, size);
        bool ok = false;
        const double d = text.toDouble(&ok);
        QVariant v;
        switch (m_policy) {
        case QSql::LowPrecisionInt32: v = QVariant(d).toInt(); break;
        case QSql::LowPrecisionInt64: v = QVariant(d).toLongLong(); break;
        case QSql::LowPrecisionDouble: v = QVariant(d); break;
        // High precision keeps the digits as text, so "0.10" keeps its last zero. ok is set
        // because no number had to be parsed.
        default: v = QVariant(text); ok = true; break;
        }
        // A text that is no number gives an invalid QVariant instead of 0.
        return ok ? v : QVariant();
    }

    std::vector<Column> m_columns;
    QSql::NumericalPrecisionPolicy m_policy;
    // Null until the first setRow().
    MYSQL_ROW m_row = nullptr;
    const unsigned long *m_lengths = nullptr;
    mutable StoredTextBlocks m_texts;   // the rows' texts
};

} // namespace

namespace {

// Gives the connection's own client handle, or null for another driver or a closed connection. It
// stays the driver's property and must not be closed here.
MYSQL *mysqlHandle(const QSqlDatabase &db)
{
    if (db.driverName() != QLatin1String("QMYSQL") || !db.isOpen())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    const char *type = handle.isValid() ? handle.typeName() : nullptr;
    if (!type || (std::strcmp(type, "MYSQL*") != 0 && std::strcmp(type, "st_mysql*") != 0))
        return nullptr;
    return *static_cast<MYSQL *const *>(handle.constData());
}

} // namespace

bool mysqlSessionInTransaction(const QSqlDatabase &db)
{
    const MYSQL *mysql = mysqlHandle(db);
    // The flag is read from the handle's memory; a null handle ends the test early and gives
    // false.
    return mysql && (mysql->server_status & SERVER_STATUS_IN_TRANS) != 0;
}

// Sends the statement, hands over the columns once, even for an empty result, and then every row
// as it arrives. Whichever way it ends after the statement has run, the result must be freed and
// further results read, or the next command on this connection would fail as out of sync.
bool streamMysql(QSqlDatabase &db, const QString &sql,
                 const std::function<void(const std::vector<StreamedColumn> &columns)> &onColumns,
                 const std::function<void(const StreamedRow &row)> &onRow)
{
    MYSQL *mysql = mysqlHandle(db);
    const ClientLibrary *api = clientLibrary();
    if (!mysql || !api)
        return false;
    // The text and code of QSqlQuery::lastError() for the same failure.
    const auto fail = [&](const char *what) {
        // Reads the handle's current error, so it has to be called before another client call
        // replaces it.
        return DbError(QString::fromUtf8(api->errorText(mysql)) + QLatin1String(" QMYSQL: ")
                           + QCoreApplication::translate("QMYSQLResult", what),
                       QString::number(api->errorNumber(mysql)));
    };
    // Further results of a multi-statement text are read and dropped, as the driver does.
    const auto dropFurtherResults = [&] {
        // mysql_next_result gives 0 while another result follows, -1 when there is none and a
        // positive number on an error, so the loop ends in both other cases.
        while (api->nextResult(mysql) == 0) {
            // Null for a statement without rows, such as an UPDATE; there is nothing to free then.
            if (MYSQL_RES *more = api->storeResult(mysql))
                api->freeResult(more);
        }
    };
    const QByteArray text = sql.toUtf8();
    // The length is passed along, so the text may contain NUL bytes.
    if (api->realQuery(mysql, text.constData(), static_cast<unsigned long>(text.size())) != 0)
        throw fail("Unable to execute query");
    MYSQL_RES *result = api->useResult(mysql);
    if (!result) {
        // A null result is ambiguous: a field count other than 0 means that rows were expected and
        // reading them failed, while 0 means that the statement returns none.
        const bool failed = api->fieldCount(mysql) != 0;
        // Built before the further results are read, because those calls overwrite the handle's
        // error.
        const DbError error = failed ? fail("Unable to store result")
                                     : DbError(QStringLiteral("Die Abfrage liefert keine Datenmenge."));
        dropFurtherResults();
        throw error;
    }
    const unsigned count = api->fieldCount(mysql);
    // The field descriptions belong to the result and end with it. MysqlStreamedRow takes what it
    // needs in its constructor and keeps no pointer to them.
    const MYSQL_FIELD *fields = api->fetchFields(result);
    std::vector<StreamedColumn> columns(count);
    for (unsigned i = 0; i < count; ++i) {
        columns[i].name = QString::fromUtf8(fields[i].name, qsizetype(fields[i].name_length));
        columns[i].type = driverType(fields[i]);
        columns[i].length = int(fields[i].length);
    }
    MysqlStreamedRow row(fields, count, db.numericalPrecisionPolicy());
    // The callbacks may throw, too. Their exception is passed on only after the remaining rows are
    // gone from the connection.
    try {
        onColumns(columns);
        while (MYSQL_ROW values = api->fetchRow(result)) {
            // The lengths belong to the row fetched last, so they are asked for anew after every
            // fetch.
            row.setRow(values, api->fetchLengths(result));
            onRow(row);
        }
    } catch (...) {
        api->freeResult(result);   // reads and drops the rows not fetched yet
        dropFurtherResults();
        throw;
    }
    // mysql_fetch_row gives null both at the end and on a failure; only the error number tells
    // them apart. It is read before the calls below can change it.
    const bool failed = api->errorNumber(mysql) != 0;
    const DbError error = failed ? fail("Unable to fetch data") : DbError(QString());
    api->freeResult(result);
    dropFurtherResults();
    // Thrown last, once the result is freed and the connection can take the next statement.
    if (failed)
        throw error;
    return true;
}

} // namespace qz
