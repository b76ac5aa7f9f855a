/*
 * Shows a chart's figures in a read-only grid. Init swaps the table and rebuilds the columns from
 * its fields; the grid holds only a raw pointer to the table that ChartDataSet1 keeps alive, so it
 * is detached before that table is replaced or released.
 */
#include "app/analytics/ChartDataViewerFr.h"

#include "gui/components/GridUtils.h"
#include "gui/components/Grids.h"
#include "platform/MemTable.h"

#include <QHeaderView>
#include <QVBoxLayout>

namespace {
constexpr int kColumnWidth = 150;
}

TChartDataViewerFr::TChartDataViewerFr(QWidget *owner)
    : TServicesFr(owner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    MStringGrid1 = new TZOQFGrid(this);
    MStringGrid1->setObjectName(QStringLiteral("MStringGrid1"));
    MStringGrid1->SetShowColumnHeader(true);
    MStringGrid1->SetAutoSizeCols(false);
    MStringGrid1->SetAutoSizeRaws(false);
    MStringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every column keeps its width; the band right of the last one stays empty.
    MStringGrid1->horizontalHeader()->setStretchLastSection(false);
    layout->addWidget(MStringGrid1);
}

// The grid lets go of the figures before they go.
TChartDataViewerFr::~TChartDataViewerFr()
{
    MStringGrid1->SetDataSource(nullptr);
}

void TChartDataViewerFr::Init(std::shared_ptr<MemTable> figures)
{
    MStringGrid1->setUpdatesEnabled(false);
    // Must come before the assignment, which may free the old table while the grid still points to
    // it.
    MStringGrid1->SetDataSource(nullptr);
    ChartDataSet1 = std::move(figures);
    // With null figures the grid simply stays without a data source.
    if (ChartDataSet1) {
        // Only the display changes: 1.5 appears as 1.50.
        for (int i = 0; i < ChartDataSet1->FieldCount(); ++i)
            if (ChartDataSet1->Field(i).DataType() == FieldType::Float)
                ChartDataSet1->Field(i).SetDisplayFormat(QStringLiteral("0.00"));
        CreateCols(MStringGrid1, *ChartDataSet1);
        MStringGrid1->SetDataSource(ChartDataSet1.get());
        RefreshGrid(MStringGrid1);
        for (int c = 0; c < MStringGrid1->ColumnCount(); ++c)
            MStringGrid1->setColumnWidth(c, kColumnWidth);
    }
    MStringGrid1->setUpdatesEnabled(true);
}
