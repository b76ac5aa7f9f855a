/*
 * Fills three bar charts with plan figures and supplies the collapsible settings panel that two of
 * them carry. Each Init with a group and a plan hands LoadChart two functions: one fetches on the
 * worker thread, the other puts the answer into the bar sets and fits the axes on the GUI thread.
 * The two charts with a picker also remember the group and plan, so that a choice in the picker
 * can run the same Init again. Bar values, axis categories and label texts have to be added in the
 * same order, since they match by position only.
 */
#include "app/analytics/PlanChartsFrames.h"

#include "api/ClientModule2.h"
#include "app/analytics/ChartParts.h"
#include "framework/DayNumber.h"
#include "framework/Exception.h"
#include "framework/HelperDebug.h"
#include "framework/PeriodRules.h"
#include "gui/blocks/base/BlocksStyle.h"
#include "gui/blocks/periods/MonthYearSelectorFr.h"
#include "gui/blocks/periods/PeriodSelectorFr.h"
#include "gui/framework/Style.h"
#include "platform/MemTable.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDateEdit>
#include <QPushButton>
#include <QStackedBarSeries>
#include <QVBoxLayout>
#include <QValueAxis>

#include <memory>

using namespace ChartParts;

namespace {

constexpr quint32 kLagerwert = 0xFFE72D2D;
constexpr quint32 kEkUmsatz = 0xFFFDC738;
constexpr quint32 kPlanrohertrag = 0xFFB1F1A1;
constexpr quint32 kUmsatz = 0xFF75BFFF;
constexpr quint32 kRohertrag = 0xFFFDC738;
// A chart frame with settings under it is this high while they are closed.
constexpr int kFrameWithSettingsHeight = 250;
// The deviation looks back over this many days.
constexpr int kRWTage = 60;

// An expander under the chart of a frame. The chart keeps its height when the settings open; the
// frame grows instead.
TSettingsExpander *AddExpander(TAnalyseChartFr *frame)
{
    // The header's share is taken off the chart: with a touch target of 50, say, the chart gets at
    // least 200 of the 250.
    frame->GetChart()->setMinimumHeight(kFrameWithSettingsHeight - Style::Metrics().touchTarget);
    auto *expander = new TSettingsExpander(frame);
    // In a frame without a box layout the expander is still a child of the frame, but no layout
    // places it.
    if (auto *layout = qobject_cast<QBoxLayout *>(frame->layout()))
        layout->addWidget(expander);
    return expander;
}

} // namespace

// Expander ----------------------------------------------------------------------------------

TSettingsExpander::TSettingsExpander(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Header = BlocksStyle::Cell(QStringLiteral("Einstellungen"), this);
    Header->setObjectName(QStringLiteral("Expander1"));
    // The button's checked state is the only record of open or closed: IsExpanded reads it,
    // SetExpanded sets it, and the panel follows through the toggled signal.
    Header->setCheckable(true);
    fcontent = new QWidget(this);
    // Hidden by hand, because toggled fires on a change only and the button starts out unchecked.
    fcontent->setVisible(false);
    layout->addWidget(Header);
    layout->addWidget(fcontent);
    connect(Header, &QPushButton::toggled, fcontent, &QWidget::setVisible);
}

bool TSettingsExpander::IsExpanded() const
{
    return Header->isChecked();
}

void TSettingsExpander::SetExpanded(bool value)
{
    // Goes through the button so that header and panel cannot disagree. Setting the state it
    // already has emits nothing.
    Header->setChecked(value);
}

// Abweichung --------------------------------------------------------------------------------

TAbweichChartFr::TAbweichChartFr(QWidget *owner)
    : TAnalyseChartFr(owner)
{
    QChart *c = Chart();
    Frame(c, QStringLiteral("Abweichung"), false);
    auto *series = new QBarSeries;
    Series6 = BarSet(QStringLiteral("Lagerwert"), Argb(kLagerwert));
    series->append(Series6);
    series->setLabelsVisible(true);
    // Qt attaches an axis only to a series that already belongs to the chart, so the series goes
    // in before its axes are made.
    c->addSeries(series);
    fbottom = Categories(c, Qt::AlignBottom, {series});
    fleft = Values(c, Qt::AlignLeft, {series});
}

