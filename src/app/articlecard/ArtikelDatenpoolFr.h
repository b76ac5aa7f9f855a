#pragma once

#include "gui/components/VelkoraFr.h"
#include "gui/framework/VelkoraInterfaces.h"
#include "platform/MemTable.h"

#include <QStringList>

#include <vector>

class QChart;
class QChartView;
class QGridLayout;
class QHorizontalStackedBarSeries;
class QPushButton;
class QTabWidget;
class TZOQFGrid;

// What other businesses report about one article (the data pool): per company and place its
// stock, sale prices and sales over 30 to 180 days, as a sortable table ("Daten") and as one bar
// chart per figure ("Graphiken") over the companies that take part in the charts.
class TArtikelDatenpoolFr : public TVelkoraFr, public IFrameDetail
{
    Q_OBJECT

public:
    static constexpr int kChartHeight = 350;

    explicit TArtikelDatenpoolFr(QWidget *owner = nullptr);
    ~TArtikelDatenpoolFr() override;

    // IFrameDetail: one column of charts, then the data.
    void Init(int artnr) override;
    bool FrameIsLoaded() override { return fArtNr != 0; }

    // "Layout ändern": one or two columns of charts.
    void ToggleLayout();
    bool TwoColumns() const { return f2ColumnsLay; }
    // Sorts by the field of a grid column: rows in the charts first.
    void SortBy(int section);
    int ChartCount() const { return int(fCharts.size()); }
    QString ChartTitle(int chart) const;
    QStringList ChartLabels(int chart) const;
    QList<double> ChartValues(int chart) const;
    QSize ChartSize(int chart) const;

    QTabWidget *TabControl1 = nullptr;
    TZOQFGrid *gridData = nullptr;
    QPushButton *btnLayout = nullptr;
    QWidget *fChartsBox = nullptr;
    MemTable VirtualTable1{QStringLiteral("VirtualTable1")};

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void Load();
    void BuildCharts();
    void ArrangeCharts();
    void AdjustGridLayout();
    int ScreenWidth() const;

    int fArtNr = 0;
    bool f2ColumnsLay = false;
    bool fIsFirstColumnTooBig = false;
    int fChartHeight = kChartHeight;
    struct TChart
    {
        QChart *chart;
        QChartView *view;
        QHorizontalStackedBarSeries *series;
    };
    std::vector<TChart> fCharts;
    QGridLayout *fChartsLayout = nullptr;
};
