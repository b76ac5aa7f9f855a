/*
 * Draws the turnovers of a group's articles as segments of a single bar and marks one of them. The
 * first Init keeps the article number and starts the load; the answer goes to the second Init,
 * which copies the rows, looks for the article and hands the values over in row order. That order
 * ties everything together: a segment, its row in fData and fMarkedSet share one index, so a click
 * can be traced back to an article. The mark is placed separately, whenever the series reports
 * that it moved.
 */
#include "app/analytics/ArtStNumsStackChartFr.h"

#include "app/analytics/ArtStatLoads.h"
#include "app/analytics/ChartParts.h"
#include "app/analytics/ShareBarPainting.h"
#include "gui/components/ChartMenuFr.h"
#include "shared/AuswertungDSShared.h"

#include <QBrush>
#include <QChart>
#include <QChartView>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QPen>
#include <QPointer>
#include <QValueAxis>

#include <vector>

namespace {

constexpr int kMarkPadding = 3;

} // namespace

TArtStNumsStackChartFr::TArtStNumsStackChartFr(QWidget *owner)
    : TAnalyseChartFr(owner)
    , fData(QStringLiteral("vtNumsStack"))
{
    Chart()->legend()->hide();
    auto *share = new QValueAxis;
    share->setRange(0, 100);
    share->setLabelFormat(QStringLiteral("%.0f %%"));
    Chart()->addAxis(share, Qt::AlignBottom);
    fSeries = new TShareBarPainting(Chart(), share);
    fSeries->setObjectName(QStringLiteral("Series"));
    fMark = new QGraphicsRectItem(Chart());
    fMark->setBrush(Qt::white);
    fMark->setPen(QPen(Qt::darkGray));
    // Sibling items left at the default z value of 0 stay below the mark.
    fMark->setZValue(10);
    // As a child of the box, the text moves, turns and hides with it.
    fMarkText = new QGraphicsSimpleTextItem(fMark);
    // A tap on the mark belongs to the segment under it.
    fMark->setAcceptedMouseButtons(Qt::NoButton);
    fMarkText->setAcceptedMouseButtons(Qt::NoButton);
    fMark->hide();
    connect(fSeries, &TShareBarPainting::moved, this, &TArtStNumsStackChartFr::PlaceMark);
    connect(fSeries, &TPartPainting::clicked, this, [this](int index) {
        if (const int nr = ArtNrOfSegment(index))
            LoadArtikelDetail(nr);
    });
    // The guarded pointer turns null when the frame is deleted, so a later call from the menu gets
    // no figures instead of reading a dead object.
    if (TChartMenuFr *menu = TChartMenuFr::Of(GetChart()))
        menu->SetFigures([self = QPointer<TArtStNumsStackChartFr>(this)] {
            return self ? ChartParts::TurnoverFigures(self->fData, false) : nullptr;
        });
}

void TArtStNumsStackChartFr::Init(int level, int id, int filiale, int tage, int artnr)
{
    // Kept before the load starts, because the rows are searched for it when the answer arrives.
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
    fMarkedSet = -1;
    const MemField &artnr = fData.FieldByName(QStringLiteral("artnr"));
    const MemField &umsatz = fData.FieldByName(QStringLiteral("numsatz"));
    const MemField &bez = fData.FieldByName(QStringLiteral("artbez"));
    std::vector<double> values;
    values.reserve(size_t(fData.RecordCount()));
    for (fData.First(); !fData.Eof(); fData.Next()) {
        // The first matching row wins. Its own value is not in the list yet, so the size is its
        // index: for the third row two values are stored and the mark gets 2.
        if (artnr.AsInteger() == fArtNr && fMarkedSet < 0) {
            fMarkedSet = int(values.size());
            fMarkText->setText(bez.AsString());
        }
        values.push_back(umsatz.AsFloat());
    }
    fSeries->SetSegments(values);
}

bool TArtStNumsStackChartFr::IsFilled() const
{
    return fSeries->Count() > 0;
}

QString TArtStNumsStackChartFr::MarkText() const
{
    return fMarkedSet < 0 ? QString() : fMarkText->text();
}

int TArtStNumsStackChartFr::ArtNrOfSegment(int index) const
{
    if (index < 0 || index >= fData.RecordCount())
        return 0;
    return fData.FieldByName(QStringLiteral("artnr")).VariantAt(fData.RowAt(index)).toInt();
}

// The mark stands upright in the middle of its segment.
void TArtStNumsStackChartFr::PlaceMark()
{
    fMark->setVisible(fMarkedSet >= 0 && fMarkedSet < fSeries->Count());
    if (!fMark->isVisible())
        return;
    const QPointF centre = fSeries->MiddleOf(fMarkedSet);
    const QRectF text = fMarkText->boundingRect();
    fMark->setRect(-kMarkPadding, -kMarkPadding, text.width() + 2 * kMarkPadding,
                   text.height() + 2 * kMarkPadding);
    fMark->setTransformOriginPoint(text.center());
    // The turn leaves the text's centre where it is, and setPos brings that point onto the
    // segment's middle. With a text centre of (40, 7) and a middle of (200, 50) the item goes to
    // (160, 43).
    fMark->setRotation(-90);
    fMark->setPos(centre - text.center());
}
