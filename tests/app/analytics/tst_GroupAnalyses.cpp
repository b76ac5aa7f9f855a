// The group analyses on the logged-in shell against the reference server: the option panels, the
// result view and the analysis container, read through the server's request log.

#include "ShellWorld.h"
#include "TempAppFolder.h"

#include "api/ClientModule2.h"
#include "app/analytics/AnalyticsRegistration.h"
#include "app/analytics/AuswContainerFr.h"
#include "app/analytics/AuswOptionsFr.h"
#include "app/analytics/AuswertungFr.h"
#include "app/analytics/AuswertungMainMenuFr.h"
#include "doors/analytics/AnalyticsDoor.h"
#include "framework/DayNumber.h"
#include "gui/blocks/base/GridSettingsDM.h"
#include "gui/blocks/base/KundSettingsDM.h"
#include "gui/blocks/periods/PeriodenEditorFr.h"
#include "gui/blocks/pickers/CheckTreeSelFr.h"
#include "gui/blocks/pickers/CustomSelFr.h"
#include "gui/blocks/pickers/FilFirmCheckFr.h"
#include "services/GlobalProperties.h"
#include "shared/AuswertungDSShared.h"
#include "support/TestMain.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

namespace {

// A result of count data sets, each with a name table and a figure table of rows rows.
std::unique_ptr<TAuswResult> LocalResult(int count, int rows)
{
    // Row r reads "Zeile r" in the name table and r * 10 in the figure table, so LocalResult(3, 4)
    // gives three sets whose row 2 shows "Zeile 2" beside "20". A test can tell from the text
    // alone which table a row came from.
    auto result = std::make_unique<TAuswResult>();
    for (int d = 0; d < count; ++d) {
        TAuswDataSet *set = result->CreateDataSet();
        TAuswTable *names = set->addtable();
        TAuswTable *figures = set->addtable();
        for (int r = 0; r < rows; ++r) {
            TAuswRow *n = names->AddRow();
            n->AddField(TAuswField::Create(0xFFFFFF, 0, 0, QStringLiteral("Zeile %1").arg(r),
                                           QString(), false, true));
            // Names and figures are the same in each set; this property is what tells the sets
            // apart. listsFollowTheDataSets expects "0" for a row of the first set.
            n->AddProperty(QStringLiteral("set"), QString::number(d));
            TAuswRow *f = figures->AddRow();
            f->AddField(TAuswField::Create(0xFFFFFF, 0, 0, QString::number(r * 10), QString(), true,
                                           true));
        }
    }
    return result;
}

// The values of a list contract as the request log shows it (its JSON text).
QJsonArray Values(const QJsonValue &logged)
{
    // A logged value that isn't a JSON object ends as an empty array here, so a wrong parameter
    // position shows up as a failed comparison in the test and not as a parse error.
    const QJsonObject o = QJsonDocument::fromJson(logged.toString().toUtf8()).object();
    return o[QStringLiteral("fields")].toObject()[QStringLiteral("Values")].toArray();
}

} // namespace

// One reference server serves the whole class, while the folder, the settings modules and the
// shell are built afresh for each test. The tests drive the container as a user would, wait until
// the shell is idle and then compare the requests in the server's log with what the screen shows.
// Parameters are checked by their position in the call, so a change to a method's parameter list
// moves the numbers in several tests.
class tst_GroupAnalyses : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The screens are registered before the first test, since Container() opens the analysis
    // container by its class name.
    void initTestCase()
    {
        fserver = std::make_unique<TRefServer>();
        RegisterShellScreens();
        RegisterAnalyticsScreens();
    }
    void init()
    {
        // The application folder and the grid settings exist before the shell is built.
        fhome = std::make_unique<TempAppFolder>();
        fgrids = std::make_unique<TGridSettingsDM>();
        fworld = std::make_unique<ShellWorld>(*fserver);
        fworld->form->resize(1024, 768);
        fworld->form->SetGlobalProperty(GlobalProperty::kRohDBVisibility, true);
        fkund = std::make_unique<TKundSettingsDM>();
        // These rights have to be in place before a test calls Container().
        fworld->Grant({QStringLiteral("Gruppenauswertung"), QStringLiteral("TAuswertungMainMenuFr"),
                       QStringLiteral("TAuswContainerFr")});
        // What the login and the setup sent is dropped, so a test that counts calls starts from an
        // empty log.
        fserver->ClearLog();
    }
    void cleanup()
    {
        // The server outlives the test, so a delay that was never used up would otherwise hit a
        // call of the next test.
        fserver->ClearFaults();
        // The shell goes first, while both settings modules and the folder still exist; the folder
        // goes last.
        fworld.reset();
        fkund.reset();
        fgrids.reset();
        fhome.reset();
    }

    void panelsStartWithTheirDefaults();
    void readinessIsToldOnceWhicheverLoadComesLast_data();
    void readinessIsToldOnceWhicheverLoadComesLast();
    void backWhileLoadingReloadsAtOnceThenOnReadiness();
    void eachTypeSendsItsMethod_data();
    void eachTypeSendsItsMethod();
    void rankingForAllGroupsAsksForAGroup();
    void groupsPeriodAndPlanAsSent();
    void aLoadKeepsTheValuesItStartedWith();
    void withoutAFirmNothingIsAsked();
    void onlyTheLatestAnswerIsShown();
    void listsFollowTheDataSets();
    void drillDownFillsOnlyTheSecondList();
    void typeMenuDatesAndPanelsOnScreen();
    void marginFiguresOnlyWithTheRight_data();
    void marginFiguresOnlyWithTheRight();

