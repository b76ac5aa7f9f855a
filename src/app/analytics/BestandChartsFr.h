#pragma once

#include "app/analytics/ChartGrid.h"
#include "app/analytics/ChartLoad.h"
#include "doors/analytics/AnalyticsDoor.h"
#include "gui/components/VelkoraFr.h"
#include "platform/MemTable.h"

class QPushButton;
class TFabBestChartAFr;
class TFabBestChartBFr;
class TFabBestChartCFr;
class TFabBestChartDFr;
class TPreisBestChartAFr;
class TPreisBestChartBFr;
class TPreisBestChartCFr;
class TPreisBestChartDFr;

// "Bestand Charts" of the ad-hoc analyses: stock against quantity sold of a product group over
// the analysis period in eight charts, four by make and four by price group, in one or two
// columns ("Change layout"). The price-group charts stay empty for all groups. GUI thread only.
class TBestandChartsFr : public TVelkoraFr, public IBestandChartsScreen
{
    Q_OBJECT

public:
    static constexpr int kItemHeight = 230;

    explicit TBestandChartsFr(QWidget *owner = nullptr);
    ~TBestandChartsFr() override;

    void Init(TPreisgruppenLevel preislevel, TGruppenLevelAllesGruppe gruppenlevel, int id,
              TArtikelrankingTage tage, const QDateTime &von, const QDateTime &bis) override;

    // "Change layout": one column or two.
    void Button1Click();
    // Sizes the charts for the main form's width and the column choice.
    void Reorganize();

    QPushButton *Button1;
    TChartGrid *VertScrollBox1;
    TFabBestChartAFr *FabBestChartAFr1;
    TFabBestChartBFr *FabBestChartBFr1;
    TFabBestChartCFr *FabBestChartCFr1;
    TFabBestChartDFr *FabBestChartDFr1;
    TPreisBestChartAFr *PreisBestChartAFr1;
    TPreisBestChartBFr *PreisBestChartBFr1;
    TPreisBestChartCFr *PreisBestChartCFr1;
    TPreisBestChartDFr *PreisBestChartDFr1;

    bool f2ColumnsLay = true;
    MemTable VTPreis;
    MemTable VirtualTable1;
    MemTable VTFab;

private:
    TLatestLoad fpreisLoads;
    TLatestLoad fabweichungLoads;
    TLatestLoad ffabLoads;
};
