#pragma once

#include <QFrame>
#include <QPointer>
#include <QRect>
#include <QStringList>

#include <functional>
#include <memory>

class MemTable;
class QChart;
class QPushButton;

// What the chart menu asks of whoever attached it.
struct TChartMenuHooks
{
    // The chart's figures, one column per value of its points; asked for when "Grid" is tapped.
    std::function<std::shared_ptr<MemTable>()> figures;
    // Told after the chart was maximised and after it was put back.
    std::function<void(QWidget *chart)> maximized;
    std::function<void(QWidget *chart)> minimized;
};

// The menu strip of one chart: a tap on the chart shows or hides it at the chart's top edge.
// "Max" moves the chart onto the main form, filling it; "Min" (the same tile while maximised)
// puts it back into its old parent, at its old place in the parent's layout or page stack, or
// at its old geometry where the parent has neither. "Grid" opens the chart's figures as a table
// (kChartDataViewerScreen) and is hidden while the chart is maximised. The strip is the chart's
// child and goes with it; a chart whose old parent goes while it is maximised goes too. The
// screen base TVelkoraFr gives every chart view of a screen its menu when the screen shows
// (AttachAll); a screen that paints its own chart attaches it with Attach. GUI thread only.
class TChartMenuFr : public QFrame
{
    Q_OBJECT

public:
    TChartMenuFr(QWidget *chart, TChartMenuHooks hooks);

    // Gives the chart its menu unless it has one, and returns the menu. Without figures "Grid"
    // lists a chart view's points.
    static TChartMenuFr *Attach(QWidget *chart, TChartMenuHooks hooks = {});
    // Gives every chart view of the screen its menu, except those of a screen (TVelkoraFr)
    // nested in it, which serves its own.
    static void AttachAll(QWidget *screen);
    // The chart's menu, null when it has none.
    static TChartMenuFr *Of(const QWidget *chart);
    // Puts a chart its menu has maximised back where it was, as "Min" does, and says whether it
    // did; false for a chart without a menu or one in its place.
    static bool Reset(QWidget *chart);

    // "Max" or "Min": maximise or restore, then hide the strip.
    void Text1Click();
    // "Grid": the chart's figures in a new screen, then hide the strip.
    void Text2Click();
    // Restores a maximised chart (what "Min" does); nothing otherwise.
    void ResetChartLayout();
    // The strip's tiles; the first reads "Max" or "Min", which is the chart's state.
    bool IsMaximized() const;
    void ShowStrip(bool shown);
    // The widget a tap on the chart reaches (the chart, or its viewport).
    QWidget *TapTarget() const { return fTapTarget; }
    // Replaces what "Grid" lists, for a chart whose axis does not carry every point's name.
    void SetFigures(std::function<std::shared_ptr<MemTable>()> figures);

    QPushButton *Text1;
    QPushButton *Text2;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SaveChartState();
    void RestoreChartState();
    void PlaceStrip();
    QWidget *GetTopParent() const;

    QPointer<QWidget> fChart;
    QWidget *fTapTarget = nullptr; // the chart or its viewport
    TChartMenuHooks fhooks;
    QPointer<QWidget> fPrevParent;
    QPointer<QWidget> fTop; // where the maximised chart lies
    int fPrevIndex = -1;    // in the old parent's box layout or page stack
    int fPrevStretch = 0;
    bool fPrevCurrent = false; // the page the old page stack showed
    QRect fPrevGeometry;
    QSize fPrevMinimum, fPrevMaximum; // a chart of a fixed size fills the form while maximised
    QMetaObject::Connection fPrevParentGone;
};

// The figures of a Qt chart as a table: for point series a column "Text" (the bottom axis's
// category label where it has one), then "X" and one column per series with the points' values;
// for bar series one row per category with one column per bar set. Given labels stand in for
// the axis's as the points' texts.
std::shared_ptr<MemTable> ChartFigures(QChart *chart, const QStringList &labels = {});