private:
    TAuswContainerFr *Container()
    {
        auto *screen = qobject_cast<TAuswContainerFr *>(
                fworld->form->OpenFrame(kAuswContainerScreen.ClassName()));
        // QVERIFY leaves its function with a plain return, which a function returning a pointer
        // can't contain. In the lambda it records the failure and leaves just the lambda;
        // Container() then still returns what it found. Show() does the same.
        [&] {
            QVERIFY(screen);
            QVERIFY(fworld->Idle());
        }();
        return screen;
    }
    TAuswertungFr *Show(TAuswContainerFr *c, GruppenTyp typ)
    {
        // ChangeTyp starts the options panel and the first load. Waiting for idle means the caller
        // gets a view whose lists are filled and whose request is already in the log. Tests that
        // need the state in between call ChangeTyp themselves.
        c->ChangeTyp(typ);
        [&] {
            QVERIFY(fworld->Idle());
        }();
        return c->CurrentView();
    }
    // A negative at counts from the end: with three logged calls -1 reads index 2, the latest,
    // while 0 reads the first. A method that was never called gives an empty array.
    QJsonArray Params(const QString &method, int at = -1)
    {
        const QJsonArray calls = fserver->LogOf(method);
        if (calls.isEmpty())
            return {};
        return calls.at(at < 0 ? calls.size() + at : at)
                .toObject()[QStringLiteral("params")]
                .toArray();
    }
    // A device's screen keeps its size whatever the content asked for before it took the new
    // size's layout, so each size is set again once the screen has laid itself out for it.
    void Resize(int width, int height)
    {
        // Layout requests climb one parent per round of events.
        for (int i = 0; i < 8 && fworld->form->size() != QSize(width, height); ++i) {
            // The loop ends as soon as the size holds and gives up after eight rounds. For the
            // phone size, Grab then checks the width that was reached.
            fworld->form->resize(width, height);
            QCoreApplication::processEvents();
        }
    }
    // Pictures at tablet and phone size; the screen must fit a phone's width. reopen brings
    // back what a change of size closes.
    void Grab(const QString &name, const std::function<void()> &reopen = {})
    {
        // The first picture is taken at the current size, which is the tablet size set in init().
        // The end of Grab restores that size, so calls can follow each other.
        fworld->Grab(name + QStringLiteral("-tablet"));
        Resize(400, 720);
        // A form whose content needs more than 400 pixels stays wider than asked, and that is what
        // this comparison catches.
        QCOMPARE(fworld->form->width(), 400);
        if (reopen)
            reopen();
        fworld->Grab(name + QStringLiteral("-phone"));
        Resize(1024, 768);
        if (reopen)
            reopen();
    }
    // A view with a base panel whose load returns what make gives.
    TAuswertungFr *LocalView(std::function<std::unique_ptr<TAuswResult>()> make)
    {
        // The form is the parent, but the tests delete the view themselves before they build the
        // next one. Callbacks and flags are set before Init(), which the caller runs and which
        // starts the load.
        auto *view = new TAuswertungFr(fworld->form);
        view->resize(800, 600);
        view->fOptionsClazz = [](QWidget *owner) {
            return new TAuswOptionsBaseFr(owner);
        };
        // The event returns the work and not the result: make is handed over uncalled, and the
        // view runs it later. aLoadKeepsTheValuesItStartedWith relies on the same two steps with
        // the container's own event.
        view->fOnLoadEvent
                = [make](TAuswertungFr *, TAuswOptionsBaseFr *, const TAuswLoadParams &) {
                      return make;
                  };
        view->show();
        return view;
    }

    // Built once in initTestCase and kept through all tests; the members below are replaced in
    // init() and cleared in cleanup().
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<TempAppFolder> fhome;
    std::unique_ptr<TGridSettingsDM> fgrids;
    std::unique_ptr<ShellWorld> fworld;
    std::unique_ptr<TKundSettingsDM> fkund;
};

