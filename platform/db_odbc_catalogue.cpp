// SPDX-License-Identifier: MIT

#include "platform/db_odbc_catalogue.h"

#include "platform/db_error.h"

#include <QMap>
#include <QSqlDriver>
#include <QVariant>

#include <dlfcn.h>
#include <sql.h>
#include <sqlext.h>

namespace qz {
namespace {

// The driver manager's functions, taken from the library that Qt's ODBC driver
// has loaded for the connection: a program without ODBC connections never loads it.
struct DriverManager {
    // Asks an ODBC connection for the name of its database product and for the indexes of a table,
    // by calling the driver manager directly on the handle that Qt opened. Both queries first
    // unwrap that handle with connectionHandle() and then call through a function table that
    // driverManager() fills once. odbcIndexes also needs a Statement, from which it fetches one
    // row per index column and folds these into one entry per index. Failed calls end as a
    // DbError, with the text that diagnostics() collects from the handle concerned.
    decltype(&::SQLAllocHandle) allocHandle = nullptr;
    decltype(&::SQLFreeHandle) freeHandle = nullptr;
    decltype(&::SQLGetDiagRecW) getDiagRec = nullptr;
    decltype(&::SQLGetData) getData = nullptr;
    decltype(&::SQLGetInfoW) getInfo = nullptr;
    decltype(&::SQLStatisticsW) statistics = nullptr;
    decltype(&::SQLFetch) fetch = nullptr;

    // All seven are required, because the callers use the pointers without checking them.
    bool complete() const
    {
        return allocHandle && freeHandle && getDiagRec && getData && getInfo && statistics && fetch;
    }
};

template <typename Function>
void resolve(void *library, const char *name, Function &function)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
}

// Gives a complete table or throws, so callers can use the reference directly.
const DriverManager &driverManager()
{
    static const DriverManager functions = [] {
        DriverManager f;
        if (void *library = dlopen("libodbc.so.2", RTLD_NOW | RTLD_LOCAL)) {   // kept for the program's life
            resolve(library, "SQLAllocHandle", f.allocHandle);
            resolve(library, "SQLFreeHandle", f.freeHandle);
            resolve(library, "SQLGetDiagRecW", f.getDiagRec);
            resolve(library, "SQLGetData", f.getData);
            resolve(library, "SQLGetInfoW", f.getInfo);
            resolve(library, "SQLStatisticsW", f.statistics);
            resolve(library, "SQLFetch", f.fetch);
        }
        return f;
    }();
    // Tested outside the initialiser: the lookup runs once, but every call reports its failure.
    if (!functions.complete())
        throw DbError(QStringLiteral("Der ODBC-Treibermanager (libodbc.so.2) ist nicht verfügbar."));
    return functions;
}

// Gives the driver's own connection handle, which must not be freed here. The driver and type
// names are checked before the cast, which would otherwise read foreign data as a handle.
SQLHDBC connectionHandle(QSqlDatabase &db)
{
    if (!db.isOpen() || !db.driver())
        throw DbError(QStringLiteral("Keine Verbindung zur Datenbank."));
    const QVariant handle = db.driver()->handle();
    // QODBC hands out its connection handle as a void pointer (SQLHANDLE).
    if (!handle.isValid() || db.driverName() != QLatin1String("QODBC")
        || (qstrcmp(handle.typeName(), "SQLHANDLE") != 0 && qstrcmp(handle.typeName(), "void*") != 0))
        throw DbError(QStringLiteral("Die Verbindung hat keinen ODBC-Zugang zum Katalog."));
    SQLHDBC hdbc = *static_cast<const SQLHANDLE *>(handle.constData());
    if (!hdbc)
        throw DbError(QStringLiteral("Die Verbindung hat keinen ODBC-Zugang zum Katalog."));
    return hdbc;
}

// The driver's messages about a handle, joined.
QString diagnostics(SQLSMALLINT type, SQLHANDLE handle)
{
    const DriverManager &odbc = driverManager();
    QStringList messages;
    // Diagnostic records count from 1; the first number without a record ends the loop.
    for (SQLSMALLINT record = 1;; ++record) {
        SQLWCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLWCHAR text[1024] = {};
        SQLSMALLINT length = 0;
        // This call takes the buffer's size in characters, whereas SQLGetInfoW and SQLGetData take
        // bytes. A message longer than the buffer is cut off but still counts as success.
        const SQLRETURN r = odbc.getDiagRec(type, handle, record, state, &native, text, SQLSMALLINT(std::size(text)), &length);
        if (!SQL_SUCCEEDED(r))
            break;
        messages.append(QString::fromUtf16(reinterpret_cast<const char16_t *>(text)).trimmed());
    }
    return messages.isEmpty() ? QStringLiteral("Unbekannter ODBC-Fehler") : messages.join(QLatin1Char(' '));
}

// A statement handle freed on every way out.
class Statement {
public:
    explicit Statement(SQLHDBC hdbc)
    {
        // Without a statement handle the reason is recorded on the connection, so the diagnostics
        // are read there. The destructor does not run after this throw.
        if (!SQL_SUCCEEDED(driverManager().allocHandle(SQL_HANDLE_STMT, hdbc, &m_handle)))
            throw DbError(diagnostics(SQL_HANDLE_DBC, hdbc));
    }
    ~Statement() { driverManager().freeHandle(SQL_HANDLE_STMT, m_handle); }
    // A copy would free the same handle a second time.
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    SQLHSTMT handle() const { return m_handle; }

