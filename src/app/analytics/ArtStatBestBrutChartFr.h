#pragma once

#include "app/analytics/AnalyseChartFr.h"
#include "platform/MemTable.h"

#include <QStringList>

class QBarSeries;
class QBarSet;
class QCategoryAxis;

// The stock of a group's articles as bars, labelled with their gross prices ("Bestand/Brutto");
// bar i stands for record i + 1. A large group names only some of the bars.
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
    QCategoryAxis *AxisX;
    MemTable fData;

private:
    void NamePrices();

    QStringList fPrices; // the label of each bar
    int fPriceStep = 0;  // every how many bars a price is named; 0 before the first naming
};
