#pragma once
// SPDX-License-Identifier: MIT
// The first start of a data-form program of the office (qz-demo,
// hoai-honorar): the user profile with German defaults in the user's config
// folder, pointing at an SQLite file in the user's data folder, written once;
// later starts read it.  An office that keeps its data on MariaDB points the
// profile there (qz-crypt set ... DBTYPE MYSQL ...), and the program follows.

#include <QString>

class TUserLogin;

namespace qz {

struct ProgramPaths {
    QString profileFile;    // <config folder>/<program>.uli
    QString databaseFile;   // <data folder>/<program>.sqlite
};

// The user's folders of the running application (QStandardPaths
// AppConfigLocation and AppDataLocation, so the application name decides),
// with files named after sProgram.
ProgramPaths programPaths(const QString &sProgram);

// Writes the profile (an encrypted .uli file, section USERLOGIN) unless it
// exists: SQLite database at paths.databaseFile, German directory names, the
// audit log switched on (LOGPARAMETER), the default state colours.  Creates
// the folders and the empty database file, both for their owner only.
// Returns the error text, empty on success.
QString ensureProgramProfile(const ProgramPaths &paths);

// Reads the profile file into the profile component (no login dialog); the
// user name of the correction columns is the login name.
void readProgramProfile(TUserLogin &profile, const QString &sProfileFile, const QString &sProgram);

} // namespace qz
