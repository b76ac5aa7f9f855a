// The stock, period and plan charts of the ad-hoc analyses on the logged-in shell against the
// reference server, read through the charts' series and labels and the server's request log.

#include "ShellWorld.h"
#include "TempAppFolder.h"

#include "api/ClientModule2.h"
#include "app/analytics/AnalyticsRegistration.h"
#include "app/analytics/AuswSettingsDM.h"
#include "app/analytics/BestandChartFr.h"
#include "app/analytics/BestandChartsFr.h"
#include "app/analytics/BestandChartsFrames.h"
#include "app/analytics/ChartGrid.h"
#include "app/analytics/ChartParts.h"
#include "app/analytics/PeriodenChartsFr.h"
#include "app/analytics/PeriodenChartsFrames.h"
#include "app/analytics/PlanChartsFr.h"
#include "app/analytics/PlanChartsFrames.h"
#include "doors/analytics/AnalyticsDoor.h"
#include "framework/DayNumber.h"
#include "framework/Exception.h"
#include "framework/PeriodRules.h"
#include "gui/blocks/periods/MonthYearSelectorFr.h"
#include "gui/blocks/periods/PeriodSelectorFr.h"
#include "platform/MemTable.h"
#include "services/DataSnapAccessDM.h"
#include "support/TestMain.h"

#include <QAbstractAxis>
#include <QAbstractBarSeries>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHorizontalPercentBarSeries>
#include <QHorizontalStackedBarSeries>
#include <QJsonArray>
#include <QLayout>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QXYSeries>

#include <cmath>
#include <functional>
#include <vector>

namespace {

// The categories of a chart's category axis at alignment (invisible separators taken out).
QStringList Categories(QChart *chart, Qt::Alignment alignment)
{
    // Searches horizontal and vertical axes alike, so one helper reads charts with upright bars
    // (AlignBottom) and with lying bars (AlignLeft). The first category axis at the wanted side
    // wins; value axes fail the cast and are passed over.
    for (QAbstractAxis *axis : chart->axes(Qt::Horizontal | Qt::Vertical)) {
        auto *categories = qobject_cast<QBarCategoryAxis *>(axis);
        if (categories && axis->alignment() == alignment) {
            QStringList out = categories->categories();
            // Strips the zero-width spaces from the copied list, not from the axis, so tests can
            // compare with plain text while the chart keeps its own categories.
            for (QString &text : out)
                text.remove(QChar(0x200B));
            return out;
        }
    }
    // A chart without such an axis yields a readable marker instead of an empty list, so a failed
    // comparison says what was absent.
    return {QStringLiteral("<keine Kategorieachse>")};
}

// The points, bars and slices a chart holds, over all its series.
int Points(QChart *chart)
{
    // Bars count per value, not per set: two sets of four values add 8. A series that is neither
    // XY, bar nor pie adds nothing.
    int count = 0;
    for (QAbstractSeries *series : chart->series()) {
        if (auto *xy = qobject_cast<QXYSeries *>(series))
            count += int(xy->count());
        else if (auto *bars = qobject_cast<QAbstractBarSeries *>(series))
            for (QBarSet *set : bars->barSets())
                count += int(set->count());
        else if (auto *pie = qobject_cast<QPieSeries *>(series))
            count += int(pie->count());
    }
    return count;
}

// Copies the set's values in index order, so a test can compare a whole bar set with a list in one
// QCOMPARE.
QList<double> Values(const QBarSet *set)
{
    QList<double> out;
    for (int i = 0; i < set->count(); ++i)
        out.append(set->at(i));
    return out;
}

QStringList MonthNames(int count)
{
    QStringList out;
    // Months are numbered from 1 here, so MonthNames(12) runs from January to December.
    for (int m = 1; m <= count; ++m)
        out.append(ChartParts::LongMonthName(m));
    return out;
}

// A data set of year shares, as the server sends them.
std::unique_ptr<MemTable> Shares(const QList<double> &shares)
{
    // The fields are declared before Open and the rows appended after it. Each row lists its
    // values in field order: the fixed id 2025, then the share.
    auto t = std::make_unique<MemTable>();
    t->AddField(QStringLiteral("id"), FieldType::Integer);
    t->AddField(QStringLiteral("umsatzanteil"), FieldType::Float);
    t->Open();
    for (double share : shares)
        t->AppendRecord({2025, share});
    return t;
}

// The bounds cover 2025, the year of the day set in init(). An invalid QTime beside a valid date
// makes QDateTime take midnight, so kBis is the start of 31 December, not its end.
const QDateTime kVon(QDate(2025, 1, 1), QTime());
const QDateTime kBis(QDate(2025, 12, 31), QTime());

} // namespace

