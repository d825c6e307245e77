#pragma once
// SPDX-License-Identifier: MIT
// qz-db, the database tool for the people who set up installations.  It works
// through a user profile like any framework form:
//   qz-db --profile FILE check                     try the connection
//   qz-db --profile FILE init [AREA...]            create the framework tables that are missing
//   qz-db --profile FILE sql "STATEMENT"           run it; a query prints ";"-separated rows
//   qz-db --profile FILE run [--ddl] FILE|-        the statements of a file (or stdin) in one transaction;
//                                                  with --ddl each stored on its own (DDL on MySQL, Oracle)
//   qz-db --profile FILE literal S|I|B|R|D|Z VALUE the literal of the profile's back-end
//   qz-db --profile FILE get GROUP CODE            read the settings table
//   qz-db --profile FILE set GROUP CODE VALUE      write the settings table
// Exit codes: 0 success, 1 failure (the error text goes to the error stream),
// 2 usage error (one line).

#include <QStringList>
#include <QTextStream>

namespace qz {

class ApplicationLog;

// arguments without the program name; oApp may be nullptr.
int runQzDb(const QStringList &arguments, QTextStream &out, QTextStream &err, ApplicationLog *oApp);

} // namespace qz
