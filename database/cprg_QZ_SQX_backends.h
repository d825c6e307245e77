#pragma once
// The back-end classes by database type code, for the database component:
// creating the back-end that a profile names, the message when that fails,
// and calling a back-end class's literal builders without an object.

#include "database/cpas_QZ_SQX.h"
#if __has_include("database/cpas_QZ_SQX_ADOMDB.h")
#define QZ_HAVE_TSQY_ADOMDB 1
#include "database/cpas_QZ_SQX_ADOMDB.h"
#endif
#if __has_include("database/cpas_QZ_SQX_ADOMDF.h")
#define QZ_HAVE_TSQY_ADOMDF 1
#include "database/cpas_QZ_SQX_ADOMDF.h"
#endif
#if __has_include("database/cpas_QZ_SQX_MYSQL.h")
#define QZ_HAVE_TSQY_MYSQL 1
#include "database/cpas_QZ_SQX_MYSQL.h"
#endif
#if __has_include("database/cpas_QZ_SQX_OracleUDAC.h")
#define QZ_HAVE_TSQY_OracleUDAC 1
#include "database/cpas_QZ_SQX_OracleUDAC.h"
#endif
#if __has_include("database/cpas_QZ_SQX_SQLITE.h")
#define QZ_HAVE_TSQY_SQLITE 1
#include "database/cpas_QZ_SQX_SQLITE.h"
#endif

#include <memory>
#include <type_traits>

namespace qz {

// The back-end of a type code (1 MySQL, 2 Access, 3 SQL Server, 4 Oracle,
// 5 SQLite); nullptr for any other code.  The server back-ends get the
// application object at construction, SQLite afterwards (SetApp).
std::unique_ptr<TSQY> createBackEnd(int iTypeCode, ApplicationLog *oApp);

// "Fehler bei Initialiserung des MySQL-Treibers" and so on.
QString backEndCreationError(int iTypeCode);

// Calls fn with std::type_identity<C> for the back-end class C of the type
// code, TSQY for a code without a back-end; fn uses C's static Classv* builders.
template <typename Fn>
auto withLiteralClass(int iTypeCode, Fn fn)
{
    switch (iTypeCode) {
#if QZ_HAVE_TSQY_MYSQL
    case DbTypeMySql:
        return fn(std::type_identity<TSQY_MYSQL>{});
#endif
#if QZ_HAVE_TSQY_ADOMDB
    case DbTypeAdoMdb:
        return fn(std::type_identity<TSQY_ADOMDB>{});
#endif
#if QZ_HAVE_TSQY_ADOMDF
    case DbTypeMsSql:
        return fn(std::type_identity<TSQY_ADOMDF>{});
#endif
#if QZ_HAVE_TSQY_OracleUDAC
    case DbTypeOracle:
        return fn(std::type_identity<TSQY_OracleUDAC>{});
#endif
#if QZ_HAVE_TSQY_SQLITE
    case DbTypeSqlite:
        return fn(std::type_identity<TSQY_SQLITE>{});
#endif
    default:
        return fn(std::type_identity<TSQY>{});
    }
}

} // namespace qz
