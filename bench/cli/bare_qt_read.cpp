// SPDX-License-Identifier: MIT
// bench_cli_bare_qt_read FILE STATEMENT: the rows of a SELECT on a SQLite file,
// read through Qt SQL's SQLite driver forward-only with values by index and
// written as "a;b;c" lines through one buffered stream.  It is what every
// program reading through Qt SQL costs at least, and so the floor under
// qz-db sql's peak memory.
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>
#include <QVariant>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_cli_bare_qt_read FILE STATEMENT\n");
        return 2;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setDatabaseName(QString::fromLocal8Bit(argv[1]));
    if (!db.open())
        return 1;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QString::fromLocal8Bit(argv[2])))
        return 1;
    QTextStream out(stdout);
    const int count = query.record().count();
    QString line;
    while (query.next()) {
        line.resize(0);
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                line += QLatin1Char(';');
            line += query.value(i).toString();
        }
        line += QLatin1Char('\n');
        out << line;
    }
    return 0;
}
