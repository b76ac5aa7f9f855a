#pragma once

#include "app/analytics/AnalyseChartFr.h"
#include "platform/MemTable.h"

class QBarCategoryAxis;
class QBarSeries;
class QBarSet;

// The stock of a group's articles as bars, labelled with their gross prices ("Bestand/Brutto");
// bar i stands for record i + 1.
class TArtStatBestBrutChartFr : public TAnalyseChartFr
{
    Q_OBJECT

public:
    explicit TArtStatBestBrutChartFr(QWidget *owner = nullptr);

    // Loads the articles with stock in the group (ArtikelstatistikenFilter by gross price,
    // unlimited).
    void Init(int level, int id, int filiale, int tage);
    void Init(MemTable &ds);

    // The article of bar index; 0 outside the bars.
    int ArtNrOfBar(int index) const;

    QBarSeries *Series1;
    QBarSet *SetBestand;
    QBarCategoryAxis *AxisX;
    MemTable fData;
};
