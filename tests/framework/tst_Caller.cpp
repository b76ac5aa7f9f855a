/*
 * Drives a TCaller through a test subclass and checks how it prepares, retries, reports and queues
 * works that run on worker threads. A call takes an owner, a work that returns a Value, a name and
 * callbacks for success and failure. DoBeforeExecution prepares a try; an error from there or from
 * the work goes to ProcessException, whose answer decides whether another try follows. The tests
 * wait with the QTRY macros, which process events meanwhile, until a flag or counter shows the
 * end.
 */
#include "framework/Caller.h"
#include "support/TestMain.h"

#include <QTest>

#include <atomic>
#include <mutex>

namespace {

// A type of its own, so that a test can tell whether the failure callback still sees the class
// that was thrown.
class EConnectionLost : public Exception
{
public:
    using Exception::Exception;
};

// A caller whose decisions the test sets: how many preparations fail, whether an error stops
// retrying, and how the message is rewritten.
class TestCaller : public TCaller
{
public:
    explicit TestCaller(int maxworkers)
        : TCaller(maxworkers)
    {}
    // Shutdown is called here because the overrides and the members they use are gone once this
    // destructor has finished, and a busy worker could still need them.
    ~TestCaller() override { Shutdown(); }

    void DoBeforeExecution(const QString &) override
    {
        // Counted before the throw, so failed preparations are included. fetch_sub returns the old
        // value: with 2 set, the calls see 2, 1 and 0, so the first two throw and the third
        // passes.
        ++preparations;
        if (failingPreparations.fetch_sub(1) > 0)
            throw Exception("Anmeldung fehlgeschlagen");
    }
    bool ProcessException(Exception &e, const QString &workname) override
    {
        std::lock_guard guard(mutex);
        // The message is noted before the suffix is added, so the list shows what was thrown. The
        // lock covers the list against calls from several threads.
        classified << workname + QStringLiteral(": ") + e.Message();
        if (!suffix.isEmpty())
            e.SetMessage(e.Message() + suffix);
        return stopOnError;
    }
    std::unique_ptr<TWorkerThread> CreateWorkerThread(TThreadPool *tp) override
    {
        return std::make_unique<TWorkerThread>(QString(), tp);
    }
    QString GetExceptionText(const std::exception &e) const override
    {
        return QString::fromUtf8(e.what());
    }

    std::atomic_int preparations{0};
    std::atomic_int failingPreparations{0};
    std::mutex mutex;
    QStringList classified;
    bool stopOnError = false;
    QString suffix;
};

// The result type of the works. Success callbacks get a plain pointer to it, so the tests copy the
// number out instead of keeping the pointer.
struct Value
{
    int v;
};

} // namespace

