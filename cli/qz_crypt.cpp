// SPDX-License-Identifier: MIT
// qz-crypt: see qz_crypt_commands.h.
#include "cli/qz_crypt_commands.h"
#include "cli/help_language.h"
#include "cli/stdout_written.h"
#include "cli/qz_crypt_help.h"

#include <QCoreApplication>
#include <cstdio>

// Lets answerStandardOption reply before any Qt object exists, otherwise passes the arguments
// after the program name and the three standard streams to runQzCrypt, flushing both output
// streams before withStdoutWritten settles the exit code.
int main(int argc, char **argv)
{
    if (const auto answered = qz::answerStandardOption(argc, argv, "qz-crypt", qz::help::kGerman, qz::help::kEnglish))
        return *answered;
    QCoreApplication app(argc, argv);
    QTextStream in(stdin);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int iResult = qz::runQzCrypt(app.arguments().mid(1), in, out, err);
    out.flush();
    err.flush();
    return qz::withStdoutWritten("qz-crypt", iResult);
}
