#include "app/analytics/ArtStatBestBrutChartFr.h"

#include "app/analytics/ArtStatLoads.h"
#include "shared/AuswertungDSShared.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QLegend>
#include <QValueAxis>

#include <algorithm>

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
    AxisX = new QBarCategoryAxis;
    AxisX->setLabelsAngle(-90);
    auto *y = new QValueAxis;
    y->setLabelFormat(QStringLiteral("%.0f"));
    Chart()->addAxis(AxisX, Qt::AlignBottom);
    Chart()->addAxis(y, Qt::AlignLeft);
    Series1->attachAxis(AxisX);
    Series1->attachAxis(y);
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
    ApplyAxisLabels(AxisX, prices);
    auto *y = static_cast<QValueAxis *>(Chart()->axes(Qt::Vertical).value(0));
    y->setRange(0, top);
    y->applyNiceNumbers();
}

int TArtStatBestBrutChartFr::ArtNrOfBar(int index) const
{
    if (index < 0 || index >= fData.RecordCount())
        return 0;
    return fData.FieldByName(QStringLiteral("artnr")).VariantAt(fData.RowAt(index)).toInt();
}
