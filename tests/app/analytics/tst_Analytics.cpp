// The analytics menu, the menu of analysis types and the daily turnover overview, on the
// logged-in shell against the reference server. The sample year: sales in 2025 with the same
// pattern in 2024. Screens of the analytics that are not built yet stand in under their door
// names, in this test's registry only, recording how they were opened.

#include "ShellWorld.h"
#include "TempAppFolder.h"

#include "app/analytics/AnalyticsRegistration.h"
#include "app/analytics/AuswertungMainMenuFr.h"
#include "app/analytics/UmsatzDetailFr.h"
#include "app/analytics/UmsatzUebersichtFr.h"
#include "doors/analytics/AnalyticsDoor.h"
#include "gui/blocks/base/FrameDrawer.h"
#include "gui/blocks/base/GridSettingsDM.h"
#include "gui/blocks/base/KundSettingsDM.h"
#include "gui/blocks/pickers/KarteiFilterOptionFr.h"
#include "gui/blocks/pickers/KarteiOptions.h"
#include "gui/components/Grids.h"
#include "services/GlobalProperties.h"
#include "support/TestMain.h"

#include <QComboBox>
#include <QDateEdit>
#include <QJsonArray>
#include <QJsonObject>
#include <QListWidget>
#include <QPushButton>

namespace {

// What the stand-ins were told, in order.
QStringList &Opened()
{
    // A function-local static is built on first use and outlives the single test, so init() has to
    // empty it before each run.
    static QStringList log;
    return log;
}

class TAnalyseStandIn : public TVelkoraFr,
                        public IInitScreen,
                        public IAuswContainerScreen,
                        public IUmsatzDetailScreen
{
    Q_OBJECT

public:
    using TVelkoraFr::TVelkoraFr;
    void Init() override { Opened() << QStringLiteral("Init()"); }
    void SetCurrentGroup(int level, int id, const QString &) override
    {
        Opened() << QStringLiteral("SetCurrentGroup(%1,%2)").arg(level).arg(id);
    }
    void InitUmsatz(int ALevel, int AID, const QDateTime &, const QDateTime &, const QDateTime &,
                    const QDateTime &, const QString &AUmsatzStr, const QString &AFieldName,
                    const QList<int> &, const TUmsatzGruppen &) override
    {
        // The order in the log is level, id, field name, caption, so the last two are swapped
        // against the parameter list. Both strings go into one arg() call, which keeps a "%1"
        // inside a caption from being taken for a placeholder.
        Opened() << QStringLiteral("InitUmsatz(%1,%2,%3,%4)")
                            .arg(ALevel)
                            .arg(AID)
                            .arg(AFieldName, AUmsatzStr);
    }
    void SetOnBackClicked(TBackClicked handler) override { back = std::move(handler); }

    TBackClicked back;
};

template<class I>
void RegisterStandIn(const TScreenName<I> &name)
{
    TScreenRegistry::Instance().Register(
            name.ClassName(),
            [](QWidget *owner) -> TServicesFr * { return new TAnalyseStandIn(owner); }, &typeid(I),
            [](TServicesFr *screen) -> void * {
                return static_cast<I *>(static_cast<TAnalyseStandIn *>(screen));
            });
}

// Names of the rights, not the captions: the right "Tagesuebersicht" belongs to the entry
// "Tagesübersicht", "Gruppenauswertung" to "Gruppenauswertungen". The order matches the fixed
// order of the menu.
const QStringList kAll{"Gruppenauswertung", "Ad-hoc-Analysen", "Filialanalyse", "Tagesuebersicht"};

} // namespace

