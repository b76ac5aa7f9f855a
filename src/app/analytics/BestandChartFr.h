#pragma once

#include "app/analytics/ChartLoad.h"
#include "doors/analytics/AnalyticsDoor.h"
#include "gui/components/VelkoraFr.h"

#include <QString>

class QChart;
class QChartView;
class QGraphicsSimpleTextItem;
class QHorizontalPercentBarSeries;
class QScrollArea;
class QVBoxLayout;

// The age-structure bar of one sub-group, drawn with its name in the left margin and the age
// classes' texts in black. Reads the items of its screen (not owned), which outlive it.
class TAgeBarImage : public QWidget
{
    Q_OBJECT

public:
    TAgeBarImage(int groupId, const TAlterstrItems *items, QWidget *parent);
    int GroupId() const { return fgroupId; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int fgroupId;
    const TAlterstrItems *fitems;
};

// "Alterstruktur" of the ad-hoc analyses: the stock of one product group by age class as one
// bar stacked to 100 % (one bar set per age class, only the first three in the legend), and
// below it one age-structure bar per sub-group. GUI thread only.
class TBestandChartFr : public TVelkoraFr, public IBestandChartScreen
{
    Q_OBJECT

public:
    // Only the first age classes appear in the legend; the rest would crowd a phone's width.
    static constexpr int kLegendClasses = 3;

    explicit TBestandChartFr(QWidget *owner = nullptr);
    ~TBestandChartFr() override;

    void Init(int level, int id, const QString &acaption) override;

    QChartView *Chart1;
    QHorizontalPercentBarSeries *Series() const { return fseries; }
    // The texts on the bar, one per age class: the class's "wert".
    QStringList MarkTexts() const;
    // The bars of the sub-groups, top to bottom.
    QList<TAgeBarImage *> Bars() const;
    QWidget *Rectangle1;

private:
    void FillAgeClasses(MemTable &ds);
    void ShowSubGroupBars();
    // Puts each mark in the middle of its part of the bar.
    void PlaceMarks();

    QString fcaption;
    TAlterstrItems ls;
    QHorizontalPercentBarSeries *fseries = nullptr;
    QList<QGraphicsSimpleTextItem *> fmarks; // owned by the chart
    QScrollArea *fbarScroll;
    QVBoxLayout *fbarLayout;
    TLatestLoad fclassLoads;
    int fsubGroupLoad = 0;
};
