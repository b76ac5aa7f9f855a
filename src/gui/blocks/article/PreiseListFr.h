#pragma once

#include "gui/components/VelkoraFr.h"
#include "gui/framework/VelkoraInterfaces.h"
#include "platform/MemTable.h"
#include "platform/VirtualTableFunctions.h"

#include <QStringList>

#include <optional>

class QChart;
class QChartView;
class QHorizontalStackedBarSeries;
class QTabWidget;
class TZOQFGrid;

// The prices of one article in every price list of the firm: a table of current and normal
// gross, net, gross profit and margin per list ("Tabellen") and a horizontal bar of the current
// gross price per list ("Graph"), one colour per bar, the bars in the table's order from the top.
// Sorting the table by a column sorts the bars with it.
class TPreiseListFr : public TVelkoraFr, public IFrameDetail
{
    Q_OBJECT

public:
    explicit TPreiseListFr(QWidget *owner = nullptr);
    ~TPreiseListFr() override;

    // Loads the price lists of the article.
    void Init(int nr) override;
    bool FrameIsLoaded() override { return floaded; }
    // Shows price lists the caller already has.
    void Init(MemTable &ds);

    // Sorts the table by a field (the grid's header does this); without an order a second sort
    // on the same field reverses it.
    void SortBy(const QString &field, std::optional<TSort> order = {});
    // The labels of the bars from the top of the chart down.
    QStringList BarLabels() const;
    // The values of the bars from the top down.
    QList<double> BarValues() const;

    QTabWidget *TabControl1;
    TZOQFGrid *gridData;
    QChartView *ChartView1;
    QChart *Chart1;
    QHorizontalStackedBarSeries *Series1;
    MemTable VirtualTable1{QStringLiteral("VirtualTable1")};

private:
    void FillTable(MemTable &ds);
    void FillChart();
    void HeaderClicked(int section);

    bool floaded = false;
};
