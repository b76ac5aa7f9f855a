/*
 * Puts the eight charts of the period screen into a grid and feeds them. Init starts two shared
 * loads, whose rows are copied into VirtualTable1 and VirtualTable2 and handed from there to the
 * five month charts; the three share charts fetch their own data. Reorganize recomputes the grid
 * from the form width and f2ColumnsLay, and runs after construction, a resize, a layout change and
 * the arrival of shared rows.
 */
#include "app/analytics/PeriodenChartsFr.h"

#include "api/ClientModule2.h"
#include "app/analytics/PeriodenChartsFrames.h"
#include "framework/TableUtils.h"
#include "gui/blocks/base/BlocksStyle.h"

#include <QPushButton>
#include <QVBoxLayout>

TPeriodenChartsFr::TPeriodenChartsFr(QWidget *owner)
    : TVelkoraFr(owner)
    , VirtualTable1(QStringLiteral("VirtualTable1"))
    , VirtualTable2(QStringLiteral("VirtualTable2"))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Button1 = BlocksStyle::Cell(QStringLiteral("Change layout"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    layout->addWidget(Button1);
    VertScrollBox1 = new TChartGrid(this);
    layout->addWidget(VertScrollBox1, 1);

    QWidget *cell = VertScrollBox1->Rectangle1();
    PreisentChartFr1 = new TPreisentChartFr(cell);
    DBChartFr1 = new TDBChartFr(cell);
    UmsatzChartFr1 = new TUmsatzChartFr(cell);
    UmsatzVerChartFr1 = new TUmsatzVerChartFr(cell);
    LagumschChartFr1 = new TLagumschChartFr(cell);
    UmsaantPieChartFr1 = new TUmsaantPieChartFr(cell);
    UmsaantChartFr1 = new TUmsaantChartFr(cell);
    UmsaantChartFr2 = new TUmsaantChartFr(cell);
    // The order of this list is the order in which the grid receives the charts.
    for (QWidget *frame : std::initializer_list<QWidget *>{
                 PreisentChartFr1, DBChartFr1, UmsatzChartFr1, UmsatzVerChartFr1, LagumschChartFr1,
                 UmsaantPieChartFr1, UmsaantChartFr1, UmsaantChartFr2})
        VertScrollBox1->AddFrame(frame);
    LagumschChartFr1->SetMarksColor(Qt::white);

    connect(Button1, &QPushButton::clicked, this, &TPeriodenChartsFr::Button1Click);
    VertScrollBox1->OnResized = [this] {
        Reorganize();
    };
    Reorganize();
}

TPeriodenChartsFr::~TPeriodenChartsFr() = default;

void TPeriodenChartsFr::Button1Click()
{
    // The screen starts with two columns, so the first click gives one.
    f2ColumnsLay = !f2ColumnsLay;
    Reorganize();
}

void TPeriodenChartsFr::Reorganize()
{
    VertScrollBox1->Arrange(f2ColumnsLay,
                            ChartGridGeometry(ChartFormWidth(this), f2ColumnsLay, 8, kItemHeight),
                            kItemHeight);
}

// The two levels serve different charts: alleslevel goes into both shared loads, nonalleslevel
// only into the share charts. With nonalleslevel at -1 just the two shared loads start; with 2 the
// three share charts load as well.
void TPeriodenChartsFr::Init(TGruppenLevelGbereichGruppe nonalleslevel,
                             TGruppenLevelAllesGruppe alleslevel, int id, int firma, int filiale)
{
    Reorganize();
    VTClear(VirtualTable1);
    const int level = int(alleslevel);
    LoadLatest<MemTable>(
            this, fmonthLoads, QStringLiteral("PeriodenCharts"),
            [level, id, firma, filiale](int) {
                return CurrentClientModule2().GetAuswertungMethodsDMClient()->PeriodenCharts(
                        level, id, firma, filiale);
            },
            [this](MemTable &ds) {
                // One load serves four charts, which all read the same copy, so their months
                // agree.
                VirtualTable1.CopyFrom(ds);
                DBChartFr1->Init(VirtualTable1);
                UmsatzChartFr1->Init(VirtualTable1);
                UmsatzVerChartFr1->Init(VirtualTable1);
                PreisentChartFr1->Init(VirtualTable1);
                Reorganize();
            });
    // Stock turnover comes from a different server method and has its own load state, so the two
    // results can arrive in either order.
    LoadLatest<MemTable>(
            this, fstockLoads, QStringLiteral("Lagerumschlag"),
            [level, id, firma, filiale](int) {
                return CurrentClientModule2().GetAuswertungMethodsDMClient()->Lagerumschlag(
                        level, id, firma, filiale);
            },
            [this](MemTable &ds) {
                VirtualTable2.CopyFrom(ds);
                LagumschChartFr1->Init(VirtualTable2);
                Reorganize();
            });
    // The shares need a group: for all groups (below 0) those three stay empty.
    const int group = int(nonalleslevel);
    if (group < 0)
        return;
    // Both bar charts are of the same class; the kind passed here makes one the quarter chart and
    // the other the month chart.
    UmsaantChartFr1->Init(TPeriodenUmsatzanteilTyp::putQuartal, group, id, firma, filiale);
    UmsaantChartFr2->Init(TPeriodenUmsatzanteilTyp::putMonat, group, id, firma, filiale);
    UmsaantPieChartFr1->Init(group, id, firma, filiale);
}
