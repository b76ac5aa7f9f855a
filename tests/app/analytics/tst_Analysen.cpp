// The ad-hoc analyses on the logged-in shell against the reference server. The sample sells in
// 2025 (and the same pattern in 2024); the period is that year. Business area 4 "Wohnen" holds
// main group 10 "Möbel". Screens of other areas that the option tiles open stand in under their
// door names, in this test's registry only, recording how they were opened.

#include "ShellWorld.h"
#include "TempAppFolder.h"

#include "app/analytics/AnalysenFr.h"
#include "app/analytics/AnalyticsRegistration.h"
#include "doors/analytics/AnalyticsDoor.h"
#include "framework/DayNumber.h"
#include "gui/blocks/article/ArtikelSettingsDM.h"
#include "gui/blocks/base/GridSettingsDM.h"
#include "gui/blocks/base/KundSettingsDM.h"
#include "gui/components/Grids.h"
#include "services/GlobalProperties.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <utility>

namespace {

QStringList &OpenedAnalyses()
{
    static QStringList log;
    return log;
}

// One class covers two screens, so it implements both door interfaces and is registered under both
// names. The entries start with "SetCurrentGroup(" or "Map(", and that tells which way it was
// opened.
class TContainerStandIn : public TVelkoraFr, public IAuswContainerScreen, public IKundenMap
{
    Q_OBJECT

public:
    using TVelkoraFr::TVelkoraFr;
    // Level 2, id 10 and the caption "Möbel" are logged as "SetCurrentGroup(2,10,Möbel)". The
    // caption is filled in last, so a percent sign in it cannot be taken for a place marker.
    void SetCurrentGroup(int level, int id, const QString &caption) override
    {
        OpenedAnalyses()
                << QStringLiteral("SetCurrentGroup(%1,%2,%3)").arg(level).arg(id).arg(caption);
    }
    // Only the number of destinations is logged, which keeps the tests free of the sample's
    // addresses.
    void Init(const QStringList &dests) override
    {
        OpenedAnalyses() << QStringLiteral("Map(%1)").arg(dests.size());
    }
};

// Both days belong to the period. Requests carry the end as the following day, here 1 January
// 2026, so the tests compare with kTo.addDays(1).
const QDate kFrom(2025, 1, 1);
const QDate kTo(2025, 12, 31);

// Reads the shown texts from top to bottom, so a position in the result is also the grid row.
// RowOf() relies on that. CellText() takes the column before the row.
QStringList Column(TZOQGrid *grid, int col)
{
    QStringList texts;
    for (int r = 0; r < grid->Model()->rowCount(); ++r)
        texts << grid->CellText(col, r);
    return texts;
}

// Matches the whole text in column 0 and gives the first hit, or -1 if no row has that name.
// Looking rows up by name keeps the tests independent of the sort order.
int RowOf(TZOQGrid *grid, const QString &name)
{
    return int(Column(grid, 0).indexOf(name));
}

// A sums answer with n groups of falling turnover, each with a colour and a bar.
std::unique_ptr<MemTable> Sums(int n)
{
    auto t = std::make_unique<MemTable>();
    // AppendRecord() below passes its values by position, so the order of these fields and of the
    // values in the loop must change together.
    t->AddField(QStringLiteral("id"), FieldType::Integer);
    t->AddField(QStringLiteral("bez"), FieldType::String, 40);
    t->AddField(QStringLiteral("numsatz"), FieldType::Float);
    t->AddField(QStringLiteral("proznumsatz"), FieldType::Float);
    t->AddField(QStringLiteral("colornumsatz"), FieldType::Integer);
    t->AddField(QStringLiteral("datenstrichnumsatz"), FieldType::Float);
    t->AddField(QStringLiteral("anteilnumsatz"), FieldType::Float);
    t->Open();
    // Row 0 gets turnover 1000 and bar 1.0; with n = 150 the last row, i = 149, gets 851 and bar
    // 0.851. longLevelsKeepBoxesAndBars() counts on that last bar staying above 0.8.
    for (int i = 0; i < n; ++i)
        t->AppendRecord({i + 1, QStringLiteral("G%1").arg(i + 1), 1000.0 - i, 1.5, 0x00FF00,
                         (1000.0 - i) / 1000, 0.5});
    return t;
}

} // namespace