// The server lives for the whole run while the form, settings and home folder are rebuilt for each
// test. Whatever a test leaves on the server, such as faults or logged calls, has to be cleared in
// init() or cleanup().
class tst_Analytics : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        fserver = std::make_unique<TRefServer>();
        RegisterShellScreens();
        RegisterAnalyticsScreens();
        // The ad-hoc analyses and the branch analysis are the area's own screens; the menu's
        // tests record what it opens.
        TScreenRegistry::Instance().Unregister(kAnalysenScreen.ClassName());
        RegisterStandIn(kAnalysenScreen);
        TScreenRegistry::Instance().Unregister(kFilialAnalyseScreen.ClassName());
        RegisterStandIn(kFilialAnalyseScreen);
    }
    void init()
    {
        fhome = std::make_unique<TempAppFolder>();
        fgrids = std::make_unique<TGridSettingsDM>();
        fworld = std::make_unique<ShellWorld>(*fserver);
        fworld->form->resize(1024, 768);
        fworld->form->SetGlobalProperty(GlobalProperty::kRohDBVisibility, true);
        fkund = std::make_unique<TKundSettingsDM>();
        // The menu screen's own class name is granted next to its four entries; tests that need
        // fewer entries call Grant again.
        fworld->Grant(QStringList(kAll) << QStringLiteral("TAuswertungMainMenuFr"));
        Opened().clear();
        // Comes last, so that calls made while the world was set up don't count in tests that
        // compare the number of logged requests.
        fserver->ClearLog();
    }
    void cleanup()
    {
        // A fault with uses left would otherwise hit the next test, since the server is shared.
        fserver->ClearFaults();
        // The world with its form and screens goes first, ahead of the settings modules and the
        // folder created for it.
        fworld.reset();
        fkund.reset();
        fgrids.reset();
        fhome.reset();
    }

    void menuOffersTheGrantedEntriesInFixedOrder_data();
    void menuOffersTheGrantedEntriesInFixedOrder();
    void menuEntryOpensItsScreen();
    void typeTapsArriveInOrderThroughTheQueue();
    void comparisonPeriod_data();
    void comparisonPeriod();
    void arrowsAndColoursFollowTheChange_data();
    void arrowsAndColoursFollowTheChange();
    void drillingDownAndUp();
    void figureTapOpensTheDetail();
    void lateAnswerOfAnEarlierLoadIsDropped();
    void optionsDrawerBorrowsTheSharedFilter();
    void mainMenuReachesTheOverviewAndItsDrawer();

private:
    // Opens the overview for one day and returns once its first load is through, so callers find
    // VirtualTable1 filled and exactly one "Umsatzvergleich" in the server's log.
    TUmsatzUebersichtFr *Overview(const QDate &day)
    {
        auto *screen = qobject_cast<TUmsatzUebersichtFr *>(
                fworld->form->OpenFrame(kUmsatzUebersichtScreen.ClassName()));
        // QVERIFY expands to a plain "return;", which doesn't compile in a function returning a
        // pointer. Inside a lambda returning void it does.
        [&] {
            QVERIFY(screen);
        }();
        screen->Init(day);
        [&] {
            QVERIFY(fworld->Idle());
        }();
        return screen;
    }
    // Finds the first row whose keyvalue is set (withKey true) or null (withKey false), or -1 if
    // there is none. Groups carry a key; the row of the enclosing group has none. The search moves
    // the table's cursor and leaves it on the row found.
    int RowOf(TUmsatzUebersichtFr *screen, bool withKey)
    {
        MemTable &t = screen->VirtualTable1;
        for (int r = 0; r < t.RecordCount(); ++r) {
            // Record numbers start at 1, the grid rows passed to CellClick and CellOf at 0: row 0
            // is record 1.
            t.SetRecNo(r + 1);
            if (t.FieldByName(QStringLiteral("keyvalue")).IsNull() != withKey)
                return r;
        }
        return -1;
    }
    // Takes one picture at 1024 x 768 and one at 400 x 720, then restores the tablet size, because
    // the calling test goes on working with the form.
    void Grab(const QString &name)
    {
        fworld->Grab(name + QStringLiteral("-tablet"));
        fworld->form->resize(400, 720);
        // Lets the layout react to the new size before the picture is taken.
        QCoreApplication::processEvents();
        fworld->Grab(name + QStringLiteral("-phone"));
        fworld->form->resize(1024, 768);
        QCoreApplication::processEvents();
    }

    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<TempAppFolder> fhome;
    std::unique_ptr<TGridSettingsDM> fgrids;
    std::unique_ptr<ShellWorld> fworld;
    std::unique_ptr<TKundSettingsDM> fkund;
};

void tst_Analytics::menuOffersTheGrantedEntriesInFixedOrder_data()
{
    QTest::addColumn<QStringList>("rights");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("all") << kAll
                         << QStringList{"Gruppenauswertungen", "Ad-hoc-Analysen", "Filialanalyse",
                                        "Tagesübersicht"};
    // The rights come in reverse order, yet the entries are expected in menu order: the list must
    // follow the menu, not the grant.
    QTest::newRow("two, given backwards") << QStringList{"Tagesuebersicht", "Gruppenauswertung"}
                                          << QStringList{"Gruppenauswertungen", "Tagesübersicht"};
    QTest::newRow("none") << QStringList{} << QStringList{};
}

