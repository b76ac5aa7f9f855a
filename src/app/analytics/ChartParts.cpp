/*
 * Builds and fills the parts of a Qt chart: bar sets, lines and the axes they hang on, the range
 * of a value axis, and the table of figures behind a turnover chart. A chart first gets its
 * series, then Categories or Values creates an axis and ties the series to it. After new data is
 * in, ValuesOf or ValuesOfLines collects the numbers and FitValues sets the range from them.
 */
#include "app/analytics/ChartParts.h"

#include "platform/MemTable.h"

#include <QAbstractBarSeries>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QLegend>
#include <QLineSeries>
#include <QLocale>
#include <QPen>
#include <QValueAxis>

#include <algorithm>

namespace ChartParts {

void Frame(QChart *chart, const QString &title, bool legend)
{
    chart->setTitle(title);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setVisible(legend);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(2, 2, 2, 2));
}

QBarSet *BarSet(const QString &label, const QColor &color)
{
    auto *set = new QBarSet(label);
    set->setColor(color);
    // Both the border colour and the pen are cleared, so that the bar is a plain filled area.
    set->setBorderColor(Qt::transparent);
    set->setPen(Qt::NoPen);
    return set;
}

QLineSeries *Line(const QString &name, const QColor &color, bool pointers)
{
    auto *line = new QLineSeries;
    line->setName(name);
    QPen pen(color);
    pen.setWidth(2);
    line->setPen(pen);
    line->setPointsVisible(pointers);
    return line;
}

QBarCategoryAxis *Categories(QChart *chart, Qt::Alignment alignment,
                             const QList<QAbstractSeries *> &series)
{
    auto *axis = new QBarCategoryAxis;
    // Qt attaches a series only to an axis its chart already has, so the axis is added first; the
    // series must be on the chart as well.
    chart->addAxis(axis, alignment);
    for (QAbstractSeries *s : series)
        s->attachAxis(axis);
    return axis;
}

QValueAxis *Values(QChart *chart, Qt::Alignment alignment, const QList<QAbstractSeries *> &series)
{
    auto *axis = new QValueAxis;
    // Ratios lie below 1, turnover runs into the hundred thousands: the shortest form fits both.
    axis->setLabelFormat(QStringLiteral("%g"));
    // As in Categories, the axis joins the chart before any series is attached; the chart then
    // owns it.
    chart->addAxis(axis, alignment);
    for (QAbstractSeries *s : series)
        s->attachAxis(axis);
    return axis;
}

void FitValues(QValueAxis *axis, const QList<double> &values)
{
    // Starting both at 0 keeps the zero line in the range, so low <= 0 <= high holds from here on.
    double low = 0, high = 0;
    for (double v : values) {
        low = std::min(low, v);
        high = std::max(high, v);
    }
    // Equal only when the list is empty or all zero; the axis then runs from 0 to 1.1 before
    // rounding.
    if (low == high)
        high = low + 1;
    const double room = (high - low) * 0.1;
    // Room is added only on a side that has values: 20 and 80 give 0 to 88, -10 and 40 give -15 to
    // 45.
    axis->setRange(low < 0 ? low - room : 0, high > 0 ? high + room : 0);
    // Rounds the range and tick steps to readable numbers, so the final ends may lie further out
    // than computed.
    axis->applyNiceNumbers();
}

QList<double> ValuesOf(const QList<QBarSet *> &sets)
{
    QList<double> out;
    for (const QBarSet *set : sets)
        for (int i = 0; i < set->count(); ++i)
            out.append(set->at(i));
    return out;
}

QList<double> ValuesOfLines(const QList<QLineSeries *> &lines)
{
    QList<double> out;
    for (const QLineSeries *line : lines)
        for (const QPointF &p : line->points())
            out.append(p.y());
    return out;
}

void Clear(const QList<QBarSet *> &sets, const QList<QLineSeries *> &lines)
{
    // The sets and lines themselves stay, with their colours and axes, ready to be filled again.
    for (QBarSet *set : sets)
        set->remove(0, set->count());
    for (QLineSeries *line : lines)
        line->clear();
}

double FloatOf(MemTable &ds, const char *field)
{
    return ds.FieldByName(QLatin1String(field)).AsFloat();
}

void ForEachRow(MemTable &ds, const std::function<void()> &row)
{
    // row reads the current record from ds; it must not move ds, or records are skipped.
    for (ds.First(); !ds.Eof(); ds.Next())
        row();
}

QString LongMonthName(int month)
{
    return QLocale().monthName(month, QLocale::LongFormat);
}

std::shared_ptr<MemTable> TurnoverFigures(MemTable &rows, bool fromLast)
{
    auto table = std::make_shared<MemTable>(QStringLiteral("ChartDataSet1"));
    table->AddField(QStringLiteral("Text"), FieldType::String, 100);
    table->AddField(QStringLiteral("Nettoumsatz"), FieldType::Float);
    table->Open();
    // No rows still yields an open table with both columns.
    if (!rows.Active() || rows.RecordCount() == 0)
        return table;
    const MemField &name = rows.FieldByName(QStringLiteral("artbez"));
    const MemField &turnover = rows.FieldByName(QStringLiteral("numsatz"));
    const int count = rows.RecordCount();
    for (int i = 0; i < count; ++i) {
        // With three rows and fromLast, i = 0, 1, 2 reads positions 2, 1, 0.
        const int row = rows.RowAt(fromLast ? count - 1 - i : i);
        table->AppendRecord({name.VariantAt(row), turnover.VariantAt(row)});
    }
    return table;
}

} // namespace ChartParts
