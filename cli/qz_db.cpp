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
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (!args.isEmpty() && (args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h"))) {
        std::fputs(qz::helpText(qz::help::kGerman, qz::help::kEnglish), stdout);
        return qz::withStdoutWritten("qz-db", 0);
    }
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
