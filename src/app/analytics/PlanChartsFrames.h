#pragma once

#include "app/analytics/AnalyseChartFr.h"

#include <QWidget>

class MemTable;
class QBarCategoryAxis;
class QBarSet;
class QPushButton;
class QValueAxis;
class TMonthYearSelectorFr;
class TPeriodSelectorFr;

// The three charts of the plan charts screen: the stock deviation from the plan, the months ahead
// of a chosen month, and actual against plan and previous year for a chosen period. Each loads
// itself for a group and a plan; only the answer to a chart's latest request fills it.

// A collapsible panel under a header button "Einstellungen", collapsed when made.
class TSettingsExpander : public QWidget
{
    Q_OBJECT

public:
    explicit TSettingsExpander(QWidget *parent);
    // The panel the settings go into; shown while the header is checked.
    QWidget *Content() const { return fcontent; }
    bool IsExpanded() const;
    void SetExpanded(bool value);

    QPushButton *Header;

private:
    QWidget *fcontent;
};

// Carries the plan deviation from the worker thread to the GUI thread.
struct TDoubleObject
{
    double Value = 0.0;
};

// "Abweichung": one bar, the deviation in percent of the last 60 days' turnover from the plan.
class TAbweichChartFr : public TAnalyseChartFr
{
    Q_OBJECT

public:
    explicit TAbweichChartFr(QWidget *owner = nullptr);

    void Init(int level, int id, int aplan);
    // The deviation is a number, not a data set: this form is not supported and throws.
    void Init(MemTable &ds);

    QBarSet *Series6;

private:
    QBarCategoryAxis *fbottom;
    QValueAxis *fleft;
};

// "Plan": purchase turnover and planned gross profit of the months from the one chosen in its
// month picker on, stacked. Choosing another month reloads this chart.
class TPlanEKUmChartFr : public TAnalyseChartFr
{
    Q_OBJECT

public:
    explicit TPlanEKUmChartFr(QWidget *owner = nullptr);

    void Init(int level, int id, int aplan);
    void Init(MemTable &ds);

    QBarSet *Series1;
    QBarSet *Series2;
    TSettingsExpander *Expander1;
    TMonthYearSelectorFr *MonthYearSelectorFr1;

    int flevel = 0;
    int fid = 0;
    int fplan = -1;

private:
    QBarCategoryAxis *fbottom;
    QValueAxis *fleft;
};

// Actual turnover and gross profit against the plan and against the previous year, in percent,
// over the period chosen in its period picker. Choosing another period reloads this chart.
class TPlanUmRohChartFr : public TAnalyseChartFr
{
    Q_OBJECT

public:
    explicit TPlanUmRohChartFr(QWidget *owner = nullptr);

    void Init(int level, int id, int aplan);
    void Init(MemTable &ds);

    QBarSet *Series1;
    QBarSet *Series2;
    TSettingsExpander *Expander1;
    TPeriodSelectorFr *PeriodSelectorFr1;

    int flevel = 0;
    int fid = 0;
    int fplan = -1;

private:
    QBarCategoryAxis *fbottom;
    QValueAxis *fleft;
};
