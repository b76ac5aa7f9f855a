// The developer tools of a developer build, in the logged-in shell against the reference server:
// the test manager, the background-call tests, the load test and the EAN replay. Sleeps take no
// time here (ToolsClock), and the replay's timers are driven by hand.

#include "ShellWorld.h"
#include "app/options/OptionsRegistration.h"
#include "app/tools/DeveloperToolsRegistration.h"
#include "app/tools/LoadTest.h"
#include "app/tools/TestFr.h"
#include "app/tools/TestManager.h"
#include "app/tools/TestThreadsFr.h"
#include "app/tools/ToolsClock.h"
#include "app/tools/ToolsRegistration.h"
#include "framework/Exception.h"
#include "gui/framework/DialogF.h"
#include "services/ConnectionManager.h"
#include "services/IniFile.h"
#include "services/TempAppFolder.h"
#include "support/TestMain.h"

#include <QDoubleSpinBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

// Shared by the pre-test lambdas and TestMe(), which both append to it, so one list shows the
// order across them. The function-local static outlives each test, hence the clear in init().
QStringList &Steps()
{
    static QStringList steps;
    return steps;
}

// A screen with its own test step.
class TTestableFr : public TVelkoraFr, public ITestAble
{
    Q_OBJECT

public:
    using TVelkoraFr::TVelkoraFr;
    // Leaves a mark after whatever the pre-test events have already appended, so a comparison of
    // the whole list checks order as well as presence.
    void TestMe() override { Steps().append(QStringLiteral("TestMe")); }
};

} // namespace

// Runs each test in a fresh shell, application folder and test manager, while a single server and
// the screen registrations last for the whole run. Because the server's log therefore carries
// over, tests that count requests clear it first.
class tst_DeveloperTools : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void statsStartAtZeroThenCount();
    void tryTestRunsPreTestsInOrderThenTheStep();
    void startTestsHooksTheScreenLoadedEvent();
    void taskCountRoundsHalvesToEven_data();
    void taskCountRoundsHalvesToEven();
    void loadTestLogsInOncePerTask();
    void longAndChainedActionsTellWhenDone();
    void replayBeginsWithTheLastEanAndListsWhatItFinds();
    void replayMovesOnPastAnUnknownEan();
    void emptyEanTableRepeatsEveryElevenSeconds();
    void screenshots();

private:
    // Opens the replay on the main frame (made first unless it is there) and loads the EANs.
    TTestFr *OpenReplay(bool withMainFrame = true);

    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<TempAppFolder> fhome;
    std::unique_ptr<ShellWorld> fworld;
    std::unique_ptr<TTestManager> fmanager;
    // Filled by the lambda given to the manager in init(), so a test can fire the screen-loaded
    // event itself by calling it.
    std::function<void(TServicesFr *)> fhook;
};

void tst_DeveloperTools::initTestCase()
{
    fserver = std::make_unique<TRefServer>();
    RegisterShellScreens();
    RegisterToolsScreens();
    // A developer build's start-up registers the test screens along with the tools area.
    if (!TScreenRegistry::Instance().IsRegistered(QStringLiteral("TTestFr")))
        RegisterDeveloperToolsScreens();
    // Makes the screen known by its class name, which StartTests() is given as a string.
    // Registration happens once; the right to open the screen is granted anew in init() for each
    // world.
    TScreenRegistry::Instance().Register<TTestableFr>();
    ToolsClock::SetForTesting([](int) {}, {});
}

void tst_DeveloperTools::init()
{
    fhome = std::make_unique<TempAppFolder>();
    TConnectionManager::SetKeyStore(std::make_shared<MemoryKeyStore>());
    fworld = std::make_unique<ShellWorld>(*fserver);
    fworld->Grant({QStringLiteral("TTestableFr")});
    // The manager hands its hook to this lambda, which only stores it. The lambda captures this,
    // so the fixture has to outlive the manager.
    fmanager = std::make_unique<TTestManager>(
            [this](std::function<void(TServicesFr *)> hook) { fhook = std::move(hook); });
    Steps().clear();
}

void tst_DeveloperTools::cleanup()
{
    // The shell goes first, while its folder and the key store are still in place.
    fworld.reset();
    fmanager.reset();
    // Without this a hook left by one test could satisfy the QVERIFY(fhook) of a later one.
    fhook = {};
    fhome.reset();
    TConnectionManager::SetKeyStore(nullptr);
}

