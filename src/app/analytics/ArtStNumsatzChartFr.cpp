#include "app/analytics/ArtStNumsatzChartFr.h"

#include "app/analytics/ArtStatLoads.h"
#include "shared/AuswertungDSShared.h"

#include "app/analytics/ChartParts.h"
#include "app/analytics/PiePainting.h"
#include "gui/components/ChartMenuFr.h"

#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QPointer>

#include <cmath>
#include <vector>

namespace {

// The smallest share of the pie whose slice has room for its label: about seven degrees, a line
// of text beside the pie at the size the chart gives it.
constexpr double kLabelledShare = 0.02;

} // namespace

TArtStNumsatzChartFr::TArtStNumsatzChartFr(QWidget *owner)
    : TAnalyseChartFr(owner)
    , fData(QStringLiteral("vtNumsatz"))
{
    Series1 = new TPiePainting(Chart());
    Series1->setObjectName(QStringLiteral("Series1"));
    Series1->SetPieSize(0.6);
    Chart()->legend()->hide();
    connect(Series1, &TPartPainting::clicked, this, &TArtStNumsatzChartFr::SliceClicked);
    // The table lists every slice's article, also those too narrow for a label.
    if (TChartMenuFr *menu = TChartMenuFr::Of(GetChart()))
        menu->SetFigures([self = QPointer<TArtStNumsatzChartFr>(this)] {
            return self ? ChartParts::TurnoverFigures(self->fData, true) : nullptr;
        });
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
    const MemField &bez = fData.FieldByName(QStringLiteral("artbez"));
    const MemField &umsatz = fData.FieldByName(QStringLiteral("numsatz"));
    // A slice shows its name and its share of the whole where it has room for a line of text;
    // the labels of the narrower ones would only lie over each other.
    double total = 0;
    for (fData.First(); !fData.Eof(); fData.Next())
        total += umsatz.AsFloat();
    std::vector<TPiePainting::Slice> slices;
    slices.reserve(size_t(fData.RecordCount()));
    for (fData.Last(); !fData.Bof(); fData.Prior()) {
        const double value = umsatz.AsFloat();
        const double share = total != 0 ? value / total : 0;
        TPiePainting::Slice slice{.value = value};
        if (std::abs(share) >= kLabelledShare)
            slice.label = QStringLiteral("%1 %2 %").arg(bez.AsString(),
                                                        QString::number(std::lround(share * 100)));
        slices.push_back(std::move(slice));
    }
    Series1->SetSlices(std::move(slices));
}

bool TArtStNumsatzChartFr::IsFilled() const
{
    return Series1->Count() > 0;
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