void TAbweichChartFr::Init(int level, int id, int aplan)
{
    // Cleared before the request as well as in the answer, so that the figure of the previous
    // group or plan does not stand there while the new one loads.
    Clear({Series6});
    // The fetching function captures plain values and not this, because it runs off the GUI
    // thread, where widgets must not be touched.
    LoadChart<TDoubleObject>(
            [level, id, aplan] {
                ConsoleLog(QStringLiteral("abw workcode on"));
                auto result = std::make_unique<TDoubleObject>();
                result->Value
                        = CurrentClientModule2().GetAuswertungMethodsDMClient()->PlanAbweichung(
                                level, id, aplan, kRWTage);
                ConsoleLog(QStringLiteral("abw workcode off"));
                return result;
            },
            [this](TDoubleObject &result) {
                ConsoleLog(QStringLiteral("abw callback on"));
                Clear({Series6});
                // Follows the clearing, so the set holds exactly one value, matching the single
                // category added below.
                Series6->append(result.Value);
                // Every label of the bottom axis reads "Lagerwert".
                fbottom->clear();
                fbottom->append(QStringLiteral("Lagerwert"));
                FitValues(fleft, {result.Value});
                ConsoleLog(QStringLiteral("abw callback off"));
            },
            QStringLiteral("abw"));
}

void TAbweichChartFr::Init(MemTable &)
{
    throw Exception(QStringLiteral("AbweichChart: DS not implemented!"));
}

// Plan --------------------------------------------------------------------------------------

TPlanEKUmChartFr::TPlanEKUmChartFr(QWidget *owner)
    : TAnalyseChartFr(owner)
{
    QChart *c = Chart();
    Frame(c, QStringLiteral("Plan"), true);
    auto *series = new QStackedBarSeries;
    Series1 = BarSet(QStringLiteral("EK-Umsatz"), Argb(kEkUmsatz));
    Series2 = BarSet(QStringLiteral("Planrohertrag"), Argb(kPlanrohertrag));
    series->append(Series1);
    series->append(Series2);
    series->setLabelsVisible(true);
    series->setLabelsPosition(QAbstractBarSeries::LabelsCenter);
    c->addSeries(series);
    fbottom = Categories(c, Qt::AlignBottom, {series});
    fleft = Values(c, Qt::AlignLeft, {series});

    Expander1 = AddExpander(this);
    MonthYearSelectorFr1 = new TMonthYearSelectorFr(Expander1->Content());
    auto *content = new QVBoxLayout(Expander1->Content());
    content->setContentsMargins(0, 0, 0, 0);
    content->addWidget(MonthYearSelectorFr1);
    // A change of month or year is the choice: the chart follows at once.
    MonthYearSelectorFr1->ChangeIsSelection = true;
    // Repeats the load with the group and plan of the latest Init; the new month is read from the
    // picker there, so the date passed in is not needed.
    MonthYearSelectorFr1->SetOnSelected([this](const QDate &) { Init(flevel, fid, fplan); });
}

void TPlanEKUmChartFr::Init(int level, int id, int aplan)
{
    // Kept for the month picker's callback, which has no group or plan of its own.
    flevel = level;
    fid = id;
    fplan = aplan;
    // The picker is read here, on the GUI thread, and only the resulting number travels to the
    // worker.
    const double datum = DayNumber::FromDate(MonthYearSelectorFr1->GetDate());
    LoadChart<MemTable>(
            [level, id, aplan, datum] {
                return CurrentClientModule2().GetAuswertungMethodsDMClient()->PlanvergleichMonate(
                        level, id, aplan, datum);
            },
            [this](MemTable &ds) { Init(ds); }, QStringLiteral("planek"));
}

void TPlanEKUmChartFr::Init(MemTable &ds)
{
    Clear({Series1, Series2});
    int rows = 0;
    ForEachRow(ds, [&] {
        // The label counts months by the row's id: an id of 2 reads "Monat+2".
        axislabels.append(
                QStringLiteral("Monat+%1").arg(ds.FieldByName(QStringLiteral("id")).AsInteger()));
        Series1->append(FloatOf(ds, "ek"));
        Series2->append(FloatOf(ds, "rohertrag"));
        ++rows;
    });
    // One category per row, named by its number, so three rows give 0, 1 and 2. Qt's category axis
    // needs names that do not repeat.
    QStringList own;
    for (int i = 0; i < rows; ++i)
        own.append(QString::number(i));
    ApplyAxisLabels(fbottom, own);
    // The two sets stand on top of each other, so the axis has to fit their sums: 300 and 120
    // reach 420, and an axis fitted to the single values would cut the bar off at 300.
    QList<double> stacked;
    for (int i = 0; i < rows; ++i)
        stacked.append(Series1->at(i) + Series2->at(i));
    FitValues(fleft, stacked);
}

