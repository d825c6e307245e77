#pragma once
// SPDX-License-Identifier: MIT
// "qz-db run": the statements of a script on the profile's database, and a
// report that tells what stays stored.
//
// Without --ddl the script runs in one transaction of the back-end, all or
// nothing: when a statement fails, or the connection is lost on the way, the
// transaction is rolled back and "Nichts wurde gespeichert." is said only
// then.  A statement the database commits on its own (DDL on MySQL/MariaDB
// and Oracle) would keep everything before it whatever follows, so such a
// script is refused before anything runs, naming the first such statement and
// the option.  A statement that controls a transaction itself (COMMIT, BEGIN,
// ...) is refused in both modes.
//
// With --ddl each statement is stored on its own; when one fails, the report
// names the statements that were stored (all before it) and tells that the
// rest did not run.
//
// The script is read statement by statement from its UTF-8 bytes: a first
// pass counts the statements and looks for those the mode refuses, the
// second runs them.  Neither holds more than one statement; the positions of
// the statements are kept between the two.

#include <QByteArray>
#include <QString>
#include <QTextStream>

class TSQX;

namespace qz {

enum class ScriptRunMode {
    AllOrNothing,   // one transaction
    EachOnItsOwn,   // --ddl: every statement stored by itself
};

// Runs the script (UTF-8) on oSQX's database (opened already); the report
// goes to out (success) or err (failure).  The exit code of qz-db: 0 or 1.
int runDatabaseScript(TSQX &oSQX, const QByteArray &script, ScriptRunMode mode, QTextStream &out, QTextStream &err);

} // namespace qz
