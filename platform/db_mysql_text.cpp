// SPDX-License-Identifier: MIT

#include "platform/db_mysql_text.h"

#include "platform/stored_utf8.h"

#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>

#include <charconv>
#include <cmath>
#include <cstring>
#include <mysql.h>

namespace qz {

namespace {

const void *mysqlResultOf(const QSqlQuery &query)
{
    const QSqlResult *result = query.result();
    if (!result)
        return nullptr;
    // The driver wraps a MYSQL_RES* (a MYSQL_STMT* for prepared queries, which are not used here).
    const QVariant handle = result->handle();
    const char *type = handle.isValid() ? handle.typeName() : nullptr;
    if (!type || (std::strcmp(type, "MYSQL_RES*") != 0 && std::strcmp(type, "st_mysql_res*") != 0))
        return nullptr;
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
    if (!res->data) {
        size = res->lengths[column];
        return true;
    }
    for (unsigned next = unsigned(column) + 1; next <= res->field_count; ++next) {
        if (row[next]) {
            size = std::size_t(row[next] - begin) - 1;
            return true;
        }
    }
    return false;
}

// The number the bytes spell in full, as the driver's QString conversion reads them.
template <typename Number>
bool parsedWhole(const char *begin, std::size_t size, Number &number)
{
    const char *end = begin + size;
    const auto [at, error] = std::from_chars(begin, end, number);
    return error == std::errc() && at == end;
}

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

MysqlRowValues::MysqlRowValues(const QSqlQuery &query) : m_result(mysqlResultOf(query))
{
    const auto *res = static_cast<const MYSQL_RES *>(m_result);
    if (!res)
        return;
    const QSqlRecord record = query.record();
    if (unsigned(record.count()) != res->field_count) {
        m_result = nullptr;
        return;
    }
    const bool doubles = query.numericalPrecisionPolicy() == QSql::LowPrecisionDouble;
    m_reads.resize(res->field_count, Read::Driver);
    for (unsigned i = 0; i < res->field_count; ++i) {
        if (res->fields[i].type == MYSQL_TYPE_BIT)   // the driver reads those bits as a number
            continue;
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

QVariant MysqlRowValues::value(const QSqlQuery &query, int column) const
{
    const auto *res = static_cast<const MYSQL_RES *>(m_result);
    const char *begin = nullptr;
    std::size_t size = 0;
    if (!res || column < 0 || std::size_t(column) >= m_reads.size() || m_reads[std::size_t(column)] == Read::Driver
        || !res->current_row || !fieldBytes(res, column, begin, size))
        return query.value(column);   // NULL (a null value of the column's type) and the other kinds
    switch (m_reads[std::size_t(column)]) {
    case Read::Int:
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
        return QVariant(storedUtf8(begin, qsizetype(size)));
    case Read::Driver:
        break;
    }
    return query.value(column);
}

} // namespace qz