// Drives the chart screens through a real shell: a test opens a screen by class name, calls its
// Init, waits with Idle() until the answers are in, then reads the series and the request log. The
// reference server lives for the whole run, while the folder, settings and shell are made anew for
// each test and each data row. What a test finds in the log therefore depends on the last
// ClearLog().
class tst_AdHocCharts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before all tests. The screens have to be registered before OpenScreen can open
    // them by class name.
    void initTestCase()
    {
        fserver = std::make_unique<TRefServer>();
        RegisterShellScreens();
        RegisterAnalyticsScreens();
    }
    void init()
    {
        // Today is fixed before the shell is built, so everything made afterwards sees 15 June
        // 2025. The dates expected from the month and quarter pickers rest on this year.
        PeriodRules::SetTodayForTesting(QDate(2025, 6, 15));
        // Folder, settings and shell are built in this order, and cleanup() takes them down in
        // reverse. Keep both in step when adding a part.
        fhome = std::make_unique<TempAppFolder>();
        fsettings = std::make_unique<TAuswSettingsDM>();
        fworld = std::make_unique<ShellWorld>(*fserver);
        fworld->form->resize(1024, 768);
        // Drops the requests made while the shell was being built, so a test counts only what its
        // own screens send.
        fserver->ClearLog();
    }
    void cleanup()
    {
        // QtTest calls this after a failed test too, so a delay that was set but not used up does
        // not slow a request of the next test.
        fserver->ClearFaults();
        fworld.reset();
        fsettings.reset();
        fhome.reset();
        // Replaces the fixed day with a null date, so 15 June does not outlast the test.
        PeriodRules::SetTodayForTesting(QDate());
    }

    void layoutArithmetic_data();
    void layoutArithmetic();
    void changeLayoutSizesTheCharts();
    void stockOfAllGroupsFillsOnlyTheMakeCharts();
    void totalsRowsAreChartedOnlyWhereTheyMeanSomething();
    void ageClassesShowThreeInTheLegendAndTheCaptionOnTheLeft();
    void periodsOfAllGroupsLeaveTheSharesEmpty();
    void aGroupShowsItsSharesByQuarterMonthAndYear();
    void yearShareLabels_data();
    void yearShareLabels();
    void aMissingSavedPlanFallsBackToTheFirstAndSavesNothing();
    void aChosenPlanIsSavedAndPreselectedNextTime();
    void monthAndPeriodChoicesReloadOnlyTheirChart();
    void aLateAnswerForThePreviousPlanIsDropped();
    void aFrameOnItsOwnLoadsItsFigures();
    void screensAtPhoneAndTabletSize();

private:
    // Opens a registered screen and casts it to its class; another class or no screen gives null.
    // QVERIFY leaves its function with a plain return, which a function with a result cannot do,
    // so it sits in a lambda and the failure is recorded from there.
    template<class T>
    T *OpenScreen(const QString &className)
    {
        auto *screen = qobject_cast<T *>(fworld->form->OpenFrame(className));
        [&] {
            QVERIFY(screen);
        }();
        return screen;
    }
    // The parameters of one logged call. A negative index counts from the end: with three calls,
    // the default -1 picks index 2, the latest. If the method was not called, the array is empty.
    QJsonArray Params(const QString &method, int at = -1)
    {
        const QJsonArray calls = fserver->LogOf(method);
        if (calls.isEmpty())
            return {};
        return calls.at(at < 0 ? calls.size() + at : at)
                .toObject()[QStringLiteral("params")]
                .toArray();
    }
    int Calls(const QString &method) { return fserver->LogOf(method).size(); }
    // Opens the plan screen for business area 4 and returns once its first load is done. Those
    // requests stay in the log, so a test that counts later ones has to clear it first. The lambda
    // is there for the same reason as in OpenScreen.
    TPlanChartsFr *OpenPlans()
    {
        auto *s = OpenScreen<TPlanChartsFr>(kPlanChartsScreen.ClassName());
        s->Init(TGruppenLevelAllesGruppe::glagGBereich, 4);
        [&] {
            QVERIFY(fworld->Idle());
        }();
        return s;
    }
    // Saves a picture only if VELKORA_GRAB_DIR is set; an ordinary run writes nothing. The picture
    // shows the whole form, not just the screen passed in.
    void Grab(QWidget *screen, const QString &name)
    {
        const QString dir = qEnvironmentVariable("VELKORA_GRAB_DIR");
        if (!dir.isEmpty())
            fworld->form->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
        Q_UNUSED(screen);
    }

    // Members are destroyed in reverse order of declaration, so the server, which the shell was
    // given by reference, outlives it.
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<TempAppFolder> fhome;
    std::unique_ptr<TAuswSettingsDM> fsettings;
    std::unique_ptr<ShellWorld> fworld;
};

void tst_AdHocCharts::layoutArithmetic_data()
{
    // Eight charts of height 230 are laid out; each row takes 232. Two columns need four rows, 4 *
    // 232 = 928, one column needs eight, 8 * 232 = 1856.
    QTest::addColumn<int>("formWidth");
    QTest::addColumn<bool>("twoColumns");
    QTest::addColumn<int>("itemWidth");
    QTest::addColumn<int>("height");
    QTest::newRow("two columns: half the form less 8, four rows") << 1024 << true << 504 << 928;
    QTest::newRow("one column: the whole form, eight rows") << 1024 << false << 1024 << 1856;
    // 401 / 2 = 200.5 goes to the even 200, less 8 gives 192. In the next row 403 / 2 = 201.5 goes
    // to the even 202 and gives 194. Plain rounding up would give 193 in this row, so the pair
    // pins the rounding rule.
    QTest::newRow("a half rounds to the even neighbour, down") << 401 << true << 192 << 928;
    QTest::newRow("a half rounds to the even neighbour, up") << 403 << true << 194 << 928;
}

