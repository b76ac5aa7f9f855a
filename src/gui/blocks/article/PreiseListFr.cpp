/*
 * Shows the price lists of one article as a sortable table and as a bar chart, both fed from
 * VirtualTable1. Either Init passes its data to FillTable and then calls FillChart, which reads
 * nothing but VirtualTable1. A click on a column header goes through HeaderClicked to SortBy,
 * which reorders the records and calls FillChart again. The bars thus follow the current record
 * order of the table, and new code that changes the records has to end in FillChart as well.
 */
#include "gui/blocks/article/PreiseListFr.h"

#include "api/ClientModule2.h"
#include "gui/components/GridUtils.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHeaderView>
#include <QHorizontalStackedBarSeries>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QValueAxis>

namespace {

// The first text of each pair is the column's ID and at the same time a field name of
// VirtualTable1: HeaderClicked hands the ID to SortBy, which looks the field up by it. An ID
// without such a field makes a click on its header do nothing.
std::vector<TZoqColumn> PriceColumns()
{
    return {{QStringLiteral("listennr"), QStringLiteral("Nr.")},
            {QStringLiteral("name"), QStringLiteral("Preisliste")},
            {QStringLiteral("brutto"), QStringLiteral("Brutto (Akt)")},
            {QStringLiteral("netto"), QStringLiteral("Netto (Akt)")},
            {QStringLiteral("rohertrag"), QStringLiteral("Rohertrag (Akt)")},
            {QStringLiteral("db"), QStringLiteral("DB (Akt)")},
            {QStringLiteral("normalbrutto"), QStringLiteral("Brutto (Norm)")},
            {QStringLiteral("normalnetto"), QStringLiteral("Netto (Norm)")},
            {QStringLiteral("normalrohertrag"), QStringLiteral("Rohertrag (Norm)")},
            {QStringLiteral("normaldb"), QStringLiteral("DB (Norm)")},
            {QStringLiteral("grundpreis"), QStringLiteral("Grundpreis")},
            {QStringLiteral("steuerprozent"), QStringLiteral("Steuersatz")}};
}

} // namespace

TPreiseListFr::TPreiseListFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    TabControl1 = new QTabWidget(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    TabControl1->setTabPosition(QTabWidget::South);
    layout->addWidget(TabControl1);

    gridData = new TZOQFGrid(TabControl1);
    gridData->setObjectName(QStringLiteral("gridData"));
    gridData->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridData->setSelectionMode(QAbstractItemView::SingleSelection);
    gridData->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The price columns are wider than a phone: a scroll bar shows that more lie to the right.
    gridData->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    gridData->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    EnableKineticScrolling(gridData);
    // The header emits sectionClicked only for clickable sections, and the sorting hangs on that
    // signal.
    gridData->horizontalHeader()->setSectionsClickable(true);
    connect(gridData->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TPreiseListFr::HeaderClicked);
    TabControl1->addTab(gridData, QStringLiteral("Tabellen"));

    Chart1 = new QChart;
    Chart1->setTitle(QStringLiteral("Brutto (Aktuell)"));
    Chart1->legend()->hide();
    Chart1->setAnimationOptions(QChart::NoAnimation);
    // One set per price list, each holding its value only at its own category: stacked, the
    // sets give one bar per list in a colour of its own.
    Series1 = new QHorizontalStackedBarSeries;
    // The chart owns the series from here on and the chart view below owns the chart, so the
    // destructor has nothing to delete.
    Chart1->addSeries(Series1);
    ChartView1 = new QChartView(Chart1, TabControl1);
    ChartView1->setObjectName(QStringLiteral("Chart1"));
    ChartView1->setRenderHint(QPainter::Antialiasing);
    TabControl1->addTab(ChartView1, QStringLiteral("Graph"));

    VirtualTable1.Open();
}

TPreiseListFr::~TPreiseListFr() = default;

void TPreiseListFr::Init(int nr)
{
    // Set before the loading starts, so FrameIsLoaded does not tell whether any price list came
    // back.
    floaded = true;
    // The price lists come at once; the page is not looked at.
    LoadComponent(
            gridData,
            [nr](int, bool &more) {
                more = false;
                return CurrentClientModule2().GetArtikelMethodsDMClient()->ArtikelPreislisten(nr);
            },
            [this](MemTable &data) {
                // An empty answer leaves table and chart as they were. The other Init has no such
                // check.
                if (data.IsEmpty())
                    return;
                FillTable(data);
                FillChart();
            },
            QStringLiteral("ArtikelPreislisten"));
}

void TPreiseListFr::Init(MemTable &ds)
{
    FillTable(ds);
    FillChart();
}

void TPreiseListFr::FillTable(MemTable &ds)
{
    EmptyVT(VirtualTable1);
    ::Fill(gridData, VirtualTable1, ds);
    // Data source and columns are set on the first fill only; later fills keep the columns the
    // grid already has.
    if (gridData->ColumnCount() == 0) {
        gridData->SetDataSource(&VirtualTable1);
        gridData->SetColumns(PriceColumns());
    }
    for (const char *perc : {"db", "normaldb", "steuerprozent"})
        TrySetPercentage(VirtualTable1, QLatin1String(perc));
    for (const char *money : {"brutto", "normalbrutto", "rohertrag", "normalrohertrag", "netto",
                              "normalnetto", "grundpreis"})
        TrySetCurrency(VirtualTable1, QLatin1String(money));
    RefreshGrid(gridData);
}

