// qz-crypt: see qz_crypt_commands.h.
#include "cli/qz_crypt_commands.h"
#include "cli/help_language.h"
#include "cli/stdout_written.h"
#include "cli/qz_crypt_help.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (!args.isEmpty() && (args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h"))) {
        std::fputs(qz::helpText(qz::help::kGerman, qz::help::kEnglish), stdout);
        return qz::withStdoutWritten("qz-crypt", 0);
    }
    QTextStream in(stdin);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int iResult = qz::runQzCrypt(app.arguments().mid(1), in, out, err);
    out.flush();
    err.flush();
    return qz::withStdoutWritten("qz-crypt", iResult);
}