void tst_AdHocCharts::layoutArithmetic()
{
    QFETCH(int, formWidth);
    QFETCH(bool, twoColumns);
    QFETCH(int, itemWidth);
    QFETCH(int, height);
    // Checks the calculation by itself, without a screen; the next test checks that a real screen
    // follows it.
    QCOMPARE(ChartGridGeometry(formWidth, twoColumns, 8, 230),
             (TChartGridGeometry{itemWidth, height}));
}

void tst_AdHocCharts::changeLayoutSizesTheCharts()
{
    auto *s = OpenScreen<TPeriodenChartsFr>(kPeriodenChartsScreen.ClassName());
    // The expected sizes come from the form's real width, not from the 1024 asked for in init(),
    // so the test holds if the window ends up with another width.
    const int form = NewLoginF->RealWidth();
    QWidget *rect = s->VertScrollBox1->Rectangle1();
    auto sizes = [&] {
        // Qt layouts place their children lazily. Activating the layout forces the new geometry
        // now; without it the sizes from before the click could be read.
        rect->layout()->activate();
        return QList<int>({s->UmsaantChartFr2->width(), rect->height()});
    };
    // std::nearbyint rounds halves to even in the default rounding mode, the same rule the data
    // rows of layoutArithmetic fix.
    QCOMPARE(sizes(), QList<int>({int(std::nearbyint(form / 2.0)) - 8, 4 * 232}));
    QCOMPARE(s->UmsaantChartFr2->y(), s->UmsaantChartFr1->y()); // side by side
    s->Button1->click();
    QCOMPARE(sizes(), QList<int>({form, 8 * 232}));
    QVERIFY(s->UmsaantChartFr2->y() > s->UmsaantChartFr1->y()); // one under the other
    // The second click has to lead back to exactly the first sizes, so the button is a toggle and
    // leaves no remainder behind.
    s->Button1->click();
    QCOMPARE(sizes(), QList<int>({int(std::nearbyint(form / 2.0)) - 8, 4 * 232}));
}

void tst_AdHocCharts::stockOfAllGroupsFillsOnlyTheMakeCharts()
{
    auto *s = OpenScreen<TBestandChartsFr>(kBestandChartsScreen.ClassName());
    // The ad-hoc analyses pass their level less one: below 0 for all groups.
    s->Init(TPreisgruppenLevel(-1), TGruppenLevelAllesGruppe::glagAlles, -1,
            TArtikelrankingTage::art90, kVon, kBis);
    QVERIFY(fworld->Idle());
    // With no group chosen the price group figures are not even requested; their charts stay empty
    // for want of a request, not because of an empty answer.
    QCOMPARE(Calls(QStringLiteral("PreisgruppenVMengeBestandVonBis")), 0);
    QCOMPARE(Calls(QStringLiteral("PreisgruppenBestandsabweichung")), 0);
    // The make figures are still requested, with 0 as the first parameter for all groups.
    QCOMPARE(Params(QStringLiteral("FabrikatVMengeBestandVonBis"))[0].toInt(), 0);
    QVERIFY(s->FabBestChartAFr1->Series1->count() > 0);
    QVERIFY(s->FabBestChartBFr1->Series2->count() > 0);
    QVERIFY(s->FabBestChartCFr1->Series4->count() > 0);
    QVERIFY(s->FabBestChartDFr1->Series()->count() > 0);
    // The four price group charts must exist and hold no bars, so a test or caller can still reach
    // their series.
    QCOMPARE(s->PreisBestChartAFr1->Series1->count(), 0);
    QCOMPARE(s->PreisBestChartBFr1->Series2->count(), 0);
    QCOMPARE(s->PreisBestChartCFr1->Series4->count(), 0);
    QCOMPARE(s->PreisBestChartDFr1->Series2->count(), 0);
}