// The first UpdateStats() for a name only creates its entry with a count of 0, and the second
// raises it to 1. ClearAll() removes the entry itself, so asking for it afterwards throws instead
// of returning 0.
void tst_DeveloperTools::statsStartAtZeroThenCount()
{
    fmanager->UpdateStats(QStringLiteral("TKundenSucheFr"));
    QCOMPARE(fmanager->GetStats(QStringLiteral("TKundenSucheFr")).TestCount, 0);
    fmanager->UpdateStats(QStringLiteral("TKundenSucheFr"));
    QCOMPARE(fmanager->GetStats(QStringLiteral("TKundenSucheFr")).TestCount, 1);
    fmanager->ClearAll();
    QVERIFY_THROWS_EXCEPTION(EAssertionFailed,
                             fmanager->GetStats(QStringLiteral("TKundenSucheFr")));
}

void tst_DeveloperTools::tryTestRunsPreTestsInOrderThenTheStep()
{
    fmanager->AddOnPreTestEvent([](const QString &c) { Steps().append("eins " + c); });
    fmanager->AddOnPreTestEvent([](const QString &c) { Steps().append("zwei " + c); });
    TTestableFr testable;
    fmanager->TryTest(&testable);
    QCOMPARE(Steps(), (QStringList{"eins TTestableFr", "zwei TTestableFr", "TestMe"}));
    // One run gives 0 because the first update only creates the entry. The check still proves that
    // an entry was made, as GetStats() throws for a name it does not hold.
    QCOMPARE(fmanager->GetStats(&testable).TestCount, 0);
    // A screen without a step of its own still runs the pre-tests and gets no statistics.
    Steps().clear();
    TAreaFr plain;
    fmanager->TryTest(&plain);
    QCOMPARE(Steps(), (QStringList{"eins TAreaFr", "zwei TAreaFr"}));
    QString finished;
    fmanager->SetOnFinishTest([&](const QString &c) { finished = c; });
    // FinishTests() passes the class name on to the callback and also drops the pre-test events:
    // the next TryTest() leaves "TestMe" alone in the list, without "eins" and "zwei".
    fmanager->FinishTests(QStringLiteral("TTestThreadsFr"));
    QCOMPARE(finished, QStringLiteral("TTestThreadsFr"));
    Steps().clear();
    fmanager->TryTest(&testable);
    QCOMPARE(Steps(), QStringList{"TestMe"});
}

void tst_DeveloperTools::startTestsHooksTheScreenLoadedEvent()
{
    QVERIFY(fworld->OpenMainFrame());
    fmanager->StartTests(QStringLiteral("TTestableFr"));
    QVERIFY(fhook);
    TServicesFr *current = fworld->form->CurrentFrame();
    QCOMPARE(current->metaObject()->className(), "TTestableFr");
    // The event is fired by hand, twice. Exactly two steps in the list show that StartTests() had
    // not run the step on its own, and the count is 1 because the first run counts as 0.
    fhook(current);
    fhook(current);
    QCOMPARE(Steps(), (QStringList{"TestMe", "TestMe"}));
    QCOMPARE(fmanager->GetStats(current).TestCount, 1);
}

// The ties decide here: 2.5 goes down to 2 and 3.5 up to 4, the even neighbour each time, where
// rounding halves up would turn 2.5 into 3. The value 2.6 is no tie and goes to the nearest
// number, 3.
void tst_DeveloperTools::taskCountRoundsHalvesToEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("tasks");
    QTest::newRow("2.5") << 2.5 << 2;
    QTest::newRow("3.5") << 3.5 << 4;
    QTest::newRow("15") << 15.0 << 15;
    QTest::newRow("2.6") << 2.6 << 3;
}

void tst_DeveloperTools::taskCountRoundsHalvesToEven()
{
    QFETCH(double, value);
    QFETCH(int, tasks);
    QCOMPARE(LoadTest::TaskCount(value), tasks);
}

