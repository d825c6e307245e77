// SPDX-License-Identifier: MIT
// qz-demo's first paint: the demo form as qz-demo builds it (stored form, kit
// controls, the profile's SQLite database opened and the first person shown)
// against the bare window of plain Qt widgets with the same layout, texts and
// size (bare_demo_widgets.h), which opens the same SQLite file with
// QSqlDatabase and reads the first person with one QSqlQuery, as a plain Qt
// program would; each created, shown and run until its first paint has been
// delivered, then destroyed (both close their database connection with the
// window).  The two are built in turn in every
// iteration and timed by the thread's CPU time, so that the load of a shared
// machine falls on both alike.  The profile and database are made once before
// (in a temporary home, as qz-demo makes them on its first start).
//   process/...   a whole program start to the first paint: this executable
//                 run as a child that does what qz-demo's main does (or
//                 finds the database file and builds the bare window), paints
//                 once and exits, the two in turn,
//                 timed by the wall clock (process creation included for both)
// Target: the demo at most 1.2 times the bare window, in both.  Offscreen
// unless QT_QPA_PLATFORM says otherwise.
#include "bench/common/first_paint.h"
#include "bench/common/ratio_report.h"
#include "bench/demo/bare_demo_widgets.h"
#include "demo/demo_form.h"
#include "demo/demo_setup.h"
#include "platform/application_log.h"
#include "platform/widgets/application_setup.h"
#include "Sys/cprg_UserLogin.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QEvent>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

TUserLogin *g_profile = nullptr;
qz::FileApplicationLog *g_log = nullptr;
QString g_databaseFile;   // the profile's SQLite file, which the bare window reads too

using qz::bench::showUntilPainted;

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) * 1e-6;
}

std::unique_ptr<QWidget> makeDemoForm()
{
    return std::make_unique<qz::demo::DemoForm>(g_profile, g_log);
}

std::unique_ptr<QWidget> makeBareWindow()
{
    return qz::bench::makeBareDemoWindow(g_databaseFile);
}

// One window's first paint in CPU ms; negative when it was not painted.
double timedFirstPaint(std::unique_ptr<QWidget> (*make)())
{
    const double start = threadCpuMs();
    std::unique_ptr<QWidget> window = make();
    const bool painted = showUntilPainted(*window);
    const double ms = threadCpuMs() - start;
    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return painted ? ms : -1;
}

// Both windows in every iteration, each reported through its own manual time.
void firstPaint(benchmark::State &state, bool demo)
{
    for (auto _ : state) {
        const double demoMs = timedFirstPaint(makeDemoForm);
        const double bareMs = timedFirstPaint(makeBareWindow);
        if (demoMs < 0 || bareMs < 0) {
            state.SkipWithError("a window was not painted within 5 s");
            return;
        }
        state.SetIterationTime((demo ? demoMs : bareMs) / 1e3);
    }
}

QString g_self;

// The child side of process/...: qz-demo's start (profile, database, form) or
// the bare window, shown until painted; the exit code.
int runChild(int argc, char **argv, bool demo)
{
    QApplication app(argc, argv);
    std::unique_ptr<QWidget> window;
    TUserLogin profile;
    qz::FileApplicationLog log;
    if (demo) {
        qz::setUpApplication(app, QStringLiteral("qz-demo"));
        const qz::demo::DemoPaths paths = qz::demo::standardPaths();
        if (!qz::demo::ensureProfile(paths).isEmpty())
            return 1;
        qz::demo::readProfile(profile, paths.profileFile);
        log.setDebugEnabled(false);
        window = std::make_unique<qz::demo::DemoForm>(&profile, &log);
    } else {
        QCoreApplication::setApplicationName(QStringLiteral("qz-demo"));
        window = qz::bench::makeBareDemoWindow(qz::bench::bareDemoDatabaseFile());
    }
    return showUntilPainted(*window) ? 0 : 1;
}

bool runOnce(const char *which, double &ms)
{
    QElapsedTimer clock;
    clock.start();
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(g_self, {QStringLiteral("--child"), QString::fromLatin1(which)});
    const bool ok = child.waitForFinished(30000) && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    ms = double(clock.nsecsElapsed()) / 1e6;
    return ok;
}

// Both program starts in every iteration, each reported through its own manual time.
void processStart(benchmark::State &state, bool demo)
{
    for (auto _ : state) {
        double demoMs = 0, bareMs = 0;
        if (!runOnce("demo", demoMs) || !runOnce("bare", bareMs)) {
            state.SkipWithError("a child did not paint its window");
            return;
        }
        state.SetIterationTime((demo ? demoMs : bareMs) / 1e3);
    }
}

} // namespace

int main(int argc, char **argv)
{
    // A child runs in the home its parent made (the profile and database there).
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0) {
        int childArgc = 1;
        return runChild(childArgc, argv, std::strcmp(argv[2], "demo") == 0);
    }
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_STATE_HOME", (home.path() + QStringLiteral("/state")).toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    g_self = QCoreApplication::applicationFilePath();
    qz::setUpApplication(app, QStringLiteral("qz-demo"));
    const qz::demo::DemoPaths paths = qz::demo::standardPaths();
    if (const QString error = qz::demo::ensureProfile(paths); !error.isEmpty()) {
        std::fprintf(stderr, "bench_demo_window: %s\n", qPrintable(error));
        return 1;
    }
    TUserLogin profile;
    qz::demo::readProfile(profile, paths.profileFile);
    qz::FileApplicationLog log;
    log.setDebugEnabled(false);
    g_profile = &profile;
    g_log = &log;
    g_databaseFile = paths.databaseFile;
    {   // the database and its tables made once, as on qz-demo's first start
        qz::demo::DemoForm first(&profile, &log);
        if (!first.openError().isEmpty()) {
            std::fprintf(stderr, "bench_demo_window: %s\n", qPrintable(first.openError()));
            return 1;
        }
    }
    benchmark::RegisterBenchmark("first-paint/qz-demo", firstPaint, true)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("first-paint/bare-window", firstPaint, false)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("process/qz-demo", processStart, true)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("process/bare-window", processStart, false)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
    qz::bench::TimesReporter times;
    return qz::bench::runBenchmarks(argc, argv, times, [&] {
        std::printf("\nsummary (to the first paint, ms: CPU time in the process, wall time of a program start; "
                    "median [lowest..highest] of the repetitions)\n");
        qz::bench::printRatio(times, "first-paint/qz-demo vs first-paint/bare-window", "first-paint/qz-demo",
                              "first-paint/bare-window", 1.2, "ms");
        qz::bench::printRatio(times, "process/qz-demo vs process/bare-window", "process/qz-demo", "process/bare-window",
                              1.2, "ms");
    });
}
