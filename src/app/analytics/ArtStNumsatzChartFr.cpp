#include "app/analytics/ArtStNumsatzChartFr.h"

#include "app/analytics/ArtStatLoads.h"
#include "shared/AuswertungDSShared.h"

#include <QChart>
#include <QLegend>
#include <QList>
#include <QPieSeries>
#include <QPieSlice>

#include <cmath>

namespace {

// The smallest share of the pie whose slice has room for its label: about seven degrees, a line
// of text beside the pie at the size the chart gives it.
constexpr double kLabelledShare = 0.02;

} // namespace

TArtStNumsatzChartFr::TArtStNumsatzChartFr(QWidget *owner)
    : TAnalyseChartFr(owner)
    , fData(QStringLiteral("vtNumsatz"))
{
    Series1 = new QPieSeries;
    Series1->setObjectName(QStringLiteral("Series1"));
    // The first slice starts at the top and the slices run clockwise.
    Series1->setPieStartAngle(90);
    Series1->setPieEndAngle(450);
    Series1->setPieSize(0.6);
    Chart()->addSeries(Series1);
    Chart()->legend()->hide();
    connect(Series1, &QPieSeries::clicked, this,
            [this](QPieSlice *slice) { SliceClicked(int(Series1->slices().indexOf(slice))); });
}

void TArtStNumsatzChartFr::Init(int level, int id, int filiale, int tage, int orderby)
{
    const bool byTurnover = orderby == int(TArtikelstatistikenOrderBy::aobNUmsatz);
    Chart()->setTitle(QStringLiteral("Nettoumsatz %1 Tage nach %2")
                              .arg(RankingDayCount(tage))
                              .arg(byTurnover ? QStringLiteral("Umsatz")
                                              : QStringLiteral("Bruttopreis aufsteigend")));
    const TArtStatRequest request{.level = level,
                                  .id = id,
                                  .filiale = filiale,
                                  .tage = tage,
                                  .orderby = orderby,
                                  .numsatzfilter = true};
    LoadChart<MemTable>([request] { return FetchArtikelstatistiken(request); },
                        [this](MemTable &ds) { Init(ds); }, request.MethodName());
}

void TArtStNumsatzChartFr::Init(MemTable &ds)
{
    fData.CopyFrom(ds);
    Series1->clear();
    const MemField &bez = fData.FieldByName(QStringLiteral("artbez"));
    const MemField &umsatz = fData.FieldByName(QStringLiteral("numsatz"));
    // The slices go to the series at once and complete: the legend rebuilds its markers for
    // every slice on each append, and each label changed afterwards lays the pie out again, so
    // slice by slice a group of 2,000 articles froze the screen for seconds. A slice shows its
    // name and its share of the whole where it has room for a line of text; the labels of the
    // narrower ones would only lie over each other, and the chart (and the hidden legend, which
    // takes the slices' labels) measured each of them on every layout.
    double total = 0;
    for (fData.First(); !fData.Eof(); fData.Next())
        total += umsatz.AsFloat();
    QList<QPieSlice *> slices;
    for (fData.Last(); !fData.Bof(); fData.Prior()) {
        const double value = umsatz.AsFloat();
        const double share = total != 0 ? value / total : 0;
        auto *slice = new QPieSlice(QString(), value);
        if (std::abs(share) >= kLabelledShare) {
            slice->setLabel(QStringLiteral("%1 %2 %").arg(
                    bez.AsString(), QString::number(std::lround(share * 100))));
            slice->setLabelVisible(true);
        }
        slices.append(slice);
    }
    Series1->append(slices);
}

int TArtStNumsatzChartFr::ArtNrOfSlice(int index) const
{
    const int row = fData.RecordCount() - 1 - index;
    if (index < 0 || row < 0)
        return 0;
    return fData.FieldByName(QStringLiteral("artnr")).VariantAt(fData.RowAt(row)).toInt();
}

void TArtStNumsatzChartFr::SliceClicked(int index)
{
    if (const int artnr = ArtNrOfSlice(index))
        LoadArtikelDetail(artnr);
}
