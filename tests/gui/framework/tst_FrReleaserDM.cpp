/*
 * Tests how closed screens are detached at once and freed later by the releaser. A closed screen
 * joins a queue, and each tick of Timer1Timer frees at most the first one, provided no work and no
 * deferred call of that screen is outstanding. The tests fire the ticks by hand and watch the
 * screens through QPointers, which become null on deletion. Gates hold a work inside its worker
 * thread, so a screen can be closed at a known moment while its work is running.
 */
#include "ScreenWorld.h"

#include "framework/HelperDebug.h"
#include "support/TestMain.h"

#include <QPointer>

namespace {

// Has a class name of its own, so its reports can be told from those about other screens.
class TBlockedFr : public TServicesFr
{
    Q_OBJECT
public:
    using TServicesFr::TServicesFr;
};

// Collects the debug log lines that the releaser writes.
QStringList gdebugLines;
void CollectDebug(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtDebugMsg)
        gdebugLines << text;
}

// Counts the collected lines that name the given class in the releaser's report; the text before
// the bracket is left out of the match.
int Reports(const QString &className)
{
    return int(gdebugLines.filter(QStringLiteral(") Cannot release %1 !").arg(className)).size());
}

} // namespace

class tst_FrReleaserDM : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void closedScreensAreFreedOnePerTickInClosingOrder()
    {
        ScreenWorld world;
        QList<QPointer<TServicesFr>> screens;
        for (int i = 0; i < 3; ++i)
            screens << new TServicesFr(&world.mainForm);
        int idle = 0;
        // The idle callback must come once, after the last screen is gone, and with a null sender.
        world.releaser.SetOnIdle([&](QObject *sender) {
            QVERIFY(!sender);
            ++idle;
        });
        for (TServicesFr *screen : screens) {
            world.releaser.CloseFree(screen);
            QVERIFY(!screen->parent());
            QVERIFY(!screen->isVisible());
        }
        QCOMPARE(world.mainForm.prevTabs, 3);
        QVERIFY(world.releaser.TimerActive());
        for (int tick = 1; tick <= 3; ++tick) {
            world.releaser.Timer1Timer();
            // After tick 1 only the first screen is gone, after tick 2 the first two, so both the
            // closing order and the limit of one per tick are checked.
            for (int i = 0; i < 3; ++i)
                QCOMPARE(screens[i].isNull(), i < tick);
            QCOMPARE(idle, tick == 3 ? 1 : 0);
        }
        // With the queue empty the timer stops; the next close has to start it again.
        QVERIFY(!world.releaser.TimerActive());
    }

    // The closed screen waits for its running work, and the screen closed after it waits
    // behind it. The work still reports to the closed screen, which is detached but alive
    // then: its result arrives, and a failure (a change that went wrong just after the close)
    // reaches the user.
    void aRunningWorkKeepsItsScreenAndThoseBehindIt_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("result arrives") << false;
        QTest::newRow("failure is shown") << true;
    }
    void aRunningWorkKeepsItsScreenAndThoseBehindIt()
    {
        QFETCH(bool, fails);
        ScreenWorld world;
        QPointer<TServicesFr> busy = new TServicesFr(&world.mainForm);
        QPointer<TServicesFr> idle = new TServicesFr(&world.mainForm);
        Gate gate;
        bool deliveredDetached = false;
        busy->Call<Value>(
                [&](int) -> std::unique_ptr<Value> {
                    gate.Pass();
                    if (fails)
                        throw Exception("Beleg konnte nicht gespeichert werden");
                    return std::make_unique<Value>();
                },
                [&](Value *) { deliveredDetached = busy && !busy->parent(); }, "speichern");
        // Waits until the work is inside the gate. Without it the screen could be closed before
        // the work has begun, which would be another case.
        QVERIFY(gate.WaitEntered());
        world.releaser.CloseFree(busy);
        world.releaser.CloseFree(idle);
        // Two ticks would be enough to free both screens. The second has no work, so only its
        // place in the queue keeps it alive.
        world.releaser.Timer1Timer();
        world.releaser.Timer1Timer();
        QVERIFY(busy && idle);

        gate.Open();
        QVERIFY(world.CallsEnded());
        QTRY_VERIFY_WITH_TIMEOUT(!busy->ActionsRunning(), 10000);
        QCOMPARE(deliveredDetached, !fails);
        QCOMPARE(world.Dialog()->isVisible(), fails);
        if (fails)
            QCOMPARE(world.Dialog()->Text(),
                     QStringLiteral("Beleg konnte nicht gespeichert werden"));
        // The queue moves again once the work has ended, one screen per tick and still in closing
        // order.
        world.releaser.Timer1Timer();
        QVERIFY(!busy);
        QVERIFY(idle);
        world.releaser.Timer1Timer();
        QVERIFY(!idle);
    }

    void aBlockedScreenIsReportedOnEveryEleventhTick()
    {
        if (THelperDebug::IsDebug())
            QSKIP("under a debugger the report is an error instead of a log line");
        ScreenWorld world;
        QPointer<TServicesFr> screen = new TBlockedFr(&world.mainForm);
        Gate gate;
        screen->Call<Value>(
                [&](int) {
                    gate.Pass();
                    return std::make_unique<Value>();
                },
                {}, "hängt");
        QVERIFY(gate.WaitEntered());
        world.releaser.CloseFree(screen);
        // Cleared just before the handler is installed, so only lines written during the ticks are
        // counted.
        gdebugLines.clear();
        QtMessageHandler previous = qInstallMessageHandler(CollectDebug);
        QList<int> reportsAfter;
        for (int tick = 1; tick <= 22; ++tick) {
            world.releaser.Timer1Timer();
            reportsAfter << Reports("TBlockedFr");
        }
        // Put back before the comparisons, because a failed one returns at once and would leave
        // the collector installed for later tests.
        qInstallMessageHandler(previous);
        // The index is the tick number less one: no report after tick 10, the first at tick 11,
        // still one after tick 21, the second at tick 22.
        QCOMPARE(reportsAfter[9], 0);
        QCOMPARE(reportsAfter[10], 1);
        QCOMPARE(reportsAfter[20], 1);
        QCOMPARE(reportsAfter[21], 2);
        QVERIFY(screen);
        gate.Open();
        QVERIFY(world.CallsEnded());
        QTRY_VERIFY_WITH_TIMEOUT(!screen->ActionsRunning(), 10000);
        world.releaser.Timer1Timer();
        QVERIFY(!screen);
    }

    // A work that fails after its screen closed queues a retry while no work of the screen
    // runs; the screen is freed, and the retry never runs for it.
    void aRetryQueuedAfterTheCloseNeverRuns()
    {
        // A single worker makes the order certain: a work that is queued later cannot start while
        // another one holds the worker.
        ScreenWorld world(1);
        world.caller.retry = true;
        QPointer<TServicesFr> screen = new TServicesFr(&world.mainForm);
        TServicesFr other;
        Gate first, blocker;
        // Atomic because the worker thread counts while the test thread reads.
        std::atomic_int attempts{0};
        bool failedDelivered = false;
        screen->Call<Value>(
                [&](int) -> std::unique_ptr<Value> {
                    ++attempts;
                    first.Pass();
                    throw Exception("Verbindung unterbrochen");
                },
                {}, [&](const Exception &) { failedDelivered = true; }, "laden");
        QVERIFY(first.WaitEntered());
        // Queued before the first work is let go, so it is ahead of the retry and takes the worker
        // next.
        other.Call<Value>(
                [&](int) {
                    blocker.Pass();
                    return std::make_unique<Value>();
                },
                {}, "fremd");
        world.releaser.CloseFree(screen);
        first.Open();
        // The retry now waits behind the other screen's work, which holds the only worker.
        QVERIFY(blocker.WaitEntered());
        QVERIFY(!screen->ActionsRunning());
        world.releaser.Timer1Timer();
        QVERIFY(!screen);
        blocker.Open();
        QVERIFY(world.CallsEnded());
        // One attempt means that the retry was dropped with its screen. The failure callback is
        // not called either, as its receiver is gone.
        QCOMPARE(attempts.load(), 1);
        QVERIFY(!failedDelivered);
    }

    void aDeferredCallbackOfAClosedScreenRunsBeforeTheScreenIsFreed()
    {
        ScreenWorld world;
        QPointer<TServicesFr> screen = new TServicesFr(&world.mainForm);
        auto *field = new QWidget(screen);
        bool ranWhileAlive = false;
        // The call is queued for a child widget of the screen, so the releaser has to look at the
        // whole screen and not just at its top widget.
        world.threadDM.XCall(field, [&] { ranWhileAlive = !screen.isNull(); });
        world.releaser.CloseFree(screen);
        // This tick finds the call still waiting and must leave the screen alone; freeing it here
        // would lose the call.
        world.releaser.Timer1Timer();
        QVERIFY(screen);
        world.threadDM.timerXCallTimer();
        QVERIFY(ranWhileAlive);
        world.releaser.Timer1Timer();
        QVERIFY(!screen);
    }

    // The screen leaves its tab but does not enter the queue, so the timer stays off and the
    // caller keeps ownership. That is why the test deletes the screen itself.
    void closeNotFreeOnlyDetaches()
    {
        ScreenWorld world;
        auto *screen = new TServicesFr(&world.mainForm);
        screen->SetAvoidDestroy(true);
        world.releaser.CloseNotFree(screen);
        QVERIFY(!screen->parent());
        QCOMPARE(world.mainForm.prevTabs, 1);
        QVERIFY(!world.releaser.TimerActive());
        QCOMPARE(world.releaser.WaitingCount(), 0);
        delete screen;
    }
};

VELKORA_TEST_MAIN(tst_FrReleaserDM)
#include "tst_FrReleaserDM.moc"
