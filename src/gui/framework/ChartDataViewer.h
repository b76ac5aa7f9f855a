#pragma once

#include "gui/framework/ScreenName.h"

#include <memory>

class MemTable;

// The table of a chart's figures that the chart menu's "Grid" opens. Every screen's charts have
// the menu (gui/components), so the screen is named here; the analytics register it.
class IChartDataViewer
{
public:
    virtual ~IChartDataViewer() = default;
    virtual void Init(std::shared_ptr<MemTable> figures) = 0;
};
inline const TScreenName<IChartDataViewer> kChartDataViewerScreen("TChartDataViewerFr");
