/*
 * Runs jobs on a queuing thread farmer and checks what a multi-call promises: retries, queue
 * order, result order, cancellation, shutdown and one end notification per call. Works run on
 * worker threads, while the done or failure callback is run on the GUI thread, which here is the
 * test's own thread. A test therefore submits its works and then waits with QTRY_COMPARE, which
 * keeps the event loop turning, until the ended counter reaches the expected number. Tests that
 * depend on order use a single worker and usually hold it with a blocker until everything is
 * queued.
 */
#include "framework/AdvancedThreadFarmer.h"
#include "framework/GuiThread.h"
#include "support/TestMain.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <atomic>
#include <latch>
#include <mutex>
#include <thread>

using namespace std::chrono_literals;

namespace {

// A result that counts how many of its kind are alive, to see the holder free it.
struct Result
{
    // Each construction here is matched by one decrement in the destructor. A copied Result would
    // be counted down without having been counted up, so results travel as unique_ptr or plain
    // pointer.
    Result(int v, std::atomic_int &alive)
        : value(v)
        , falive(alive)
    {
        ++falive;
    }
    ~Result() { --falive; }
    int value;
    // A reference to the test's counter, which must outlive every Result. It is atomic because
    // works build results on worker threads while the test reads the count on its own thread.
    std::atomic_int &falive;
};

// A queuing farmer whose created and ended notifications are counted; the counters outlive it.
struct Counters
{
    // Both are atomic, so a notification may come from another thread than the one the test reads
    // on. After a test has waited, each multi-call should have added exactly one to either
    // counter.
    std::atomic_int created{0};
    std::atomic_int ended{0};
};

// With maxworkers 1 the works run one after another and their order can be checked; with 4 they
// can overlap. The notifications are set before the farmer is handed out, so no multi-call can
// slip past the counters, which are captured by reference.
std::unique_ptr<TQueuingThreadFarmer> MakeFarmer(int maxworkers, Counters &counters)
{
    auto farmer = std::make_unique<TQueuingThreadFarmer>(
            [](TThreadPool *tp) { return std::make_unique<TWorkerThread>(QString(), tp); },
            maxworkers);
    farmer->SetOnCallCreated([&counters](const TMCInfo &) { ++counters.created; });
    farmer->SetOnCallDestroyed([&counters](const TMCInfo &) { ++counters.ended; });
    return farmer;
}

// Records the order in which works ran. Workers append under the mutex, and Entries() returns a
// copy taken under the same mutex, so the test can compare it without holding the lock.
struct CallJournal
{
    void Add(const QString &entry)
    {
        std::lock_guard guard(mutex);
        entries << entry;
    }
    QStringList Entries()
    {
        std::lock_guard guard(mutex);
        return entries;
    }
    std::mutex mutex;
    QStringList entries;
};

bool OnGuiThread()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Occupies the only worker of a farm until Release().
struct Blocker
{
    // Returns only when the worker is already inside the blocking job. Whatever is submitted next
    // therefore has to queue, and it cannot start before Release(). The job captures this, so the
    // blocker must stay in place until the job has left the gate.
    explicit Blocker(TSimpleThreadFarmer &farmer)
    {
        farmer.DoWork(
                nullptr,
                [this] {
                    running.count_down();
                    gate.wait();
                },
                "blocker", false);
        running.wait();
    }
    // To be called once: the latch starts at 1 and must not be counted below zero. Until then the
    // farm's single worker does nothing else.
    void Release() { gate.count_down(); }
    std::latch running{1};
    std::latch gate{1};
};

} // namespace

