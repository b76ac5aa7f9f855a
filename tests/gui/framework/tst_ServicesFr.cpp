/*
 * Runs works on worker threads through TServicesFr::Call and checks what comes back to the GUI
 * thread: results, failures, timings, and what is dropped after a stop, a cancel or a delete. Each
 * work comes from a factory such as Returning or Failing, and its outcome goes to the call's
 * callback or, for a failure without its own callback, to the dialog of ScreenWorld. Where timing
 * matters, a Gate holds the work inside the worker: the test waits for WaitEntered, acts on the
 * screen, then opens the gate. CallsEnded is checked before asserting that something did not
 * happen, because an earlier check could simply be too soon.
 */
#include "ScreenWorld.h"

#include "framework/HelperDebug.h"
#include "gui/framework/ScreenRegistry.h"
#include "support/TestMain.h"

#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QStackedWidget>

namespace {

// Throws the given text on the worker, as a failed server call would.
TSimpleCode<Value> Failing(const QString &text)
{
    // The text is captured by copy because the work runs after this function has returned. The
    // return type is spelled out since a lambda that only throws would be deduced as returning
    // void, which does not give the work's result type.
    return [text](int) -> std::unique_ptr<Value> {
        throw Exception(text);
    };
}

// Each run makes a fresh Value holding v. With a gate, the work stops in Pass before it produces
// anything, so a test can act while the work counts as running. Only the pointer is kept, so the
// Gate has to outlive the work.
TSimpleCode<Value> Returning(int v, Gate *gate = nullptr)
{
    return [v, gate](int) {
        if (gate)
            gate->Pass();
        return std::make_unique<Value>(Value{v});
    };
}

// Records what InfoClicked hands to the call log, so the test can read it back from the screen the
// main form was asked to show. It needs Q_OBJECT for the qobject_cast that finds it there.
class TRestLogFr : public TServicesFr, public ICallLogScreen
{
    Q_OBJECT
public:
    using TServicesFr::TServicesFr;
    void Init(double begin, double end, const std::vector<TCallDuration> &dur) override
    {
        initBegin = begin;
        initEnd = end;
        durations = dur;
    }
    // Starts at -1, which no test passes, so a missing Init call shows up in the comparison.
    double initBegin = -1;
    double initEnd = -1;
    std::vector<TCallDuration> durations;
};

// Globals, because a Qt message handler is a plain function pointer and cannot carry captured
// variables. The test clears both lists before it installs the handler.
QStringList gConsoleLines;
QStringList gTraceLines;

// Sorts messages by exact category name, so a line of the trace category does not also land in the
// console list although its name begins the same way. Messages of other categories are swallowed
// while this handler is installed.
void CaptureLogs(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    if (QByteArrayView(context.category) == "velkora.consolelog")
        gConsoleLines << message;
    if (QByteArrayView(context.category) == "velkora.consolelog.trace")
        gTraceLines << message;
}

} // namespace

