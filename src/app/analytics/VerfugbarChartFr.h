#pragma once

#include "app/analytics/AnalyseChartFr.h"
#include "platform/MemTable.h"

#include <QStringList>

class QCategoryAxis;
class QScatterSeries;
class QValueAxis;

// The available stock of a group's articles round a circle, one article per angle step from the
// top; point i stands for record i + 1. ftyp 0 shows names only, ftyp 1 adds the gross price to
// each name and shows the gross price and the quantity sold of the last 90 days with a legend.
class TVerfugbarChartFr : public TAnalyseChartFr
{
    Q_OBJECT

public:
    explicit TVerfugbarChartFr(QWidget *owner = nullptr);

    // The same load as the host's shared one (ArtikelstatistikenFilter by gross price with
    // available stock and sales).
    void Init(int level, int id, int filiale, int top, int tage);
    void Init(MemTable &ds);

    // The circle label k (0 <= k < count): entry (count - k) mod count of fLabels; empty
    // without labels. Labels count round the circle the other way than the points, so each
    // point's angle shows its own name.
    QString CircleLabel(int k) const;
    // The article of point index; 0 outside the points.
    int ArtNrOfPoint(int index) const;

    int ftyp = 0;
    QStringList fLabels;
    double fAngleIncrement = 360;
    double fRotationAngle = 90;
    QScatterSeries *SeriesVerfug, *SeriesBrutto, *SeriesMenge;
    QCategoryAxis *AxisAngle;
    QValueAxis *AxisStock, *AxisPrice;
    MemTable fData;

private:
    void PointClicked(QScatterSeries *series, const QPointF &value);
};