void tst_AdHocCharts::totalsRowsAreChartedOnlyWhereTheyMeanSomething()
{
    auto *s = OpenScreen<TBestandChartsFr>(kBestandChartsScreen.ClassName());
    // Business area 4: price groups from the area's level (0) on.
    s->Init(TPreisgruppenLevel::plGBereich, TGruppenLevelAllesGruppe::glagGBereich, 4,
            TArtikelrankingTage::art90, kVon, kBis);
    QVERIFY(fworld->Idle());
    // Parameters 3 and 4 are the ranking days handed to Init and a 60 that the caller does not
    // pass.
    QCOMPARE(Params(QStringLiteral("PreisgruppenBestandsabweichung"))[3].toInt(),
             int(TArtikelrankingTage::art90));
    QCOMPARE(Params(QStringLiteral("PreisgruppenBestandsabweichung"))[4].toInt(), 60);

    // The make totals row: in FabA to FabC (a bar named "Gesamt"), not in FabD.
    const int makes = s->VTFab.RecordCount();
    // The totals row is the last record and carries the flag "gesamt". RecordCount() includes it,
    // so with 5 records the first three make charts show 5 bars and the fourth shows 4 makes.
    s->VTFab.Last();
    QVERIFY(s->VTFab.FieldByName(QStringLiteral("gesamt")).AsBoolean());
    QCOMPARE(s->FabBestChartAFr1->Series1->count(), makes);
    QCOMPARE(s->FabBestChartBFr1->Series3->count(), makes);
    QCOMPARE(s->FabBestChartCFr1->Series5->count(), makes);
    QCOMPARE(Categories(s->FabBestChartAFr1->Chart(), Qt::AlignLeft).last(),
             QStringLiteral("Gesamt"));
    // In this chart each make is a bar set and the two quantities are the categories, so the
    // number of sets is compared and the totals are looked for among the set labels, not on the
    // axis.
    QCOMPARE(s->FabBestChartDFr1->Series()->count(), makes - 1);
    for (QBarSet *set : s->FabBestChartDFr1->Series()->barSets())
        QVERIFY(set->label() != QStringLiteral("Gesamt"));
    QCOMPARE(Categories(s->FabBestChartDFr1->Chart(), Qt::AlignLeft),
             QStringList({QStringLiteral("Bestandmenge"), QStringLiteral("V-Menge")}));

    // Price groups: the deviation and the sold-and-stock columns leave the totals out, the
    // ratio and the 100 % bars keep them.
    const int bands = s->VTPreis.RecordCount();
    // Needs at least one price group besides the totals. With a single record, bands - 1 would be
    // 0 and the checks below would pass on empty charts.
    QVERIFY(bands > 1);
    QCOMPARE(s->PreisBestChartBFr1->Series2->count(), bands);
    QCOMPARE(s->PreisBestChartCFr1->Series4->count(), bands);
    QCOMPARE(s->PreisBestChartDFr1->Series2->count(), bands - 1);
    QCOMPARE(s->PreisBestChartDFr1->Series1->count(), bands - 1);
    // The deviation chart is filled from a table of its own, so its bars are compared with that
    // table's count, not with bands. The totals row is again the one left out.
    QCOMPARE(s->PreisBestChartAFr1->Series1->count(), s->VirtualTable1.RecordCount() - 1);
    QVERIFY(!Categories(s->PreisBestChartAFr1->Chart(), Qt::AlignBottom)
                     .contains(QStringLiteral("Gesamt")));
}

void tst_AdHocCharts::ageClassesShowThreeInTheLegendAndTheCaptionOnTheLeft()
{
    // Runs once without a caption and once with one, since the caption becomes the only category
    // on the left axis and an empty one has to work as well.
    for (const QString &caption : {QString(), QStringLiteral("Wohnen")}) {
        auto *s = OpenScreen<TBestandChartFr>(kBestandChartScreen.ClassName());
        s->Init(1, 4, caption);
        QVERIFY(fworld->Idle());
        QHorizontalPercentBarSeries *series = s->Series();
        QVERIFY(series);
        QCOMPARE(series->count(), 5); // the sample's five age classes
        const QList<QLegendMarker *> markers = s->Chart1->chart()->legend()->markers(series);
        QCOMPARE(markers.size(), 5);
        // The legend lays its markers out when the chart is drawn next.
        auto shown = [&markers] {
            QStringList out;
            for (QLegendMarker *marker : markers)
                if (marker->isVisible())
                    out.append(marker->label());
            return out;
        };
        // All five markers exist, but only the first three stay visible; the other two classes
        // appear in the bar without a legend entry. QTRY_COMPARE keeps evaluating shown() until it
        // matches or times out.
        QTRY_COMPARE(shown(), QStringList({"bis 30 Tage", "31 bis 90 Tage", "91 bis 180 Tage"}));
        // Each part of the bar is marked with its class's text, not its share.
        QCOMPARE(s->MarkTexts().size(), 5);
        QVERIFY2(s->MarkTexts()[0].endsWith(QStringLiteral(" Stk.")),
                 qPrintable(s->MarkTexts()[0]));
        // The server's colour has red in its low byte.
        QCOMPARE(series->barSets()[0]->color(), QColor(0x71, 0xB3, 0x3C));
        // With an empty caption the axis still has one category, whose text is empty; the list is
        // not empty.
        QCOMPARE(Categories(s->Chart1->chart(), Qt::AlignLeft), QStringList({caption}));

        // One bar per sub-group of area 4 (its one main group), 30 high.
        const QList<TAgeBarImage *> bars = s->Bars();
        // Guards the access to bars[0] in the next check.
        QVERIFY(!bars.isEmpty());
        QCOMPARE(bars[0]->height(), 30);
        QList<int> groups;
        for (TAgeBarImage *bar : bars)
            groups.append(bar->GroupId());
        QCOMPARE(groups, QList<int>({10}));
        // Closes the screen before the next caption's turn, so that each pass opens its own.
        fworld->form->CloseFree();
        fworld->Release();
    }
}