    // Column n of the current row as text; null gives an empty text and *isNull true.
    QString text(SQLUSMALLINT column, bool *isNull = nullptr) const
    {
        QString value;
        SQLWCHAR buffer[512];
        // Long values arrive in pieces. The buffer holds 511 characters and a closing NUL, so 1200
        // characters come as 511, 511 and 178; every piece but the last reports
        // SQL_SUCCESS_WITH_INFO.
        for (;;) {
            SQLLEN indicator = 0;
            const SQLRETURN r = driverManager().getData(m_handle, column, SQL_C_WCHAR, buffer, sizeof buffer, &indicator);
            // Nothing is left to read, so the pieces gathered so far are the value.
            if (r == SQL_NO_DATA)
                break;
            if (!SQL_SUCCEEDED(r))
                throw DbError(diagnostics(SQL_HANDLE_STMT, m_handle));
            // Tested before the buffer is used, because a null leaves no text in it.
            if (indicator == SQL_NULL_DATA) {
                if (isNull)
                    *isNull = true;
                return QString();
            }
            value += QString::fromUtf16(reinterpret_cast<const char16_t *>(buffer));
            if (r != SQL_SUCCESS_WITH_INFO)
                break;
        }
        if (isNull)
            *isNull = false;
        return value;
    }

private:
    SQLHSTMT m_handle = SQL_NULL_HSTMT;
};

} // namespace

QString odbcDbmsName(QSqlDatabase &db)
{
    SQLHDBC hdbc = connectionHandle(db);
    SQLWCHAR name[256] = {};
    SQLSMALLINT length = 0;
    // The size is in bytes here, hence sizeof. A longer name would arrive cut off.
    if (!SQL_SUCCEEDED(driverManager().getInfo(hdbc, SQL_DBMS_NAME, name, SQLSMALLINT(sizeof name), &length)))
        throw DbError(diagnostics(SQL_HANDLE_DBC, hdbc));
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(name)).trimmed();
}

QList<DbIndexDef> odbcIndexes(QSqlDatabase &db, const QString &table)
{
    SQLHDBC hdbc = connectionHandle(db);
    Statement statement(hdbc);
    // The copy supplies the closing NUL that SQL_NTS relies on and lives until the call is over.
    // The const_cast is needed only because the ODBC signature takes a non-const pointer.
    const std::u16string name = table.toStdU16String();
    const SQLRETURN r = driverManager().statistics(statement.handle(), nullptr, 0, nullptr, 0,
                                       reinterpret_cast<SQLWCHAR *>(const_cast<char16_t *>(name.c_str())), SQL_NTS,
                                       SQL_INDEX_ALL, SQL_QUICK);
    if (!SQL_SUCCEEDED(r))
        throw DbError(diagnostics(SQL_HANDLE_STMT, statement.handle()));
    // Result columns: 4 NON_UNIQUE, 6 INDEX_NAME, 7 TYPE, 8 ORDINAL_POSITION, 9 COLUMN_NAME.
    QList<DbIndexDef> result;
    // Maps an index name to its position in result. Positions stay valid when append() moves the
    // elements; pointers would not.
    QMap<QString, int> byName;
    for (;;) {
        const SQLRETURN f = driverManager().fetch(statement.handle());
        if (f == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(f))
            throw DbError(diagnostics(SQL_HANDLE_STMT, statement.handle()));
        if (statement.text(7).toInt() == SQL_TABLE_STAT)
            continue;   // the table's own statistics row, no index
        const QString nonUnique = statement.text(4);
        const QString indexName = statement.text(6);
        const QString column = statement.text(9);
        // An entry without a name could not be grouped.
        if (indexName.isEmpty())
            continue;
        auto it = byName.find(indexName);
        if (it == byName.end()) {
            it = byName.insert(indexName, int(result.size()));
            // Created at the index's first row with no fields yet. A NON_UNIQUE of "0" sets the
            // last member to true.
            result.append(DbIndexDef{indexName, QString(), false, nonUnique.toInt() == 0});
        }
        DbIndexDef &def = result[*it];
        // An index over A and B has two rows and grows from "A" to "A;B". The order is that of the
        // rows, which SQLStatistics sorts by ordinal position within an index.
        def.fields += (def.fields.isEmpty() ? QString() : QStringLiteral(";")) + column;
    }
    return result;
}

} // namespace qz
