#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QAbstractAxis;
class QAbstractBarSeries;
class QAbstractSeries;
class QBarCategoryAxis;
class QBarSet;
class QChart;
class QLineSeries;
class QValueAxis;
class MemTable;

// The pieces the stock, period and plan charts build their Qt charts from, so that every chart
// of these screens is set up the same way: flat, a title that an empty text hides, the legend at
// the bottom or none, categories on one axis and values on another.
namespace ChartParts {

// A colour as the charts' tables give it, 0xAARRGGBB.
inline QColor Argb(quint32 argb)
{
    return QColor::fromRgba(argb);
}

// Title (hidden when empty) and legend (at the bottom, or hidden).
void Frame(QChart *chart, const QString &title, bool legend);
// A bar set of one colour without outline.
QBarSet *BarSet(const QString &label, const QColor &color);
// A line of one colour; with pointers its points show as circles.
QLineSeries *Line(const QString &name, const QColor &color, bool pointers);
// A category axis at alignment, attached to every series given.
QBarCategoryAxis *Categories(QChart *chart, Qt::Alignment alignment,
                             const QList<QAbstractSeries *> &series);
// A value axis at alignment, attached to every series given.
QValueAxis *Values(QChart *chart, Qt::Alignment alignment, const QList<QAbstractSeries *> &series);
// Fits a value axis to the values it shows (0 always included), with a little room above.
void FitValues(QValueAxis *axis, const QList<double> &values);
// The values of bar sets and lines, for FitValues.
QList<double> ValuesOf(const QList<QBarSet *> &sets);
QList<double> ValuesOfLines(const QList<QLineSeries *> &lines);
// Removes every value of the bar sets and every point of the lines.
void Clear(const QList<QBarSet *> &sets, const QList<QLineSeries *> &lines = {});

// The chart menu's table of a chart of articles' turnover: "Text" the article's name and
// "Nettoumsatz" its turnover, a row per article in the order of rows, or from the last row to the
// first.
std::shared_ptr<MemTable> TurnoverFigures(MemTable &rows, bool fromLast);

// The float value of a field of the current record.
double FloatOf(MemTable &ds, const char *field);
// Walks the table from its first record.
void ForEachRow(MemTable &ds, const std::function<void()> &row);
// The long month name of month 1 to 12 in the format settings of the locale.
QString LongMonthName(int month);

} // namespace ChartParts
