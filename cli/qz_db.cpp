// SPDX-License-Identifier: MIT
// qz-db: see qz_db_commands.h.
#include "cli/qz_db_commands.h"
#include "cli/help_language.h"
#include "cli/stdout_written.h"
#include "cli/qz_db_help.h"
#include "platform/application_log.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    if (const auto answered = qz::answerStandardOption(argc, argv, "qz-db", qz::help::kGerman, qz::help::kEnglish))
        return *answered;
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // Errors are printed by the tool itself; the log file keeps them too.
    qz::FileApplicationLog log;
    log.setStderrEnabled(false);
    log.setDebugEnabled(false);
    const int iResult = qz::runQzDb(app.arguments().mid(1), out, err, &log);
    out.flush();
    err.flush();
    return qz::withStdoutWritten("qz-db", iResult);
}
