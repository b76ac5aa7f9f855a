/*
 * Shared helpers for the article views: they make grids and charts with common settings, draw
 * horizontal bars, sort a table from a header click and check addresses. They keep no state of
 * their own; a caller passes in its grid, table, chart or series. The two functions that read bars
 * back depend on the order in which FillHorizontalBars adds them.
 */
#include "app/articlecard/ArtikelViewSupport.h"

#include "gui/components/Grids.h"
#include "gui/framework/DeviceLinks.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/ServicesFr.h"
#include "platform/MemTable.h"
#include "services/GlobalProperties.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QHeaderView>
#include <QHorizontalStackedBarSeries>
#include <QValueAxis>

namespace ArtikelViews {

// A property that does not exist counts as false, so a column shown by it stays hidden. Other
// exceptions pass through.
bool GlobalBool(const char *key)
{
    try {
        return TServicesFr::Host().GetGlobalProperty(QString::fromLatin1(key)).toBool();
    } catch (const EGlobalPropertyNotFound &) {
        return false;
    }
}

TZOQFGrid *NewSortableGrid(QWidget *parent, const QString &name)
{
    auto *grid = new TZOQFGrid(parent);
    grid->setObjectName(name);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    EnableKineticScrolling(grid);
    grid->horizontalHeader()->setSectionsClickable(true);
    return grid;
}

QChart *NewChart(const QString &title)
{
    auto *chart = new QChart;
    chart->setTitle(title);
    QFont font = chart->titleFont();
    font.setPointSize(12);
    chart->setTitleFont(font);
    chart->legend()->hide();
    chart->setAnimationOptions(QChart::NoAnimation);
    return chart;
}

// Replaces all bars and axes; an empty list leaves the chart without either. Each bar is a set of
// its own, so that it can have its own colour.
void FillHorizontalBars(QChart *chart, QHorizontalStackedBarSeries *series,
                        const std::vector<TBar> &bars)
{
    series->clear();
    for (QAbstractAxis *axis : chart->axes()) {
        // removeAxis hands the axis back to the caller, who has to delete it.
        chart->removeAxis(axis);
        delete axis;
    }
    if (bars.empty())
        return;
    // A horizontal chart draws its first category at the bottom: the last bar goes in first.
    QStringList categories;
    double top = 0, bottom = 0;
    const int count = int(bars.size());
    for (int i = count - 1; i >= 0; --i) {
        const TBar &bar = bars[size_t(i)];
        QString label = bar.label;
        // A category axis does not take the same name twice, so a repeated label gets trailing
        // spaces: a second "A" becomes "A ".
        while (categories.contains(label))
            label += QLatin1Char(' ');
        categories << label;
        auto *set = new QBarSet(label);
        // A set has a value per category and is zero outside its own, so stacking adds nothing: A
        // 5, B 7, C 6 gives C (6, 0, 0), B (0, 7, 0), A (0, 0, 5).
        for (int c = 0; c < count; ++c)
            *set << (c == categories.size() - 1 ? bar.value : 0.0);
        if (bar.color.isValid())
            set->setColor(bar.color);
        series->append(set);
        top = qMax(top, bar.value);
        bottom = qMin(bottom, bar.value);
    }
    auto *names = new QBarCategoryAxis;
    names->append(categories);
    chart->addAxis(names, Qt::AlignLeft);
    series->attachAxis(names);
    auto *values = new QValueAxis;
    values->setLabelFormat(QStringLiteral("%.0f"));
    values->setRange(bottom * 1.05, top > 0 ? top * 1.05 : 1);
    chart->addAxis(values, Qt::AlignBottom);
    series->attachAxis(values);
}

QStringList HorizontalBarLabels(const QHorizontalStackedBarSeries *series)
{
    QStringList labels;
    const auto sets = series->barSets();
    for (auto it = sets.crbegin(); it != sets.crend(); ++it)
        labels << (*it)->label().trimmed();
    return labels;
}

// Set i holds its value at index i; going from the last set to the first gives the bars from the
// top down.
QList<double> HorizontalBarValues(const QHorizontalStackedBarSeries *series)
{
    QList<double> values;
    const auto sets = series->barSets();
    for (int i = int(sets.size()) - 1; i >= 0; --i)
        values << sets[i]->at(i);
    return values;
}

// Translates the header section to the displayed and then to the defined column. Returns an empty
// string and leaves the order alone if there is no such column or field.
QString SortGridBy(TZOQFGrid *grid, MemTable &table, int section, std::optional<TSort> order)
{
    const int real = grid->RealColumn(grid->horizontalHeader()->visualIndex(section));
    if (real < 0)
        return QString();
    const QString field = grid->Column(real).ID;
    if (!table.FindField(field))
        return QString();
    table.DisableControls();
    SortRecords(table, field, order);
    table.EnableControls();
    // The arrow follows the order the table reports after sorting, as the caller may have left the
    // direction open.
    const bool desc = table.IndexFieldNames().endsWith(QStringLiteral("desc"));
    grid->horizontalHeader()->setSortIndicatorShown(true);
    grid->horizontalHeader()->setSortIndicator(section,
                                               desc ? Qt::DescendingOrder : Qt::AscendingOrder);
    return field;
}

bool IsWebAddress(const QString &address)
{
    const QUrl url = DeviceLinks::CheckedUrl(address);
    return url.isValid()
           && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

} // namespace ArtikelViews
