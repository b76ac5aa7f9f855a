/*
 * Checks how TSimpleThreadFarmer hands works to its workers: the limit on threads, the queue
 * order, owners, removal, reuse of idle workers, escaping errors and shutdown. The works run on
 * worker threads, so the tests steer them with latches and collect results in atomics or under a
 * mutex. The order tests block the only worker on a latch, queue more works behind it, open the
 * latch and poll with WaitUntil before they compare.
 */
#include "framework/ThreadWorkers.h"
#include "support/TestMain.h"

#include <QObject>
#include <QTest>

#include <atomic>
#include <latch>
#include <map>
#include <mutex>
#include <set>
#include <thread>

using namespace std::chrono_literals;

namespace {

// A farm whose worker creator counts the threads it makes.
struct Farm
{
    explicit Farm(int maxworkers)
        : farmer(
                [this](TThreadPool *tp) {
                    ++created;
                    return std::make_unique<TWorkerThread>(QString(), tp);
                },
                maxworkers)
    {}
    // Has to stay above farmer: members are destroyed in reverse order, so the counter that the
    // creator reaches through this outlives the farmer.
    std::atomic_int created{0};
    TSimpleThreadFarmer farmer;
};

// Records the order in which works start, from any thread.
struct Journal
{
    void Add(const QString &entry)
    {
        std::lock_guard guard(mutex);
        entries << entry;
    }
    QStringList Entries()
    {
        // The list is returned as a copy made under the lock, so a test can compare it while works
        // still append.
        std::lock_guard guard(mutex);
        return entries;
    }
    std::mutex mutex;
    QStringList entries;
};

// Waits (without an event loop) until cond holds, for at most a minute (sanitizer builds on a
// loaded machine are slow).
template<class Cond>
bool WaitUntil(Cond cond)
{
    for (int i = 0; i < 12000; ++i) {
        if (cond())
            return true;
        std::this_thread::sleep_for(5ms);
    }
    // One last look, for a condition that came true during the final sleep.
    return cond();
}

} // namespace