// Each task is a session of its own: its own log-in and workplace, never the program's.
void tst_DeveloperTools::loadTestLogsInOncePerTask()
{
    TConnectionManager::SetConnection(QStringLiteral("Demo"),
                                      {fserver->Address(), TRefServer::kWebUser,
                                       TRefServer::kWebPassword, QStringLiteral("anna"),
                                       QStringLiteral("anna123"), QString()});
    TConnectionManager::SetLastConnection(QStringLiteral("Demo"));
    // The sample store's catalogue has no article 224958; the setting points at one it has.
    const QString settings = fhome->File(QStringLiteral("Settings.ini"));
    IniFile ini = IniFile::Load(settings);
    ini.WriteString(QStringLiteral("Lasttest"), QStringLiteral("Artikel"),
                    QStringLiteral("200253"));
    ini.Save(settings);
    QVERIFY(fworld->OpenMainFrame());
    auto *screen = qobject_cast<TTestThreadsFr *>(
            fworld->form->OpenFrame(QStringLiteral("TTestThreadsFr"), {}, false));
    QVERIFY(screen);
    // Opening the shell may already have left entries, so the log is emptied here and the counts
    // below cover the load test alone.
    fserver->ClearLog();
    // A tie that rounds to 4 tasks, the number in the question and in the server's log. The
    // closing message shows the entered 3.5, not the rounded count.
    screen->NumberBox1->setValue(3.5);
    screen->lbItemArtilleryClick();
    QCOMPARE(fworld->form->GetDialog()->Text(),
             QStringLiteral("Lasttest: 4 Belege auf %1 anlegen?").arg(fserver->Address()));
    QTest::mouseClick(fworld->form->GetDialog()->btnConfirm, Qt::LeftButton);
    fworld->threadDM.timerXCallTimer();
    QVERIFY(QTest::qWaitFor([&] { return !screen->LoadTestRunning(); }, 30000));
    QCOMPARE(fworld->form->GetDialog()->Text(), QStringLiteral("hotovo 3.5"));
    QCOMPARE(fserver->LogOf(QStringLiteral("Login")).size(), 4);
    QCOMPARE(fserver->LogOf(QStringLiteral("KundeInfo")).size(), 4);
    const QJsonArray documents = fserver->LogOf(QStringLiteral("BelegAnlegen"));
    QCOMPARE(documents.size(), 4);
    // A set drops duplicates, so four entries from four documents mean that no two tasks shared a
    // session.
    QSet<QString> sessions;
    for (const QJsonValue &entry : documents)
        sessions.insert(entry.toObject().value(QStringLiteral("session")).toVariant().toString());
    QCOMPARE(sessions.size(), 4);
}

void tst_DeveloperTools::longAndChainedActionsTellWhenDone()
{
    QVERIFY(fworld->OpenMainFrame());
    auto *screen = qobject_cast<TTestThreadsFr *>(
            fworld->form->OpenFrame(QStringLiteral("TTestThreadsFr"), {}, false));
    QVERIFY(screen);
    screen->lbiLongActionClick();
    // qWaitFor() keeps processing events while it polls, so results can still be delivered to the
    // screen. The two closing texts differ, so the second wait cannot be met by the first action's
    // dialog.
    QVERIFY(QTest::qWaitFor([&] { return fworld->form->GetDialog()->Text() == "LongAction Done."; },
                            10000));
    QCOMPARE(fworld->form->GetDialog()->Caption(), QStringLiteral("Info"));
    screen->LBActionFromCallbackClick();
    QVERIFY(QTest::qWaitFor([&] { return fworld->form->GetDialog()->Text() == "A from C Done."; },
                            10000));
}

// Failures come back as nullptr because QVERIFY contains a plain return and cannot be used in a
// function with a result; callers check the pointer. On success Timer1 is running, which is the
// sign that the EANs have been loaded.
TTestFr *tst_DeveloperTools::OpenReplay(bool withMainFrame)
{
    if (withMainFrame && !fworld->OpenMainFrame())
        return nullptr;
    auto *screen = qobject_cast<TTestFr *>(
            fworld->form->OpenFrame(QStringLiteral("TTestFr"), {}, false));
    if (!screen)
        return nullptr;
    QTest::mouseClick(screen->Button2, Qt::LeftButton);
    if (!QTest::qWaitFor([&] { return screen->Timer1->isActive(); }, 10000))
        return nullptr;
    return screen;
}

void tst_DeveloperTools::replayBeginsWithTheLastEanAndListsWhatItFinds()
{
    TTestFr *screen = OpenReplay();
    QVERIFY(screen);
    MemTable &eans = screen->VirtualTable1;
    // With a single record the closing check for record 1 would pass even if the cursor never
    // moved.
    QVERIFY(eans.RecordCount() > 1);
    eans.Last();
    const QString last = eans.FieldByName("ean").AsString();
    eans.SetRecNo(eans.RecordCount());
    fserver->ClearLog();

    screen->Timer1Timer();
    // A tick hands over from Timer1 to Timer2 while the lookup is under way. The answer adds the
    // row, starts Timer1 again and stops Timer2.
    QVERIFY(!screen->Timer1->isActive() && screen->Timer2->isActive());
    QVERIFY(QTest::qWaitFor([&] { return screen->listInventur->count() == 1; }, 10000));
    QVERIFY(QTest::qWaitFor([&] { return screen->Timer1->isActive(); }, 10000));
    QVERIFY(!screen->Timer2->isActive());
    const QJsonArray lookups = fserver->LogOf(QStringLiteral("SearchEAN"));
    QCOMPARE(lookups.size(), 1);
    QVERIFY(QJsonDocument(lookups[0].toObject()).toJson().contains(last.toUtf8()));
    QListWidgetItem *row = screen->listInventur->item(0);
    const QString artnr = row->data(TTestFr::kArtNr).toString();
    QVERIFY(row->data(TTestFr::kDetail1).toString().startsWith(artnr + "  ----  "));
    // The text must end in two digits, a colon and three digits: "00:125" passes, "0:125" does
    // not.
    QVERIFY(QRegularExpression("  ----  \\d\\d:\\d\\d\\d$")
                    .match(row->data(TTestFr::kDetail1).toString())
                    .hasMatch());
    QCOMPARE(row->data(TTestFr::kTextRight).toString(), QStringLiteral("1"));
    QVERIFY(!row->data(TTestFr::kDetail3).toString().isEmpty());

    // The next tick starts over at the first EAN.
    screen->Timer1Timer();
    QCOMPARE(eans.RecNo(), 1);
}

