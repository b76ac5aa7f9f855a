// The project search offscreen in the logged-in shell against the reference server: it searches
// at once, its pages add up, and as a picker it leaves closing to its opener.

#include "ShellWorld.h"

#include "app/customers/CustomersRegistration.h"
#include "app/customers/ProjektSucheFr.h"
#include "framework/DayNumber.h"
#include "gui/components/ListView.h"
#include "gui/components/SmallControls.h"
#include "gui/framework/ScreenHost.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

namespace {

// Drives a project search screen through a real shell and checks both what it shows and which
// requests it sent. One server serves the whole test case. Its log is cleared before each test,
// and the tests that need a screen build a ProjectWorld on it, which opens the main frame and then
// the search. After each step that triggers loading, the tests wait with Idle and then compare the
// list rows with the logged Search parameters. The date range test is table-driven and needs no
// shell.
class ProjectWorld
{
public:
    explicit ProjectWorld(TRefServer &server)
        : fserver(server)
    {
        // The registry is a singleton that outlives each world, so a second world finds the
        // screens already there. One class name is probed on behalf of the whole group.
        if (!TScreenRegistry::Instance().IsRegistered(kProjektSucheScreen.ClassName()))
            RegisterCustomersScreens();
        if (!TScreenRegistry::Instance().IsRegistered(QStringLiteral("TMainFrameFr")))
            RegisterShellScreens();
        shell = std::make_unique<ShellWorld>(server);
        shell->form->resize(1024, 768);
        shell->OpenMainFrame();
        Idle();
    }
    ~ProjectWorld() { shell->Release(); }

    bool Idle()
    {
        // The result is taken before Release, so callers learn whether the shell settled first.
        const bool idle = shell->Idle();
        shell->Release();
        return idle;
    }
    TServicesFr *Current() { return shell->form->CurrentFrame(); }
    QList<QJsonArray> Calls(const QString &method) const
    {
        QList<QJsonArray> calls;
        for (const QJsonValue &entry : fserver.LogOf(method))
            calls.append(TRefServer::Params(entry));
        return calls;
    }
    TProjektSucheFr *Search(const std::function<void(IProjektSucheScreen &)> &init)
    {
        // The cast gives null when the opened screen is not a TProjektSucheFr, so callers verify
        // the pointer before using it. The result of this Idle is dropped, which is why the tests
        // wait again under QVERIFY.
        auto *search = qobject_cast<TProjektSucheFr *>(
                TServicesFr::Host().Open<IProjektSucheScreen>(kProjektSucheScreen, init));
        Idle();
        return search;
    }
    // Rows of the list without the extra item that asks for the next page.
    static int Rows(TMListView *list)
    {
        const int n = list->ItemCount();
        // With 201 items of which the last is the extra one, this gives 200. The n > 0 test keeps
        // an empty list from being asked about index -1.
        return n > 0 && list->IsSpecialLastItem(n - 1) ? n - 1 : n;
    }
    void GrabBoth(const QString &name)
    {
        if (qEnvironmentVariableIsEmpty("VELKORA_GRAB_DIR"))
            return;
        for (const auto &[size, suffix] :
             {std::pair{QSize(1024, 768), "-tablet"}, std::pair{QSize(400, 720), "-phone"}}) {
            shell->form->resize(size);
            QApplication::processEvents();
            shell->Grab(name + QLatin1String(suffix));
        }
        // Back to the starting size, so the steps after the pictures run in the same layout as
        // without them.
        shell->form->resize(1024, 768);
        QApplication::processEvents();
    }

    TRefServer &fserver;
    std::unique_ptr<ShellWorld> shell;
};

} // namespace

class tst_ProjektSuche : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { fserver = std::make_unique<TRefServer>(); }
    void init() { fserver->ClearLog(); }
    // Runs after a failed check too, so no world is carried into the next test.
    void cleanup() { fworld.reset(); }

    void emptyTextSearchesAtOnceAndPagesAddUp();
    void pickerHandsTheNumberOverAndStaysOpen();
    void vonBis_data();
    void vonBis();

private:
    // Declared before fworld and therefore destroyed after it, because the world keeps a reference
    // to the server.
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<ProjectWorld> fworld;
};