void TPreiseListFr::FillChart()
{
    // Clearing the series also deletes its bar sets. The axes stay in the chart and are used again
    // by the next call.
    Series1->clear();
    auto *axis = qobject_cast<QBarCategoryAxis *>(
            Chart1->axes(Qt::Vertical).isEmpty() ? nullptr : Chart1->axes(Qt::Vertical).first());
    // First call only. An axis must belong to the chart before the series can be attached to it,
    // hence addAxis before attachAxis.
    if (!axis) {
        axis = new QBarCategoryAxis;
        Chart1->addAxis(axis, Qt::AlignLeft);
        Series1->attachAxis(axis);
        auto *values = new QValueAxis;
        values->setLabelFormat(QStringLiteral("%.0f"));
        Chart1->addAxis(values, Qt::AlignBottom);
        Series1->attachAxis(values);
    }
    axis->clear();
    auto *values = qobject_cast<QValueAxis *>(Chart1->axes(Qt::Horizontal).first());
    const MemField *brutto = VirtualTable1.FindField(QStringLiteral("brutto"));
    const MemField *name = VirtualTable1.FindField(QStringLiteral("name"));
    const int count = VirtualTable1.RecordCount();
    // Sets and categories are already cleared here, so without the fields or without records the
    // chart shows no bars.
    if (!brutto || !name || count == 0) {
        InjectChartMenuRefresh();
        return;
    }
    // Walked from the last record to the first: a horizontal chart draws its first category at
    // the bottom, so the table's first row ends up at the top.
    QStringList categories;
    double top = 0;
    for (int pos = count - 1; pos >= 0; --pos) {
        const int row = VirtualTable1.RowAt(pos);
        // Two lists named "Aktion" become "Aktion" and "Aktion" with a blank behind it. BarLabels
        // trims the blanks off again.
        QString label = name->VariantAt(row).toString();
        // Categories must differ: a name that repeats gets its place added.
        while (categories.contains(label))
            label += QLatin1Char(' ');
        categories << label;
        const double v = brutto->VariantAt(row).toDouble();
        top = qMax(top, v);
        // The chart's theme gives every set, so every bar, a colour of its own.
        auto *set = new QBarSet(label);
        // Prices of 10, 20 and 30 in table order give the sets (30, 0, 0), (0, 20, 0) and (0, 0,
        // 10): set i holds its price at index i, and BarValues relies on that.
        for (int i = 0; i < count; ++i)
            *set << (i == categories.size() - 1 ? v : 0.0);
        Series1->append(set);
    }
    axis->append(categories);
    // Leaves 5 % of room behind the longest bar: a top price of 30 gives a range up to 31.5.
    // Without a price above 0 the range is 0 to 1, so that it never collapses to nothing.
    values->setRange(0, top > 0 ? top * 1.05 : 1);
    InjectChartMenuRefresh();
}

void TPreiseListFr::HeaderClicked(int section)
{
    // The signal carries the logical section, while RealColumn is given the visual position, so a
    // moved column has to be translated first. A negative result means there is no column to sort
    // by.
    const int real = gridData->RealColumn(gridData->horizontalHeader()->visualIndex(section));
    if (real < 0)
        return;
    SortBy(gridData->Column(real).ID);
}

void TPreiseListFr::SortBy(const QString &field, std::optional<TSort> order)
{
    if (!VirtualTable1.FindField(field))
        return;
    VirtualTable1.DisableControls();
    SortRecords(VirtualTable1, field, order);
    VirtualTable1.EnableControls();
    // Without a given order SortRecords chooses the direction itself, so the arrow's direction is
    // read back from the sort key, which ends in "desc" for a descending sort.
    const bool desc = VirtualTable1.IndexFieldNames().endsWith(QStringLiteral("desc"));
    for (int c = 0; c < gridData->ColumnCount(); ++c)
        if (gridData->Column(c).ID == field) {
            gridData->horizontalHeader()->setSortIndicatorShown(true);
            gridData->horizontalHeader()->setSortIndicator(c, desc ? Qt::DescendingOrder
                                                                   : Qt::AscendingOrder);
        }
    FillChart();
}

QStringList TPreiseListFr::BarLabels() const
{
    QStringList labels;
    const auto sets = Series1->barSets();
    // FillChart adds the sets from the table's last row upwards, so reading them backwards gives
    // the table's order.
    for (auto it = sets.crbegin(); it != sets.crend(); ++it)
        labels << (*it)->label().trimmed();
    return labels;
}

QList<double> TPreiseListFr::BarValues() const
{
    QList<double> values;
    const auto sets = Series1->barSets();
    // Each set has its price on the diagonal and 0 elsewhere. For the sets (30, 0, 0), (0, 20, 0)
    // and (0, 0, 10) this reads 10, 20, 30.
    for (int i = int(sets.size()) - 1; i >= 0; --i)
        values << sets[i]->at(i);
    return values;
}