void tst_DeveloperTools::replayMovesOnPastAnUnknownEan()
{
    TTestFr *screen = OpenReplay();
    QVERIFY(screen);
    screen->Timer1->stop();
    // Sets the timers as a tick would leave them, since ParseInput() is called directly. The
    // answer then has to switch them back although no row is added.
    screen->Timer2->start();
    screen->ParseInput(QStringLiteral("0000000000017"));
    QVERIFY(QTest::qWaitFor([&] { return screen->Timer1->isActive(); }, 10000));
    QVERIFY(!screen->Timer2->isActive());
    QCOMPARE(screen->listInventur->count(), 0);
}

void tst_DeveloperTools::emptyEanTableRepeatsEveryElevenSeconds()
{
    TTestFr *screen = OpenReplay();
    QVERIFY(screen);
    MemTable empty;
    // Copies the fields without the records, so the replay's table becomes empty but keeps its
    // columns.
    empty.CopyStructure(screen->VirtualTable1);
    screen->VirtualTable1.CopyFrom(empty);
    fserver->ClearLog();
    screen->Timer1Timer();
    QVERIFY(!screen->Timer1->isActive());
    QVERIFY(screen->Timer2->isActive());
    // With nothing to look up, the two timers simply take turns, so one round lasts the sum of
    // both intervals, 11000 ms.
    QCOMPARE(screen->Timer2->interval() + screen->Timer1->interval(), 11000);
    // No request means no answer to restart Timer1, so Timer2's own handler has to do it or the
    // replay would stand still.
    screen->Timer2Timer();
    QVERIFY(screen->Timer1->isActive() && !screen->Timer2->isActive());
    QVERIFY(fworld->Idle());
    QCOMPARE(fserver->LogOf(QStringLiteral("SearchEAN")).size(), 0);
}

void tst_DeveloperTools::screenshots()
{
    if (qEnvironmentVariableIsEmpty("VELKORA_GRAB_DIR"))
        QSKIP("VELKORA_GRAB_DIR is not set");
    TConnectionManager::SetConnection(QStringLiteral("Demo"),
                                      {fserver->Address(), TRefServer::kWebUser,
                                       TRefServer::kWebPassword, QStringLiteral("anna"),
                                       QStringLiteral("anna123"), QString()});
    TConnectionManager::SetLastConnection(QStringLiteral("Demo"));
    QVERIFY(fworld->OpenMainFrame());
    for (const QSize size : {QSize(400, 720), QSize(1024, 768)}) {
        fworld->form->resize(size);
        // Widths up to 750 count as phone, so 400 gives "-phone" and 1024 gives "-tablet".
        const QString suffix = size.width() < 751 ? "-phone" : "-tablet";
        fworld->form->OpenFrame(QStringLiteral("TTestThreadsFr"), {}, false);
        fworld->Grab("testthreads" + suffix);
        // The main frame is already open here and is kept for both sizes.
        TTestFr *screen = OpenReplay(false);
        QVERIFY(screen);
        screen->VirtualTable1.SetRecNo(screen->VirtualTable1.RecordCount());
        // Each round waits until Timer1 runs again, so a lookup is finished before the next one
        // starts.
        for (int i = 0; i < 3; ++i) {
            screen->Timer1Timer();
            QVERIFY(QTest::qWaitFor([&] { return screen->Timer1->isActive(); }, 10000));
        }
        // Keeps a due tick from starting another lookup while the picture is taken.
        screen->Timer1->stop();
        fworld->Grab("testfr" + suffix);
    }
}

// The .moc include after this is needed because classes with Q_OBJECT are defined in this source
// file; without it their meta-object code would be missing at link time.
VELKORA_TEST_MAIN(tst_DeveloperTools)
#include "tst_DeveloperTools.moc"