void tst_AdHocCharts::periodsOfAllGroupsLeaveTheSharesEmpty()
{
    auto *s = OpenScreen<TPeriodenChartsFr>(kPeriodenChartsScreen.ClassName());
    s->Init(TGruppenLevelGbereichGruppe(-1), TGruppenLevelAllesGruppe::glagAlles, -1, 1, 0);
    QVERIFY(fworld->Idle());
    // The shares of one group make no sense for all groups together, so no share request is sent
    // and the pie, quarter and month share charts stay at zero points.
    QCOMPARE(Calls(QStringLiteral("PeriodenUmsatzanteil")), 0);
    QCOMPARE(s->UmsaantPieChartFr1->Series1->count(), 0);
    QCOMPARE(s->UmsaantChartFr1->Series1->count(), 0);
    QCOMPARE(s->UmsaantChartFr2->Series1->count(), 0);
    // Every month chart is filled and names the months on its bottom axis.
    const QStringList months = MonthNames(12);
    QCOMPARE(s->PreisentChartFr1->SeriesJahr->count(), 12);
    QCOMPARE(s->DBChartFr1->SeriesVorjahr->count(), 12);
    QCOMPARE(s->UmsatzChartFr1->Sets[0]->count(), 12);
    QCOMPARE(s->UmsatzVerChartFr1->Sets[0]->count(), 12);
    QCOMPARE(s->LagumschChartFr1->SeriesJahr->count(), 12);
    // The frames are of different classes, so the list names the common base type; the compiler
    // could not deduce one from the mixed pointers.
    for (TAnalyseChartFr *chart : std::initializer_list<TAnalyseChartFr *>{
                 s->PreisentChartFr1, s->DBChartFr1, s->UmsatzChartFr1, s->UmsatzVerChartFr1,
                 s->LagumschChartFr1})
        QCOMPARE(Categories(chart->Chart(), Qt::AlignBottom), months);
    // The stock turnover marks every third month, in white on this screen.
    QLineSeries *lu = s->LagumschChartFr1->SeriesJahr;
    QCOMPARE(lu->pointLabelsColor(), QColor(Qt::white));
    // Points 0, 3, 6 and 9 carry a label: January, April, July and October. A point without this
    // setting yields an invalid QVariant, which reads as false, so unmarked points need no entry.
    for (int i = 0; i < 12; ++i)
        QCOMPARE(lu->pointConfiguration(i)
                         .value(QXYSeries::PointConfiguration::LabelVisibility)
                         .toBool(),
                 i % 3 == 0);
}

void tst_AdHocCharts::aGroupShowsItsSharesByQuarterMonthAndYear()
{
    auto *s = OpenScreen<TPeriodenChartsFr>(kPeriodenChartsScreen.ClassName());
    // Business area 4: level 1, so its share level is 0.
    s->Init(TGruppenLevelGbereichGruppe::glggGBereich, TGruppenLevelAllesGruppe::glagGBereich, 4, 1,
            0);
    QVERIFY(fworld->Idle());
    // One request each for the quarters, the months and the year.
    QCOMPARE(Calls(QStringLiteral("PeriodenUmsatzanteil")), 3);
    QCOMPARE(Categories(s->UmsaantChartFr1->Chart(), Qt::AlignBottom),
             QStringList({"Q-1", "Q-2", "Q-3", "Q-4"}));
    QCOMPARE(Categories(s->UmsaantChartFr2->Chart(), Qt::AlignBottom), MonthNames(12));
    QCOMPARE(s->UmsaantChartFr1->Series1->color(), QColor(0x8D, 0xDF, 0xA3));
    QCOMPARE(s->UmsaantChartFr2->Series1->color(), QColor(0x47, 0x9C, 0xCD));
    QCOMPARE(s->UmsaantChartFr2->Chart()->title(), QStringLiteral("Umsatzanteil (Monate)"));
    // The year: the area's share and the rest of the hundred.
    QPieSeries *pie = s->UmsaantPieChartFr1->Series1;
    QCOMPARE(pie->count(), 2);
    // The label is the share as a whole number; the slice keeps the unrounded value. The second
    // slice is therefore checked against 100 less that value, not against 37.
    QCOMPARE(pie->slices()[0]->label(), QStringLiteral("63 %"));
    QCOMPARE(pie->slices()[1]->value(), 100 - pie->slices()[0]->value());

    // Loading again names the kind once.
    QCOMPARE(s->UmsaantChartFr1->Chart()->title(), QStringLiteral("Umsatzanteil (Quartale)"));
    // Init adds the kind in brackets to the title. A second call on the same frame must not turn
    // it into "Umsatzanteil (Quartale) (Quartale)".
    s->UmsaantChartFr1->Init(TPeriodenUmsatzanteilTyp::putQuartal, 0, 4, 1, 0);
    QVERIFY(fworld->Idle());
    QCOMPARE(s->UmsaantChartFr1->Chart()->title(), QStringLiteral("Umsatzanteil (Quartale)"));

    // A group without turnover in the year (area 1) has no pie.
    s->UmsaantPieChartFr1->Init(0, 1, 1, 0);
    QVERIFY(fworld->Idle());
    // The latest share request was the one for the year, so the empty pie below follows from that
    // load.
    QCOMPARE(Params(QStringLiteral("PeriodenUmsatzanteil"))[0].toInt(),
             int(TPeriodenUmsatzanteilTyp::putJahr));
    // The pointer taken before the reload is still used here: loading clears and refills the same
    // series instead of replacing it.
    QCOMPARE(pie->count(), 0);
}

void tst_AdHocCharts::yearShareLabels_data()
{
    QTest::addColumn<double>("share");
    QTest::addColumn<QString>("label");
    // Halves go to the even neighbour, so 12.5 gives 12 and 13.5 gives 14; rounding halves up
    // would give 13 for the first.
    QTest::newRow("12.6 rounds up") << 12.6 << "13 %";
    QTest::newRow("12.5 rounds to the even 12") << 12.5 << "12 %";
    QTest::newRow("13.5 rounds to the even 14") << 13.5 << "14 %";
}