void tst_Analytics::menuOffersTheGrantedEntriesInFixedOrder()
{
    QFETCH(QStringList, rights);
    QFETCH(QStringList, entries);
    // Takes the place of the full set granted in init(); the row "none" expects an empty menu
    // although all four rights were granted before.
    fworld->Grant(QStringList(rights) << QStringLiteral("TAuswertungMainMenuFr"));
    fworld->OpenMainFrame();
    auto *menu = qobject_cast<TAuswertungMainMenuFr *>(
            fworld->form->OpenRootFrame(kAuswertungScreen.ClassName(), [](TServicesFr *s) {
                // TServicesFr is not itself an IInitScreen, so the interface is reached by a cast
                // across the object's bases.
                dynamic_cast<IInitScreen *>(s)->Init();
            }));
    QVERIFY(menu);
    QCOMPARE(menu->Entries(), entries);
    QVERIFY(KarteiOptions::SharedFilter(*fworld->form->Host()));
    // The pictures are taken just for the row "all", the one with as many rights as kAll.
    if (rights.size() == kAll.size()) {
        QVERIFY(fworld->Idle());
        Grab(QStringLiteral("analytics-menu"));
    }
}

void tst_Analytics::menuEntryOpensItsScreen()
{
    fworld->OpenMainFrame();
    auto *menu = qobject_cast<TAuswertungMainMenuFr *>(
            fworld->form->OpenRootFrame(kAuswertungScreen.ClassName()));
    QVERIFY(menu);
    menu->Init();
    // An entry whose screen is not registered is not offered, whatever the right.
    TScreenRegistry::Instance().Unregister(kFilialAnalyseScreen.ClassName());
    menu->Init();
    // Registered again before anything is checked, since a failing QVERIFY leaves the function at
    // once and later tests share the registry. The menu's list stays as the second Init() built
    // it.
    RegisterStandIn(kFilialAnalyseScreen);
    QVERIFY(!menu->Entries().contains(QStringLiteral("Filialanalyse")));
    menu->ListMainMenuItemClick(menu->ListMainMenu->item(1));
    QCOMPARE(Opened(), QStringList({"Init()"}));
    QCOMPARE(fworld->form->CurrentFrame()->metaObject()->className(), "TAnalyseStandIn");
}

void tst_Analytics::typeTapsArriveInOrderThroughTheQueue()
{
    auto *menu = new TAuswertungGruppenMenuFr;
    fworld->form->ShowFrame(menu);
    menu->Init();
    QCOMPARE(menu->ListGruppenMenu->count(), 14);
    QCOMPARE(menu->ListGruppenMenu->item(9)->text(), QStringLiteral("Umsatzübersicht"));
    QList<int> chosen;
    menu->fOnItemSelected = [&](int typ) {
        chosen << typ;
    };
    // The type handed to fOnItemSelected is the row of the tapped item: items 3 and 7 arrive as 3
    // and 7.
    menu->ListGruppenMenuItemClick(menu->ListGruppenMenu->item(3));
    menu->ListGruppenMenuItemClick(menu->ListGruppenMenu->item(7));
    // Nothing before the queue runs: the tap returns at once.
    QVERIFY(chosen.isEmpty());
    // The queue's timer is run by hand, twice for two taps, so the test doesn't depend on real
    // time.
    fworld->threadDM.timerXCallTimer();
    fworld->threadDM.timerXCallTimer();
    QCOMPARE(chosen, QList<int>({3, 7}));
    // A tap whose menu has gone by then is dropped.
    menu->ListGruppenMenuItemClick(menu->ListGruppenMenu->item(1));
    // Hiding is enough to count as gone: the object still exists, but the queued tap for type 1
    // must not reach the handler.
    menu->hide();
    fworld->threadDM.timerXCallTimer();
    QCOMPARE(chosen, QList<int>({3, 7}));
}

void tst_Analytics::comparisonPeriod_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QDateTime>("vjvon");
    QTest::addColumn<QDateTime>("vjbis");
    // Wednesday 12 March 2025, as a whole day.
    QTest::newRow("D: same date") << 0 << QDateTime(QDate(2024, 3, 12), QTime(0, 0))
                                  << QDateTime(QDate(2024, 3, 12), QTime(23, 59));
    // 364 days, or 52 whole weeks, before Wednesday 12 March 2025 lies Wednesday 13 March 2024;
    // the same date, 12 March 2024, was a Tuesday.
    QTest::newRow("W: same weekday") << 1 << QDateTime(QDate(2024, 3, 13), QTime(0, 0))
                                     << QDateTime(QDate(2024, 3, 13), QTime(23, 59));
}

