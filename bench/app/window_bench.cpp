// SPDX-License-Identifier: MIT
// Start-up of the test window: TForm3 (stored layout compiled from its .ui
// file, kit controls) against a bare window that holds the same number of
// plain Qt widgets, built in code with the same geometry, texts and font.
//
//   first-paint/...    in one process: create the window, show it, until its
//                      first paint has been delivered (then it is destroyed)
//   first-paint/pairs  the same, TForm3 and the bare window built in turn in
//                      every iteration and timed by the thread's CPU time, so
//                      that the load of a shared machine falls on both alike;
//                      the medians give the ratio checked against the target
//   process/...        a whole program start: this executable run as a child
//                      that creates the QApplication, the window, paints it
//                      once and exits (process creation included for both)
//
// The summary prints each pair as a ratio (target: TForm3 at most 1.3 times
// the bare window) and the widget counts of both windows.  Runs on the
// offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "app/frm_Kalkora.h"
#include "bench/common/first_paint.h"
#include "bench/common/ratio_report.h"
#include "platform/widgets/focus_frame.h"
#include "platform/widgets/tahoma_font.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>
#include <cstring>
#include <memory>
#include <string>

namespace {

// The bare window: the same tree as TForm3, every kit control replaced by a
// plain QWidget holding a QLabel and a QLineEdit (a QSpinBox for the zone).
std::unique_ptr<QWidget> makePlainWindow()
{
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle(QStringLiteral("Testprogramm für HOAI und AHO-Tabellen"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    window->setFont(font);
    window->resize(696, 411);
    auto *column = new QVBoxLayout(window.get());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    const auto field = [](QWidget *box, QRect geometry, const QString &caption, int labelWidth, QWidget *editor) {
        auto *holder = new QWidget(box);
        holder->setGeometry(geometry);
        auto *label = new QLabel(caption + QStringLiteral(" : "), holder);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setGeometry(0, 0, labelWidth, geometry.height());
        editor->setParent(holder);
        editor->setGeometry(labelWidth, 0, geometry.width() - labelWidth, geometry.height());
        label->setBuddy(editor);   // the Alt+letter mark of the caption leads to its field
    };
    // The texts of TForm3, with their Alt+letter marks.
    const char *const titles[] = {"Tabelle nach § &34 HOAI", "Tabelle nach § &43 HOAI", "Tabelle nach § &54 HOAI",
                                  "Tabelle nach § &207 HOAI", "Tabelle nach AH&O"};
    for (const char *title : titles) {
        auto *box = new QGroupBox(QString::fromUtf8(title));
        box->setFixedHeight(47);
        column->addWidget(box);
        field(box, QRect(3, 20, 132, 21), QStringLiteral("&aK"), 30, new QLineEdit);
        field(box, QRect(141, 20, 87, 21), QStringLiteral("&HOZ"), 40, new QSpinBox);
        auto *fee = new QLineEdit;
        fee->setReadOnly(true);
        field(box, QRect(234, 20, 199, 21), QStringLiteral("= Honorar&satz"), 100, fee);
        (new QPushButton(QStringLiteral("&Berechnen"), box))->setGeometry(590, 20, 101, 21);
    }
    column->addStretch();
    auto *panel = new QFrame;
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFixedHeight(33);
    column->addWidget(panel);
    auto *hidden = new QPushButton(QStringLiteral("qz intern: &Tabellenerstellung"), panel);
    hidden->setGeometry(532, 6, 159, 21);
    hidden->hide();
    return window;
}

std::unique_ptr<QWidget> makeForm()
{
    return std::make_unique<TForm3>();
}

using qz::bench::showUntilPainted;
using qz::bench::widgetCount;

template <std::unique_ptr<QWidget> (*Make)()>
void firstPaint(benchmark::State &state)
{
    for (auto _ : state) {
        std::unique_ptr<QWidget> window = Make();
        if (!showUntilPainted(*window)) {
            state.SkipWithError("the window was not painted within 5 s");
            return;
        }
        state.PauseTiming();
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

qz::bench::PaintPair g_pairs;

void firstPaintPairs(benchmark::State &state)
{
    g_pairs = qz::bench::firstPaintInTurn(state, makeForm, makePlainWindow);
    state.counters["TForm3_ms"] = g_pairs.form * 1e3;
    state.counters["bare_ms"] = g_pairs.plain * 1e3;
    state.counters["ratio"] = g_pairs.plain > 0 ? g_pairs.form / g_pairs.plain : 0;
}

// The child side of process/...: returns the exit code.
int runChild(const char *which)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "bench_app_window";
    char *argv[] = {name, nullptr};
    QApplication app(argc, argv);
    const bool form = std::strcmp(which, "TForm3") == 0;
    if (!form)
        qz::ensureTahomaFont();   // the same font, registered the same way
    std::unique_ptr<QWidget> window = form ? makeForm() : makePlainWindow();
    return showUntilPainted(*window) ? 0 : 1;
}

QString g_self;

void processStart(benchmark::State &state, const char *which)
{
    for (auto _ : state) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(g_self, {QStringLiteral("--child"), QString::fromLatin1(which)});
        if (!child.waitForFinished(30000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
            state.SkipWithError("the child did not paint its window");
            return;
        }
    }
}

// Wall-clock times in ms; the pairs' CPU time medians in seconds.
// The kit draws the focus around the focused field with a widget of its own
// (qz::FocusFrame); the bare window's fields draw theirs themselves, so that
// frame is counted apart.
void printSummary(const qz::bench::TimesReporter &times, int formWidgets, int focusFrames, int plainWidgets)
{
    std::printf("\nsummary (widgets: TForm3 %d, %d of them the focus frame, bare window %d%s)\n", formWidgets,
                focusFrames, plainWidgets, formWidgets - focusFrames == plainWidgets ? "" : ", NOT THE SAME");
    if (g_pairs.plain > 0) {
        const double ratio = g_pairs.form / g_pairs.plain;
        std::printf("  first-paint, in turn, CPU time medians: TForm3 %.2f ms, bare window %.2f ms, ratio %.2f "
                    "(target <= 1.3) %s\n",
                    g_pairs.form * 1e3, g_pairs.plain * 1e3, ratio, qz::bench::verdict(ratio, 1.3));
    }
    for (const char *kind : {"first-paint", "process"}) {
        const auto p = times.pair(std::string(kind) + "/TForm3", std::string(kind) + "/plain-widgets");
        if (!p)
            continue;
        std::printf("  %s, wall clock: TForm3 %.2f ms, bare window %.2f ms, ratio %.2f\n", kind, p->ours, p->base,
                    p->ratio());
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0)
        return runChild(argv[2]);

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    g_self = QCoreApplication::applicationFilePath();

    // One window of each first, so one-off costs (font registration, style,
    // resource registration) do not fall into either series, and the counts.
    int formWidgets = 0;
    int focusFrames = 0;
    int plainWidgets = 0;
    {
        std::unique_ptr<QWidget> form = makeForm();
        showUntilPainted(*form);
        formWidgets = widgetCount(*form);
        focusFrames = int(form->findChildren<qz::FocusFrame *>().size());
        std::unique_ptr<QWidget> plain = makePlainWindow();
        showUntilPainted(*plain);
        plainWidgets = widgetCount(*plain);
    }

    benchmark::RegisterBenchmark("first-paint/TForm3", firstPaint<makeForm>)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("first-paint/plain-widgets", firstPaint<makePlainWindow>)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("first-paint/pairs", firstPaintPairs)->Unit(benchmark::kMillisecond)->Iterations(300);
    benchmark::RegisterBenchmark("process/TForm3", processStart, "TForm3")
        ->Unit(benchmark::kMillisecond)
        ->Iterations(20);
    benchmark::RegisterBenchmark("process/plain-widgets", processStart, "plain")
        ->Unit(benchmark::kMillisecond)
        ->Iterations(20);

    qz::bench::TimesReporter times;
    return qz::bench::runBenchmarks(argc, argv, times, [&] { printSummary(times, formWidgets, focusFrames, plainWidgets); });
}