class tst_ThreadWorkers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void neverMoreThanMaxWorkersAndWorkersAreReused()
    {
        Farm farm(4);
        std::atomic_int running{0};
        std::atomic_int peak{0};
        std::atomic_int done{0};
        std::mutex idsMutex;
        std::set<std::thread::id> ids;
        for (int i = 0; i < 40; ++i) {
            farm.farmer.DoWork(
                    nullptr,
                    [&] {
                        const int now = ++running;
                        int seen = peak.load();
                        // Raises peak to now unless it is already as high. A failed exchange
                        // reloads seen: with now 3 and seen 2, another thread may store 4 first,
                        // then seen becomes 4 and the loop ends.
                        while (now > seen && !peak.compare_exchange_weak(seen, now)) {
                        }
                        {
                            std::lock_guard guard(idsMutex);
                            ids.insert(std::this_thread::get_id());
                        }
                        // Keeps the work running for a moment, so that works overlap and peak can
                        // climb.
                        std::this_thread::sleep_for(1ms);
                        --running;
                        // Counted last, so done == 40 means that each work has finished with
                        // running, peak and ids, and these can be compared.
                        ++done;
                    },
                    QStringLiteral("w%1").arg(i), false);
        }
        QVERIFY(WaitUntil([&] { return done == 40; }));
        QVERIFY(peak <= 4);
        QVERIFY(ids.size() <= 4);
        // Each thread that was made has also run a work, and no worker was replaced along the way.
        QCOMPARE(farm.created.load(), int(ids.size()));
    }

    void worksStartInQueueOrderAndHighPriorityGoesFirst()
    {
        Farm farm(1);
        Journal journal;
        std::latch gate(1);
        std::latch blockerRunning(1);
        farm.farmer.DoWork(
                nullptr,
                [&] {
                    blockerRunning.count_down();
                    gate.wait();
                    journal.Add("blocker");
                },
                "blocker", false);
        // The blocker must occupy the only worker before anything else is queued. Otherwise the
        // urgent work could be taken first and the expected order would not hold.
        blockerRunning.wait();
        for (const char *name : {"a", "b", "c"})
            farm.farmer.DoWork(
                    nullptr, [&journal, name] { journal.Add(name); }, name, false);
        // Queued last but expected directly after the blocker, ahead of a, b and c, which keep
        // their own order.
        farm.farmer.DoWork(
                nullptr, [&] { journal.Add("urgent"); }, "urgent", true);
        gate.count_down();
        QVERIFY(WaitUntil([&] { return journal.Entries().size() == 5; }));
        QCOMPARE(journal.Entries(), (QStringList{"blocker", "urgent", "a", "b", "c"}));
    }

    // A queued work starts as soon as a slot frees, without another call; until then the
    // owner's queued work does not count as running, the running one does.
    void ownedActionRunningFollowsDispatchNotQueueing()
    {
        Farm farm(1);
        QObject screenA, screenB;
        std::latch gate(1);
        std::latch aRunning(1);
        std::atomic_bool bRan{false};
        // Holds b inside its work after bRan is set, so the check on screenB further down finds it
        // still running.
        std::latch bGate(1);
        farm.farmer.DoWork(
                &screenA,
                [&] {
                    aRunning.count_down();
                    gate.wait();
                },
                "a", false);
        aRunning.wait();
        farm.farmer.DoWork(
                &screenB,
                [&] {
                    bRan = true;
                    bGate.wait();
                },
                "b", false);
        QVERIFY(farm.farmer.OwnedActionRunning(&screenA));
        QVERIFY(!farm.farmer.OwnedActionRunning(&screenB));
        gate.count_down();
        QVERIFY(WaitUntil([&] { return bRan.load(); }));
        QVERIFY(farm.farmer.OwnedActionRunning(&screenB));
        // No latch marks the moment when an owner stops counting as running, so this has to be
        // polled.
        QVERIFY(WaitUntil([&] { return !farm.farmer.OwnedActionRunning(&screenA); }));
        bGate.count_down();
        QVERIFY(WaitUntil([&] { return !farm.farmer.OwnedActionRunning(&screenB); }));
    }

    void removingAnOwnersWorksKeepsTheOthersInOrder()
    {
        Farm farm(1);
        QObject closing, staying;
        Journal journal;
        std::latch gate(1);
        std::latch running(1);
        std::atomic_int removedNotices{0};
        farm.farmer.DoWork(
                &closing,
                [&] {
                    running.count_down();
                    gate.wait();
                    journal.Add("running");
                },
                "running", false);
        running.wait();
        // The owners alternate, so the removal has to take works out of the middle and the end of
        // the queue. If c1 were left in, it would show up in the journal between s1 and s2.
        const QList<std::pair<QObject *, QString>> queued{
                {&staying, "s1"}, {&closing, "c1"}, {&staying, "s2"}, {&closing, "c2"}};
        for (const auto &[owner, name] : queued) {
            auto wi = std::make_unique<TWorkInfo>(
                    owner, [&journal, name = name] { journal.Add(name); }, name);
            // Must be set before the work is handed over, since wi is empty after the move.
            wi->fonremoved = [&] {
                ++removedNotices;
            };
            farm.farmer.DoWork(std::move(wi), false);
        }
        farm.farmer.RemoveAllFromQueueWithOwner(&closing);
        // Compared without waiting: the notices for c1 and c2 must have come by the time the
        // removal returns, and s1 and s2 give none.
        QCOMPARE(removedNotices.load(), 2);
        QVERIFY(farm.farmer.OwnedActionRunning(&closing)); // its running work is untouched
        gate.count_down();
        QVERIFY(WaitUntil([&] { return journal.Entries().size() == 3; }));
        QCOMPARE(journal.Entries(), (QStringList{"running", "s1", "s2"}));
    }

    // Three workers become idle in the order c, b, a. Works given one at a time then go to the
    // worker that has waited longest, and a worker that finishes queues up behind the others:
    // c, b, a, c. Handing back the most recently idle worker first would run them all on a.
    void idleWorkersAreReusedInTheOrderTheyBecameIdle()
    {
        Farm farm(3);
        const QStringList names{"a", "b", "c"};
        std::map<QString, std::thread::id> threadOf;
        std::mutex mutex;
        // Opens only when all three works run at the same time, which puts a, b and c on three
        // different threads.
        std::latch allRunning(3);
        std::map<QString, std::unique_ptr<std::latch>> release;
        std::map<QString, std::unique_ptr<QObject>> owner;
        for (const QString &name : names) {
            release[name] = std::make_unique<std::latch>(1);
            owner[name] = std::make_unique<QObject>();
            // The work holds its own latch: the map is still growing on this thread while the
            // first works already run.
            std::latch *gate = release[name].get();
            farm.farmer.DoWork(
                    owner[name].get(),
                    [&, name, gate] {
                        {
                            std::lock_guard guard(mutex);
                            threadOf[name] = std::this_thread::get_id();
                        }
                        allRunning.count_down();
                        gate->wait();
                    },
                    name, false);
        }
        allRunning.wait();
        // Released one at a time, each waiting for the one before, because the order of becoming
        // idle is what the test depends on.
        for (const QString name : {"c", "b", "a"}) {
            release[name]->count_down();
            // The worker is back in the idle queue once its work no longer counts as running.
            QVERIFY(WaitUntil([&] { return !farm.farmer.OwnedActionRunning(owner[name].get()); }));
        }

        QStringList order;
        for (int i = 0; i < 4; ++i) {
            // A new owner for each round, so OwnedActionRunning answers for this one work only.
            QObject probe;
            // Needs no lock: it is written before ran is set and read only after ran was seen as
            // true.
            std::thread::id ranOn;
            std::atomic_bool ran{false};
            farm.farmer.DoWork(
                    &probe,
                    [&] {
                        ranOn = std::this_thread::get_id();
                        ran = true;
                    },
                    "probe", false);
            // Both parts are needed. A work that is still queued does not count as running either,
            // and ran alone is already true before the worker is idle again.
            QVERIFY(WaitUntil([&] { return ran && !farm.farmer.OwnedActionRunning(&probe); }));
            std::lock_guard guard(mutex);
            // Turns the thread back into the name of its first work. The idle queue goes from c b
            // a to b a c, a c b and c b a, so the fourth probe lands on c again.
            for (const auto &[name, id] : threadOf)
                if (id == ranOn)
                    order << name;
        }
        QCOMPARE(order, (QStringList{"c", "b", "a", "c"}));
        // The probes found idle workers and caused no fourth thread.
        QCOMPARE(farm.created.load(), 3);
    }

    // A work that lets an error escape must not cost the pool its worker.
    void aWorkThatThrowsLeavesThePoolWhole()
    {
        Farm farm(4);
        std::atomic_int done{0};
        for (int i = 0; i < 4; ++i)
            farm.farmer.DoWork(
                    nullptr, [] { throw std::runtime_error("kaputt"); }, "bad", false);
        // If an error had cost a worker its place, fewer than four works could arrive here, done
        // would stay at 0 and the wait below would run out.
        std::latch allFour(4);
        for (int i = 0; i < 4; ++i) {
            farm.farmer.DoWork(
                    nullptr,
                    [&] {
                        allFour.arrive_and_wait(); // only passes when four run at the same time
                        ++done;
                    },
                    "good", false);
        }
        QVERIFY(WaitUntil([&] { return done == 4; }));
        // The throwing works have no owner either, so this also shows that they no longer count as
        // running.
        QVERIFY(WaitUntil([&] { return !farm.farmer.OwnedActionRunning(nullptr); }));
        // Four works at once need four threads, and exactly four means that none was replaced
        // after an error.
        QCOMPARE(farm.created.load(), 4);
    }

    // Per-thread state is made on the worker itself before its first work and freed after
    // its last.
    void hooksRunOnTheWorkerThread()
    {
        // Each thread has its own copy that starts at 0, and a lambda uses the copy of the thread
        // it runs on. The work can read 7 only if the start hook ran earlier on the same thread.
        thread_local int perThread = 0;
        std::atomic_int started{0}, ended{0};
        // Starts at -1 to tell a work that never ran from one that read an untouched 0.
        std::atomic_int seen{-1};
        {
            // Lives in an inner scope so that it is destroyed before the checks. ended is compared
            // without polling, so the end hook must have run by the time the destructor returns.
            TSimpleThreadFarmer farmer(
                    [&](TThreadPool *tp) {
                        return std::make_unique<TWorkerThread>(QString(), tp,
                                                               TWorkerThreadHooks{[&] {
                                                                                      perThread = 7;
                                                                                      ++started;
                                                                                  },
                                                                                  [&] {
                                                                                      ++ended;
                                                                                  }});
                    },
                    1);
            // Destroyed before farmer, so the test waits here until the work has counted it down.
            std::latch done(1);
            farmer.DoWork(
                    nullptr,
                    [&] {
                        seen = perThread;
                        done.count_down();
                    },
                    "w", false);
            done.wait();
        }
        QCOMPARE(seen.load(), 7);
        QCOMPARE(started.load(), 1);
        QCOMPARE(ended.load(), 1);
    }

    void anUnusedFarmShutsDownWithoutAThread()
    {
        std::atomic_int created{0};
        {
            // Built and destroyed without any DoWork. The count is read after the scope, so
            // neither the constructor nor the shutdown may call the creator, even with room for
            // four workers.
            TSimpleThreadFarmer farmer(
                    [&](TThreadPool *tp) {
                        ++created;
                        return std::make_unique<TWorkerThread>(QString(), tp);
                    },
                    4);
        }
        QCOMPARE(created.load(), 0);
    }
};

VELKORA_TEST_GUILESS_MAIN(tst_ThreadWorkers)
#include "tst_ThreadWorkers.moc"
