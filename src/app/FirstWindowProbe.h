#pragma once

// For the start-up benchmark (bench/app): with the environment variable VELKORA_STARTUP_PROBE
// set, the program writes "first window" to its standard error as soon as its window has been
// painted for the first time, and ends at once. Without the variable nothing happens. Header
// only and Qt only, so the benchmark's bare Qt program uses the very same probe.

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace FirstWindowProbe {

class TProbe : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !fseen) {
            fseen = true;
            // After the paint event has been handled, when the picture has gone out.
            QTimer::singleShot(0, [] {
                std::fputs("first window\n", stderr);
                std::fflush(stderr);
                std::_Exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool fseen = false;
};

// Call before the window is shown.
inline void Arm(QWidget *window)
{
    if (qEnvironmentVariableIsEmpty("VELKORA_STARTUP_PROBE"))
        return;
    window->installEventFilter(new TProbe(window));
}

} // namespace FirstWindowProbe
