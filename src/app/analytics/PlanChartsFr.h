#pragma once

#include "app/analytics/ChartLoad.h"
#include "doors/analytics/AnalyticsDoor.h"
#include "gui/components/VelkoraFr.h"

class MemTable;
class QComboBox;
class QScrollArea;
class TAbweichChartFr;
class TPlanEKUmChartFr;
class TPlanUmRohChartFr;
class TSettingsExpander;

// "Plan Charts" of the ad-hoc analyses: a product group's actual figures against a sales plan
// picked in a combo box. The plan chosen last (AuswSettingsDM) is preselected; the first plan
// stands in when it is missing. Filling the combo box is no choice and saves nothing. GUI thread
// only.
class TPlanChartsFr : public TVelkoraFr, public IPlanChartsScreen
{
    Q_OBJECT

public:
    explicit TPlanChartsFr(QWidget *owner = nullptr);
    ~TPlanChartsFr() override;

    // Stores the group and loads the plans.
    void Init(TGruppenLevelAllesGruppe level, int id) override;
    // The plan number of the chosen combo item, -1 when none is chosen.
    int CurrentPlan() const;
    void cmbPlanChange();
    // Loads the three charts for the current plan.
    void InternalInit();
    // Fills the combo box from the plans and loads the charts.
    void InitDataset(MemTable &res);

    TSettingsExpander *Expander1;
    QComboBox *cmbPlan;
    QScrollArea *VertScrollBox1;
    TAbweichChartFr *AbweichChartFr1;
    TPlanEKUmChartFr *PlanEKUmChartFr1;
    TPlanUmRohChartFr *PlanUmRohChartFr1;

    int flevel = 0;
    int fid = 0;
    bool finitializing = false;

private:
    TLatestLoad fplanLoads;
};