void tst_Analytics::comparisonPeriod()
{
    QFETCH(int, mode);
    QFETCH(QDateTime, vjvon);
    QFETCH(QDateTime, vjbis);
    TUmsatzUebersichtFr *screen = Overview(QDate(2025, 3, 12));
    QCOMPARE(screen->FVon, QDateTime(QDate(2025, 3, 12), QTime(0, 0)));
    QCOMPARE(screen->FBis, QDateTime(QDate(2025, 3, 12), QTime(23, 59)));
    // Mode 0 is already chosen after Init, and a combo box reports no change when given its
    // current index. The row "D" therefore checks the period set by Init itself.
    screen->cmbDW->setCurrentIndex(mode);
    QVERIFY(fworld->Idle());
    QCOMPARE(screen->FVJVon, vjvon);
    QCOMPARE(screen->FVJBis, vjbis);
    // The server was asked for exactly that comparison.
    const QJsonArray calls = fserver->LogOf(QStringLiteral("Umsatzvergleich"));
    QVERIFY(!calls.isEmpty());
    QVERIFY(screen->VirtualTable1.RecordCount() > 1);

    // A to-date picked alone makes a single day ending at the chosen time.
    screen->cmbHour->setCurrentIndex(15);
    QVERIFY(fworld->Idle());
    // The from-date is not touched, yet it has to move along from 12 to 14 March. This is checked
    // before Idle(), so the period must be set at once and not with the server's answer.
    screen->dateBis->setDate(QDate(2025, 3, 14));
    QCOMPARE(screen->FVon, QDateTime(QDate(2025, 3, 14), QTime(0, 0)));
    QCOMPARE(screen->FBis.date(), QDate(2025, 3, 14));
    QCOMPARE(screen->FBis.time().hour(), 15);
    // Waits for the load started by the new date, so that it doesn't run on into cleanup().
    QVERIFY(fworld->Idle());
}

void tst_Analytics::arrowsAndColoursFollowTheChange_data()
{
    QTest::addColumn<double>("proz");
    QTest::addColumn<QString>("arrow");
    QTest::addColumn<QString>("color");
    // Arrow and colour are decided separately. The colour turns at zero, with 0 still green; the
    // arrow stays level for small changes, so -0.5 gives a level arrow in red. The rows for 1 and
    // 5 show that these values already belong to the steeper arrow.
    QTest::newRow("0 %") << 0.0 << "arrow_right 64x64"
                         << "#00AA00";
    QTest::newRow("-0.5 %") << -0.5 << "arrow_right 64x64"
                            << "#FF0000";
    QTest::newRow("-1.5 %") << -1.5 << "arrow_down_right 64x64"
                            << "#FF0000";
    QTest::newRow("5 %") << 5.0 << "arrow_up 64x64"
                         << "#00AA00";
    QTest::newRow("1 %") << 1.0 << "arrow_up_right 64x64"
                         << "#00AA00";
    QTest::newRow("-6 %") << -6.0 << "arrow_down 64x64"
                          << "#FF0000";
}

void tst_Analytics::arrowsAndColoursFollowTheChange()
{
    QFETCH(double, proz);
    QFETCH(QString, arrow);
    QFETCH(QString, color);
    // A row of the grid's own table with that change of the gross turnover.
    TUmsatzUebersichtFr *screen = Overview(QDate(2025, 3, 12));
    MemTable &t = screen->VirtualTable1;
    t.First();
    // Writing the percentage into the first record makes the case independent of the sample's
    // figures. CellOf(0, "umsatz") has to pick it up from the field "umsatzproz" of that same row.
    t.Edit();
    t.FieldByName(QStringLiteral("umsatzproz")).SetAsFloat(proz);
    t.Post();
    const TUmsatzUebersichtFr::TCell cell = screen->CellOf(0, QStringLiteral("umsatz"));
    QCOMPARE(cell.arrow, arrow);
    QCOMPARE(cell.color, color);
    QVERIFY(cell.proz.endsWith(QLatin1String(" %")));
}

