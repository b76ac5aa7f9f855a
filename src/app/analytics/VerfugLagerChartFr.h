#pragma once

#include "app/analytics/AnalyseChartFr.h"
#include "platform/MemTable.h"

#include <vector>

class QScatterSeries;
class QValueAxis;

// Available stock against gross price as bubbles whose size tells the stock age: one bubble per
// article with a stock age of 0 or more (a negative age is no age and gets no bubble).
class TVerfugLagerChartFr : public TAnalyseChartFr
{
    Q_OBJECT

public:
    explicit TVerfugLagerChartFr(QWidget *owner = nullptr);

    // Loads the articles with stock in the group (ArtikelstatistikenFilter by gross price,
    // unlimited).
    void Init(int level, int id, int filiale, int tage);
    void Init(MemTable &ds);

    // The bubble radius of a stock age, 0 to 1: its square root over the largest square root of
    // the positive ages of the rows (at least 1); -1 for a negative age.
    static double BubbleRadius(double lbalter, double largestRoot);
    // The article of bubble index; 0 outside the bubbles.
    int ArtNrOfPoint(int index) const;

    QScatterSeries *Series1;
    QValueAxis *AxisX, *AxisY;
    MemTable fData;

private:
    void RenewBubblesLater();
    void RenewBubbles();

    bool fRenewPending = false;

    std::vector<int> fRowOfPoint; // bubble index -> row of fData
};
