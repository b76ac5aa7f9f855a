#pragma once

#include "app/tools/RestLog.h"
#include "gui/framework/ServicesFr.h"

class QListWidget;
class QTabWidget;
class TGanttChart;

// The call-duration log of one screen: how long its background calls and their completion
// actions took, as a list of the actions and as a Gantt chart on the screen's own time axis.
// Opened by the examined screen's InfoClicked; built once from a snapshot, never refreshed.
class TRestLogFr : public TServicesFr, public ICallLogScreen
{
    Q_OBJECT

public:
    explicit TRestLogFr(QWidget *owner = nullptr);

    void Init(double afrmStartBegin, double afrmStartEnd,
              const std::vector<TCallDuration> &dur) override;
    // The log of the log is not offered: the info button shows the product name instead.
    void InfoClicked() override;

    QTabWidget *TabControl1 = nullptr;
    QListWidget *ListView1 = nullptr;
    TGanttChart *Chart1 = nullptr;

protected:
    // The current time for calls still running; tests fix it.
    virtual double Now() const;

private:
    void ProcessData();

    double ffrmStartBegin = 0.0;
    double ffrmStartEnd = 0.0;
    std::vector<TCallDuration> fdur;
};