// The server is started once and shared by all tests, while the app folder, the settings modules
// and the shell are built anew for each. Most tests go through Open(), then click on the screen,
// wait for Idle() and check the grids, the server's call log or OpenedAnalyses().
class tst_Analysen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        fserver = std::make_unique<TRefServer>();
        RegisterShellScreens();
        RegisterAnalyticsScreens();
        TScreenRegistry &registry = TScreenRegistry::Instance();
        registry.Unregister(kAuswContainerScreen.ClassName());
        registry.RegisterStandIn<TContainerStandIn>(kAuswContainerScreen);
        registry.Unregister(kKundenMapScreen.ClassName());
        registry.RegisterStandIn<TContainerStandIn>(kKundenMapScreen);
    }
    void init()
    {
        fhome = std::make_unique<TempAppFolder>();
        fgrids = std::make_unique<TGridSettingsDM>();
        fartikel = std::make_unique<TArtikelSettingsDM>();
        // The period is set before any screen opens, because the analyses take their first period
        // from this shared module.
        fartikel->SetCurrentDateInterval(TDateInterval::CreateFrom(kFrom, kTo));
        fworld = std::make_unique<ShellWorld>(*fserver);
        fworld->form->resize(1024, 768);
        // Shows the confidential figure tiles LType1 and LType3 by default;
        // confidentialFiguresFollowTheSession() switches this off again before it opens the
        // screen.
        fworld->form->SetGlobalProperty(GlobalProperty::kRohDBVisibility, true);
        fworld->Grant({kAnalysenScreen.ClassName(), kAuswContainerScreen.ClassName(),
                       kKundenMapScreen.ClassName()});
        // Drops whatever was called on the server during set-up, so a test can count calls from
        // zero.
        fserver->ClearLog();
        OpenedAnalyses().clear();
    }
    void cleanup()
    {
        // The server lives on into the next test, so a delay that was not used up would otherwise
        // strike there.
        fserver->ClearFaults();
        // Torn down in the reverse order of init(): the shell with its screens goes first, while
        // the settings modules and the folder still exist.
        fworld.reset();
        fartikel.reset();
        fgrids.reset();
        fhome.reset();
    }

    void firstFillShowsTheBusinessAreasOfThePeriodWithTurnover()
    {
        TAnalysenFr *s = Open();
        // Position 0 is the level and 1 the parent group, with -1 for no parent at the top level.
        // Positions 4 and 5 hold the start and end of the period as day numbers.
        const QJsonArray p = Params(QStringLiteral("VerkaufZeitraumSummen"));
        QCOMPARE(p.at(0).toVariant().toInt(), 0);
        QCOMPARE(p.at(1).toVariant().toInt(), -1);
        QCOMPARE(DayNumber::ToDate(p.at(4).toVariant().toDouble()), kFrom);
        // The whole last day: the server gets the start of the next.
        QCOMPARE(DayNumber::ToDate(p.at(5).toVariant().toDouble()), kTo.addDays(1));
        const QStringList names = Column(s->gridGB, 0);
        QVERIFY(names.contains(QStringLiteral("Wohnen")));
        QCOMPARE(names.last(), QStringLiteral("Gesamt"));
        QCOMPARE(s->LOther->text(), QStringLiteral("01.01.2025 - 31.12.2025"));
        QVERIFY(s->ColorAt(s->gridGB, RowOf(s->gridGB, QStringLiteral("Wohnen"))) != 0);
        QVERIFY(!s->gridGB->CellText(3, 0).isEmpty());
    }

    void drillDownLoadsTheNextLevelButNotFromTotalsOrWG()
    {
        // The one click handler serves the grids of all four levels; the grid passed in decides
        // which level is drilled.
        TAnalysenFr *s = Open();
        s->gridGBCellClick(s->gridGB, RowOf(s->gridGB, QStringLiteral("Gesamt")));
        QVERIFY(fworld->Idle());
        // Still the single load made by Open(): the totals row stands for no group and must not
        // ask the server.
        QCOMPARE(fserver->LogOf(QStringLiteral("VerkaufZeitraumSummen")).size(), 1);

        s->gridGBCellClick(s->gridGB, RowOf(s->gridGB, QStringLiteral("Wohnen")));
        QVERIFY(fworld->Idle());
        QCOMPARE(s->TabControl1->currentWidget(), s->TabOG);
        // The request now names level 1 and parent 4, the id of "Wohnen".
        QCOMPARE(Params(QStringLiteral("VerkaufZeitraumSummen")).at(0).toVariant().toInt(), 1);
        QCOMPARE(Params(QStringLiteral("VerkaufZeitraumSummen")).at(1).toVariant().toInt(), 4);
        QVERIFY(Column(s->gridOG, 0).contains(QStringLiteral("Möbel")));
        s->gridGBCellClick(s->gridOG, RowOf(s->gridOG, QStringLiteral("Möbel")));
        QVERIFY(fworld->Idle());
        s->gridGBCellClick(s->gridUG, 0);
        QVERIFY(fworld->Idle());
        // The count is taken just before the click on the goods group, so the check does not
        // depend on how many loads the way down needed.
        const int loads = int(fserver->LogOf(QStringLiteral("VerkaufZeitraumSummen")).size());
        s->gridGBCellClick(s->gridWG, 0);
        QVERIFY(fworld->Idle());
        QCOMPARE(fserver->LogOf(QStringLiteral("VerkaufZeitraumSummen")).size(), loads);
        // The lowest level has nothing below it to load, but the click still counts as a choice:
        // the name appears in LWG and the level becomes 4.
        QCOMPARE(s->LWG->text(), s->gridWG->CellText(0, 0));
        QCOMPARE(s->fLevel, 4);
    }

    // A figure tile loads nothing; "Zeigen" reloads with it. The margin figure has no share and
    // no bars, but keeps its colour boxes.
    void figuresLoadOnlyWithZeigen()
    {
        TAnalysenFr *s = Open();
        // The tile is passed as the sender, and the handler takes the figure and its sort order
        // from it: LType3 gives "db" and 3.
        s->LType0Click(s->LType3);
        QVERIFY(fworld->Idle());
        QCOMPARE(fserver->LogOf(QStringLiteral("VerkaufZeitraumSummen")).size(), 1);
        QCOMPARE(s->fType, QStringLiteral("db"));
        QCOMPARE(s->fZeitRaumSummenOrderBy, 3);
        // This is the handler behind "Zeigen"; only here does the second call reach the server.
        s->LBackClick();
        QVERIFY(fworld->Idle());
        QCOMPARE(fserver->LogOf(QStringLiteral("VerkaufZeitraumSummen")).size(), 2);
        const int row = RowOf(s->gridGB, QStringLiteral("Wohnen"));
        QVERIFY(s->gridGB->CellText(2, row).isEmpty());
        QCOMPARE(s->BarAt(s->gridGB, row), 0.0);
        QVERIFY(s->ColorAt(s->gridGB, row) != 0);
        QVERIFY(s->gridGB->CellText(3, row).endsWith(QStringLiteral(" %")));
    }

    void confidentialFiguresFollowTheSession()
    {
        // Must come before Open(), because init() has already switched the property on.
        fworld->form->SetGlobalProperty(GlobalProperty::kRohDBVisibility, false);
        TAnalysenFr *s = Open();
        // isHidden() asks whether the tile itself was hidden, so the result does not depend on
        // whether the page around it is showing.
        QVERIFY(s->LType1->isHidden() && s->LType3->isHidden());
        QVERIFY(!s->LType0->isHidden() && !s->LType2->isHidden());
        s->ToggleSecrets(true);
        QVERIFY(!s->LType1->isHidden() && !s->LType3->isHidden());
    }

    void salespersonAndMakeSumsSendTheTilesTag_data()
    {
        QTest::addColumn<QString>("method");
        QTest::newRow("Verkäufer") << "VerkaeuferZeitraumSummen";
        QTest::newRow("Fabrikat") << "FabrikatZeitraumSummen";
    }
    void salespersonAndMakeSumsSendTheTilesTag()
    {
        QFETCH(QString, method);
        TAnalysenFr *s = Open();
        s->LType0Click(s->LType2); // Menge, tag 2
        (method.startsWith(QLatin1String("Verk")) ? s->BData1 : s->BData2)->click();
        QVERIFY(fworld->Idle());
        const QJsonArray p = Params(method);
        QCOMPARE(p.at(4).toVariant().toInt(), 50);
        // Both methods carry the figure's tag at position 7, so one set of checks serves both data
        // rows.
        QCOMPARE(p.at(7).toVariant().toInt(), 2);
        QCOMPARE(s->TabControl1->currentWidget(), s->TabData);
        // More than one row means at least one real entry besides the closing "Gesamt".
        QVERIFY(s->gridData->Model()->rowCount() > 1);
        QCOMPARE(Column(s->gridData, 0).last(), QStringLiteral("Gesamt"));
    }

    void aPhoneHidesTheAgeStructure()
    {
        // The form is resized before Open(), and the screen is opened again after the second
        // resize, so that each set-up runs at the width under test.
        fworld->form->resize(400, 720);
        TAnalysenFr *s = Open();
        QCOMPARE(s->fFontSize, 9);
        QVERIFY(s->gridGB->isColumnHidden(1));
        fworld->form->resize(1024, 768);
        s = Open();
        QCOMPARE(s->fFontSize, 11);
        QCOMPARE(s->gridGB->columnWidth(1), 400);
    }

    // Rows after the 100th keep their colour box and bar.
    void longLevelsKeepBoxesAndBars()
    {
        TAnalysenFr *s = Open();
        auto rows = Sums(150);
        // The rows go straight into the grid without the server. Sums() brings no totals row, so
        // 150 records must give exactly 150 rows, and row 149 is the last.
        s->ShowResultsInGrid(*rows, nullptr, s->gridOG);
        QCOMPARE(s->gridOG->Model()->rowCount(), 150);
        QCOMPARE(s->ColorAt(s->gridOG, 149), 0x00FF00);
        QVERIFY(s->BarAt(s->gridOG, 149) > 0.8);
    }

    // The container lowers the level it is given once: it gets the tree's level. It opens as
    // the next screen, so back leads to the analyses as they were left.
    void gruppenauswOpensTheContainerOnTheChosenGroup()
    {
        TAnalysenFr *s = Open();
        s->gridGBCellClick(s->gridGB, RowOf(s->gridGB, QStringLiteral("Wohnen")));
        QVERIFY(fworld->Idle());
        s->gridGBCellClick(s->gridOG, RowOf(s->gridOG, QStringLiteral("Möbel")));
        QVERIFY(fworld->Idle());
        // Remembered before leaving, to prove that the way back restores the same page and not
        // just the same screen.
        QWidget *shown = s->TabControl1->currentWidget();
        s->RCGruppenausw->click();
        QCOMPARE(OpenedAnalyses(), QStringList{QStringLiteral("SetCurrentGroup(2,10,Möbel)")});
        // The shared period keeps the last day itself; the extra day belongs only in server
        // requests.
        QCOMPARE(fartikel->GetCurrentDateInterval().ToDate, kTo);
        QVERIFY(qobject_cast<TContainerStandIn *>(fworld->form->CurrentFrame()));
        QTest::mouseClick(fworld->form->BackButton(), Qt::LeftButton);
        QVERIFY(fworld->Idle());
        // Compares the pointers: back must bring up the same frame object, not a newly opened one.
        QCOMPARE(fworld->form->CurrentFrame(), s);
        QCOMPARE(s->TabControl1->currentWidget(), shown);
    }

    void theMapAsksForTheWholeLastDay()
    {
        TAnalysenFr *s = Open();
        s->Rectangle13->click();
        QVERIFY(fworld->Idle());
        const QJsonArray p = Params(QStringLiteral("VerkaufAdresse"));
        QCOMPARE(DayNumber::ToDate(p.at(5).toVariant().toDouble()), kTo.addDays(1));
        QCOMPARE(OpenedAnalyses().size(), 1);
        QVERIFY(OpenedAnalyses().first().startsWith(QStringLiteral("Map(")));
    }

    // The age structure of a drilled level arrives late, after the user went back to GB: it
    // fills its own level and leaves the grid now shown alone.
    void aLateAnswerFillsOnlyItsOwnLevel()
    {
        TAnalysenFr *s = Open();
        // A copy of the top level taken before the drill; any later difference would mean that the
        // late answer wrote into the wrong grid.
        const QStringList gb = Column(s->gridGB, 0);
        // The delay has to be in place before the click that triggers the request. It holds back
        // one answer for 1.2 seconds, long enough for the click on RCGB to come first.
        fserver->AddFault(
                {{"method", "AlterstrukturUnterGruppeMenge"}, {"delayMs", 1200}, {"times", 1}});
        s->gridGBCellClick(s->gridGB, RowOf(s->gridGB, QStringLiteral("Wohnen")));
        // There is deliberately no Idle() before this click: waiting would let the delayed answer
        // arrive while its own level is still shown.
        s->RCGB->click();
        QCOMPARE(s->TabControl1->currentWidget(), s->TabGB);
        QVERIFY(fworld->Idle());
        QCOMPARE(Column(s->gridGB, 0), gb);
        QVERIFY(Column(s->gridOG, 0).contains(QStringLiteral("Möbel")));
        // Taking the choice back drops what the level below still waits for.
        fserver->AddFault(
                {{"method", "AlterstrukturUnterGruppeMenge"}, {"delayMs", 1200}, {"times", 1}});
        s->gridGBCellClick(s->gridGB, RowOf(s->gridGB, QStringLiteral("Wohnen")));
        s->RCGB->click();
        // The first click only goes back to the top level, as above; the second, made there, takes
        // the choice back. The level below must then stay empty even after the delayed answer is
        // due.
        s->RCGB->click();
        QVERIFY(fworld->Idle());
        QCOMPARE(s->gridOG->Model()->rowCount(), 0);
        QCOMPARE(Column(s->gridGB, 0), gb);
    }

    void aPeriodReloadsTheView()
    {
        TAnalysenFr *s = Open();
        s->RCOther->click();
        QCOMPARE(s->TabControl1->currentWidget(), s->TabOther);
        // Takes the first and last day, both included: 31 March is shown in the label, while the
        // request carries 1 April.
        s->PeriodSelected(QDate(2025, 3, 1), QDate(2025, 3, 31));
        QVERIFY(fworld->Idle());
        QCOMPARE(s->LOther->text(), QStringLiteral("01.03.2025 - 31.03.2025"));
        QCOMPARE(DayNumber::ToDate(Params(QStringLiteral("VerkaufZeitraumSummen"))
                                           .at(5)
                                           .toVariant()
                                           .toDouble()),
                 QDate(2025, 4, 1));
        QCOMPARE(fartikel->GetCurrentDateInterval().FromDate, QDate(2025, 3, 1));
        // Choosing a period also leaves the period page and returns to the grid.
        QCOMPARE(s->TabControl1->currentWidget(), s->TabGB);
    }

    void looksTidyOnPhoneAndTablet()
    {
        for (const QSize size : {QSize(400, 720), QSize(1024, 768)}) {
            fworld->form->resize(size);
            TAnalysenFr *s = Open();
            const QString w = QString::number(size.width());
            // The header keeps the whole title, even beside the busy sign of a load.
            auto *title = fworld->form->findChild<QLabel *>(QStringLiteral("Label1"));
            auto *busy = fworld->form->findChild<QWidget *>(QStringLiteral("AniIndicator1"));
            QVERIFY(title && busy);
            QCOMPARE(title->text(), QStringLiteral("Ad-hoc-Analysen"));
            // Shown by hand, since no load is running at this point. Activating the layout applies
            // the new widths at once, without waiting for the event loop, so the title is measured
            // beside the sign.
            busy->show();
            title->parentWidget()->layout()->activate();
            QVERIFY2(title->width() >= title->sizeHint().width(),
                     qPrintable(QStringLiteral("%1 < %2")
                                        .arg(title->width())
                                        .arg(title->sizeHint().width())));
            busy->hide();
            // Lays the header out again without the sign, so that the picture shows the screen at
            // rest.
            title->parentWidget()->layout()->activate();
            fworld->Grab(QStringLiteral("adhoc-gb-") + w);
            s->gridGBCellClick(s->gridGB, RowOf(s->gridGB, QStringLiteral("Wohnen")));
            QVERIFY(fworld->Idle());
            fworld->Grab(QStringLiteral("adhoc-og-") + w);
            // Down to the sub-groups and the goods groups of the first group on each level.
            for (const auto &[grid, name] :
                 {std::pair{s->gridOG, "adhoc-ug-"}, std::pair{s->gridUG, "adhoc-wg-"}}) {
                // A click on row 0 needs a real group there; a second row shows that the level
                // holds more than its totals.
                QVERIFY(grid->Model()->rowCount() > 1);
                s->gridGBCellClick(grid, 0);
                QVERIFY(fworld->Idle());
                fworld->Grab(QLatin1String(name) + w);
            }
            s->BData1->click();
            QVERIFY(fworld->Idle());
            fworld->Grab(QStringLiteral("adhoc-data-") + w);
            s->RCOption->click();
            fworld->Grab(QStringLiteral("adhoc-option-") + w);
            s->RCOther->click();
            fworld->Grab(QStringLiteral("adhoc-period-") + w);
        }
    }

