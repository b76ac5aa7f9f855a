#include "app/analytics/VerfugbarChartFr.h"

#include "app/analytics/ArtStatLoads.h"
#include "gui/components/ChartMenuFr.h"
#include "shared/AuswertungDSShared.h"

#include <QCategoryAxis>
#include <QChartView>
#include <QLegend>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QPolarChart>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>

namespace {

constexpr int kCircleLabelLength = 18;
// At most this many names round the circle: the axis measures every label it holds on each
// layout (2,000 names took seconds), and hides those overlapping their neighbours anyway, so
// more than one per five degrees never shows.
constexpr int kMaxCircleLabels = 72;

QScatterSeries *NewSeries(const QString &name, QRgb colour)
{
    auto *series = new QScatterSeries;
    series->setName(name);
    series->setColor(QColor::fromRgba(colour));
    series->setBorderColor(QColor::fromRgba(colour));
    series->setMarkerSize(10);
    return series;
}

} // namespace

TVerfugbarChartFr::TVerfugbarChartFr(QWidget *owner)
    : TAnalyseChartFr(owner, new QPolarChart)
    , fData(QStringLiteral("vtVerfugbar"))
{
    auto *polar = static_cast<QPolarChart *>(Chart());
    polar->setTitle(QStringLiteral("Verfügbar"));
    SeriesVerfug = NewSeries(QStringLiteral("Verfügbar"), 0xFFE57111);
    SeriesBrutto = NewSeries(QStringLiteral("Brutto(Aktuell)"), 0xFF62AAF1);
    SeriesMenge = NewSeries(QStringLiteral("V-Menge (90T)"), 0xFFB4AAA7);
    AxisAngle = new QCategoryAxis;
    AxisAngle->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    AxisAngle->setRange(0, 360);
    AxisStock = new QValueAxis;
    AxisStock->setLabelFormat(QStringLiteral("%.0f"));
    // The prices have a scale of their own; its labels would lie over the quantities'.
    AxisPrice = new QValueAxis;
    AxisPrice->setLabelsVisible(false);
    AxisPrice->setGridLineVisible(false);
    polar->addAxis(AxisAngle, QPolarChart::PolarOrientationAngular);
    polar->addAxis(AxisStock, QPolarChart::PolarOrientationRadial);
    polar->addAxis(AxisPrice, QPolarChart::PolarOrientationRadial);
    for (QScatterSeries *series : {SeriesVerfug, SeriesBrutto, SeriesMenge}) {
        polar->addSeries(series);
        series->attachAxis(AxisAngle);
        series->attachAxis(series == SeriesBrutto ? AxisPrice : AxisStock);
        connect(series, &QScatterSeries::clicked, this,
                [this, series](const QPointF &p) { PointClicked(series, p); });
    }
    SeriesBrutto->setVisible(false);
    SeriesMenge->setVisible(false);
    polar->legend()->hide();
    // The circle carries only some of the names; the table lists each point's own.
    if (TChartMenuFr *menu = TChartMenuFr::Of(GetChart()))
        menu->SetFigures([self = QPointer<TVerfugbarChartFr>(this)] {
            return self ? ChartFigures(self->Chart(), self->fLabels) : nullptr;
        });
}

void TVerfugbarChartFr::Init(int level, int id, int filiale, int top, int tage)
{
    const TArtStatRequest request{.level = level,
                                  .id = id,
                                  .top = top,
                                  .filiale = filiale,
                                  .tage = tage,
                                  .orderby = int(TArtikelstatistikenOrderBy::aobBrutto),
                                  .verfbestandfilter = true,
                                  .mengefilter = true};
    LoadChart<MemTable>([request] { return FetchArtikelstatistiken(request); },
                        [this](MemTable &ds) { Init(ds); }, request.MethodName());
}

void TVerfugbarChartFr::Init(MemTable &ds)
{
    fData.CopyFrom(ds);
    fLabels.clear();
    const int count = fData.RecordCount();
    fAngleIncrement = count > 0 ? 360.0 / count : 360;
    fRotationAngle = 90;
    const bool full = ftyp == 1 && count > 0;
    QList<QPointF> verfPoints, bruttoPoints, mengePoints;
    double stockTop = 1, priceTop = 1;
    if (count > 0) {
        MemField &brutto = fData.FieldByName(QStringLiteral("brutto"));
        brutto.SetDisplayFormat(MoneyFormat());
        const MemField &bez = fData.FieldByName(QStringLiteral("artbez"));
        const MemField &verf = fData.FieldByName(QStringLiteral("verfbestand"));
        const MemField &menge = fData.FieldByName(QStringLiteral("menge"));
        int i = 0;
        for (fData.First(); !fData.Eof(); fData.Next(), ++i) {
            const double angle = fAngleIncrement * i;
            QString label = bez.AsString();
            if (full)
                label += QStringLiteral(" (") + brutto.DisplayText() + QLatin1Char(')');
            fLabels.append(label);
            verfPoints.append(QPointF(angle, verf.AsFloat()));
            stockTop = std::max(stockTop, verf.AsFloat());
            if (full) {
                bruttoPoints.append(QPointF(angle, brutto.AsFloat()));
                mengePoints.append(QPointF(angle, menge.AsFloat()));
                stockTop = std::max(stockTop, menge.AsFloat());
                priceTop = std::max(priceTop, brutto.AsFloat());
            }
        }
    }
    // The points go to their series at once: point by point the chart laid itself out again
    // after each one.
    SeriesVerfug->replace(verfPoints);
    SeriesBrutto->replace(bruttoPoints);
    SeriesMenge->replace(mengePoints);
    if (count > 0) {
        SeriesBrutto->setVisible(full);
        SeriesMenge->setVisible(full);
        Chart()->legend()->setVisible(full);
        // The scales first: each range change lays the circle out again with all its labels.
        AxisStock->setRange(0, stockTop);
        AxisStock->applyNiceNumbers();
        AxisPrice->setRange(0, priceTop);
        AxisPrice->applyNiceNumbers();
    }
    // The angle of point j carries circle label (count - j) mod count, which is the point's own;
    // in a large group only every step-th point is named.
    const int step = std::max(1, (count + kMaxCircleLabels - 1) / kMaxCircleLabels);
    QStringList circle;
    for (int j = 0; j < count; j += step) {
        // Long names round the circle would leave the circle no room on a phone; the full label
        // stays in fLabels.
        QString label = CircleLabel((count - j) % count);
        if (label.size() > kCircleLabelLength)
            label = label.left(kCircleLabelLength - 1) + QChar(0x2026);
        circle.append(label);
    }
    ReplaceBands(AxisAngle, -fAngleIncrement * step / 2, DistinctLabels(circle), 0,
                 fAngleIncrement * step);
    AxisAngle->setRange(0, 360);
}

QString TVerfugbarChartFr::CircleLabel(int k) const
{
    const int count = int(fLabels.size());
    if (count == 0)
        return QString();
    return fLabels.at(((count - k) % count + count) % count);
}

int TVerfugbarChartFr::ArtNrOfPoint(int index) const
{
    if (index < 0 || index >= fData.RecordCount())
        return 0;
    return fData.FieldByName(QStringLiteral("artnr")).VariantAt(fData.RowAt(index)).toInt();
}

void TVerfugbarChartFr::PointClicked(QScatterSeries *series, const QPointF &value)
{
    if (const int artnr = ArtNrOfPoint(PointIndexAt(series, value)))
        LoadArtikelDetail(artnr);
}
