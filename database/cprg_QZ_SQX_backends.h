#pragma once
// SPDX-License-Identifier: MIT
// The back-end classes by database type code, for the database component:
// creating the back-end that a profile names, the message when that fails,
// and calling a back-end class's literal builders without an object.

#include "database/cpas_QZ_SQX.h"
#include "database/cpas_QZ_SQX_ADOMDB.h"
#include "database/cpas_QZ_SQX_ADOMDF.h"
#include "database/cpas_QZ_SQX_MYSQL.h"
#include "database/cpas_QZ_SQX_OracleUDAC.h"
#include "database/cpas_QZ_SQX_SQLITE.h"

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
    case DbTypeMySql:
        return fn(std::type_identity<TSQY_MYSQL>{});
    case DbTypeAdoMdb:
        return fn(std::type_identity<TSQY_ADOMDB>{});
    case DbTypeMsSql:
        return fn(std::type_identity<TSQY_ADOMDF>{});
    case DbTypeOracle:
        return fn(std::type_identity<TSQY_OracleUDAC>{});
    case DbTypeSqlite:
        return fn(std::type_identity<TSQY_SQLITE>{});
    default:
        return fn(std::type_identity<TSQY>{});
    }
}

} // namespace qz
