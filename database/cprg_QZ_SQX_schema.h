#pragma once
// The framework's own tables: the settings table syi_systemini, the audit log
// syl_logging and the project evaluations PRW_Projektbewertungen, described in
// the compact form of fCreateTableStatement, so that an installation can start
// from an empty SQLite file or MariaDB database.

#include <QString>
#include <QStringList>

class TSQX;

namespace qz {

// "T=syi_systemini;IN=SYI_ID;..." and so on.  The project evaluations carry a
// "_Standkorr" and a "_KrzKorr" column per evaluation area (PRW_<area>_...).
QString syiSystemIniDescription();
QString sylLoggingDescription();
QString prwProjektbewertungenDescription(const QStringList &areas);

// Creates those of the three tables that the database does not have yet;
// tables that exist are left as they are.  Area names must be plain names
// (letters, digits, "_").  Returns the error text (empty on success); the
// names of the tables created are added to *created when it is given.
QString createFrameworkTables(TSQX &oSQX, const QStringList &areas = {}, QStringList *created = nullptr);

} // namespace qz
