#pragma once

#include "app/analytics/AnalyseChartFr.h"
#include "platform/MemTable.h"

class QGraphicsRectItem;
class QGraphicsSimpleTextItem;
class TShareBarPainting;

// The turnover shares of a group's articles as one bar stacked to 100 %, one segment per article
// in the order of the rows. Only the segment of the article the screen was opened for carries a
// mark: its name, upright in the middle of the segment on an opaque box.
class TArtStNumsStackChartFr : public TAnalyseChartFr
{
    Q_OBJECT

public:
    explicit TArtStNumsStackChartFr(QWidget *owner = nullptr);

    // Loads every article of the group (Artikelstatistiken by turnover, unlimited) and marks
    // artnr's segment.
    void Init(int level, int id, int filiale, int tage, int artnr);
    void Init(MemTable &ds);

    // The text of the one mark, empty when the article is not among the rows.
    QString MarkText() const;
    // The article of segment index, 0 outside the segments.
    int ArtNrOfSegment(int index) const;
    // The segment the mark stands on, -1 for none.
    int MarkedSegment() const { return fMarkedSet; }
    bool IsFilled() const override;

    TShareBarPainting *Series() const { return fSeries; }

private:
    void PlaceMark();

    TShareBarPainting *fSeries;         // owned by the chart
    QGraphicsRectItem *fMark;           // owned by the chart
    QGraphicsSimpleTextItem *fMarkText; // owned by fMark
    int fArtNr = 0;
    int fMarkedSet = -1;
    MemTable fData;
};