private:
    // Opens the screen, starts its first load and waits for it to finish, so on return the log
    // holds one "VerkaufZeitraumSummen" call. Tests that count loads start from that 1.
    TAnalysenFr *Open()
    {
        auto *s = qobject_cast<TAnalysenFr *>(fworld->form->OpenFrame(kAnalysenScreen.ClassName()));
        // QVERIFY leaves the enclosing function with a plain return, which a function returning a
        // pointer does not allow; the lambda gives it a void one. A failed check therefore ends
        // only the lambda, and Open() still returns s.
        [&] {
            QVERIFY(s);
            s->Init();
            QVERIFY(fworld->Idle());
        }();
        return s;
    }
    // Gives the parameters of the latest call only, so read them before the next load. Without any
    // call the array is empty and its entries read as 0, so a check against a non-zero value is
    // what proves that the call was made.
    QJsonArray Params(const QString &method)
    {
        const QJsonArray calls = fserver->LogOf(method);
        return calls.isEmpty() ? QJsonArray() : TRefServer::Params(calls.last());
    }

    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<TempAppFolder> fhome;
    std::unique_ptr<TGridSettingsDM> fgrids;
    std::unique_ptr<TArtikelSettingsDM> fartikel;
    std::unique_ptr<ShellWorld> fworld;
};

VELKORA_TEST_MAIN(tst_Analysen)
#include "tst_Analysen.moc"