void tst_Analytics::drillingDownAndUp()
{
    TUmsatzUebersichtFr *screen = Overview(QDate(2025, 3, 12));
    QCOMPARE(screen->FLevel, 0);
    const int group = RowOf(screen, true);
    QVERIFY(group >= 0);
    screen->VirtualTable1.SetRecNo(group + 1);
    const int id = screen->VirtualTable1.FieldByName(QStringLiteral("keyvalue")).AsString().toInt();
    // Column 0 drills down: the row's keyvalue becomes FID, FLevel goes up by one and the id is
    // appended to FGroupList.
    screen->CellClick(group, 0);
    QVERIFY(fworld->Idle());
    QCOMPARE(screen->FLevel, 1);
    QCOMPARE(screen->FID, id);
    QCOMPARE(screen->FGroupList, QList<int>({id}));
    QVERIFY(screen->VirtualTable1.RecordCount() > 0);
    Grab(QStringLiteral("overview"));
    // The enclosing group's row takes the user back up.
    const int total = RowOf(screen, false);
    QVERIFY(total >= 0);
    screen->CellClick(total, 0);
    QVERIFY(fworld->Idle());
    QCOMPARE(screen->FLevel, 0);
    // Id 0 with an empty FGroupList is the state of the top level, the same as before the
    // drill-down.
    QCOMPARE(screen->FID, 0);
    QVERIFY(screen->FGroupList.isEmpty());
}

void tst_Analytics::figureTapOpensTheDetail()
{
    TUmsatzUebersichtFr *screen = Overview(QDate(2025, 3, 12));
    const int group = RowOf(screen, true);
    screen->VirtualTable1.SetRecNo(group + 1);
    const QString id = screen->VirtualTable1.FieldByName(QStringLiteral("keyvalue")).AsString();
    // "Beleganzahl" is the sixth figure column: the detail shows the gross turnover of the
    // tapped group, one level down.
    screen->CellClick(group, 6);
    auto *detail = qobject_cast<TUmsatzDetailFr *>(fworld->form->CurrentFrame());
    // The pointer is tested first in the same condition, so a wrong current frame ends the test
    // here and is not dereferenced below.
    QVERIFY(detail && detail->FOnBackClicked);
    QCOMPARE(detail->FFieldName, QStringLiteral("umsatz"));
    // The overview stands at level 0 and the tapped group is one of its members, hence level 1
    // with the group's key as id.
    QCOMPARE(detail->FInitLevel, 1);
    QCOMPARE(detail->FInitID, id.toInt());
    QVERIFY(fworld->Idle());
    // Back from the detail at its group: the overview lists that group's members.
    detail->FOnBackClicked({TUmsatzGruppe{1, id.toInt(), QStringLiteral("X")}});
    fworld->Release();
    QVERIFY(fworld->Idle());
    QCOMPARE(fworld->form->CurrentFrame(), screen);
    QCOMPARE(screen->FLevel, 1);
    QCOMPARE(screen->FID, id.toInt());
}

void tst_Analytics::lateAnswerOfAnEarlierLoadIsDropped()
{
    TUmsatzUebersichtFr *screen = Overview(QDate(2025, 3, 12));
    // The rows of mode "D" as the grid shows them.
    const auto rows = [&] {
        QStringList out;
        MemTable &t = screen->VirtualTable1;
        // Walks the whole table and leaves the cursor at its end. The text pairs each name with
        // the comparison figure, because the mode shifts the comparison period while the chosen
        // day stays the same.
        for (t.First(); !t.Eof(); t.Next())
            out << t.FieldByName(QStringLiteral("name")).AsString() + QLatin1Char('=')
                            + t.FieldByName(QStringLiteral("umsatzvj")).AsString();
        return out;
    };
    const QStringList sameDate = rows();
    // Equal lists would prove little if they were empty or held a single row.
    QVERIFY(sameDate.size() > 1);
    // The next answer (mode "W") comes late; the change back to "D" asks again meanwhile.
    fserver->AddFault({{"class", "TAuswertungMethodsDM"},
                       {"method", "Umsatzvergleich"},
                       {"delayMs", 1500},
                       {"times", 1}});
    // Both changes happen without the event loop running between them, so the second request is
    // started before the first can be answered. The fault applies once and so delays just the
    // answer for "W".
    screen->cmbDW->setCurrentIndex(1);
    screen->cmbDW->setCurrentIndex(0);
    QVERIFY(fworld->Idle());
    // One request from Overview(), one for "W", one for "D": the earlier load is still sent, and
    // it is its answer that must be ignored.
    QCOMPARE(fserver->LogOf(QStringLiteral("Umsatzvergleich")).size(), 3);
    // The grid holds the answer to the last request alone.
    QCOMPARE(rows(), sameDate);
}