void tst_ProjektSuche::emptyTextSearchesAtOnceAndPagesAddUp()
{
    fworld = std::make_unique<ProjectWorld>(*fserver);
    TProjektSucheFr *search = fworld->Search([](IProjektSucheScreen &s) { s.Init(QString()); });
    QVERIFY(search);
    QVERIFY(fworld->Idle());
    QList<QJsonArray> calls = fworld->Calls(QStringLiteral("Search"));
    QCOMPARE(calls.size(), 1);
    // Parameter 1 is the search text, 2 the page size and 3 the page number, counted from 1.
    QCOMPARE(calls[0].at(1).toString(), QString());
    QCOMPARE(calls[0].at(2).toInt(), 200);
    QCOMPARE(calls[0].at(3).toInt(), 1);
    QCOMPARE(ProjectWorld::Rows(search->lvProjekte), 200);
    fworld->GrabBoth(QStringLiteral("projektsuche"));
    // The sample has 454 projects: the second page adds 200, the third the rest.
    for (const int expected : {400, 454}) {
        // After the first page the 200 rows have indexes 0 to 199, so the extra item is at 200.
        const int last = search->lvProjekte->ItemCount() - 1;
        QVERIFY(search->lvProjekte->IsSpecialLastItem(last));
        search->lvProjekte->ItemDrawn(last);
        // The list asks after the paint, from the event queue.
        QApplication::processEvents();
        QVERIFY(fworld->Idle());
        QCOMPARE(ProjectWorld::Rows(search->lvProjekte), expected);
    }
    QVERIFY(search->lvProjekte->GetAllLoaded());
    // Each project once, in the order the pages brought them.
    QSet<int> seen;
    for (int i = 0; i < ProjectWorld::Rows(search->lvProjekte); ++i)
        seen.insert(search->lvProjekte->ItemData(i, QStringLiteral("Nr")).toInt());
    // The loop above ended at 454 rows, so a project delivered twice would make the set smaller
    // than that.
    QCOMPARE(seen.size(), 454);
    QCOMPARE(fworld->Calls(QStringLiteral("Search")).last().at(3).toInt(), 3);
}

void tst_ProjektSuche::pickerHandsTheNumberOverAndStaysOpen()
{
    fworld = std::make_unique<ProjectWorld>(*fserver);
    QList<int> picked;
    TProjektSucheFr *search = fworld->Search([&picked](IProjektSucheScreen &s) {
        s.SetOnSelected([&picked](int nr) { picked.append(nr); });
        s.Init(QStringLiteral("Neue Küche"));
    });
    QVERIFY(search);
    QVERIFY(fworld->Idle());
    // Guards the access to row 0 below.
    QVERIFY(ProjectWorld::Rows(search->lvProjekte) >= 1);
    const int nr = search->lvProjekte->ItemData(0, QStringLiteral("Nr")).toInt();
    search->ItemClick(0);
    QVERIFY(fworld->Idle());
    // Comparing the whole list also catches a callback that fires twice.
    QCOMPARE(picked, QList<int>{nr});
    QCOMPARE(fworld->Current(), search);
}

void tst_ProjektSuche::vonBis_data()
{
    QTest::addColumn<QVariant>("start");
    QTest::addColumn<QVariant>("end");
    QTest::addColumn<QString>("shown");
    // An invalid QVariant stands for a missing date.
    const QVariant none;
    const QVariant begin = DayNumber::FromDateTime(QDateTime(QDate(2026, 2, 1), QTime(8, 0)));
    const QVariant end = DayNumber::FromDateTime(QDateTime(QDate(2026, 3, 31), QTime(0, 0)));
    QTest::newRow("none") << none << none << QString();
    QTest::newRow("both") << begin << end
                          << QStringLiteral("01.02.2026 08:00:00 - 31.03.2026 00:00:00");
    QTest::newRow("begin only") << begin << none << QStringLiteral("01.02.2026 08:00:00");
    // The separator stays in front, which tells a lone end from a lone begin.
    QTest::newRow("end only") << none << end << QStringLiteral(" - 31.03.2026 00:00:00");
}

void tst_ProjektSuche::vonBis()
{
    QFETCH(QVariant, start);
    QFETCH(QVariant, end);
    QFETCH(QString, shown);
    QCOMPARE(TProjektSucheFr::VonBis(start, end), shown);
}

VELKORA_TEST_MAIN(tst_ProjektSuche)
#include "tst_ProjektSuche.moc"