void tst_AdHocCharts::yearShareLabels()
{
    QFETCH(double, share);
    QFETCH(QString, label);
    TUmsaantPieChartFr pie;
    // Hands the figures over directly as a data set, so odd shares can be tried that the server's
    // sample does not hold.
    pie.Init(*Shares({share}));
    QCOMPARE(pie.Series1->count(), 2);
    QCOMPARE(pie.Series1->slices()[0]->label(), label);
    QCOMPARE(pie.Series1->slices()[0]->value(), share);
    QVERIFY(pie.Series1->slices()[0]->isLabelVisible());
    // The rest of the hundred fills the circle but has no visible label: for 12.6 it is 87.4.
    QCOMPARE(pie.Series1->slices()[1]->value(), 100 - share);
    QVERIFY(!pie.Series1->slices()[1]->isLabelVisible());
    // A share of 0 gives no slice at all.
    pie.Init(*Shares({0}));
    // The two slices of the first Init must be gone as well, so this also shows that Init empties
    // the series before it decides what to add.
    QCOMPARE(pie.Series1->count(), 0);
}

void tst_AdHocCharts::aMissingSavedPlanFallsBackToTheFirstAndSavesNothing()
{
    AuswSettingsDM->fplan = 99; // a plan the server no longer has
    TPlanChartsFr *s = OpenPlans();
    // Two plans are offered and neither is 99, so the first becomes the current one. The setting
    // must stay 99, because selecting a fallback in code is not a choice by the user and must not
    // be stored as one.
    QCOMPARE(s->cmbPlan->count(), 2);
    QCOMPARE(s->CurrentPlan(), 1);
    QCOMPARE(AuswSettingsDM->fplan, 99);
    QCOMPARE(fserver->LogOf(QStringLiteral("Plans")).size(), 1);
    // The three charts, for area 4 and the first plan.
    for (const char *method : {"PlanAbweichung", "PlanvergleichMonate", "PlanvergleichChart"}) {
        // Exactly one request per chart: filling and preselecting the plan box must not set off a
        // second load.
        QCOMPARE(Calls(QLatin1String(method)), 1);
        const QJsonArray p = Params(QLatin1String(method));
        // The three methods begin with the same parameters: group level 1, group 4, then the plan.
        QCOMPARE(p[0].toInt(), 1);
        QCOMPARE(p[1].toInt(), 4);
        QCOMPARE(p[2].toInt(), 1);
    }
    QCOMPARE(Params(QStringLiteral("PlanAbweichung"))[3].toInt(), 60);
    QCOMPARE(s->AbweichChartFr1->Series6->count(), 1);
    QCOMPARE(Categories(s->AbweichChartFr1->Chart(), Qt::AlignBottom),
             QStringList({QStringLiteral("Lagerwert")}));
    QCOMPARE(Categories(s->PlanEKUmChartFr1->Chart(), Qt::AlignBottom),
             QStringList({"Monat+0", "Monat+1", "Monat+2", "Monat+3", "Monat+4", "Monat+5"}));
    QCOMPARE(Categories(s->PlanUmRohChartFr1->Chart(), Qt::AlignBottom),
             QStringList({QStringLiteral("Ist/Plan %"), QStringLiteral("Ist/VJ %")}));
    QCOMPARE(s->PlanUmRohChartFr1->Series1->count(), 2);
    // The deviation is a number; handing it a data set is refused.
    MemTable empty;
    // This check requires the exception; the try block below calls again only to read the message.
    // Without the first check, a call that does not throw would slip through unnoticed.
    QVERIFY_THROWS_EXCEPTION(Exception, s->AbweichChartFr1->Init(empty));
    try {
        s->AbweichChartFr1->Init(empty);
    } catch (const Exception &e) {
        QCOMPARE(e.Message(), QStringLiteral("AbweichChart: DS not implemented!"));
    }
}

void tst_AdHocCharts::aChosenPlanIsSavedAndPreselectedNextTime()
{
    TPlanChartsFr *s = OpenPlans();
    // Nothing has been saved in the new folder, and opening the screen leaves it at -1 even though
    // a plan is preselected.
    QCOMPARE(AuswSettingsDM->fplan, -1);
    // Removes the first load from the log, so the parameters read below belong to the newly chosen
    // plan.
    fserver->ClearLog();
    // Index 1 is the second entry, plan 2. Changing the box is enough: the setting is stored and
    // all three charts load again.
    s->cmbPlan->setCurrentIndex(1);
    QVERIFY(fworld->Idle());
    QCOMPARE(AuswSettingsDM->fplan, 2);
    for (const char *method : {"PlanAbweichung", "PlanvergleichMonate", "PlanvergleichChart"})
        QCOMPARE(Params(QLatin1String(method))[2].toInt(), 2);
    fworld->form->CloseFree();
    fworld->Release();

    TPlanChartsFr *again = OpenPlans();
    // The new screen takes plan 2 from the settings, where the first opening fell back to plan 1.
    QCOMPARE(again->CurrentPlan(), 2);
    QCOMPARE(Params(QStringLiteral("PlanAbweichung"))[2].toInt(), 2);
}

