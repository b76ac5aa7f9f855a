/*
 * Checks the two callback queues that bring work to the GUI thread one piece at a time. XCall
 * posts to the fast queue and XCallLong to the slow one, each post tied to an owner object, and
 * each queue is emptied by its own timer method. Most tests switch the timers to manual and call
 * these methods themselves, so the number of ticks is exact; the last test lets the real timers
 * run in the event loop.
 */
#include "services/ThreadDM.h"

#include "framework/Exception.h"
#include "framework/GuiThread.h"
#include "support/TestMain.h"

#include <QTest>
#include <QThread>
#include <QTimer>

#include <thread>

class tst_ThreadDM : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Posting order, one per tick; a callback's own post goes behind those already queued.
    void callbacksRunOnePerTickInPostingOrder()
    {
        TThreadDM dm(TThreadDM::Options{.manualTicks = true});
        QObject owner;
        QStringList ran;
        dm.XCall(&owner, [&] {
            // When "1" runs, "2" and "3" are already waiting, so "4" needs the fourth tick.
            // Posting from inside a running callback must therefore be allowed.
            ran << "1";
            dm.XCall(&owner, [&] { ran << "4"; });
        });
        dm.XCall(&owner, [&] { ran << "2"; });
        dm.XCall(&owner, [&] { ran << "3"; });
        QVERIFY(ran.isEmpty());
        for (const QStringList &expected :
             {QStringList{"1"}, {"1", "2"}, {"1", "2", "3"}, {"1", "2", "3", "4"}}) {
            dm.timerXCallTimer();
            QCOMPARE(ran, expected);
        }
        // A tick on an empty queue does nothing.
        dm.timerXCallTimer();
        QCOMPARE(ran.size(), 4);
    }

    void cancelXCallsRemovesOneOwnersCallbacksFromTheFastQueueOnly()
    {
        TThreadDM dm(TThreadDM::Options{.manualTicks = true});
        QObject a, b;
        QStringList ran;
        for (const char *name : {"a1", "b1", "a2", "b2", "a3"}) {
            QObject *owner = name[0] == 'a' ? &a : &b;
            dm.XCall(owner, [&ran, name] { ran << name; });
        }
        dm.XCallLong(&a, [&] { ran << "lang"; });
        dm.CancelXCalls(&a);
        // Two callbacks are left for five ticks; the spare ticks would reveal a cancelled one that
        // was only delayed.
        for (int i = 0; i < 5; ++i)
            dm.timerXCallTimer();
        QCOMPARE(ran, (QStringList{"b1", "b2"}));
        // The slow callback of the same owner is still there, because CancelXCalls leaves that
        // queue alone.
        dm.timerXCallLongerTimer();
        QCOMPARE(ran, (QStringList{"b1", "b2", "lang"}));
    }

    void aFailingCallbackRunsOnceAndTheNextRunsOnTheNextTick()
    {
        TThreadDM dm(TThreadDM::Options{.manualTicks = true});
        QObject owner;
        QStringList reported;
        // The handler is global and refers to a local variable, so it has to be reset before the
        // test returns.
        GuiThread::SetApplicationExceptionHandler(
                [&](const std::exception &e) { reported << QString::fromUtf8(e.what()); });
        int failing = 0;
        bool next = false;
        dm.XCall(&owner, [&] {
            ++failing;
            throw Exception("Scanner nicht bereit");
        });
        dm.XCall(&owner, [&] { next = true; });
        // The exception does not leave the timer method; it goes to the handler. The failing
        // callback uses up this tick, so the second one has to wait.
        dm.timerXCallTimer();
        QCOMPARE(reported, QStringList{"Scanner nicht bereit"});
        QVERIFY(!next);
        dm.timerXCallTimer();
        QVERIFY(next);
        QCOMPARE(failing, 1);
        GuiThread::SetApplicationExceptionHandler({});
    }

    // Posted on behalf of an object that is gone: nothing is left to act on.
    void callbacksOfADestroyedOwnerAreDropped()
    {
        TThreadDM dm(TThreadDM::Options{.manualTicks = true});
        QObject kept;
        auto *gone = new QObject;
        // Deleted together with its parent, so its callback must vanish as well although nobody
        // deletes it by name.
        auto *child = new QObject(gone);
        QStringList ran;
        dm.XCall(gone, [&] { ran << "gone"; });
        dm.XCall(child, [&] { ran << "child"; });
        dm.XCall(&kept, [&] { ran << "kept"; });
        QVERIFY(dm.HasPendingXCalls(gone));
        delete gone;
        QVERIFY(!dm.HasPendingXCalls(gone));
        // One tick is enough for "kept": the dropped callbacks ahead of it do not use up ticks.
        dm.timerXCallTimer();
        QCOMPARE(ran, QStringList{"kept"});
    }

    // With the real timers: a post from a worker thread runs on the GUI thread, and the slow
    // queue's timer starts with its first post.
    void aCallbackPostedFromAWorkerRunsOnTheGuiThread()
    {
        TThreadDM dm;
        QVERIFY(dm.timerXCall()->isActive());
        QCOMPARE(dm.timerXCall()->interval(), 50);
        QVERIFY(!dm.timerXCallLonger()->isActive());
        QObject owner;
        std::atomic_bool ranOnGui{false};
        std::atomic_bool ran{false};
        std::thread worker([&] {
            dm.XCall(&owner, [&] {
                ranOnGui = GuiThread::IsGuiThread();
                ran = true;
            });
        });
        // The GUI thread is blocked here, so XCall must return without waiting for its callback,
        // or the join would never end.
        worker.join();
        // Runs the event loop while it waits, which lets the 50 ms timer fire.
        QTRY_VERIFY_WITH_TIMEOUT(ran.load(), 10000);
        QVERIFY(ranOnGui.load());

        bool slow = false;
        dm.XCallLong(&owner, [&] { slow = true; });
        QVERIFY(dm.timerXCallLonger()->isActive());
        QTRY_VERIFY_WITH_TIMEOUT(slow, 10000);
    }
};

VELKORA_TEST_MAIN(tst_ThreadDM)
#include "tst_ThreadDM.moc"