void tst_GroupAnalyses::panelsStartWithTheirDefaults()
{
    // Each block shows one type, reads the defaults from its panel and, for some, checks that the
    // same value went out with the first load.
    TAuswContainerFr *c = Container();
    auto *make = qobject_cast<TFabrikatOptionsFr *>(
            Show(c, GruppenTyp::Fabrikatsauswertung)->Options());
    QVERIFY(make);
    // The default is the second entry, so the list must have loaded at least two before index 1
    // means anything.
    QVERIFY(make->CSort->count() >= 2);
    QCOMPARE(make->CSort->currentIndex(), 1);
    QCOMPARE(make->NumberBox1->value(), 15);
    QCOMPARE(make->NumberBox1->maximum(), 200);
    // Position 6 carries the data of the chosen sort entry, not its index in the combo.
    QCOMPARE(Params(QStringLiteral("Fabrikat"))[6].toInt(), make->CSort->itemData(1).toInt());

    auto *rank = qobject_cast<TArtRankOptionsFr *>(Show(c, GruppenTyp::Artikelranking)->Options());
    QVERIFY(rank);
    QCOMPARE(rank->NTop->value(), 20);
    QCOMPARE(rank->NTop->minimum(), 1);
    QCOMPARE(rank->NTop->maximum(), 5000);
    QCOMPARE(rank->CTyp->currentIndex(), 0);
    QCOMPARE(rank->CTage->currentIndex(), 0);

    auto *freq
            = qobject_cast<TFrequenzOptionsFr *>(Show(c, GruppenTyp::Frequenzanalyse)->Options());
    QVERIFY(freq);
    QVERIFY(freq->LDay->ItemsCount() > 0 && freq->LHour->ItemsCount() > 0);
    QVERIFY(freq->LDay->IsAllItemsSelected());
    QVERIFY(freq->LHour->IsAllItemsSelected());
    // With everything selected the full lists go out; an empty list would not stand for "all"
    // here.
    const TAuswOptionValues fv = freq->Values();
    QCOMPARE(fv.days.size(), freq->LDay->ItemsCount());
    QCOMPARE(fv.hours.size(), freq->LHour->ItemsCount());

    // Models start with none selected; two selected go out as two numbers in list order.
    auto *sales = qobject_cast<TVerkauferOptionsFr *>(
            Show(c, GruppenTyp::Verkaeuferauswertung)->Options());
    QVERIFY(sales);
    QVERIFY(sales->CustomSelFr1->ItemsCount() >= 2);
    QVERIFY(sales->Values().modelle.empty());
    const QList<int> all = sales->CustomSelFr1->GetAllIntValues();
    sales->CustomSelFr1->SetSelectedIndexes({0, 1});
    QCOMPARE(sales->Values().modelle, (std::vector<qint32>{all[0], all[1]}));
    bool handled = false, closeMe = false;
    // Going back from the panel applies it: the flags ask the caller to close it, and a new load
    // goes out. Params() then reads the latest of the logged calls, the one with the two models.
    sales->BackButtonClicked(handled, closeMe);
    QVERIFY(handled && closeMe);
    QVERIFY(fworld->Idle());
    const QJsonArray modelle = Values(Params(QStringLiteral("Verkaufer"))[11]);
    QCOMPARE(modelle, (QJsonArray{all[0], all[1]}));

    // The plan combo starts without a plan: -1 goes out.
    auto *plan = qobject_cast<TPlanOptionsFr *>(Show(c, GruppenTyp::Planvergleich)->Options());
    QVERIFY(plan);
    QVERIFY(plan->CPlan->count() > 0);
    QCOMPARE(plan->CPlan->currentIndex(), -1);
    // Position 2 holds the plan.
    QCOMPARE(Params(QStringLiteral("PlanVergleich"))[2].toInt(), -1);
}

void tst_GroupAnalyses::readinessIsToldOnceWhicheverLoadComesLast_data()
{
    QTest::addColumn<QString>("late");
    QTest::newRow("lists last") << QStringLiteral("ComboItems");
    QTest::newRow("channels last") << QStringLiteral("Vertriebskanaele");
}

