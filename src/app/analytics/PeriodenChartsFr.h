#pragma once

#include "app/analytics/ChartGrid.h"
#include "app/analytics/ChartLoad.h"
#include "doors/analytics/AnalyticsDoor.h"
#include "gui/components/VelkoraFr.h"
#include "platform/MemTable.h"

class QPushButton;
class TDBChartFr;
class TLagumschChartFr;
class TPreisentChartFr;
class TUmsaantChartFr;
class TUmsaantPieChartFr;
class TUmsatzChartFr;
class TUmsatzVerChartFr;

// "Perioden Charts" of the ad-hoc analyses: this year's month figures of a product group (or of
// all groups) against the previous year in five charts filled from two shared loads, and for a
// chosen group its share of turnover per quarter, per month and for the year. Eight charts in
// one or two columns ("Change layout"). GUI thread only.
class TPeriodenChartsFr : public TVelkoraFr, public IPeriodenChartsScreen
{
    Q_OBJECT

public:
    static constexpr int kItemHeight = 230;

    explicit TPeriodenChartsFr(QWidget *owner = nullptr);
    ~TPeriodenChartsFr() override;

    void Init(TGruppenLevelGbereichGruppe nonalleslevel, TGruppenLevelAllesGruppe alleslevel,
              int id, int firma, int filiale) override;

    // "Change layout": one column or two.
    void Button1Click();
    // Sizes the charts for the main form's width and the column choice.
    void Reorganize();

    QPushButton *Button1;
    TChartGrid *VertScrollBox1;
    TPreisentChartFr *PreisentChartFr1;
    TDBChartFr *DBChartFr1;
    TUmsatzChartFr *UmsatzChartFr1;
    TUmsatzVerChartFr *UmsatzVerChartFr1;
    TLagumschChartFr *LagumschChartFr1;
    TUmsaantPieChartFr *UmsaantPieChartFr1;
    TUmsaantChartFr *UmsaantChartFr1;
    TUmsaantChartFr *UmsaantChartFr2;

    bool f2ColumnsLay = true;
    MemTable VirtualTable1; // month figures
    MemTable VirtualTable2; // stock turnover

private:
    TLatestLoad fmonthLoads;
    TLatestLoad fstockLoads;
};
