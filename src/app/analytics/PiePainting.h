#pragma once

#include "app/analytics/PartPainting.h"

#include <QString>

#include <vector>

class QChart;

// A pie drawn straight from its values in a chart's plot area: one slice per value, the first
// starting at the top and the rest following clockwise, coloured in turn, a slice's label beside
// it where one is given.
//
// A QPieSeries gives every slice graphics items of its own and a legend marker with a text
// document, even with the legend hidden: about 100 MB for a group of 2,000 articles, which the
// statistics screen took fresh from the system on its first opening, for seconds. Here a slice
// costs its value and its label.
class TPiePainting : public TPartPainting
{
    Q_OBJECT

public:
    struct Slice
    {
        double value = 0;
        QString label; // empty: no label
    };

    // A child of chart, laid over its plot area.
    explicit TPiePainting(QChart *chart);

    void SetSlices(std::vector<Slice> slices);
    const Slice &At(int index) const { return fSlices.at(size_t(index)); }
    // The pie's diameter as a share of the plot area's shorter side.
    void SetPieSize(double share);

    // The slice under a point in the chart's coordinates, -1 outside the pie.
    int PartAt(const QPointF &point) const override;
    // A point inside slice index (halfway out on its middle line), in the chart's coordinates.
    QPointF InsideOf(int index) const;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QRectF PieRect() const;
    // The angle of a share of the whole on the pie, in Qt's sixteenths of a degree counted
    // counter-clockwise from three o'clock.
    static int PainterAngle(double share);
    void PaintLabel(QPainter *painter, int index, const QRectF &pie) const;

    double fPieSize = 0.6;
    std::vector<Slice> fSlices;
};
