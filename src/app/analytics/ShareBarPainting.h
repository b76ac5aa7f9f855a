#pragma once

#include "app/analytics/PartPainting.h"

#include <vector>

class QChart;
class QValueAxis;

// One horizontal bar stacked to 100 %, drawn straight from its values in a chart's plot area
// along a value axis of percent: one segment per value, the first at the left, coloured in turn.
//
// A percent bar series gives every segment a bar set with graphics items and a legend marker
// with a text document, even with the legend hidden: tens of megabytes for a group of 2,000
// articles, taken fresh from the system on the screen's first opening. Here a segment costs its
// value.
class TShareBarPainting : public TPartPainting
{
    Q_OBJECT

public:
    // A child of chart; positions along the bar follow axis, which the chart shows at the
    // bottom.
    TShareBarPainting(QChart *chart, QValueAxis *axis);

    void SetSegments(const std::vector<double> &values);

    // The segment under a point in the chart's coordinates, -1 beside the bar.
    int PartAt(const QPointF &point) const override;
    // The middle of segment index, in the chart's coordinates.
    QPointF MiddleOf(int index) const;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

Q_SIGNALS:
    // The bar moved or changed: marks placed on it follow.
    void moved();

private:
    QRectF BarRect() const;
    // The x of a share of the whole (0 to 1) along the axis, in the chart's coordinates.
    double XOf(double share) const;

    QValueAxis *fAxis;
};