// Ist/Plan ----------------------------------------------------------------------------------

TPlanUmRohChartFr::TPlanUmRohChartFr(QWidget *owner)
    : TAnalyseChartFr(owner)
{
    QChart *c = Chart();
    Frame(c, QString(), true);
    auto *series = new QBarSeries;
    Series1 = BarSet(QStringLiteral("Umsatz"), Argb(kUmsatz));
    Series2 = BarSet(QStringLiteral("Rohertrag"), Argb(kRohertrag));
    series->append(Series1);
    series->append(Series2);
    series->setLabelsVisible(true);
    // Qt puts the bar's value in place of @value and keeps the percent sign, so 85 reads "85%".
    series->setLabelsFormat(QStringLiteral("@value%"));
    c->addSeries(series);
    fbottom = Categories(c, Qt::AlignBottom, {series});
    fleft = Values(c, Qt::AlignLeft, {series});
    // A printf format: no decimals, and the doubled sign prints one percent sign, so 87.4 reads
    // "87%".
    fleft->setLabelFormat(QStringLiteral("%.0f%%"));

    Expander1 = AddExpander(this);
    PeriodSelectorFr1 = new TPeriodSelectorFr(Expander1->Content());
    auto *content = new QVBoxLayout(Expander1->Content());
    content->setContentsMargins(0, 0, 0, 0);
    content->addWidget(PeriodSelectorFr1);
    const QDate today = PeriodRules::Today();
    // The period starts as this year up to today: on 20 May it runs from 1 January to 20 May. The
    // callback is attached only further down, so setting this period cannot request data before a
    // group is known.
    PeriodSelectorFr1->Init(QDate(today.year(), 1, 1), today);
    // A tap on a period button is the choice: the chart follows at once.
    PeriodSelectorFr1->ClickIsSelection = true;
    PeriodSelectorFr1->SetOnSelected(
            [this](const QDate &, const QDate &) { Init(flevel, fid, fplan); });
}

void TPlanUmRohChartFr::Init(int level, int id, int aplan)
{
    flevel = level;
    fid = id;
    fplan = aplan;
    // Both dates are read on the GUI thread and passed on as numbers, as the worker must not touch
    // the pickers.
    const double von = DayNumber::FromDate(PeriodSelectorFr1->CalFrom->date());
    const double bis = DayNumber::FromDate(PeriodSelectorFr1->CalTo->date());
    LoadChart<MemTable>(
            [level, id, aplan, von, bis] {
                return CurrentClientModule2().GetAuswertungMethodsDMClient()->PlanvergleichChart(
                        level, id, aplan, von, bis);
            },
            [this](MemTable &ds) { Init(ds); }, QStringLiteral("planum"));
}

void TPlanUmRohChartFr::Init(MemTable &ds)
{
    Clear({Series1, Series2});
    // Two fixed texts for the two values that a row adds to each set; their order has to match the
    // appends below.
    axislabels.append({QStringLiteral("Ist/Plan %"), QStringLiteral("Ist/VJ %")});
    ForEachRow(ds, [&] {
        // Plan first, previous year second. A row with turnover at 95 % of the plan and 104 % of
        // the previous year gives Series1 the values 95 and 104, one above each label.
        Series1->append(FloatOf(ds, "istplanumsatz"));
        Series2->append(FloatOf(ds, "istplanrohertrag"));
        Series1->append(FloatOf(ds, "istvjnumsatz"));
        Series2->append(FloatOf(ds, "istvjrohertrag"));
    });
    QStringList own;
    // Counts values and not rows, since a row brings two: one row gives the categories 0 and 1, an
    // empty answer none.
    for (int i = 0; i < Series1->count(); ++i)
        own.append(QString::number(i));
    ApplyAxisLabels(fbottom, own);
    // These bars stand side by side, so the axis is fitted to the single values and not to sums as
    // in the stacked chart.
    QList<double> values = ValuesOf(QList<QBarSet *>{Series1, Series2});
    FitValues(fleft, values);
}
