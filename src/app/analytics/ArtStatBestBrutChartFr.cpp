#include "app/analytics/ArtStatBestBrutChartFr.h"

#include "app/analytics/ArtStatLoads.h"
#include "shared/AuswertungDSShared.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QFontMetricsF>
#include <QLegend>
#include <QStringList>
#include <QTimer>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

// At most this many prices under the bars, however wide the chart: the axis measures every
// label it holds on each layout, which took the better part of a second for 2,000 prices.
constexpr int kMaxPriceLabels = 60;

} // namespace

TArtStatBestBrutChartFr::TArtStatBestBrutChartFr(QWidget *owner)
    : TAnalyseChartFr(owner)
    , fData(QStringLiteral("vtBestBrut"))
{
    Chart()->setTitle(QStringLiteral("Bestand/Brutto"));
    Chart()->legend()->hide();
    Series1 = new QBarSeries;
    Series1->setObjectName(QStringLiteral("Series1"));
    SetBestand = new QBarSet(QStringLiteral("Bestand"));
    SetBestand->setColor(QColor::fromRgba(0xFF8DACE3));
    SetBestand->setBorderColor(QColor::fromRgba(0xFF8DACE3));
    Series1->append(SetBestand);
    Series1->setLabelsVisible(false);
    Chart()->addSeries(Series1);
    // Bands carry the prices so that a large group names only some bars; the bars sit at 0,
    // 1, 2 ... on it. Grid lines would stand through the bars.
    AxisX = new QCategoryAxis;
    AxisX->setLabelsAngle(-90);
    AxisX->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    AxisX->setGridLineVisible(false);
    auto *y = new QValueAxis;
    y->setLabelFormat(QStringLiteral("%.0f"));
    Chart()->addAxis(AxisX, Qt::AlignBottom);
    Chart()->addAxis(y, Qt::AlignLeft);
    Series1->attachAxis(AxisX);
    Series1->attachAxis(y);
    // A turned phone or "Max" gives the prices another width. Named anew once the chart has
    // laid itself out, not inside its layout.
    connect(Chart(), &QChart::plotAreaChanged, this,
            [this] { QTimer::singleShot(0, this, [this] { NamePrices(); }); });
    connect(Series1, &QBarSeries::clicked, this, [this](int index, QBarSet *) {
        if (const int artnr = ArtNrOfBar(index))
            LoadArtikelDetail(artnr);
    });
}

void TArtStatBestBrutChartFr::Init(int level, int id, int filiale, int tage)
{
    const TArtStatRequest request{.level = level,
                                  .id = id,
                                  .filiale = filiale,
                                  .tage = tage,
                                  .orderby = int(TArtikelstatistikenOrderBy::aobBrutto),
                                  .bestandfilter = true};
    LoadChart<MemTable>([request] { return FetchArtikelstatistiken(request); },
                        [this](MemTable &ds) { Init(ds); }, request.MethodName());
}

void TArtStatBestBrutChartFr::Init(MemTable &ds)
{
    fData.CopyFrom(ds);
    MemField &brutto = fData.FieldByName(QStringLiteral("brutto"));
    brutto.SetDisplayFormat(QStringLiteral("0"));
    const MemField &bestand = fData.FieldByName(QStringLiteral("bestand"));
    SetBestand->remove(0, int(SetBestand->count()));
    QStringList prices;
    // The bars go to their set at once: each single value made the chart lay out its bars again.
    QList<qreal> stock;
    double top = 1;
    for (fData.First(); !fData.Eof(); fData.Next()) {
        stock.append(bestand.AsFloat());
        prices.append(brutto.DisplayText());
        top = std::max(top, bestand.AsFloat());
    }
    SetBestand->append(stock);
    fPrices = prices;
    fPriceStep = 0;
    NamePrices();
    AxisX->setRange(-0.5, std::max(int(prices.size()), 1) - 0.5);
    auto *y = static_cast<QValueAxis *>(Chart()->axes(Qt::Vertical).value(0));
    y->setRange(0, top);
    y->applyNiceNumbers();
}

// Bar i carries price i. The axis shortens a label to the room up to the next one, so in a
// large group only every step-th bar is named, with a line of text's room between the names at
// the chart's present width.
void TArtStatBestBrutChartFr::NamePrices()
{
    const int count = int(fPrices.size());
    int step = std::max(1, (count + kMaxPriceLabels - 1) / kMaxPriceLabels);
    const double width = Chart()->plotArea().width();
    if (width > 0) {
        const double room = 1.5 * QFontMetricsF(AxisX->labelsFont()).height();
        step = std::max(step, int(std::ceil(count * room / width)));
    }
    if (step == fPriceStep)
        return;
    fPriceStep = step;
    QStringList named;
    for (int i = 0; i < count; i += step)
        named.append(chartGetAxisLabel(i, fPrices.at(i)));
    ReplaceBands(AxisX, -0.5, DistinctLabels(named), 0, step);
}

int TArtStatBestBrutChartFr::ArtNrOfBar(int index) const
{
    if (index < 0 || index >= fData.RecordCount())
        return 0;
    return fData.FieldByName(QStringLiteral("artnr")).VariantAt(fData.RowAt(index)).toInt();
}
