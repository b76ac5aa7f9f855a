#include "app/analytics/PiePainting.h"

#include <QChart>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// A slice narrower than this along its rim gets no outline: the outlines of a few hundred
// slivers would paint the pie white.
constexpr double kOutlinedArc = 4;
// The label's arm: out from the rim, then sideways to the text.
constexpr double kArmOut = 10;
constexpr double kArmSide = 8;

// The point at a share of the whole on a circle, clockwise from the top.
QPointF OnCircle(const QPointF &centre, double radius, double share)
{
    const double angle = 2 * M_PI * share;
    return centre + QPointF(radius * std::sin(angle), -radius * std::cos(angle));
}

} // namespace

TPiePainting::TPiePainting(QChart *chart)
    : TPartPainting(chart)
{
    connect(chart, &QChart::plotAreaChanged, this, [this] {
        prepareGeometryChange();
        update();
    });
}

void TPiePainting::SetSlices(std::vector<Slice> slices)
{
    std::vector<double> values;
    values.reserve(slices.size());
    for (const Slice &s : slices)
        values.push_back(s.value);
    fSlices = std::move(slices);
    SetValues(values);
}

void TPiePainting::SetPieSize(double share)
{
    fPieSize = share;
    prepareGeometryChange();
    update();
}

QRectF TPiePainting::PieRect() const
{
    const QRectF area = fChart->plotArea();
    const double diameter = std::min(area.width(), area.height()) * fPieSize;
    QRectF pie(0, 0, diameter, diameter);
    pie.moveCenter(area.center());
    return pie;
}

int TPiePainting::PartAt(const QPointF &point) const
{
    const QRectF pie = PieRect();
    const QPointF d = point - pie.center();
    const double radius = pie.width() / 2;
    if (radius <= 0 || d.x() * d.x() + d.y() * d.y() > radius * radius)
        return -1;
    // Clockwise from the top, as the slices run.
    double share = std::atan2(d.x(), -d.y()) / (2 * M_PI);
    if (share < 0)
        share += 1;
    return fScale.IndexAt(share);
}

QPointF TPiePainting::InsideOf(int index) const
{
    const QRectF pie = PieRect();
    const double middle = (fScale.Start(index) + fScale.End(index)) / 2;
    return OnCircle(pie.center(), pie.width() / 4, middle);
}

QRectF TPiePainting::boundingRect() const
{
    // The labels may reach beyond the plot area into the chart's margins.
    return fChart->rect();
}

QPainterPath TPiePainting::shape() const
{
    // Only the pie takes taps; beside it they go on to the chart.
    QPainterPath path;
    path.addEllipse(PieRect());
    return path;
}

int TPiePainting::PainterAngle(double share)
{
    return int(std::lround((90 - 360 * share) * 16));
}

void TPiePainting::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QRectF pie = PieRect();
    if (pie.isEmpty())
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    const double circumference = M_PI * pie.width();
    const QPen outline(Qt::white, 1);
    for (int i = 0; i < Count(); ++i) {
        // Both ends from the running shares, so that rounding leaves no gaps between slices.
        const int from = PainterAngle(fScale.Start(i));
        const int span = PainterAngle(fScale.End(i)) - from;
        if (span == 0)
            continue;
        const double arc = (fScale.End(i) - fScale.Start(i)) * circumference;
        painter->setPen(arc >= kOutlinedArc ? outline : QPen(Qt::NoPen));
        painter->setBrush(QColor::fromRgba(AutoColorArgb(i)));
        painter->drawPie(pie, from, span);
    }
    painter->setPen(QPen(Qt::black));
    painter->setFont(fChart->font());
    for (int i = 0; i < Count(); ++i)
        if (!fSlices[size_t(i)].label.isEmpty())
            PaintLabel(painter, i, pie);
}

void TPiePainting::PaintLabel(QPainter *painter, int index, const QRectF &pie) const
{
    const double middle = (fScale.Start(index) + fScale.End(index)) / 2;
    const double radius = pie.width() / 2;
    const QPointF rim = OnCircle(pie.center(), radius, middle);
    const QPointF out = OnCircle(pie.center(), radius + kArmOut, middle);
    const bool right = out.x() >= pie.center().x();
    const QPointF end = out + QPointF(right ? kArmSide : -kArmSide, 0);
    painter->drawLine(rim, out);
    painter->drawLine(out, end);
    const QString &text = fSlices[size_t(index)].label;
    const QFontMetricsF metrics(painter->font());
    const double width = metrics.horizontalAdvance(text);
    const QPointF baseline(right ? end.x() + 2 : end.x() - 2 - width,
                           end.y() + (metrics.ascent() - metrics.descent()) / 2);
    painter->drawText(baseline, text);
}