void tst_GroupAnalyses::readinessIsToldOnceWhicheverLoadComesLast()
{
    // The delay is set on the method named in the row, so the other load finishes first. Readiness
    // has to wait for both, whichever order they arrive in, and must be told a single time.
    QFETCH(QString, late);
    fserver->AddFault({{"method", late}, {"delayMs", 700}, {"times", 1}});
    auto *panel = new TFabrikatOptionsFr(fworld->form);
    int ready = 0;
    panel->fOnIsInitialized = [&ready] {
        ++ready;
    };
    panel->Init();
    panel->Init(); // a second Init starts nothing
    QVERIFY(fworld->Idle());
    QCOMPARE(ready, 1);
    QVERIFY(panel->IsReady());
    // Reporting the channels as finished once more, after the panel is ready, must not fire the
    // callback again.
    panel->VKInitFinished();
    QCOMPARE(ready, 1);
    // One request shows that the second Init() did not start the lists over.
    QCOMPARE(fserver->LogOf(QStringLiteral("ComboItems")).size(), 1);
    delete panel;
}

void tst_GroupAnalyses::backWhileLoadingReloadsAtOnceThenOnReadiness()
{
    TAuswContainerFr *c = Container();
    // The delay must be set before ChangeTyp, which starts loading the lists. Show() can't be
    // used, as it would wait until the panel is ready.
    fserver->AddFault({{"method", "ComboItems"}, {"delayMs", 800}, {"times", 1}});
    c->ChangeTyp(GruppenTyp::Fabrikatsauswertung);
    TAuswOptionsBaseFr *panel = c->CurrentView()->Options();
    QVERIFY(!panel->IsReady());
    bool handled = false, closeMe = false;
    // Back is pressed while the lists are still on their way. One load goes out at once with what
    // the panel has, and a second follows when the panel is ready, which makes the two calls
    // below.
    panel->BackButtonClicked(handled, closeMe);
    QVERIFY(fworld->Idle());
    const QJsonArray calls = fserver->LogOf(QStringLiteral("Fabrikat"));
    QCOMPARE(calls.size(), 2);
    // First with the empty combo, then with the second sort order once the lists are there.
    QCOMPARE(TRefServer::Params(calls[0])[6].toInt(), -1);
    QVERIFY(TRefServer::Params(calls[1])[6].toInt() != -1);
}

void tst_GroupAnalyses::eachTypeSendsItsMethod_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<QString>("method");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("dateCaption");
    // The expected captions follow the current date, as the container's start values do. On 14 May
    // 2025 the period is "1.5.2025 - 14.5.2025", and the month is June 2024, eleven months back,
    // so that twelve months are covered including the current one.
    const QDate today = QDate::currentDate();
    const QString period = QStringLiteral("%1 - %2").arg(
            QDate(today.year(), today.month(), 1).toString(QStringLiteral("d.M.yyyy")),
            today.toString(QStringLiteral("d.M.yyyy")));
    const QDate begin = today.addMonths(-11);
    const QString month = QStringLiteral("%1 %2")
                                  .arg(QLocale().monthName(begin.month(), QLocale::LongFormat))
                                  .arg(begin.year());
    // The columns are the type's number, the server method, its number of parameters and the text
    // on the date button. Type 3 has no row: the article ranking sends nothing while all groups
    // are chosen and is covered by rankingForAllGroupsAsksForAGroup.
    QTest::newRow("0") << 0 << "PlanVergleich" << 13 << period;
    QTest::newRow("1") << 1 << "Fabrikat" << 12 << period;
    QTest::newRow("2") << 2 << "Verkaufer" << 13 << period;
    QTest::newRow("4") << 4 << "Filial" << 8 << month;
    QTest::newRow("5") << 5 << "Frequenz" << 10 << period;
    QTest::newRow("6") << 6 << "Kurzfristige" << 6 << "-";
    QTest::newRow("7") << 7 << "Periodenvergleich" << 8 << month;
    QTest::newRow("8") << 8 << "VerkauferProv" << 12 << period;
    QTest::newRow("9") << 9 << "Umsatzuebersicht" << 7 << period;
    QTest::newRow("10") << 10 << "PLZ" << 11 << period;
    QTest::newRow("11") << 11 << "Gewaehlte" << 7 << "-";
    QTest::newRow("12") << 12 << "Untergeordnete" << 10 << "-";
    QTest::newRow("13") << 13 << "Filialvergleich" << 7 << period;
}

