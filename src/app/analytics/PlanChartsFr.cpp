/*
 * Builds a dark page with a collapsible plan picker above a scrolling column of three charts, and
 * reloads the charts when the plan changes. Init stores the group and requests the plans; the
 * answer goes to InitDataset, which fills the combo box and calls InternalInit. A later choice
 * enters through cmbPlanChange, which saves it and ends in the same InternalInit. Both paths read
 * the group from flevel and fid, so Init comes before any load.
 */
#include "app/analytics/PlanChartsFr.h"

#include "api/ClientModule2.h"
#include "app/analytics/AuswSettingsDM.h"
#include "app/analytics/PlanChartsFrames.h"
#include "gui/framework/Style.h"
#include "platform/MemTable.h"

#include <QComboBox>
#include <QPalette>
#include <QScrollArea>
#include <QScroller>
#include <QVBoxLayout>

namespace {

// The charts stand one under the other, each this high while its settings are closed.
constexpr int kChartFrameHeight = 250;

} // namespace

TPlanChartsFr::TPlanChartsFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    // The screen's own black ground, in both looks.
    QPalette ground = palette();
    ground.setColor(QPalette::Window, Qt::black);
    setPalette(ground);
    // A child widget does not paint its own Window colour by default, so without this the black
    // would not show.
    setAutoFillBackground(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Expander1 = new TSettingsExpander(this);
    cmbPlan = new QComboBox(Expander1->Content());
    cmbPlan->setObjectName(QStringLiteral("cmbPlan"));
    cmbPlan->setMinimumHeight(Style::Metrics().touchTarget);
    auto *settings = new QVBoxLayout(Expander1->Content());
    settings->setContentsMargins(0, 0, 0, 0);
    settings->addWidget(cmbPlan);
    layout->addWidget(Expander1);

    VertScrollBox1 = new QScrollArea(this);
    VertScrollBox1->setObjectName(QStringLiteral("VertScrollBox1"));
    VertScrollBox1->setFrameShape(QFrame::NoFrame);
    VertScrollBox1->setWidgetResizable(true);
    VertScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    VertScrollBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Both scroll bars are off, so dragging has to move the column; this gesture makes it work
    // with the left mouse button.
    QScroller::grabGesture(VertScrollBox1->viewport(), QScroller::LeftMouseButtonGesture);
    auto *charts = new QWidget;
    auto *column = new QVBoxLayout(charts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    AbweichChartFr1 = new TAbweichChartFr(charts);
    PlanEKUmChartFr1 = new TPlanEKUmChartFr(charts);
    PlanUmRohChartFr1 = new TPlanUmRohChartFr(charts);
    column->addSpacing(10);
    column->addWidget(AbweichChartFr1);
    column->addSpacing(3);
    column->addWidget(PlanEKUmChartFr1);
    column->addSpacing(3);
    column->addWidget(PlanUmRohChartFr1);
    column->addStretch();
    for (QWidget *frame :
         std::initializer_list<QWidget *>{AbweichChartFr1, PlanEKUmChartFr1, PlanUmRohChartFr1})
        frame->setMinimumHeight(kChartFrameHeight);
    // The scroll area takes ownership of charts, which was made without a parent. Its layout has
    // to be set by now, or the area could not size it.
    VertScrollBox1->setWidget(charts);
    layout->addWidget(VertScrollBox1, 1);

    // This signal also fires when code changes the index, which is why InitDataset raises
    // finitializing.
    connect(cmbPlan, &QComboBox::currentIndexChanged, this, &TPlanChartsFr::cmbPlanChange);
}

TPlanChartsFr::~TPlanChartsFr() = default;

void TPlanChartsFr::Init(TGruppenLevelAllesGruppe level, int id)
{
    // Stored before the request, because the answer leads through InitDataset to InternalInit,
    // which reads both.
    flevel = int(level);
    fid = id;
    LoadLatest<MemTable>(
            this, fplanLoads, QStringLiteral("plancharts"),
            [](int) { return CurrentClientModule2().GetAuswertungMethodsDMClient()->Plans(); },
            [this](MemTable &res) { InitDataset(res); });
}

int TPlanChartsFr::CurrentPlan() const
{
    // Without the test, an empty choice would give an invalid variant, and toInt would turn that
    // into plan number 0.
    return cmbPlan->currentIndex() < 0 ? -1 : cmbPlan->currentData().toInt();
}

void TPlanChartsFr::InitDataset(MemTable &res)
{
    // Clearing, adding the first item and setting the index can each fire the change signal. The
    // flag keeps cmbPlanChange from saving such a plan over the user's own and from loading the
    // charts in between.
    finitializing = true;
    cmbPlan->clear();
    for (res.First(); !res.Eof(); res.Next())
        cmbPlan->addItem(res.FieldByName(QStringLiteral("name")).AsString(),
                         res.FieldByName(QStringLiteral("value")).AsInteger());
    const int saved = AuswSettingsDM ? AuswSettingsDM->fplan : -1;
    const int at = cmbPlan->findData(saved);
    // With plans 3, 7 and 9 a saved 7 selects row 1; with only 3 and 9 it is not found and row 0
    // is taken. With no plans the index stays -1 and InternalInit loads nothing.
    cmbPlan->setCurrentIndex(at >= 0 ? at : (cmbPlan->count() > 0 ? 0 : -1));
    finitializing = false;
    InternalInit();
}

void TPlanChartsFr::cmbPlanChange()
{
    if (finitializing)
        return;
    if (AuswSettingsDM)
        AuswSettingsDM->fplan = CurrentPlan();
    InternalInit();
}

void TPlanChartsFr::InternalInit()
{
    const int plan = CurrentPlan();
    // The charts are not asked to load, so they are left as they are.
    if (plan == -1)
        return;
    PlanUmRohChartFr1->Init(flevel, fid, plan);
    PlanEKUmChartFr1->Init(flevel, fid, plan);
    AbweichChartFr1->Init(flevel, fid, plan);
}