void tst_AdHocCharts::monthAndPeriodChoicesReloadOnlyTheirChart()
{
    TPlanChartsFr *s = OpenPlans();
    const QStringList methods{"PlanAbweichung", "PlanvergleichMonate", "PlanvergleichChart"};
    // Counts the three requests in the order of the list above, so {0, 1, 0} means that only the
    // month chart was loaded.
    auto calls = [&] {
        QList<int> out;
        for (const QString &m : methods)
            out.append(Calls(m));
        return out;
    };
    fserver->ClearLog();
    // March of the picker's year (2025): the months from March on, for the same group and plan.
    s->PlanEKUmChartFr1->MonthYearSelectorFr1->CMonth->setCurrentIndex(2);
    // The month box counts from 0, so index 2 is March.
    QVERIFY(fworld->Idle());
    QCOMPARE(calls(), QList<int>({0, 1, 0}));
    const QJsonArray monate = Params(QStringLiteral("PlanvergleichMonate"));
    QCOMPARE(monate[1].toInt(), 4);
    QCOMPARE(monate[2].toInt(), 1);
    // Dates travel as day numbers in a double, hence the conversion on the expected side.
    QCOMPARE(monate[3].toDouble(), DayNumber::FromDate(QDate(2025, 3, 1)));
    // The labels stay one per month after the reload.
    QCOMPARE(Categories(s->PlanEKUmChartFr1->Chart(), Qt::AlignBottom).size(), 6);

    fserver->ClearLog();
    // BQuarter also counts from 0: button 1 is the second quarter, sent as 1 April to 30 June with
    // both days included.
    s->PlanUmRohChartFr1->PeriodSelectorFr1->BQuarter[1]->click();
    QVERIFY(fworld->Idle());
    QCOMPARE(calls(), QList<int>({0, 0, 1}));
    const QJsonArray chart = Params(QStringLiteral("PlanvergleichChart"));
    QCOMPARE(chart[3].toDouble(), DayNumber::FromDate(QDate(2025, 4, 1)));
    QCOMPARE(chart[4].toDouble(), DayNumber::FromDate(QDate(2025, 6, 30)));
    QCOMPARE(s->PlanUmRohChartFr1->Series1->count(), 2);
}

void tst_AdHocCharts::aLateAnswerForThePreviousPlanIsDropped()
{
    TPlanChartsFr *s = OpenPlans();
    // Asks the server directly for both plans' figures. They have to differ, otherwise the final
    // check could not tell which answer reached the chart.
    auto *api = CurrentClientModule2().GetAuswertungMethodsDMClient();
    const double second = api->PlanAbweichung(1, 4, 2, 60);
    QVERIFY(second != api->PlanAbweichung(1, 4, 1, 60));
    // Also takes the direct calls out of the log, so the count of 2 below covers just the reload
    // and the new choice.
    fserver->ClearLog();
    // The first plan's deviation answers late; the second plan is chosen meanwhile.
    fserver->AddFault({{"method", "PlanAbweichung"}, {"delayMs", 1500}, {"times", 1}});
    s->InternalInit();
    // Gives the first request time to reach the server and take the single delay. If the second
    // plan were chosen at once, its own request might be the one held back.
    QTest::qWait(300);
    s->cmbPlan->setCurrentIndex(1);
    QVERIFY(fworld->Idle());
    // The late answer is due 1500 ms after the first request; 300 + 1500 ms of waiting puts the
    // check behind it, when it could have overwritten the newer value.
    QTest::qWait(1500);
    QVERIFY(fworld->Idle());
    // Both requests were sent, so the first answer was dropped on arrival and not simply never
    // asked for.
    QCOMPARE(Calls(QStringLiteral("PlanAbweichung")), 2);
    QCOMPARE(Values(s->AbweichChartFr1->Series6), QList<double>({second}));
}