void tst_GroupAnalyses::eachTypeSendsItsMethod()
{
    QFETCH(int, typ);
    QFETCH(QString, method);
    QFETCH(int, count);
    QFETCH(QString, dateCaption);
    TAuswContainerFr *c = Container();
    fserver->ClearLog();
    TAuswertungFr *view = Show(c, GruppenTyp(typ));
    const QJsonArray calls = fserver->LogOf(method);
    // Showing a type must load once; setting up the panel and the view must not add a second
    // request.
    QCOMPARE(calls.size(), 1);
    const QJsonArray params = TRefServer::Params(calls[0]);
    QCOMPARE(params.size(), count);
    // All groups go out as level -1; the firm is the session's.
    QCOMPARE(params[0].toInt(), -1);
    QCOMPARE(c->BDate->text(), dateCaption);
    QVERIFY(c->BEinstellung->isVisible());
    QVERIFY(view->LVMain->RowCount() > 0);
    // Only the turnover overview goes without the fixed header column.
    QCOMPARE(view->LVMainHeader->isVisible(), typ != 9);
    if (typ == 4 || typ == 7) {
        // The month sits at position 6 for type 4 and at position 5 for type 7, although both
        // calls have eight parameters.
        QCOMPARE(params[count == 8 && typ == 4 ? 6 : 5].toInt(), c->CurrentView()->Params().month);
    }
    // Without a tapped row the two drill-down values go out empty; drillDownFillsOnlyTheSecondList
    // checks them filled.
    if (typ == 12) {
        QCOMPARE(params[7].toString(), QString());
        QCOMPARE(params[8].toString(), QString());
    }
}

void tst_GroupAnalyses::rankingForAllGroupsAsksForAGroup()
{
    TAuswContainerFr *c = Container();
    TAuswertungFr *view = Show(c, GruppenTyp::Artikelranking);
    // The container starts with all groups, for which the view shows a request to choose one in
    // place of a load.
    QVERIFY(fserver->LogOf(QStringLiteral("ArtRanking")).isEmpty());
    QVERIFY(view->Panel1->isVisible());
    QCOMPARE(view->Label1->text(), QStringLiteral("Bitte wählen Sie eine Gruppe aus."));
    QCOMPARE(view->LVMain->RowCount(), 0);
    // With a group picked in the tree (level 1 there), the ranking asks at level 0.
    c->GruppenSelected(TVelkoraGroup::Create(1, 1, QStringLiteral("Wohnen")));
    QVERIFY(fworld->Idle());
    const QJsonArray params = Params(QStringLiteral("ArtRanking"));
    QCOMPARE(params.size(), 9);
    // Position 0 is the tree's level less one and position 1 the group's id. By the same step the
    // tree's level 0, all groups, goes out as -1.
    QCOMPARE(params[0].toInt(), 0);
    QCOMPARE(params[1].toInt(), 1);
    QVERIFY(!view->Panel1->isVisible());
    QCOMPARE(c->BGruppe->text(), QStringLiteral("Wohnen"));
}

void tst_GroupAnalyses::groupsPeriodAndPlanAsSent()
{
    TAuswContainerFr *c = Container();
    Show(c, GruppenTyp::Fabrikatsauswertung);
    // The tree's level 0 (all groups) arrives as -1, captioned "Alle".
    TVelkoraGroup all = TVelkoraGroup::Create(0, TVelkoraGroup::NullId(), QStringLiteral("Alles"));
    // The group's own caption is "Alles", yet the button must read "Alle", so the text for all
    // groups is not taken from the tree.
    all.fisempty = true;
    c->GruppenSelected(all);
    QVERIFY(fworld->Idle());
    QCOMPARE(Params(QStringLiteral("Fabrikat"))[0].toInt(), -1);
    QCOMPARE(c->BGruppe->text(), QStringLiteral("Alle"));

    // At start the comparison period is the period a year earlier; a picked one goes out as
    // the editor gave it.
    QCOMPARE(c->VJDate().FromDate, c->CurrentDate().FromDate.addMonths(-12));
    // The comparison period is moved by one day against the same dates a year earlier, which would
    // be 1.3.2024 to 31.3.2024. If the container worked it out again instead of passing on the
    // picked dates, the result would differ.
    const QDate von(2025, 3, 1), bis(2025, 3, 31), vjvon(2024, 3, 2), vjbis(2024, 4, 1);
    c->PeriodSelected(von, bis, bis, vjvon, vjbis);
    QVERIFY(fworld->Idle());
    const QJsonArray p = Params(QStringLiteral("Fabrikat"));
    QCOMPARE(c->BDate->text(), QStringLiteral("1.3.2025 - 31.3.2025"));
    // Index 0 is the load from Show(), sent with the start period and not with March 2025.
    const QJsonArray first = Params(QStringLiteral("Fabrikat"), 0);
    // Positions 7 to 10: von, bis, vjvon, vjbis; the first load sent other dates.
    QVERIFY(p[7] != first[7]);
    QVERIFY(p[9] != p[7] && p[10] != p[8]);
    // With the old calls gone, Params() can't fall back on one of them if the next change sends
    // nothing.
    fserver->ClearLog();
    // Just the start of the comparison period changes, so position 9 must move while position 7
    // stays as it was.
    c->PeriodSelected(von, bis, bis, QDate(2024, 3, 3), vjbis);
    QVERIFY(fworld->Idle());
    QVERIFY(Params(QStringLiteral("Fabrikat"))[9] != p[9]);
    QCOMPARE(Params(QStringLiteral("Fabrikat"))[7], p[7]);
}

