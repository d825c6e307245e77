// qz-crypt: see qz_crypt_commands.h.
#include "cli/qz_crypt_commands.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream in(stdin);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int iResult = qz::runQzCrypt(app.arguments().mid(1), in, out, err);
    out.flush();
    err.flush();
    return iResult;
}