class tst_MultiCall : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The works are submitted with 8 retries, so a work runs at most 1 + 8 = 9 times. Eight
    // failures still leave the ninth run to succeed, while nine failures use up all the runs.
    void retriesAndTimings_data()
    {
        QTest::addColumn<int>("failures");
        QTest::addColumn<bool>("stopFlag");
        QTest::addColumn<int>("runs");
        QTest::addColumn<bool>("completes");
        QTest::newRow("succeeds at once") << 0 << false << 1 << true;
        QTest::newRow("fails 8 times, succeeds on the 9th run") << 8 << false << 9 << true;
        QTest::newRow("fails 9 times") << 9 << false << 9 << false;
        QTest::newRow("keeps failing") << 100 << false << 9 << false;
        QTest::newRow("stop flag prevents retries") << 5 << true << 1 << false;
    }

    void retriesAndTimings()
    {
        QFETCH(int, failures);
        QFETCH(bool, stopFlag);
        QFETCH(int, runs);
        QFETCH(bool, completes);
        Counters counters;
        std::atomic_int alive{0};
        std::atomic_int ran{0};
        int doneCalls = 0, failCalls = 0;
        bool callbacksOnGui = true;
        int resultValue = -1;
        QString lastError;
        {
            auto farmer = MakeFarmer(4, counters);
            auto mc = farmer->DoWorkAdvancedAF<Result>(
                    nullptr,
                    [&](int retry, bool &stop) {
                        ++ran;
                        // retry is 0 on the first run. With failures = 8 the runs 0 to 7 throw and
                        // run 8 returns the result; with failures = 9 run 8 throws as well and the
                        // work has failed for good.
                        if (retry < failures) {
                            // Has to be set before the throw; stop is a reference, so the value
                            // survives the exception.
                            stop = stopFlag;
                            throw Exception(QStringLiteral("Versuch %1").arg(retry));
                        }
                        return std::make_unique<Result>(42, alive);
                    },
                    "arbeit",
                    [&](Result *r) {
                        ++doneCalls;
                        resultValue = r->value;
                        // Collected with &= so that one call on a wrong thread is enough to fail
                        // the check later.
                        callbacksOnGui &= OnGuiThread();
                    },
                    [&](const Exception &e) {
                        ++failCalls;
                        lastError = e.Message();
                        callbacksOnGui &= OnGuiThread();
                    },
                    8, true);
            // Waiting on ended rather than on a callback means that both outcomes are covered by
            // one condition. The event loop turning in here is what lets the callbacks run on this
            // thread.
            QTRY_COMPARE_WITH_TIMEOUT(counters.ended.load(), 1, 60000);
            QCOMPARE(ran.load(), runs);
            QCOMPARE(doneCalls, completes ? 1 : 0);
            QCOMPARE(failCalls, completes ? 0 : 1);
            QVERIFY(callbacksOnGui);
            // The failure callback gets the error of the last run, not of the first: "Versuch 8"
            // after nine runs, "Versuch 0" when the stop flag ended it after one.
            if (completes)
                QCOMPARE(resultValue, 42);
            else
                QCOMPARE(lastError, QStringLiteral("Versuch %1").arg(runs - 1));
            // mc still holds the multi-call at this point, so the result must be released when the
            // call ends and not when its last owner lets go.
            QCOMPARE(alive.load(), 0); // the holder freed the result

            const TCallDuration dur = mc->CallDuration();
            QCOMPARE(int(dur.ActionDur.size()), runs);
            // A run that threw keeps TaskEnd at 0. With 9 runs of which the last succeeds, 8
            // entries are unfinished; when none succeeds, all 9 are.
            const int unfinished
                    = int(std::count_if(dur.ActionDur.begin(), dur.ActionDur.end(),
                                        [](const auto &a) { return a.Dur.TaskEnd == 0; }));
            QCOMPARE(unfinished, completes ? runs - 1 : runs);
            for (const auto &a : dur.ActionDur) {
                QCOMPARE(a.Name, QStringLiteral("arbeit"));
                QVERIFY(a.Dur.TaskBegin > 0);
            }
            // Only the callback that was really run has a start time, so exactly one of these two
            // durations is filled.
            QCOMPARE(dur.CallBackDur.TaskBegin > 0, completes);
            QCOMPARE(dur.FailDur.TaskBegin > 0, !completes);
            QVERIFY(dur.CallsBegin > 0 && dur.CallsEnd >= dur.CallsBegin);
        }
        // Counted again after the farmer is gone, to show that its destruction does not report the
        // same multi-call a second time.
        QCOMPARE(counters.created.load(), 1);
        QCOMPARE(counters.ended.load(), 1);
    }

    // While other screens' works wait in the queue, a retry runs after them.
    void retriesGoToTheTailOfTheQueue()
    {
        Counters counters;
        CallJournal journal;
        auto farmer = MakeFarmer(1, counters);
        // Holds the only worker until a, b and c are all queued; otherwise a could fail and be
        // queued again before b and c are there.
        Blocker blocker(*farmer);
        farmer->DoWorksAdvanced(nullptr, nullptr, {[&](int retry, bool &) {
                                    journal.Add(QStringLiteral("a%1").arg(retry));
                                    // Fails the first run only. The queue is then a, b, c; a0
                                    // fails and goes behind c, which leaves b, c, a1.
                                    if (retry == 0)
                                        throw Exception("erst mal nicht");
                                }},
                                {"a"}, {}, {}, 8, true);
        for (const char *name : {"b", "c"})
            farmer->DoWorksAdvanced(nullptr, nullptr, {[&journal, name](int, bool &) {
                                        journal.Add(name);
                                    }},
                                    {name}, {}, {}, 8, true);
        blocker.Release();
        QTRY_COMPARE_WITH_TIMEOUT(counters.ended.load(), 3, 60000);
        QCOMPARE(journal.Entries(), (QStringList{"a0", "b", "c", "a1"}));
    }

    // The second of three works fails finally while the third still waits: the third is
    // skipped, only the failure callback runs, and the first work's result is freed at the end.
    void aFinalFailureSkipsTheRest()
    {
        Counters counters;
        CallJournal journal;
        std::atomic_int alive{0};
        int doneCalls = 0, failCalls = 0;
        // One worker makes the works run in the order given, so the third is certain to be waiting
        // when the second fails.
        auto farmer = MakeFarmer(1, counters);
        std::vector<TCreatingCode<Result>> works{[&](int, bool &) {
                                                     journal.Add("w0");
                                                     return std::make_unique<Result>(0, alive);
                                                 },
                                                 [&](int, bool &stop) -> std::unique_ptr<Result> {
                                                     journal.Add("w1");
                                                     // Makes the first failure final although 8 retries
                                                     // are allowed, which is why "w1" appears only once
                                                     // in the journal.
                                                     stop = true;
                                                     throw Exception("endgültig");
                                                 },
                                                 [&](int, bool &) {
                                                     journal.Add("w2");
                                                     return std::make_unique<Result>(2, alive);
                                                 }};
        farmer->DoWorksAdvancedAF<Result>(
                nullptr, std::move(works), {"w0", "w1", "w2"},
                [&](const std::vector<Result *> &) { ++doneCalls; },
                [&](const Exception &) { ++failCalls; }, 8, true);
        QTRY_COMPARE_WITH_TIMEOUT(counters.ended.load(), 1, 60000);
        QCOMPARE(journal.Entries(), (QStringList{"w0", "w1"}));
        QCOMPARE(doneCalls, 0);
        QCOMPARE(failCalls, 1);
        // The result of w0 was handed to nobody, as the done callback did not run, and still has
        // to be freed.
        QCOMPARE(alive.load(), 0);
    }

    // Four workers let the three works overlap, and the results must be sorted by position in the
    // work list, not by time of completion.
    void resultsArriveInWorkOrder()
    {
        Counters counters;
        std::atomic_int alive{0};
        QList<int> values;
        auto farmer = MakeFarmer(4, counters);
        std::vector<TCreatingCode<Result>> works;
        for (int i = 0; i < 3; ++i) {
            works.push_back([&alive, i](int, bool &) {
                // Sleeps 30, 15 and 0 ms for i = 0, 1 and 2, so the last work tends to finish
                // first.
                std::this_thread::sleep_for(std::chrono::milliseconds(30 - 15 * i));
                return std::make_unique<Result>(i, alive);
            });
        }
        farmer->DoWorksAdvancedAF<Result>(
                nullptr, std::move(works), {"0", "1", "2"},
                [&](const std::vector<Result *> &results) {
                    // The pointers are lent for the duration of the callback, so the values are
                    // copied out instead of keeping the pointers.
                    for (Result *r : results)
                        values << r->value;
                },
                {}, 8, true);
        QTRY_COMPARE_WITH_TIMEOUT(counters.ended.load(), 1, 60000);
        QCOMPARE(values, (QList{0, 1, 2}));
    }

    void cancellingBeforeAnyWorkRanSkipsEverything()
    {
        Counters counters;
        std::atomic_int ran{0};
        int callbacks = 0;
        auto farmer = MakeFarmer(1, counters);
        // Keeps both works in the queue, so the cancellation below is certain to come before
        // either has started.
        Blocker blocker(*farmer);
        auto mc = farmer->DoWorksAdvanced(
                nullptr, nullptr,
                {[&](int, bool &) { ++ran; },
                 [&](int, bool &) {
                     ++ran;
                 }},
                {"x", "y"}, [&] { ++callbacks; }, [&](const Exception &) { ++callbacks; }, 8, true);
        // True means that the cancellation came in time. The multi-call does not vanish with it:
        // it still ends once, without running a work or a callback.
        QVERIFY(mc->CancelCallback());
        blocker.Release();
        QTRY_COMPARE_WITH_TIMEOUT(counters.ended.load(), 1, 60000);
        QCOMPARE(ran.load(), 0);
        QCOMPARE(callbacks, 0);
    }

    void cancellingDuringTheCallbackIsRefused()
    {
        Counters counters;
        auto farmer = MakeFarmer(4, counters);
        // Declared ahead of the call so that the callback can reach it. The callback needs this
        // thread's event loop, which first turns in the wait below, so mc is assigned by the time
        // it is used.
        std::shared_ptr<IMultiCall> mc;
        // Empty as long as the callback has not asked, which keeps "not asked" apart from the
        // expected false.
        std::optional<bool> cancelled;
        bool finishedCallback = false;
        mc = farmer->DoWorksAdvanced(
                nullptr, nullptr, {[](int, bool &) {
                }},
                {"x"},
                [&] {
                    cancelled = mc->CancelCallback();
                    finishedCallback = true;
                },
                {}, 8, true);
        QTRY_COMPARE_WITH_TIMEOUT(counters.ended.load(), 1, 60000);
        // The refused cancellation must not cut the running callback short either.
        QVERIFY(finishedCallback);
        QCOMPARE(cancelled, std::optional<bool>(false));
    }

    // With no work to finish last, the end has to be triggered by the submission itself. The
    // optional tells a callback that came with 0 results from one that did not come.
    void aMultiCallWithoutWorksEndsWithAnEmptyResult()
    {
        Counters counters;
        auto farmer = MakeFarmer(4, counters);
        std::optional<size_t> received;
        farmer->DoWorksAdvancedAF<Result>(
                nullptr, {}, {}, [&](const std::vector<Result *> &r) { received = r.size(); }, {},
                8, true);
        // Checked without waiting: the creation is reported before the submitting call returns.
        QCOMPARE(counters.created.load(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(counters.ended.load(), 1, 60000);
        QCOMPARE(received, std::optional<size_t>(0));
    }

    // A closing screen removes its queued works; their multi-call still ends, silently.
    void removingAnOwnersQueuedWorksEndsItsMultiCall()
    {
        Counters counters;
        QObject screen;
        std::atomic_int ran{0};
        int callbacks = 0;
        auto farmer = MakeFarmer(1, counters);
        Blocker blocker(*farmer);
        farmer->DoWorksAdvanced(
                &screen, nullptr,
                {[&](int, bool &) { ++ran; },
                 [&](int, bool &) {
                     ++ran;
                 }},
                {"x", "y"}, [&] { ++callbacks; }, [&](const Exception &) { ++callbacks; }, 8, true);
        farmer->RemoveAllFromQueueWithOwner(&screen);
        // No event loop has turned since the removal, so the end must have been reported within
        // RemoveAllFromQueueWithOwner() itself.
        QCOMPARE(counters.ended.load(), 1);
        blocker.Release();
        // Gives a late callback or a second end notification the chance to show up before the
        // final checks.
        QTest::qWait(20);
        QCOMPARE(ran.load(), 0);
        QCOMPARE(callbacks, 0);
        QCOMPARE(counters.ended.load(), 1);
    }

    // A callback that raises goes to the application's error handling; the multi-call ends once
    // and the pool keeps all four workers.
    void aRaisingCallbackReachesTheApplicationHandler()
    {
        Counters counters;
        QStringList handled;
        // The handler is global and refers to the local list handled, so it is taken off again at
        // the end of the test.
        GuiThread::SetApplicationExceptionHandler(
                [&](const std::exception &e) { handled << QString::fromUtf8(e.what()); });
        auto farmer = MakeFarmer(4, counters);
        farmer->DoWorksAdvanced(
                nullptr, nullptr, {[](int, bool &) {
                }},
                {"x"}, [] { throw Exception("Rückruf kaputt"); }, {}, 8, true);
        farmer->DoWorksAdvanced(
                nullptr, nullptr, {[](int, bool &stop) {
                    // Skips the retries, so the failure callback, the one that raises here, comes
                    // after the first run.
                    stop = true;
                    throw Exception("Arbeit kaputt");
                }},
                {"y"}, {}, [](const Exception &) { throw Exception("Fehlerrückruf kaputt"); }, 8,
                true);
        QTRY_COMPARE_WITH_TIMEOUT(counters.ended.load(), 2, 60000);
        // The two multi-calls run side by side and may report in either order.
        handled.sort();
        QCOMPARE(handled, (QStringList{"Fehlerrückruf kaputt", "Rückruf kaputt"}));

        // Each of the four works waits here until all four have arrived. That needs four live
        // workers at the same time; with one lost, the works would hang and passed would stay at
        // 0.
        std::latch allFour(4);
        std::atomic_int passed{0};
        std::vector<TCode> works;
        for (int i = 0; i < 4; ++i)
            works.push_back([&](int, bool &) {
                allFour.arrive_and_wait();
                ++passed;
            });
        farmer->DoWorksAdvanced(nullptr, nullptr, std::move(works), {"a", "b", "c", "d"}, {}, {}, 8,
                                true);
        QTRY_COMPARE_WITH_TIMEOUT(counters.ended.load(), 3, 60000);
        QCOMPARE(passed.load(), 4);
        // Must come before handled goes out of scope, since the installed lambda refers to it.
        GuiThread::SetApplicationExceptionHandler({});
    }

    // The GUI thread shuts the farm down while a worker waits for it to run a callback, and
    // another work keeps queueing retries meanwhile: no deadlock, and every multi-call ends.
    void shuttingDownWhileAWorkerWaitsForTheGuiThread()
    {
        Counters counters;
        std::atomic_bool returning{false};
        bool callbackRan = false;
        auto farmer = MakeFarmer(4, counters);
        farmer->DoWorksAdvanced(
                nullptr, nullptr, {[&](int, bool &) {
                    // Tells the test that the work is about to return; the next thing its worker
                    // needs is the GUI thread for the callback.
                    returning = true;
                }},
                {"wartet"}, [&] { callbackRan = true; }, {}, 8, true);
        // With a million retries of at least 1 ms each, this work is still failing and queueing
        // again when the farm is shut down.
        farmer->DoWorksAdvanced(nullptr, nullptr, {[](int, bool &) {
                                    std::this_thread::sleep_for(1ms);
                                    throw Exception("nochmal");
                                }},
                                {"wiederholt"}, {}, {}, 1000000, true);
        // Sleeps instead of using QTRY_COMPARE, which would turn the event loop and let the
        // callback run before the shutdown.
        while (!returning)
            std::this_thread::sleep_for(1ms); // no event loop: the callback cannot run yet
        // Destroys the farmer on the GUI thread. While it waits for its workers it has to run the
        // callback that one of them is waiting for, or both sides would wait for each other.
        farmer.reset();
        QVERIFY(callbackRan);
        QCOMPARE(counters.created.load(), 2);
        // The work that kept failing has to be ended by the shutdown too, long before its retries
        // are used up.
        QCOMPARE(counters.ended.load(), 2);
    }

    void namesJoinWithPlus()
    {
        // The extra parentheses keep the macro from splitting its arguments at the commas inside
        // the braces.
        QCOMPARE((TMCInfo{{"0", "1", "2"}}.GetName()), QStringLiteral("0+1+2"));
        QCOMPARE((TMCInfo{{"a"}}.GetName()), QStringLiteral("a"));
        QCOMPARE(TMCInfo{}.GetName(), QStringLiteral("Undefined"));
    }
};

VELKORA_TEST_GUILESS_MAIN(tst_MultiCall)
#include "tst_MultiCall.moc"
