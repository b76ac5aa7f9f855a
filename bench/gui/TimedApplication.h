#pragma once

// An application with a stopwatch on the GUI thread for the screen benchmarks: every event
// the GUI thread's event loop delivers, and every step a benchmark runs there through Task(), is
// one GUI-thread task. It adds up the busy time, keeps the longest task and counts the long ones.

#include <QApplication>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <functional>

class TTimedApplication : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        // Worker threads with event loops deliver their events through here too: their work
        // (decoding pictures, reading answers) is not the GUI thread's, and the stopwatch's
        // fields belong to the GUI thread alone.
        if (QThread::currentThread() != thread())
            return QApplication::notify(receiver, event);
        bool handled = false;
        Task([&] { handled = QApplication::notify(receiver, event); });
        return handled;
    }

    // Runs work as one GUI-thread task (nested events belong to it).
    void Task(const std::function<void()> &work)
    {
        if (fdepth > 0) {
            work();
            return;
        }
        ++fdepth;
        const auto t0 = std::chrono::steady_clock::now();
        work();
        --fdepth;
        const double ms
                = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                          .count();
        busyMs += ms;
        longestMs = std::max(longestMs, ms);
        if (ms > longTaskMs)
            ++longTasks;
    }

    static TTimedApplication *Instance()
    {
        return static_cast<TTimedApplication *>(QCoreApplication::instance());
    }

    double busyMs = 0;      // all tasks so far
    double longestMs = 0;   // the longest task since it was last set to 0
    double longTaskMs = 50; // a task longer than this counts as long
    int longTasks = 0;      // long tasks since it was last set to 0

private:
    int fdepth = 0;
};