void tst_GroupAnalyses::aLoadKeepsTheValuesItStartedWith()
{
    TAuswContainerFr *c = Container();
    TAuswertungFr *view = Show(c, GruppenTyp::Fabrikatsauswertung);
    auto *make = qobject_cast<TFabrikatOptionsFr *>(view->Options());
    // The sort value is read before the panel changes, because it is compared with the request
    // afterwards.
    const int sort = make->CSort->currentData().toInt();
    // The load is composed now; the user changes the panel and the branches before it runs.
    const TAuswertungFr::TLoadWork work = view->fOnLoadEvent(view, make, view->Params());
    QVERIFY(work);
    // Both new values differ from the defaults, 15 rows and the second sort entry, so a load that
    // read the panel late would send 50 or the first entry.
    make->NumberBox1->setValue(50);
    make->CSort->setCurrentIndex(0);
    // The branches are copied before the tree is changed; this copy is what the request must
    // contain.
    const std::vector<qint32> filialen = c->FFilFirmSel->GetFilialen();
    c->FFilFirmSel->CheckTreeSelFr1->UserCheck(c->FFilFirmSel->CheckTreeSelFr1->Root(), true);
    fserver->ClearLog();
    // The work runs right here in the test and returns its result, so the log can be read without
    // waiting for idle.
    QVERIFY(work());
    const QJsonArray params = Params(QStringLiteral("Fabrikat"));
    QCOMPARE(params[5].toInt(), 15);
    QCOMPARE(params[6].toInt(), sort);
    QJsonArray expected;
    for (qint32 f : filialen)
        expected.append(f);
    QCOMPARE(Values(params[3]), expected);
}

void tst_GroupAnalyses::withoutAFirmNothingIsAsked()
{
    TAuswContainerFr *c = Container();
    TAuswertungFr *view = Show(c, GruppenTyp::Kurzfristige);
    TCheckTreeSelFr *tree = c->FFilFirmSel->CheckTreeSelFr1;
    // Unchecking the root clears every firm below it, which the next line confirms before the load
    // is tried.
    tree->UserCheck(tree->Root(), false);
    QVERIFY(c->FFilFirmSel->GetFirmen().empty());
    // Show() has already sent one request for this type, which would spoil the check that nothing
    // is asked.
    fserver->ClearLog();
    view->DoExplicitLoad();
    QVERIFY(fworld->Idle());
    QVERIFY(fserver->LogOf(QStringLiteral("Kurzfristige")).isEmpty());
    QVERIFY(view->Panel1->isVisible());
    QCOMPARE(view->Label1->text(), QStringLiteral("Bitte wählen Sie eine Filiale aus."));
    // A firm checked again and confirmed: the analysis loads.
    tree->UserCheck(tree->Root(), true);
    c->FilFirmSelected();
    QVERIFY(fworld->Idle());
    // Exactly one request: checking the tree again adds none of its own to the one that
    // FilFirmSelected() starts.
    QCOMPARE(fserver->LogOf(QStringLiteral("Kurzfristige")).size(), 1);
    QVERIFY(!view->Panel1->isVisible());
}

void tst_GroupAnalyses::onlyTheLatestAnswerIsShown()
{
    TAuswContainerFr *c = Container();
    TAuswertungFr *view = Show(c, GruppenTyp::Fabrikatsauswertung);
    auto *make = qobject_cast<TFabrikatOptionsFr *>(view->Options());
    // The sample's year: more makes than the heading's two rows.
    c->PeriodSelected(QDate(2025, 1, 1), QDate(2025, 12, 31), QDate(2025, 12, 31),
                      QDate(2024, 1, 1), QDate(2024, 12, 31));
    QVERIFY(fworld->Idle());
    const int fullRows = view->LVMain->RowCount();
    QVERIFY(fullRows > 3);
    // The first reload answers late with all rows; the second, with one row, answers first.
    fserver->AddFault({{"method", "Fabrikat"}, {"delayMs", 1200}, {"times", 1}});
    view->DoExplicitLoad();
    make->NumberBox1->setValue(1);
    // The first reload needs time to reach the server and use up the delay before the second one
    // is started.
    QTest::qWait(200);
    view->DoExplicitLoad();
    QVERIFY(fworld->Idle());
    // This wait is as long as the delay, so the late answer has come in by now and would have
    // replaced the rows if it were still accepted.
    QTest::qWait(1200);
    QVERIFY(fworld->Idle());
    // Four calls: from Show(), from the picked period and from the two reloads. Both reloads did
    // reach the server; it is the older answer that is dropped.
    QCOMPARE(fserver->LogOf(QStringLiteral("Fabrikat")).size(), 4);
    // Two heading rows and the one make asked for. Had the late answer won, this would be fullRows
    // again.
    QCOMPARE(view->LVMain->RowCount(), 3);
    QVERIFY(fullRows > 3);
}

