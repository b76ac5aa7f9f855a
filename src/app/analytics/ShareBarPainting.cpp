#include "app/analytics/ShareBarPainting.h"

#include <QChart>
#include <QPainter>
#include <QPainterPath>
#include <QValueAxis>

namespace {

// The bar takes this share of the plot area's height, as a bar of one category does.
constexpr double kBarHeight = 0.9;
// A segment narrower than this gets no outline: the outlines of a few hundred slivers would
// paint the bar white.
constexpr double kOutlinedWidth = 4;

} // namespace

TShareBarPainting::TShareBarPainting(QChart *chart, QValueAxis *axis)
    : TPartPainting(chart)
    , fAxis(axis)
{
    auto follow = [this] {
        prepareGeometryChange();
        update();
        Q_EMIT moved();
    };
    connect(chart, &QChart::plotAreaChanged, this, follow);
    connect(axis, &QValueAxis::rangeChanged, this, follow);
}

void TShareBarPainting::SetSegments(const std::vector<double> &values)
{
    SetValues(values);
    Q_EMIT moved();
}

double TShareBarPainting::XOf(double share) const
{
    const QRectF area = fChart->plotArea();
    const double span = fAxis->max() - fAxis->min();
    if (span <= 0)
        return area.left();
    return area.left() + (100 * share - fAxis->min()) / span * area.width();
}

QRectF TShareBarPainting::BarRect() const
{
    const QRectF area = fChart->plotArea();
    const double height = area.height() * kBarHeight;
    return QRectF(XOf(0), area.center().y() - height / 2, XOf(1) - XOf(0), height);
}

int TShareBarPainting::PartAt(const QPointF &point) const
{
    const QRectF bar = BarRect();
    if (bar.width() <= 0 || point.y() < bar.top() || point.y() > bar.bottom())
        return -1;
    return fScale.IndexAt((point.x() - bar.left()) / bar.width());
}

QPointF TShareBarPainting::MiddleOf(int index) const
{
    return QPointF(XOf((fScale.Start(index) + fScale.End(index)) / 2), BarRect().center().y());
}

QRectF TShareBarPainting::boundingRect() const
{
    return fChart->plotArea();
}

QPainterPath TShareBarPainting::shape() const
{
    QPainterPath path;
    path.addRect(BarRect() & fChart->plotArea());
    return path;
}

void TShareBarPainting::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QRectF bar = BarRect();
    // A zoomed axis shows part of the bar: the rest stays out of the axes' margins.
    painter->setClipRect(fChart->plotArea());
    const QPen outline(Qt::white, 1);
    for (int i = 0; i < Count(); ++i) {
        const double left = XOf(fScale.Start(i)), right = XOf(fScale.End(i));
        if (right <= left)
            continue;
        painter->setPen(right - left >= kOutlinedWidth ? outline : QPen(Qt::NoPen));
        painter->setBrush(QColor::fromRgba(AutoColorArgb(i)));
        painter->drawRect(QRectF(left, bar.top(), right - left, bar.height()));
    }
}
