#include "app/analytics/ArtStNumsStackChartFr.h"

#include "app/analytics/ArtStatLoads.h"
#include "shared/AuswertungDSShared.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QBrush>
#include <QChart>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QHorizontalPercentBarSeries>
#include <QLegend>
#include <QList>
#include <QPen>
#include <QValueAxis>

#include <cmath>

namespace {

constexpr char kArtNr[] = "artnr";
constexpr int kMarkPadding = 3;

} // namespace

TArtStNumsStackChartFr::TArtStNumsStackChartFr(QWidget *owner)
    : TAnalyseChartFr(owner)
    , fData(QStringLiteral("vtNumsStack"))
{
    Chart()->legend()->hide();
    fMark = new QGraphicsRectItem(Chart());
    fMark->setBrush(Qt::white);
    fMark->setPen(QPen(Qt::darkGray));
    fMark->setZValue(10);
    fMarkText = new QGraphicsSimpleTextItem(fMark);
    fMark->hide();
    connect(Chart(), &QChart::plotAreaChanged, this, &TArtStNumsStackChartFr::PlaceMark);
}

void TArtStNumsStackChartFr::Init(int level, int id, int filiale, int tage, int artnr)
{
    fArtNr = artnr;
    Chart()->setTitle(QStringLiteral("Nettoumsatz %1 Tage nach Umsatz").arg(RankingDayCount(tage)));
    const TArtStatRequest request{.filtered = false,
                                  .level = level,
                                  .id = id,
                                  .filiale = filiale,
                                  .tage = tage,
                                  .orderby = int(TArtikelstatistikenOrderBy::aobNUmsatz)};
    LoadChart<MemTable>([request] { return FetchArtikelstatistiken(request); },
                        [this](MemTable &ds) { Init(ds); }, request.MethodName());
}

void TArtStNumsStackChartFr::Init(MemTable &ds)
{
    fData.CopyFrom(ds);
    Chart()->removeAllSeries();
    for (QAbstractAxis *axis : Chart()->axes()) {
        Chart()->removeAxis(axis);
        delete axis;
    }
    fSeries = new QHorizontalPercentBarSeries;
    fSeries->setBarWidth(0.9);
    fMarkedSet = -1;
    const MemField &artnr = fData.FieldByName(QStringLiteral("artnr"));
    const MemField &umsatz = fData.FieldByName(QStringLiteral("numsatz"));
    const MemField &bez = fData.FieldByName(QStringLiteral("artbez"));
    // Only the card's article carries its name. The chart hides the legend, but its markers
    // still take each segment's label and measure it on every layout: 2,000 names for nothing.
    // The segments go to the series before it goes to the chart, so that the chart and its
    // legend take them in one go.
    QList<QBarSet *> sets;
    for (fData.First(); !fData.Eof(); fData.Next()) {
        const bool marked = artnr.AsInteger() == fArtNr;
        auto *set = new QBarSet(marked ? bez.AsString() : QString());
        set->setProperty(kArtNr, artnr.AsInteger());
        set->append(umsatz.AsFloat());
        if (marked) {
            fMarkedSet = int(sets.size());
            fMarkText->setText(bez.AsString());
        }
        sets.append(set);
    }
    fSeries->append(sets);
    Chart()->addSeries(fSeries);
    auto *category = new QBarCategoryAxis;
    category->append(QStringLiteral(" "));
    category->setVisible(false);
    auto *share = new QValueAxis;
    share->setLabelFormat(QStringLiteral("%.0f %%"));
    Chart()->addAxis(category, Qt::AlignLeft);
    Chart()->addAxis(share, Qt::AlignBottom);
    fSeries->attachAxis(category);
    fSeries->attachAxis(share);
    connect(fSeries, &QHorizontalPercentBarSeries::clicked, this, [this](int, QBarSet *set) {
        if (const int nr = ArtNrOf(set))
            LoadArtikelDetail(nr);
    });
    PlaceMark();
}

QString TArtStNumsStackChartFr::MarkText() const
{
    return fMarkedSet < 0 ? QString() : fMarkText->text();
}

int TArtStNumsStackChartFr::ArtNrOf(const QBarSet *set)
{
    return set ? set->property(kArtNr).toInt() : 0;
}

// The mark stands upright in the middle of its segment.
void TArtStNumsStackChartFr::PlaceMark()
{
    fMark->setVisible(fSeries && fMarkedSet >= 0);
    if (!fMark->isVisible())
        return;
    double total = 0, before = 0;
    const QList<QBarSet *> sets = fSeries->barSets();
    for (int i = 0; i < sets.size(); ++i) {
        const double value = std::abs(sets.at(i)->at(0));
        if (i < fMarkedSet)
            before += value;
        total += value;
    }
    const double own = std::abs(sets.at(fMarkedSet)->at(0));
    const double middle = total > 0 ? 100.0 * (before + own / 2) / total : 50;
    const QPointF centre = Chart()->mapToPosition(QPointF(middle, 0), fSeries);
    const QRectF text = fMarkText->boundingRect();
    fMark->setRect(-kMarkPadding, -kMarkPadding, text.width() + 2 * kMarkPadding,
                   text.height() + 2 * kMarkPadding);
    fMark->setTransformOriginPoint(text.center());
    fMark->setRotation(-90);
    fMark->setPos(centre - text.center());
}