void tst_GroupAnalyses::listsFollowTheDataSets()
{
    // Three data sets: the first two are shown, without an assertion.
    TAuswertungFr *view = LocalView([] { return LocalResult(3, 4); });
    view->Init({});
    QVERIFY(fworld->Idle());
    QCOMPARE(view->LVMain->RowCount(), 4);
    QCOMPARE(view->LVMainHeader->RowCount(), 4);
    QVERIFY(view->LVSecond->isVisible());
    QCOMPARE(view->LVSecond->RowCount(), 4);
    // A tap on the header column and on the main list gives the same row of table 0.
    std::vector<TModelItemData> taps;
    view->fOnItemClicked = [&taps](TAuswertungFr *, const TModelItemData &d) {
        taps.push_back(d);
    };
    // The clicks go to the viewport, which is where Qt's item views take mouse events. In the main
    // list the tapped cell itself reads "20", but the item reported must still be the name row
    // "Zeile 2".
    for (TAuswRowList *list : {view->LVMainHeader, view->LVMain}) {
        const QRect rect = list->visualRect(list->model()->index(2, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }
    QCOMPARE(taps.size(), size_t(2));
    for (const TModelItemData &d : taps) {
        QCOMPARE(d.Index, 2);
        QCOMPARE(d.Text, QStringLiteral("Zeile 2"));
        // Property "0" proves that the row belongs to the first data set and not to one of the
        // others with the same texts.
        QCOMPARE(d.fprops.front().second, QStringLiteral("0"));
    }
    delete view;

    // One data set without the header column: one list with all tables.
    view = LocalView([] { return LocalResult(1, 3); });
    // The flag is set before Init(), which builds the lists from it.
    view->fUseHeaderColumn = false;
    view->Init({});
    QVERIFY(fworld->Idle());
    QVERIFY(!view->LVSecond->isVisible());
    QVERIFY(!view->LVMainHeader->isVisible());
    // The name table and the figure table stand side by side as two models in the one list.
    QCOMPARE(view->LVMain->Models()->Models().size(), size_t(2));
    delete view;

    // A data set of a single table beside the header column: an empty main list.
    view = LocalView([] {
        auto r = LocalResult(1, 2);
        // Removing the figure table leaves the names alone, and these go to the header column.
        r->DataSets[0]->Tables.pop_back();
        return r;
    });
    view->Init({});
    QVERIFY(fworld->Idle());
    QCOMPARE(view->LVMain->RowCount(), 0);
    QCOMPARE(view->LVMainHeader->RowCount(), 2);
    delete view;
}

void tst_GroupAnalyses::drillDownFillsOnlyTheSecondList()
{
    TAuswContainerFr *c = Container();
    TAuswertungFr *view = Show(c, GruppenTyp::UntergeordneteAlterstruktur);
    QVERIFY(view->LVMain->RowCount() > 1);
    // The address of the models is kept to show later that the main list was not filled again.
    const TTableModels *main = view->LVMain->Models();
    // Row 1 exists because more than one row was checked for above. Its two properties are the
    // values the drill-down sends.
    const TModelItemData row = view->ItemData(1);
    QCOMPARE(row.fprops.size(), size_t(2));
    fserver->ClearLog();
    // A row with a single property has nothing below it.
    TModelItemData one = row;
    one.fprops.pop_back();
    view->fOnItemClicked(view, one);
    QVERIFY(fworld->Idle());
    QVERIFY(fserver->LogOf(QStringLiteral("Untergeordnete")).isEmpty());

    // The tap sends the row's first property at position 7 and its second at position 8, in the
    // same method as the first load.
    view->LVMainItemClick(1);
    QVERIFY(fworld->Idle());
    const QJsonArray params = Params(QStringLiteral("Untergeordnete"));
    QCOMPARE(params[7].toString(), row.fprops[0].second);
    QCOMPARE(params[8].toString(), row.fprops[1].second);
    // The same models as before the tap: the answer went to the second list and left the main list
    // alone.
    QCOMPARE(view->LVMain->Models(), main);
    QVERIFY(view->LVSecond->isVisible());
    QVERIFY(view->LVSecond->RowCount() > 0);
    // The flag is down again once the load is done, so it covers this one load and not the next.
    QVERIFY(!view->LoadOnlySecondList);
}

void tst_GroupAnalyses::typeMenuDatesAndPanelsOnScreen()
{
    TAuswContainerFr *c = Container();
    // A type from the menu arrives through the deferred queue.
    QListWidget *menu = c->AuswertungGruppenMenuFr1->ListGruppenMenu;
    // The click handler merely queues the change, so there is no view yet. Release() runs the
    // queue, and Idle() then waits for what it started.
    c->AuswertungGruppenMenuFr1->ListGruppenMenuItemClick(menu->item(3));
    QVERIFY(!c->CurrentView());
    fworld->Release();
    QVERIFY(fworld->Idle());
    QCOMPARE(c->CurrentTyp(), GruppenTyp::Artikelranking);
    QCOMPARE(c->BDate->text(), QStringLiteral("-"));
    // The date panel toggles while a view exists and keeps the selector shown last.
    c->BDateClick();
    QVERIFY(c->RDateSel->isVisible());
    c->BDateClick();
    QVERIFY(!c->RDateSel->isVisible());
    // The numbers used for the types end at 13, so 14 is refused with an exception. The view shown
    // before is gone by then, and the container is left without one.
    QVERIFY_THROWS_EXCEPTION(std::exception, c->ChangeTyp(GruppenTyp(14)));
    QVERIFY(!c->CurrentView());

    TAuswertungFr *view = Show(c, GruppenTyp::Fabrikatsauswertung);
    Grab(QStringLiteral("group-analysis-one-list"));
    c->BDateClick();
    QVERIFY(c->FPeriodenEditorFr->isVisible());
    Grab(QStringLiteral("group-analysis-period"));
    c->BDateClick();
    view->TabControl1->setCurrentWidget(view->tabChart);
    Grab(QStringLiteral("group-analysis-chart"));
    c->BGruppeClick();
    QVERIFY(c->mvGruppen->width() > 0);
    // BGruppeClick() toggles the panel, so it may be called just when the panel is closed, which a
    // width of 0 shows. Without the check a panel that stayed open would be shut right before the
    // picture.
    const auto openGroups = [c] {
        if (c->mvGruppen->width() == 0)
            c->BGruppeClick();
    };
    Grab(QStringLiteral("group-analysis-groups"), openGroups);
    c->BGruppeClick();
    c->BFilFirmClick();
    QVERIFY(c->mvFilFirm->width() > 0);
    Grab(QStringLiteral("group-analysis-branches"));
    c->BFilFirmClick();
    Show(c, GruppenTyp::GewahlteAlterstruktur);
    Grab(QStringLiteral("group-analysis-two-lists"));
    for (GruppenTyp typ : {GruppenTyp::Fabrikatsauswertung, GruppenTyp::Artikelranking,
                           GruppenTyp::Frequenzanalyse}) {
        Show(c, typ);
        c->BEinstellungClick();
        QVERIFY(fworld->Idle());
        Grab(QStringLiteral("group-analysis-options-%1").arg(int(typ)));
        // The options screen is closed and the deferred queue run before the loop shows the next
        // type.
        fworld->form->CloseFree();
        fworld->Release();
    }
}

void tst_GroupAnalyses::marginFiguresOnlyWithTheRight_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("shown");
    // The right decides and not the rank of the user: the administrator is the one who must not
    // see the margin.
    QTest::newRow("anna holds the margin right") << "anna"
                                                 << "anna123" << true;
    QTest::newRow("admin does not") << "admin"
                                    << "admin123" << false;
}

void tst_GroupAnalyses::marginFiguresOnlyWithTheRight()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, shown);
    // The shell from init() is dropped first; assigning straight away would build the second one
    // while the first is still logged in.
    fworld.reset();
    fworld = std::make_unique<ShellWorld>(*fserver, user, password);
    // The client asks for confidential figures; the server decides by the user's right.
    const auto none = TIntegerArray::CreateFrom({});
    const auto all = TIntegerArray::CreateFrom({-1});
    // The call goes to the server without a view in between, so the outcome can't come from
    // something the screen hides. The last argument asks for the confidential figures for both
    // users.
    const auto result = CurrentClientModule2().GetAuswertungMethodsDMClient()->Kurzfristige(
            -1, -1, 1, none.get(), all.get(), true);
    QVERIFY(result && !result->DataSets.empty());
    // Table 1 holds the figures, and its row 1 the column captions that are collected here. The
    // margin column must be missing altogether for a user without the right, not merely empty.
    const TAuswTable &figures = *result->DataSets[0]->Tables.at(1);
    QStringList head;
    for (const TAuswField &f : figures.Rows.at(1)->Fields)
        head << f.Caption;
    QCOMPARE(head.contains(QStringLiteral("Rohertrag")), shown);
}

// The include of the moc file must follow, because a class with Q_OBJECT is defined in this source
// file and not in a header.
VELKORA_TEST_MAIN(tst_GroupAnalyses)
#include "tst_GroupAnalyses.moc"
