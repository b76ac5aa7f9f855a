#include "app/analytics/VerfugLagerChartFr.h"

#include "app/analytics/ArtStatLoads.h"
#include "shared/AuswertungDSShared.h"

#include <QChart>
#include <QHash>
#include <QLegend>
#include <QList>
#include <QPointF>
#include <QScatterSeries>
#include <QTimer>
#include <QValueAxis>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace {

// Bubble diameters in pixels for the radii 0 and 1.
constexpr double kSmallestBubble = 8;
constexpr double kLargestBubble = 56;

} // namespace

TVerfugLagerChartFr::TVerfugLagerChartFr(QWidget *owner)
    : TAnalyseChartFr(owner)
    , fData(QStringLiteral("vtVerfugLager"))
{
    Chart()->setTitle(QStringLiteral("Verfügbar mit Lagerbestandsalter"));
    Chart()->legend()->hide();
    Series1 = new QScatterSeries;
    Series1->setObjectName(QStringLiteral("Series1"));
    Series1->setName(QStringLiteral("Verfügbar"));
    Series1->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    Chart()->addSeries(Series1);
    AxisX = new QValueAxis;
    AxisX->setLabelFormat(QStringLiteral("%.0f €"));
    // Prices in thousands fit a phone only aslant.
    AxisX->setLabelsAngle(-45);
    AxisY = new QValueAxis;
    AxisY->setLabelFormat(QStringLiteral("%.0f"));
    Chart()->addAxis(AxisX, Qt::AlignBottom);
    Chart()->addAxis(AxisY, Qt::AlignLeft);
    Series1->attachAxis(AxisX);
    Series1->attachAxis(AxisY);
    // German grouping of thousands in the prices ("#,##0 €").
    Chart()->setLocale(QLocale(QLocale::German, QLocale::Germany));
    Chart()->setLocalizeNumbers(true);
    connect(Series1, &QScatterSeries::clicked, this, [this](const QPointF &p) {
        if (const int artnr = ArtNrOfPoint(PointIndexAt(Series1, p)))
            LoadArtikelDetail(artnr);
    });
    // Qt Charts 6.4 moves a marker of its own size by its old position again whenever it places
    // the markers anew (a turned phone, "Max" and "Min" of the chart menu, new ranges, a pinch),
    // so the bubbles stood beside their points or outside the chart. After each such change the
    // markers are built anew, once the chart has placed them.
    connect(Chart(), &QChart::plotAreaChanged, this, [this] { RenewBubblesLater(); });
    for (QValueAxis *axis : {AxisX, AxisY})
        connect(axis, &QValueAxis::rangeChanged, this, [this] { RenewBubblesLater(); });
}

void TVerfugLagerChartFr::RenewBubblesLater()
{
    if (fRenewPending)
        return;
    fRenewPending = true;
    QTimer::singleShot(0, this, [this] {
        fRenewPending = false;
        RenewBubbles();
    });
}

// New markers have no old position: a change of the marker size makes the series build them
// anew, and their sizes are then given again.
void TVerfugLagerChartFr::RenewBubbles()
{
    const auto sizes = Series1->pointsConfiguration();
    if (sizes.isEmpty())
        return;
    const qreal size = Series1->markerSize();
    Series1->setMarkerSize(size + 1);
    Series1->setMarkerSize(size);
    Series1->setPointsConfiguration({});
    Series1->setPointsConfiguration(sizes);
}

void TVerfugLagerChartFr::Init(int level, int id, int filiale, int tage)
{
    const TArtStatRequest request{.level = level,
                                  .id = id,
                                  .filiale = filiale,
                                  .tage = tage,
                                  .orderby = int(TArtikelstatistikenOrderBy::aobBrutto),
                                  .lbalterfilter = true};
    LoadChart<MemTable>([request] { return FetchArtikelstatistiken(request); },
                        [this](MemTable &ds) { Init(ds); }, request.MethodName());
}

double TVerfugLagerChartFr::BubbleRadius(double lbalter, double largestRoot)
{
    if (lbalter < 0)
        return -1;
    return std::sqrt(lbalter) / std::max(largestRoot, 1.0);
}

void TVerfugLagerChartFr::Init(MemTable &ds)
{
    fData.CopyFrom(ds);
    Series1->clear();
    fRowOfPoint.clear();
    const MemField &alter = fData.FieldByName(QStringLiteral("lbalter"));
    const MemField &brutto = fData.FieldByName(QStringLiteral("brutto"));
    const MemField &verf = fData.FieldByName(QStringLiteral("verfbestand"));
    double largestRoot = 1;
    for (fData.First(); !fData.Eof(); fData.Next())
        if (alter.AsFloat() > 0)
            largestRoot = std::max(largestRoot, std::sqrt(alter.AsFloat()));
    double minX = 0, maxX = 1, minY = 0, maxY = 1;
    // The points and their sizes go to the series at once: the chart rebuilds every marker on
    // each change of the series, so point by point a group of 2,000 articles froze the screen
    // for half a minute.
    QList<QPointF> points;
    QHash<int, QHash<QXYSeries::PointConfiguration, QVariant>> sizes;
    for (fData.First(); !fData.Eof(); fData.Next()) {
        const double radius = BubbleRadius(alter.AsFloat(), largestRoot);
        if (radius < 0)
            continue;
        sizes[int(points.size())][QXYSeries::PointConfiguration::Size]
                = kSmallestBubble + radius * (kLargestBubble - kSmallestBubble);
        points.append(QPointF(brutto.AsFloat(), verf.AsFloat()));
        fRowOfPoint.push_back(fData.CurrentRow());
        maxX = std::max(maxX, brutto.AsFloat());
        minX = std::min(minX, brutto.AsFloat());
        maxY = std::max(maxY, verf.AsFloat());
        minY = std::min(minY, verf.AsFloat());
    }
    Series1->replace(points);
    Series1->setPointsConfiguration(sizes);
    // Room around the outer bubbles.
    AxisX->setRange(minX, maxX * 1.1);
    AxisY->setRange(minY, maxY * 1.15);
    AxisX->applyNiceNumbers();
    AxisY->applyNiceNumbers();
}

int TVerfugLagerChartFr::ArtNrOfPoint(int index) const
{
    if (index < 0 || index >= int(fRowOfPoint.size()))
        return 0;
    return fData.FieldByName(QStringLiteral("artnr")).VariantAt(fRowOfPoint[size_t(index)]).toInt();
}
