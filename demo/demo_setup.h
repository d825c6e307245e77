#pragma once
// SPDX-License-Identifier: MIT
// First start of the demonstration program: the user profile with German
// defaults in the user's config folder, pointing at an SQLite file in the
// user's data folder, and the tables the form needs.

#include "Sys/program_profile.h"

#include <QString>

class TSQX;
class TUserLogin;

namespace qz::demo {

// <config folder>/qz-demo.uli and <data folder>/qz-demo.sqlite.
using DemoPaths = ProgramPaths;

// The user's folders of this program (QStandardPaths, application "qz-demo").
DemoPaths standardPaths();

// Writes the profile (an encrypted .uli file, section USERLOGIN) unless it
// exists: SQLite database at paths.databaseFile, German directory names,
// the audit log switched on (LOGPARAMETER), the default state colours.
// Creates the folders.  Returns the error text, empty on success.
QString ensureProfile(const DemoPaths &paths);

// Reads the profile file into the profile component (no login dialog); the
// user name of the correction columns is the login name.
void readProfile(TUserLogin &profile, const QString &sProfileFile);

// Creates what the database does not have yet: the framework tables, the list
// table with the list "ANREDE", the table PER_Personen with two sample persons
// (corrected by the profile's user name for the database, asked for only
// then); and switches the audit log on (setting DB/LOGGING = 1).  Returns the
// error text, empty on success.
QString ensureSchema(TSQX &oSQX, const TUserLogin *profile);

} // namespace qz::demo
