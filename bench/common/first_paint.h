#pragma once
// SPDX-License-Identifier: MIT
// The first paint of a window, as the window benchmarks time it: shown, then
// the event loop runs until the window's own paint event has come (Qt paints
// the children in the same pass, so the whole window has been drawn).

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <vector>

namespace qz::bench {

// Notes the first paint event of the object it watches.
class FirstPaint : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

// Shows the window and runs the event loop until it has been painted (at
// most five seconds); false when it never was.
inline bool showUntilPainted(QWidget &window)
{
    FirstPaint probe;
    window.installEventFilter(&probe);
    window.show();
    QElapsedTimer guard;
    guard.start();
    while (!probe.painted && guard.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    window.removeEventFilter(&probe);
    return probe.painted;
}

// The window and every widget in it.
inline int widgetCount(QWidget &window)
{
    return int(window.findChildren<QWidget *>().size()) + 1;
}

// CPU time of the calling thread, in seconds.
inline double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The medians of a form and its bare window, timed in turn.
struct PaintPair {
    double form = 0;    // seconds of thread CPU time
    double plain = 0;
};

// Builds and paints the form and the bare window in turn, once each per
// iteration, on the thread's CPU clock (so the two share whatever else the
// machine does); the medians of both, or zeros with the state marked as
// failed when a window was not painted within 5 s.
inline PaintPair firstPaintInTurn(benchmark::State &state, std::unique_ptr<QWidget> (*makeForm)(),
                                  std::unique_ptr<QWidget> (*makePlain)())
{
    std::vector<double> form;
    std::vector<double> plain;
    const auto timed = [](std::unique_ptr<QWidget> (*make)(), std::vector<double> &samples) {
        const double start = threadCpuSeconds();
        std::unique_ptr<QWidget> window = make();
        const bool painted = showUntilPainted(*window);
        samples.push_back(threadCpuSeconds() - start);
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return painted;
    };
    for (auto _ : state) {
        if (!timed(makeForm, form) || !timed(makePlain, plain)) {
            state.SkipWithError("a window was not painted within 5 s");
            return {};
        }
    }
    return {median(form), median(plain)};
}

} // namespace qz::bench
