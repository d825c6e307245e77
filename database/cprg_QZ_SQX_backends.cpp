// SPDX-License-Identifier: MIT

#include "database/cprg_QZ_SQX_backends.h"

namespace qz {

// Turns a database type code into a new back-end object owned by the caller, and the same code
// into the message for a failed creation. Both functions switch over the same codes, so a new
// database type needs a case in each.
std::unique_ptr<TSQY> createBackEnd(int iTypeCode, ApplicationLog *oApp)
{
    switch (iTypeCode) {
    case DbTypeMySql:
        return std::make_unique<TSQY_MYSQL>(oApp);
    case DbTypeAdoMdb:
        return std::make_unique<TSQY_ADOMDB>(oApp);
    case DbTypeMsSql:
        return std::make_unique<TSQY_ADOMDF>(oApp);
    case DbTypeOracle:
        return std::make_unique<TSQY_OracleUDAC>(oApp);
    case DbTypeSqlite:
        return std::make_unique<TSQY_SQLITE>();
    default:
        return nullptr;
    }
}

// Goes by the code alone and does not know the cause; TSQX::Init() reports this text when
// createBackEnd() threw or returned null.
QString backEndCreationError(int iTypeCode)
{
    switch (iTypeCode) {
    case DbTypeMySql:
        return QStringLiteral("Fehler bei Initialiserung des MySQL-Treibers");
    case DbTypeAdoMdb:
        return QStringLiteral("Fehler bei Initialiserung des ADOMDB-Treibers");
    case DbTypeMsSql:
        return QStringLiteral("Fehler bei Initialiserung des MSSQL-Treibers");
    case DbTypeOracle:
        return QStringLiteral("Fehler bei Initialiserung des ORACLE-Treibers");
    case DbTypeSqlite:
        return QStringLiteral("Fehler bei Initialiserung des SQLITE-Treibers");
    default:
        return QStringLiteral("Unbekannter Datenbanktyp");
    }
}

} // namespace qz
