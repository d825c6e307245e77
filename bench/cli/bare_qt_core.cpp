// SPDX-License-Identifier: MIT
// bench_cli_bare_qt_core TEXT: prints TEXT through a QString, and nothing else.
// It is what starting any program on Qt Core costs at least (the dynamic
// loader binding Qt Core, ICU, GLib and the rest), and so the floor under one
// hoai-fee lookup.
#include <QString>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_cli_bare_qt_core TEXT\n");
        return 2;
    }
    std::puts(QString::fromLocal8Bit(argv[1]).toLocal8Bit().constData());
    return 0;
}