class tst_ServicesFr : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The lines around each callback belong to the debug trace, which a normal run leaves off:
    // they never reach the console, and a developer who switches the trace on sees them.
    void callbackLinesGoToTheTraceOnly()
    {
        ScreenWorld world;
        TServicesFr screen(&world.mainForm);
        gConsoleLines.clear();
        gTraceLines.clear();
        qInstallMessageHandler(CaptureLogs);
        int calls = 0;
        const auto call = [&] {
            screen.Call<Value>(
                    Returning(1), [&](Value *) { ++calls; }, "laden");
        };
        call();
        // The first call has to be through before the trace is switched on, or its callback lines
        // could be logged as well and spoil the count of two below.
        QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 10000);
        QLoggingCategory::setFilterRules(QStringLiteral("velkora.consolelog.trace.debug=true"));
        call();
        QTRY_COMPARE_WITH_TIMEOUT(calls, 2, 10000);
        // A failing check leaves the test function at once, so the filter rule and the handler are
        // undone before the final checks.
        QLoggingCategory::setFilterRules(QString());
        qInstallMessageHandler(nullptr);
        QVERIFY2(!gConsoleLines.join('|').contains(QLatin1String("callback")),
                 qPrintable(gConsoleLines.join('|')));
        // Two lines from two calls: the first ran with the trace off and adds none, the second
        // adds one before its callback and one after it.
        QCOMPARE(gTraceLines.size(), 2);
        QVERIFY(gTraceLines[0].endsWith(QLatin1String(") in callback")));
        QVERIFY(gTraceLines[1].endsWith(QLatin1String(") end in callback")));
    }

    void resultsArriveOnTheGuiThreadInWorkOrder()
    {
        ScreenWorld world;
        TServicesFr screen(&world.mainForm);
        std::optional<int> single;
        screen.Call<Value>(
                Returning(7),
                [&](Value *v) {
                    QVERIFY(GuiThread::IsGuiThread());
                    // The number is copied out inside the callback, so the test does not depend on
                    // how long the Value lives afterwards.
                    single = v->v;
                },
                "laden");
        int arrayCallbacks = 0;
        QList<int> values;
        // Three works in one call give a single callback, whose vector follows the order of the
        // works and not the order in which they finish.
        screen.Call<Value>({Returning(1), Returning(2), Returning(3)},
                           [&](const std::vector<Value *> &res) {
                               QVERIFY(GuiThread::IsGuiThread());
                               ++arrayCallbacks;
                               for (Value *v : res)
                                   values << v->v;
                           });
        QTRY_VERIFY_WITH_TIMEOUT(single.has_value() && arrayCallbacks == 1, 10000);
        QCOMPARE(*single, 7);
        QCOMPARE(values, (QList<int>{1, 2, 3}));
        QVERIFY(world.CallsEnded());
        // Compared again once all calls have ended, since a second callback could have arrived
        // after the wait above was satisfied.
        QCOMPARE(arrayCallbacks, 1);
        // Timings are kept per call and not per work: four works ran, but there were two calls.
        QCOMPARE(screen.CallDurations().size(), size_t(2));
    }

    void failureTexts_data()
    {
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("question");
        // This text is replaced only when it is the whole message; the next row carries it inside
        // a longer text and is shown unchanged.
        QTest::newRow("bare Kein Zeichenfeld") << "Kein Zeichenfeld"
                                               << "Falscher Suchparameter!"
                                               << "Info" << false;
        QTest::newRow("Kein Zeichenfeld inside a text") << "Fehler: Kein Zeichenfeld"
                                                        << "Fehler: Kein Zeichenfeld"
                                                        << "Info" << false;
        // Here a part is enough: the whole sentence gives way to the fixed text. The match is
        // case-sensitive, so "Kein Druckschema" in the next row stays as it is.
        QTest::newRow("kein Druckschema") << "Für Rechnungen gibt es kein Druckschema."
                                          << "Kein Druckschema vorhanden. Bitte zuerst einrichten."
                                          << "Info" << false;
        QTest::newRow("capital Kein Druckschema") << "Kein Druckschema"
                                                  << "Kein Druckschema"
                                                  << "Info" << false;
        QTest::newRow("other failure")
                << "Die Anwendung funktioniert nicht richtig. Bitte kontaktieren Sie "
                   "Kundensupport.\r\nZugriffsverletzung"
                << "Die Anwendung funktioniert nicht richtig. Bitte kontaktieren Sie "
                   "Kundensupport.\r\nZugriffsverletzung"
                << "Info" << false;
        // The one row that opens the confirm page with its own caption; the others use the message
        // page.
        QTest::newRow("workplace mismatch") << "Client Arbplatz <> Server Arbplatz!"
                                            << "Client Arbplatz <> Server Arbplatz!"
                                            << "Bestätigung" << true;
    }
    void failureTexts()
    {
        QFETCH(QString, error);
        QFETCH(QString, shown);
        QFETCH(QString, caption);
        QFETCH(bool, question);
        ScreenWorld world;
        TServicesFr screen(&world.mainForm);
        bool finished = false;
        screen.Call<Value>(
                Failing(error), [&](Value *) { finished = true; }, "speichern");
        // The dialog object is there before any failure, so it can be fetched first and then
        // watched until it becomes visible.
        TDialogF *dialog = world.Dialog();
        QTRY_VERIFY_WITH_TIMEOUT(dialog->isVisible(), 10000);
        // A work that threw must not reach the result callback.
        QVERIFY(!finished);
        QCOMPARE(dialog->Text(), shown);
        QCOMPARE(dialog->Caption(), caption);
        QCOMPARE(dialog->TabControl1->currentWidget(),
                 question ? dialog->tabConfirm : dialog->tabMessage);
    }

    void aWorkplaceMismatchEndsTheProgramWhateverTheAnswer_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("Ja") << true;
        QTest::newRow("Nein") << false;
    }
    void aWorkplaceMismatchEndsTheProgramWhateverTheAnswer()
    {
        QFETCH(bool, yes);
        ScreenWorld world;
        TServicesFr screen(&world.mainForm);
        screen.Call<Value>(Failing("Client Arbplatz <> Server Arbplatz!"), {}, "laden");
        TDialogF *dialog = world.Dialog();
        QTRY_VERIFY_WITH_TIMEOUT(dialog->isVisible(), 10000);
        // The program goes on while the question is open. Only the answer sets terminated, and
        // both buttons have to lead there.
        QVERIFY(!world.mainForm.terminated);
        world.Answer(yes ? dialog->btnConfirm : dialog->btnNoConfirm);
        QVERIFY(world.mainForm.terminated);
    }

    void aWorkplaceMismatchOfAScreenFreedMeanwhileStillEndsTheProgram()
    {
        ScreenWorld world;
        // On the heap so that it can be deleted while its question is still open. The answer must
        // then reach the main form without touching the freed screen.
        auto *screen = new TServicesFr(&world.mainForm);
        screen->ExceptionHandling(Exception("Client Arbplatz <> Server Arbplatz!"));
        delete screen;
        world.Answer(world.Dialog()->btnNoConfirm);
        QVERIFY(world.mainForm.terminated);
    }

    void anOwnFailureCallbackReplacesTheDialog()
    {
        ScreenWorld world;
        TServicesFr screen(&world.mainForm);
        QString message;
        screen.Call<Value>(
                Failing("Artikel gesperrt"), {},
                [&](const Exception &e) {
                    QVERIFY(GuiThread::IsGuiThread());
                    // InnerExceptionText has to give back the text exactly as the work threw it,
                    // with nothing put around it.
                    message = screen.InnerExceptionText(e);
                },
                "sperren");
        QTRY_COMPARE_WITH_TIMEOUT(message, QStringLiteral("Artikel gesperrt"), 10000);
        // Passing a failure callback turns the dialog off for that call; the same failure without
        // one would open it.
        QVERIFY(!world.Dialog()->isVisible());
    }

    // Nested screens count at any depth, also below widgets that are no screens; works that
    // only wait in the queue do not count.
    void actionsRunningSeesRunningWorksOfNestedScreensOnly()
    {
        ScreenWorld world(1);
        TServicesFr screen(&world.mainForm);
        auto *panel = new QWidget(&screen);
        auto *nested = new TServicesFr(panel);
        Gate blocker, own, inner;

        // Has no parent, so it lies outside the tree below screen and its running work must not be
        // counted there.
        TServicesFr otherScreen;
        otherScreen.Call<Value>(Returning(0, &blocker), {}, "fremd");
        QVERIFY(blocker.WaitEntered());
        screen.Call<Value>(Returning(1, &own), {}, "eigen");
        // The work of otherScreen holds up the queue, so "eigen" is still waiting and does not
        // count yet.
        QVERIFY(!screen.ActionsRunning());

        blocker.Open();
        QVERIFY(own.WaitEntered());
        QVERIFY(screen.ActionsRunning());
        own.Open();
        // Polled, because the end of the work reaches the GUI thread some time after the gate
        // opens.
        QTRY_VERIFY_WITH_TIMEOUT(!screen.ActionsRunning(), 10000);

        nested->Call<Value>(Returning(2, &inner), {}, "innen");
        QVERIFY(inner.WaitEntered());
        QVERIFY(screen.ActionsRunning());
        // Its own work is over, and a work running in another tree does not count for it.
        QVERIFY(!otherScreen.ActionsRunning());
        inner.Open();
        // The works hold pointers to the local gates, so they have to be finished before the
        // function returns.
        QVERIFY(world.CallsEnded());
    }

    void stopExecutionRemovesQueuedWorksAndEndsTheirCalls()
    {
        ScreenWorld world(1);
        TServicesFr screen(&world.mainForm);
        auto *nested = new TServicesFr(&screen);
        Gate running;
        bool runningFinished = false;
        // Atomic because a worker thread would do the counting if a removed work ran after all.
        std::atomic_int queuedRuns{0};
        // Occupies the worker, so the next two calls stay in the queue until StopExecution removes
        // them.
        screen.Call<Value>(
                Returning(1, &running), [&](Value *) { runningFinished = true; }, "läuft");
        QVERIFY(running.WaitEntered());
        auto counting = [&](int) {
            ++queuedRuns;
            return std::make_unique<Value>();
        };
        screen.Call<Value>(
                counting, [](Value *) { QFAIL("removed work called back"); }, "wartet");
        nested->Call<Value>(
                counting, [](Value *) { QFAIL("removed work called back"); }, "innen");

        // Called on the outer screen only, yet it also clears what the nested one has queued. The
        // work already running is left alone and still delivers its result.
        screen.StopExecution();
        running.Open();
        QTRY_VERIFY_WITH_TIMEOUT(runningFinished, 10000);
        // The removed calls ended too, so the busy display does not wait for them.
        QVERIFY(world.CallsEnded());
        QCOMPARE(queuedRuns.load(), 0);
    }

    void cancelCallsAnswersFalseOnlyForACallInItsCallback()
    {
        ScreenWorld world(2);
        TServicesFr screen(&world.mainForm);
        // With nothing under way there is nothing to refuse, so the answer is true.
        QVERIFY(screen.CancelCalls());

        Gate slow;
        bool slowFinished = false;
        std::optional<bool> answerInCallback;
        screen.Call<Value>(
                Returning(1, &slow), [&](Value *) { slowFinished = true; }, "langsam");
        QVERIFY(slow.WaitEntered());
        // Cancels from inside its own callback. That call can no longer be taken back, hence
        // false, while the slow one is still cancelled.
        screen.Call<Value>(
                Returning(2), [&](Value *) { answerInCallback = screen.CancelCalls(); }, "schnell");
        QTRY_VERIFY_WITH_TIMEOUT(answerInCallback.has_value(), 10000);
        QCOMPARE(*answerInCallback, false);
        slow.Open();
        QVERIFY(world.CallsEnded());
        // The slow work ran to its end once the gate opened, but its result was dropped.
        QVERIFY(!slowFinished);
        QVERIFY(screen.CancelCalls());
    }

    void aFreedScreenGetsNoCallback()
    {
        ScreenWorld world;
        auto *screen = new TServicesFr(&world.mainForm);
        Gate gate;
        bool called = false;
        screen->Call<Value>(
                Returning(1, &gate), [&](Value *) { called = true; }, "laden");
        screen->Call<Value>(
                [&](int) -> std::unique_ptr<Value> {
                    gate.Pass();
                    throw Exception("weg");
                },
                {}, [&](const Exception &) { called = true; }, "fehler");
        // Waits until both works, one that will succeed and one that will fail, stand at the gate.
        // This needs two works running at the same time.
        QVERIFY(gate.WaitEntered(2));
        // Deleted before the gate opens, so both outcomes arrive for a screen that no longer
        // exists.
        delete screen;
        gate.Open();
        QVERIFY(world.CallsEnded());
        QVERIFY(!called);
        QVERIFY(!world.Dialog()->isVisible());
    }

    void infoClickedOpensTheCallLogWithTheTimingsOfNestedScreens()
    {
        ScreenWorld world;
        TScreenRegistry::Instance().Register<TRestLogFr>(kCallLogScreen);
        TServicesFr screen(&world.mainForm);
        // The plain QWidget in between checks that timings are also collected below widgets that
        // are not screens.
        auto *nested = new TServicesFr(new QWidget(&screen));
        screen.StartBegin = 46000.25;
        screen.StartEnd = 46000.5;
        screen.Call<Value>(Returning(1), {}, "eigen");
        nested->Call<Value>(Returning(2), {}, "innen");
        QVERIFY(world.CallsEnded());

        screen.InfoClicked();
        // Taken out again before the first check, since a failing check would otherwise leave the
        // class registered for later tests.
        TScreenRegistry::Instance().Unregister("TRestLogFr");
        QCOMPARE(world.mainForm.shown.size(), 1);
        QCOMPARE(world.mainForm.shownWithCheck, QList<bool>{true});
        auto *log = qobject_cast<TRestLogFr *>(world.mainForm.shown.front());
        QVERIFY(log);
        QCOMPARE(log->initBegin, 46000.25);
        QCOMPARE(log->initEnd, 46000.5);
        QCOMPARE(log->durations.size(), size_t(2));
        // The screen's own calls come first, followed by those of the nested screen.
        QCOMPARE(log->durations[0].ActionDur.front().Name, QStringLiteral("eigen"));
        QCOMPARE(log->durations[1].ActionDur.front().Name, QStringLiteral("innen"));
    }

    void theCaptionIsTheProductNameOutsideTheDebugger()
    {
        // The caption differs under a debugger, so the comparison would say nothing there.
        if (THelperDebug::IsDebug())
            QSKIP("runs under a debugger");
        TServicesFr screen;
        QCOMPARE(screen.FrameCaption(), QStringLiteral("ZOQ Velkora Mobile"));
    }
};

VELKORA_TEST_MAIN(tst_ServicesFr)
#include "tst_ServicesFr.moc"