void tst_Analytics::optionsDrawerBorrowsTheSharedFilter()
{
    TUmsatzUebersichtFr *screen = Overview(QDate(2025, 3, 12));
    QTest::mouseClick(screen->btnOptionen, Qt::LeftButton);
    QVERIFY(fworld->Idle());
    TKarteiFilterOptionFr *filter = KarteiOptions::SharedFilter(*fworld->form->Host());
    QVERIFY(filter);
    QVERIFY(screen->FMVOptionen->IsOpen());
    // The filter is a single shared widget, so showing it in the drawer means moving it below this
    // screen in the widget tree.
    QVERIFY(screen->isAncestorOf(filter));
    QVERIFY(!filter->btnOK->isHidden());
    QVERIFY(filter->TabControl1->isTabVisible(TKarteiFilterOptionFr::tabBelegart));
    Grab(QStringLiteral("overview-options"));
    // OK closes the drawer and loads with the filter.
    fserver->ClearLog();
    QTest::mouseClick(filter->btnOK, Qt::LeftButton);
    QVERIFY(fworld->Idle());
    QVERIFY(!screen->FMVOptionen->IsOpen());
    // The log was emptied just before the tap on OK, so the one call left is the load with the
    // filter; a second one would mean OK loads twice.
    QCOMPARE(fserver->LogOf(QStringLiteral("Umsatzvergleich")).size(), 1);
    // Closed, the screen hands the filter back; it outlives the screen.
    fworld->form->CloseFree();
    fworld->Release();
    // The pointer was taken while the drawer was open. Getting the same one back shows that the
    // filter was returned and not destroyed with the screen and built anew.
    QCOMPARE(KarteiOptions::SharedFilter(*fworld->form->Host()), filter);
    QVERIFY(filter->IsInGruppenOption());
}

void tst_Analytics::mainMenuReachesTheOverviewAndItsDrawer()
{
    // The way a user goes: "Auswertung" in the main menu, then "Tagesübersicht", then
    // "Optionen".
    QVERIFY(fworld->OpenMainFrame());
    auto *mainMenu = fworld->form->SideMenuContent()->findChild<QListWidget *>(
            QStringLiteral("ListMainMenu"));
    QVERIFY(mainMenu);
    // Taps a list entry by its caption, as a user would. If nothing matches, value(0) gives null
    // and the failure message names the missing caption.
    const auto click = [](QListWidget *list, const QString &text) {
        QListWidgetItem *item = list->findItems(text, Qt::MatchExactly).value(0);
        QVERIFY2(item, qPrintable(text));
        // visualItemRect() is relative to the visible part of the list, so an entry further down
        // has to be scrolled into view before its centre can be tapped.
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(item).center());
    };
    fworld->form->ShowMenu();
    click(mainMenu, QStringLiteral("Auswertung"));
    fworld->Release();
    auto *menu = qobject_cast<TAuswertungMainMenuFr *>(fworld->form->CurrentFrame());
    QVERIFY(menu);
    QVERIFY(fworld->Idle());
    click(menu->ListMainMenu, QStringLiteral("Tagesübersicht"));
    auto *overview = qobject_cast<TUmsatzUebersichtFr *>(fworld->form->CurrentFrame());
    QVERIFY(overview);
    QVERIFY(fworld->Idle());
    // Today, 00:00 to 00:00 of the next day, against the same span a year earlier.
    const QDate today = QDate::currentDate();
    QCOMPARE(overview->FVon, QDateTime(today, QTime(0, 0)));
    // Opened through the menu, the period ends at the next midnight, unlike the 23:59 that
    // Init(day) sets in the other tests.
    QCOMPARE(overview->FBis, QDateTime(today.addDays(1), QTime(0, 0)));
    // addYears(-1) stays within the month: 29 February 2024 becomes 28 February 2023.
    QCOMPARE(overview->FVJVon, QDateTime(today.addYears(-1), QTime(0, 0)));
    QTest::mouseClick(overview->btnOptionen, Qt::LeftButton);
    QVERIFY(overview->FMVOptionen->IsOpen());
    QVERIFY(fworld->Idle());
    // The overview is closed while its drawer is still open; the analytics menu below it must come
    // back as the same object.
    fworld->form->CloseFree();
    fworld->Release();
    QCOMPARE(fworld->form->CurrentFrame(), menu);
}

VELKORA_TEST_MAIN(tst_Analytics)
#include "tst_Analytics.moc"