class tst_Caller : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aFailingPreparationIsRetriedLikeTheWork()
    {
        TestCaller caller(4);
        caller.failingPreparations = 2;
        std::atomic_int ran{0};
        std::optional<int> received;
        caller.DoWorkAdvancedAF<Value>(
                nullptr,
                [&](int, bool &) {
                    ++ran;
                    return std::make_unique<Value>(Value{7});
                },
                "laden", [&](Value *v) { received = v->v; }, {});
        QTRY_VERIFY_WITH_TIMEOUT(received.has_value(), 60000);
        QCOMPARE(*received, 7);
        // The work ran once although three tries were made: a failed preparation ends the try
        // before the work starts.
        QCOMPARE(ran.load(), 1);
        QCOMPARE(caller.preparations.load(), 3);
        QCOMPARE(caller.classified, (QStringList{"laden: Anmeldung fehlgeschlagen",
                                                 "laden: Anmeldung fehlgeschlagen"}));
    }

    // The caller's decision wins over the work's stop flag, and the failure callback sees a
    // plain error with the message the caller left.
    void theCallersDecisionAndMessageWin()
    {
        TestCaller caller(4);
        caller.suffix = QStringLiteral(" Bitte Verbindung prüfen.");
        std::atomic_int ran{0};
        QString message;
        bool plain = false;
        bool failed = false;
        caller.DoWorkAdvancedAF<Value>(
                nullptr,
                [&](int, bool &stop) -> std::unique_ptr<Value> {
                    ++ran;
                    stop = true;
                    // Each try throws a new exception, so the suffix appears once in the final
                    // message and does not pile up over the tries.
                    throw EConnectionLost("Verbindung verloren");
                },
                "speichern", {},
                [&](const Exception &e) {
                    message = e.Message();
                    plain = dynamic_cast<const EConnectionLost *>(&e) == nullptr;
                    // Set last, because the wait below ends on this flag and the other two must be
                    // filled by then.
                    failed = true;
                });
        QTRY_VERIFY_WITH_TIMEOUT(failed, 60000);
        // The work asks to stop on each try, but ProcessException returns false, and so all nine
        // tries are used.
        QCOMPARE(ran.load(), 9);
        QCOMPARE(message, QStringLiteral("Verbindung verloren Bitte Verbindung prüfen."));
        QVERIFY(plain);
    }

    void aStoppingDecisionEndsAtOnce()
    {
        TestCaller caller(4);
        caller.stopOnError = true;
        std::atomic_int ran{0};
        bool failed = false;
        caller.DoWorkAdvancedAF<Value>(
                nullptr,
                [&](int, bool &) -> std::unique_ptr<Value> {
                    ++ran;
                    throw Exception("Artikel 5001 nicht gefunden");
                },
                "suchen", {}, [&](const Exception &) { failed = true; });
        QTRY_VERIFY_WITH_TIMEOUT(failed, 60000);
        QCOMPARE(ran.load(), 1);
    }

    // Unnamed works are named by index, and every created multi-call is paired with its end.
    void unnamedWorksAndNotifications()
    {
        QStringList started;
        std::atomic_int ended{0};
        std::vector<std::unique_ptr<Value>> unused;
        std::optional<QList<int>> values;
        {
            // The caller lives in an inner block, so it is destroyed before the variables its
            // callbacks write to.
            TestCaller caller(1);
            caller.SetOnCallInc([&](const TMCInfo &info) { started << info.GetName(); });
            caller.SetOnCallDec([&](const TMCInfo &) { ++ended; });
            std::vector<TCreatingCode<Value>> works;
            for (int i = 0; i < 3; ++i)
                works.push_back(
                        [i](int, bool &) { return std::make_unique<Value>(Value{i * 10}); });
            caller.DoWorksAdvancedAF<Value>(nullptr, std::move(works),
                                            [&](const std::vector<Value *> &r) {
                                                values = QList<int>{r[0]->v, r[1]->v, r[2]->v};
                                            },
                                            {});
            QTRY_COMPARE_WITH_TIMEOUT(ended.load(), 1, 60000);
        }
        // Three works make one multi-call: one notification, with the indexes joined by "+".
        QCOMPARE(started, QStringList{"0+1+2"});
        QCOMPARE(values, std::optional<QList<int>>(QList{0, 10, 20}));
    }

    void ownerQueriesForwardToTheFarm()
    {
        // With a single worker, the first work blocks the second in the queue for as long as
        // release is false.
        TestCaller caller(1);
        QObject screen;
        std::atomic_bool release{false};
        std::atomic_bool running{false};
        bool done = false;
        caller.DoWorkAdvancedAF<Value>(
                &screen,
                [&](int, bool &) {
                    running = true;
                    while (!release)
                        std::this_thread::yield();
                    return std::make_unique<Value>(Value{1});
                },
                "a", [&](Value *) { done = true; }, {});
        QTRY_VERIFY_WITH_TIMEOUT(running.load(), 60000);
        QVERIFY(caller.OwnedActionRunning(&screen));
        bool queuedRan = false;
        caller.DoWorkAdvancedAF<Value>(&screen,
                                       [&](int, bool &) {
                                           queuedRan = true;
                                           return std::make_unique<Value>(Value{2});
                                       },
                                       "b", {}, {});
        // This must come before release is set; otherwise the freed worker could start the queued
        // work first. The running work is not affected and still reports its result.
        caller.RemoveAllFromQueueWithOwner(&screen);
        release = true;
        QTRY_VERIFY_WITH_TIMEOUT(done, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!caller.OwnedActionRunning(&screen), 60000);
        QVERIFY(!queuedRan);
    }
};

VELKORA_TEST_GUILESS_MAIN(tst_Caller)
#include "tst_Caller.moc"
