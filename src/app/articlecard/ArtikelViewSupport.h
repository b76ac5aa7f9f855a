#pragma once

#include "platform/VirtualTableFunctions.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class MemTable;
class QChart;
class QHorizontalStackedBarSeries;
class QWidget;
class TZOQFGrid;

// What the article's figure screens (market prices, price history, monthly sales, data pool)
// share: a read-only grid sorted by its header, horizontal bar charts with one bar per row in
// the table's order from the top, and the checks they need.
namespace ArtikelViews {

// A global property as a Boolean; false where the session has none.
bool GlobalBool(const char *key);

// A read-only grid whose header sorts and which scrolls by touch.
TZOQFGrid *NewSortableGrid(QWidget *parent, const QString &name);

// A chart without legend and animation, with the title in 12 point.
QChart *NewChart(const QString &title);

struct TBar
{
    QString label;
    double value = 0;
    QColor color; // invalid: the chart theme's colour of the bar
};
// Replaces the series' bars: the first bar at the top. Each bar is a set of its own, so the
// theme gives each a colour; labels that repeat stay apart.
void FillHorizontalBars(QChart *chart, QHorizontalStackedBarSeries *series,
                        const std::vector<TBar> &bars);
// The bars from the top down.
QStringList HorizontalBarLabels(const QHorizontalStackedBarSeries *series);
QList<double> HorizontalBarValues(const QHorizontalStackedBarSeries *series);

// Sorts the table by the field of the grid column at a header section; without an order a
// second click on the same column reverses it. Returns the field, empty for none.
QString SortGridBy(TZOQFGrid *grid, MemTable &table, int section, std::optional<TSort> order = {});

// True for an http or https address with a host: the only addresses a cell may open.
bool IsWebAddress(const QString &address);

} // namespace ArtikelViews

// The colours the article's figure screens share: this year against the previous year, the
// month cells of the monthly grids and their option bars.
namespace ArtikelViewColors {
inline const QColor kThisYear{0xAD, 0xD8, 0xE6};     // light blue
inline const QColor kPreviousYear{0x90, 0xEE, 0x90}; // light green
inline const QColor kMonthCell{0xFE, 0xD8, 0x90};
inline const QColor kOptionBar{0xF9, 0xF9, 0xF9};
} // namespace ArtikelViewColors
