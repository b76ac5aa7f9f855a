#pragma once

#include "app/analytics/AnalyseChartFr.h"
#include "platform/MemTable.h"

class TPiePainting;

// The net turnover of a group's articles as a pie, one slice per article, sorted by the order the
// host asks for (turnover, or gross price shown ascending). The rows are walked from the last, so
// slice i stands for record count - i (counted from 1): slice 0 is the last row.
class TArtStNumsatzChartFr : public TAnalyseChartFr
{
    Q_OBJECT

public:
    explicit TArtStNumsatzChartFr(QWidget *owner = nullptr);

    // Loads the articles with turnover in the group (ArtikelstatistikenFilter, unlimited) in the
    // given order (TArtikelstatistikenOrderBy) and titles the chart with it.
    void Init(int level, int id, int filiale, int tage, int orderby);
    // Fills the pie from a copy of the rows.
    void Init(MemTable &ds);

    // The article of slice index; 0 outside the slices.
    int ArtNrOfSlice(int index) const;
    bool IsFilled() const override;

    TPiePainting *Series1; // owned by the chart
    MemTable fData;        // the rows of the last fill

private:
    void SliceClicked(int index);
};
