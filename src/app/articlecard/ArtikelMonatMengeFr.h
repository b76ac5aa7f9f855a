#pragma once

#include "gui/components/VelkoraFr.h"
#include "gui/framework/VelkoraInterfaces.h"
#include "platform/MemTable.h"

#include <array>

class QBarSeries;
class QChart;
class QChartView;
class QComboBox;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class TZOQFGrid;

// Twelve months of one article's sales in the current branch against the same months a year
// earlier: quantity ("V-Menge") or net turnover ("N-Umsatz"), per month, cumulated from the
// start month and cumulated back from the last month, as grids or bar charts. The server
// computes every figure; the screen chooses the start month, which the article settings keep.
class TArtikelMonatMengeFr : public TVelkoraFr, public IFrameDetail
{
    Q_OBJECT

public:
    enum class TDataType { dtMenge, dtUmsatz };
    enum TGrid { gridMengeVor, gridUmsatzVor, gridMengeRueck, gridUmsatzRueck, kGridCount };

    explicit TArtikelMonatMengeFr(QWidget *owner = nullptr);
    ~TArtikelMonatMengeFr() override;

    // IFrameDetail: the remembered start month, then the data.
    void Init(int artnr) override;
    bool FrameIsLoaded() override { return FArtNr != 0; }

    // "akt. Monat": whether it can be tapped now, and the tap.
    bool CurrentMonthTappable() const;
    void ToggleCurrentMonth();
    void SetDataType(TDataType type);
    void ShowCharts(bool charts);
    void ShowCumulated(bool cumulated);
    int StartMonth() const { return FCurrentMonth; }
    int StartYear() const { return FCurrentJahr; }
    // The values of a chart's two series (this year, previous year) in bar order.
    std::array<QList<double>, 2> ChartValues(int chart) const;
    TZOQFGrid *Grid(TGrid grid) const { return fGrids[grid]; }

    QComboBox *comboMonat = nullptr;
    QComboBox *comboJahr = nullptr;
    QPushButton *btnAktMonat = nullptr;
    QPushButton *btnMenge = nullptr, *btnUmsatz = nullptr;
    QPushButton *btnTabelle = nullptr, *btnChart = nullptr;
    QPushButton *btnProMonat = nullptr, *btnKumm = nullptr;
    QStackedWidget *fPages = nullptr;
    QTabWidget *TabControl1 = nullptr;
    MemTable VirtualTable1{QStringLiteral("VirtualTable1")};

private:
    void MonthOrYearChanged();
    void LoadData();
    void FillCharts();
    void RefreshGrids();

    int FArtNr = 0;
    int FCurrentMonth = 1;
    int FCurrentJahr = 2000;
    TDataType FDataType = TDataType::dtMenge;
    bool FIsIniting = false;
    bool FIsCurrentMonthIncluded = true;
    std::array<TZOQFGrid *, kGridCount> fGrids{};
    std::array<QChart *, 3> fCharts{};
    std::array<QBarSeries *, 3> fSeries{};
    std::array<QChartView *, 3> fChartViews{};
    QWidget *fChartTypeBar = nullptr;
};
