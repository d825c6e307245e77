#include "platform/db_mysql_text.h"

#include <QSqlResult>

#include <cstring>
#include <mysql.h>

namespace qz {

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

void restoreLeadingByteOrderMark(const void *result, int column, QVariant &value)
{
    const auto *res = static_cast<const MYSQL_RES *>(result);
    if (!res || column < 0 || unsigned(column) >= res->field_count || !res->current_row
        || value.typeId() != QMetaType::QString)
        return;
    // Stored rows end every field with a NUL, so the first bytes can be compared without the length.
    const auto *bytes = reinterpret_cast<const unsigned char *>(res->current_row[column]);
    if (!bytes || bytes[0] != 0xEF || bytes[1] != 0xBB || bytes[2] != 0xBF)
        return;
    const QString text = value.toString();
    // fromUtf8 drops one mark at the start, so one is missing.
    value = QVariant(QChar(0xFEFF) + text);
}

} // namespace qz
