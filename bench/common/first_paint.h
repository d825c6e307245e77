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

} // namespace qz::bench
