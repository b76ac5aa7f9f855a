#pragma once

#include "doors/analytics/AnalyticsDoor.h"

#include <QFrame>
#include <QPointer>
#include <QRect>

#include <memory>

class MemTable;
class QChart;
class QPushButton;

// The menu strip of one chart (see TChartMenuHooks): a tap on the chart shows or hides it at the
// chart's top edge. "Max" moves the chart onto the main form, filling it; "Min" (the same tile
// while maximised) puts it back into its old parent, at its old place in the parent's layout
// with its old stretch, or at its old geometry where the parent has no layout. "Grid" is hidden
// while the chart is maximised. The strip is the chart's child and goes with it; a chart whose
// old parent goes while it is maximised goes too. GUI thread only.
class TChartMenuFr : public QFrame
{
    Q_OBJECT

public:
    TChartMenuFr(QWidget *chart, TChartMenuHooks hooks);

    // "Max" or "Min": maximise or restore, then hide the strip.
    void Text1Click();
    // "Grid": the chart's figures in a new screen, then hide the strip.
    void Text2Click();
    // Restores a maximised chart (what "Min" does); nothing otherwise.
    void ResetChartLayout();
    // The strip's tiles; the first reads "Max" or "Min", which is the chart's state.
    bool IsMaximized() const;
    void ShowStrip(bool shown);

    QPushButton *Text1;
    QPushButton *Text2;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SaveChartState();
    void RestoreChartState();
    void PlaceStrip();
    static QWidget *GetTopParent();

    QPointer<QWidget> fChart;
    QWidget *fTapTarget = nullptr; // the chart or its viewport
    TChartMenuHooks fhooks;
    QPointer<QWidget> fPrevParent;
    int fPrevIndex = -1;
    int fPrevStretch = 0;
    QRect fPrevGeometry;
    QMetaObject::Connection fPrevParentGone;
};

// The figures of a Qt chart as a table: for point series a column "Text" (the bottom axis's
// category label where it has one), then "X" and one column per series with the points' values;
// for bar series one row per category with one column per bar set.
std::shared_ptr<MemTable> ChartFigures(QChart *chart);
