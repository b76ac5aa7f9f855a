#pragma once

#include "gui/components/VelkoraFr.h"

#include <QPointF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QAbstractAxis;
class QCategoryAxis;
class QChart;
class QChartView;
class QXYSeries;

// The base of the analytics chart frames: one Qt chart in a view that fills the frame, set up for
// touch (buffered drawing, pinch to zoom, no panning by the wheel) and given the chart menu, a
// list of replacement axis labels, and the way from a tapped point that stands for an article to
// that article's card.
//
// A descendant adds its series and axes to Chart() in its constructor, starts its load in an
// Init with the chart's parameters (one background call whose completion calls its Init with the
// data set) and fills the series there; hosts that load one data set for several charts call
// only the latter. A descendant whose points stand for articles connects their tap signals and
// calls LoadArtikelDetail with the point's article. GUI thread only.
class TAnalyseChartFr : public TVelkoraFr
{
    Q_OBJECT

public:
    explicit TAnalyseChartFr(QWidget *owner = nullptr);
    // With a chart of a special kind (a QPolarChart), which the frame takes over.
    TAnalyseChartFr(QWidget *owner, QChart *ownChart);
    ~TAnalyseChartFr() override;

    // The frame's chart view (a child of the frame) and the chart in it.
    QChartView *GetChart() const { return chart; }
    QChart *Chart() const;

    // Whether the last fill gave the chart something to draw. A chart that draws its figures
    // itself instead of in series says so.
    virtual bool IsFilled() const;

    // Opens the article card on one article, unless fDisableGotoArtDetail is set. A chart that
    // fills the main form goes back into its frame first.
    void LoadArtikelDetail(int AArtNr);

    // The text of the axis label for point ValueIndex: its entry of axislabels when there is
    // one, else LabelText (the chart's own text).
    QString chartGetAxisLabel(int ValueIndex, const QString &LabelText) const;
    // Labels the points 0 .. ownLabels.size() - 1 on axis, point i at position i: a
    // QBarCategoryAxis gets one category per point, a QCategoryAxis one band per point centred on
    // its position. Each label reads chartGetAxisLabel(i, ownLabels[i]); equal texts stay apart.
    void ApplyAxisLabels(QAbstractAxis *axis, const QStringList &ownLabels) const;

    // Puts labels on axis as its only bands, in one change: the first band starts at start,
    // band i ends at firstEnd + i * step. Band by band the chart laid the axis out again after
    // each one, measuring every label so far, which took seconds for a few thousand labels.
    static void ReplaceBands(QCategoryAxis *axis, double start, const QStringList &labels,
                             double firstEnd, double step);
    // The labels as given, equal texts kept apart by invisible marks (Qt's category axes keep
    // one entry per text).
    static QStringList DistinctLabels(const QStringList &labels);
    // The index of the series' point nearest to a tapped value, -1 when it has none.
    static int PointIndexAt(const QXYSeries *series, const QPointF &value);

    // When set, a tapped point opens nothing. Host screens switch it.
    bool fDisableGotoArtDetail = false;
    // One label per point, in point order, filled by descendants that label an axis. It is not
    // cleared on reload: a reload brings the same labels in the same order.
    QStringList axislabels;

protected:
    // One background load of this chart: fetch runs on a worker thread (it may use only
    // ClientModule2 and what it captured), fill gets its answer on the GUI thread. Only the
    // latest load of the frame fills: an earlier answer that arrives late is dropped. A failure
    // is shown by the caller and leaves the chart as it was.
    template<class T>
    void LoadChart(std::function<std::unique_ptr<T>()> fetch, std::function<void(T &)> fill,
                   const QString &workname);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SetupChart(QChartView *view);

    QChartView *chart = nullptr; // child of the frame
    quint64 fLoad = 0;           // the latest load's number
};

template<class T>
void TAnalyseChartFr::LoadChart(std::function<std::unique_ptr<T>()> fetch,
                                std::function<void(T &)> fill, const QString &workname)
{
    const quint64 load = ++fLoad;
    Call<T>([fetch = std::move(fetch)](int) { return fetch(); },
            [this, load, fill = std::move(fill)](T *result) {
                if (load == fLoad && result)
                    fill(*result);
            },
            workname);
}
