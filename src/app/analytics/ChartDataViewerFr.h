#pragma once

#include "gui/framework/ChartDataViewer.h"
#include "gui/framework/ServicesFr.h"

#include <memory>

class MemTable;
class TZOQFGrid;

// A chart's figures as a read-only table, opened by the chart menu's "Grid": one column per
// field of the figures, each 150 wide, decimals shown with two places.
class TChartDataViewerFr : public TServicesFr, public IChartDataViewer
{
    Q_OBJECT

public:
    explicit TChartDataViewerFr(QWidget *owner = nullptr);
    ~TChartDataViewerFr() override;

    void Init(std::shared_ptr<MemTable> figures) override;

    TZOQFGrid *MStringGrid1;

private:
    std::shared_ptr<MemTable> ChartDataSet1;
};
