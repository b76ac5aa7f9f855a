#pragma once

#include "app/tools/RestLog.h"

#include <QWidget>

#include <vector>

// A painted Gantt chart: labelled, coloured bars on numbered rows over a time axis in seconds
// and milliseconds ("ss:zzz", a tick at least every second). Each bar's mark stands above it at
// an angle. The chart grows with its rows, so it is meant to sit in a scroll area.
class TGanttChart : public QWidget
{
    Q_OBJECT

public:
    explicit TGanttChart(QWidget *parent = nullptr);

    void SetTitle(const QString &title);
    QString Title() const { return ftitle; }
    // Rows run from 0 at the bottom to rows at the top.
    void SetBars(std::vector<TGanttBar> bars, int rows);
    const std::vector<TGanttBar> &Bars() const { return fbars; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The plot area inside the title, the row labels and the time axis.
    QRect PlotRect() const;
    // Seconds between two labelled ticks: one second, or more when the labels would touch.
    int TickStepSeconds(double spanSeconds, int plotWidth) const;

    QString ftitle;
    std::vector<TGanttBar> fbars;
    int frows = 0;
    double fspan = 0.0; // seconds shown on the axis
};
