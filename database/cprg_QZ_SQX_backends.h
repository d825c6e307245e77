#pragma once
// SPDX-License-Identifier: MIT
// The back-end classes by database type code, for the database component:
// creating the back-end that a profile names and the message when that fails.
// A back-end class's SQL text without an object: qz::sqlDialect(code).

#include "database/cpas_QZ_SQX.h"
#include "database/cpas_QZ_SQX_ADOMDB.h"
#include "database/cpas_QZ_SQX_ADOMDF.h"
#include "database/cpas_QZ_SQX_MYSQL.h"
#include "database/cpas_QZ_SQX_OracleUDAC.h"
#include "database/cpas_QZ_SQX_SQLITE.h"

#include <memory>

namespace qz {

// The back-end of a type code (1 MySQL, 2 Access, 3 SQL Server, 4 Oracle,
// 5 SQLite); nullptr for any other code.  The server back-ends get the
// application object at construction, SQLite afterwards (SetApp).
std::unique_ptr<TSQY> createBackEnd(int iTypeCode, ApplicationLog *oApp);

// "Fehler bei Initialiserung des MySQL-Treibers" and so on.
QString backEndCreationError(int iTypeCode);

} // namespace qz