// Every chart frame the stock and period screens hold can also load its own figures: the
// method, the parameters in the server's order, and a chart with points afterwards.
void tst_AdHocCharts::aFrameOnItsOwnLoadsItsFigures()
{
    using L = TGruppenLevelAllesGruppe;
    // The branch is read from the running session, as the frames send it without being given it.
    const int filiale = DAAL->GetCurrentFiliale();
    const int tage = int(TArtikelrankingTage::art90);
    // One case: open() creates the frame and starts its load, params lists what the server must
    // receive in order, and name identifies the case in a failure message.
    struct TCase
    {
        const char *name;
        std::function<TAnalyseChartFr *(QWidget *)> open;
        QString method;
        QJsonArray params;
    };
    const std::vector<TCase> cases = {
            {"makes: group level as given",
             [](QWidget *p) {
                 auto *f = new TFabBestChartBFr(p);
                 f->Init(1, 4, TArtikelrankingTage::art90);
                 return f;
             },
             QStringLiteral("FabrikatVMengeBestand"), QJsonArray{1, 4, filiale, tage}},
            {"price groups: the level less one",
             [](QWidget *p) {
                 // Init gets level 1 and the request carries 0, while the make chart above sends
                 // its 1 unchanged.
                 auto *f = new TPreisBestChartBFr(p);
                 f->Init(1, 4, TArtikelrankingTage::art90);
                 return f;
             },
             QStringLiteral("PreisgruppenVMengeBestand"), QJsonArray{0, 4, filiale, tage}},
            {"stock deviation: the level less one and 60 days of ranking",
             [](QWidget *p) {
                 // Init has no argument for the fifth parameter; the frame adds the 60 itself.
                 auto *f = new TPreisBestChartAFr(p);
                 f->Init(1, 4, TArtikelrankingTage::art90);
                 return f;
             },
             QStringLiteral("PreisgruppenBestandsabweichung"), QJsonArray{0, 4, filiale, tage, 60}},
            {"month figures",
             [](QWidget *p) {
                 auto *f = new TUmsatzChartFr(p);
                 f->Init(L::glagGBereich, 4, 1, 0);
                 return f;
             },
             QStringLiteral("PeriodenCharts"), QJsonArray{1, 4, 1, 0}},
            {"stock turnover",
             [](QWidget *p) {
                 auto *f = new TLagumschChartFr(p);
                 f->Init(L::glagGBereich, 4, 1, 0);
                 return f;
             },
             QStringLiteral("Lagerumschlag"), QJsonArray{1, 4, 1, 0}},
            // The share charts take the group level less one (area 4: 0).
            {"quarter shares",
             [](QWidget *p) {
                 auto *f = new TUmsaantChartFr(p);
                 f->Init(TPeriodenUmsatzanteilTyp::putQuartal, 0, 4, 1, 0);
                 return f;
             },
             QStringLiteral("PeriodenUmsatzanteil"),
             QJsonArray{int(TPeriodenUmsatzanteilTyp::putQuartal), 0, 4, 1, 0}},
            {"year share",
             [](QWidget *p) {
                 auto *f = new TUmsaantPieChartFr(p);
                 f->Init(0, 4, 1, 0);
                 return f;
             },
             QStringLiteral("PeriodenUmsatzanteil"),
             QJsonArray{int(TPeriodenUmsatzanteilTyp::putJahr), 0, 4, 1, 0}},
    };
    // Declared outside the loop so that it outlives the frames. Each frame is deleted at the end
    // of its pass and thereby leaves its parent, so the host does not delete it again.
    QWidget host;
    for (const TCase &c : cases) {
        fserver->ClearLog();
        std::unique_ptr<TAnalyseChartFr> frame(c.open(&host));
        QVERIFY2(fworld->Idle(), c.name);
        QVERIFY2(Calls(c.method) == 1, c.name);
        const QJsonArray sent = Params(c.method);
        // The numbers are compared as doubles because JSON has a single number type. The loop
        // follows the expected list, and its index appears in the message.
        for (int i = 0; i < c.params.size(); ++i)
            QVERIFY2(sent.at(i).toDouble() == c.params.at(i).toDouble(),
                     qPrintable(
                             QStringLiteral("%1, Parameter %2").arg(QLatin1String(c.name)).arg(i)));
        // The request alone is not enough; the answer also has to arrive as points, bars or
        // slices.
        QVERIFY2(Points(frame->Chart()) > 0, c.name);
    }
}

// Checks that each screen opens, loads and switches its layout at both sizes. The pictures are for
// viewing and are not compared with anything.
void tst_AdHocCharts::screensAtPhoneAndTabletSize()
{
    // Each screen as the ad-hoc analyses open it, in both layouts, at phone and tablet size.
    for (const QSize size : {QSize(400, 720), QSize(1024, 768)}) {
        fworld->form->resize(size);
        const QString tag = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        auto *age = OpenScreen<TBestandChartFr>(kBestandChartScreen.ClassName());
        age->Init(1, 4, QString());
        QVERIFY(fworld->Idle());
        Grab(age, QStringLiteral("adhoc-alterstruktur-") + tag);
        auto *stock = OpenScreen<TBestandChartsFr>(kBestandChartsScreen.ClassName());
        stock->Init(TPreisgruppenLevel::plGBereich, TGruppenLevelAllesGruppe::glagGBereich, 4,
                    TArtikelrankingTage::art90, kVon, kBis);
        QVERIFY(fworld->Idle());
        Grab(stock, QStringLiteral("adhoc-bestand-2-") + tag);
        // The stock and period screens start with two columns and the click switches to one, hence
        // the 2 and 1 in the picture names.
        stock->Button1->click();
        Grab(stock, QStringLiteral("adhoc-bestand-1-") + tag);
        auto *periods = OpenScreen<TPeriodenChartsFr>(kPeriodenChartsScreen.ClassName());
        periods->Init(TGruppenLevelGbereichGruppe::glggGBereich,
                      TGruppenLevelAllesGruppe::glagGBereich, 4, 1, 0);
        QVERIFY(fworld->Idle());
        Grab(periods, QStringLiteral("adhoc-perioden-2-") + tag);
        periods->Button1->click();
        Grab(periods, QStringLiteral("adhoc-perioden-1-") + tag);
        TPlanChartsFr *plans = OpenPlans();
        Grab(plans, QStringLiteral("adhoc-plan-") + tag);
        // Opens both settings areas after the plain picture has been taken, so the second one
        // shows the screen at its fullest.
        plans->Expander1->SetExpanded(true);
        plans->PlanEKUmChartFr1->Expander1->SetExpanded(true);
        Grab(plans, QStringLiteral("adhoc-plan-settings-") + tag);
        // The four screens of this pass were opened one on top of another, so four are closed
        // before the next size starts.
        for (int i = 0; i < 4; ++i) {
            fworld->form->CloseFree();
            fworld->Release();
        }
    }
}

// The test class with its Q_OBJECT is defined in this source file, so the moc output has to be
// included here after the class.
VELKORA_TEST_MAIN(tst_AdHocCharts)
#include "tst_AdHocCharts.moc"
