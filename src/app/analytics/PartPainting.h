#pragma once

#include "app/analytics/ShareScale.h"

#include <QGraphicsObject>

class QChart;

// The base of the charts that draw their figures themselves instead of through Qt Charts series
// (the turnover pie and bar of a large group): an item laid over a chart, its parts sharing a
// whole (fScale), and the tap on a part. A tap opens its part when it ends on the part it began
// on, as a push button does; a press beside every part goes on to the chart.
class TPartPainting : public QGraphicsObject
{
    Q_OBJECT

public:
    // A child of chart, above its plot area and background.
    explicit TPartPainting(QChart *chart);

    int Count() const { return fScale.Count(); }
    // The part under a point in the chart's coordinates, -1 for none.
    virtual int PartAt(const QPointF &point) const = 0;

Q_SIGNALS:
    void clicked(int index);

protected:
    // New parts: a press on an old one no longer counts.
    void SetValues(const std::vector<double> &values);

    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

    QChart *fChart;
    TShareScale fScale;

private:
    int fPressed = -1;
};
