// SPDX-License-Identifier: MIT
// The yardstick of qz-demo's start-up memory: the bare window of plain Qt
// widgets (bare_demo_widgets.h), which reads qz-demo's first person from
// qz-demo's SQLite file (in the same home).  It shows the window and runs
// until it is ended, like qz-demo; scripts/bench.sh ends both after their first paint and
// compares their peak resident memory (target: qz-demo at most 1.3 times this window).
#include "bench/demo/bare_demo_widgets.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qz-demo"));
    const std::unique_ptr<QWidget> window = qz::bench::makeBareDemoWindow(qz::bench::bareDemoDatabaseFile());
    window->show();
    return app.exec();
}
