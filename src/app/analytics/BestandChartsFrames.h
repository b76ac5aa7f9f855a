#pragma once

#include "app/analytics/AnalyseChartFr.h"
#include "shared/AuswertungDSShared.h"

class MemTable;
class QBarCategoryAxis;
class QBarSet;
class QHorizontalBarSeries;
class QHorizontalPercentBarSeries;
class QHorizontalStackedBarSeries;
class QBarSeries;
class QLineSeries;
class QValueAxis;

// The eight charts of stock against quantity sold: four by make (FabA to FabD) and four by price
// group (PreisA to PreisD). Each is filled from a data set of its kind walked from the first
// record; the stock charts screen loads the data sets and hands them over.

// What a stock chart shows, which also decides what its own load asks the server for.
enum class TBestandFigures { Fabrikat, Preisgruppen, Abweichung };

class TBestandChartBaseFr : public TAnalyseChartFr
{
    Q_OBJECT

public:
    using TAnalyseChartFr::TAnalyseChartFr;

    // Loads the chart's kind of figures for the session's branch over the ranking period: the
    // makes with the group level, the price groups and their stock deviation with the group level
    // less one (a price-group level). The stock charts screen loads for its period instead.
    void Init(int level, int id, TArtikelrankingTage tage);
    virtual void Init(MemTable &ds) = 0;
    virtual TBestandFigures Figures() const = 0;

protected:
    // axislabels gets one entry per row; the axis shows them at positions 0 to count - 1.
    void LabelRows(QBarCategoryAxis *axis, int count);

private:
};

// "Verkauft/Bestand": sold ÷ stock per make.
class TFabBestChartAFr : public TBestandChartBaseFr
{
    Q_OBJECT

public:
    explicit TFabBestChartAFr(QWidget *owner = nullptr);
    using TBestandChartBaseFr::Init;
    void Init(MemTable &ds) override;
    TBestandFigures Figures() const override { return TBestandFigures::Fabrikat; }

    QBarSet *Series1;

private:
    QBarCategoryAxis *fleft;
    QValueAxis *fbottom;
};

// "Bestand/Verkauft+Bestand": stock ÷ sold (narrow bars) over the stock on the top axis.
class TFabBestChartBFr : public TBestandChartBaseFr
{
    Q_OBJECT

public:
    explicit TFabBestChartBFr(QWidget *owner = nullptr);
    using TBestandChartBaseFr::Init;
    void Init(MemTable &ds) override;
    TBestandFigures Figures() const override { return TBestandFigures::Fabrikat; }

    QBarSet *Series2;
    QBarSet *Series3;

private:
    QBarCategoryAxis *fleft;
    QValueAxis *fbottom;
    QValueAxis *ftop;
};

// Quantity sold and stock of each make, stacked to 100 %.
class TFabBestChartCFr : public TBestandChartBaseFr
{
    Q_OBJECT

public:
    explicit TFabBestChartCFr(QWidget *owner = nullptr);
    using TBestandChartBaseFr::Init;
    void Init(MemTable &ds) override;
    TBestandFigures Figures() const override { return TBestandFigures::Fabrikat; }

    QBarSet *Series4;
    QBarSet *Series5;

private:
    QBarCategoryAxis *fleft;
};

// One stacked bar set per make (totals row left out): its stock at "Bestandmenge", its quantity
// sold at "V-Menge".
class TFabBestChartDFr : public TBestandChartBaseFr
{
    Q_OBJECT

public:
    explicit TFabBestChartDFr(QWidget *owner = nullptr);
    using TBestandChartBaseFr::Init;
    void Init(MemTable &ds) override;
    TBestandFigures Figures() const override { return TBestandFigures::Fabrikat; }

    QHorizontalStackedBarSeries *Series() const { return fseries; }

private:
    QHorizontalStackedBarSeries *fseries;
    QBarCategoryAxis *fleft;
    QValueAxis *fbottom;
};

// "Bestandabweichung PG": the stock deviation of each price group (totals row left out).
class TPreisBestChartAFr : public TBestandChartBaseFr
{
    Q_OBJECT

public:
    explicit TPreisBestChartAFr(QWidget *owner = nullptr);
    using TBestandChartBaseFr::Init;
    void Init(MemTable &ds) override;
    TBestandFigures Figures() const override { return TBestandFigures::Abweichung; }

    QBarSet *Series1;

private:
    QBarCategoryAxis *fbottom;
    QValueAxis *fleft;
};

// "Bestand/Verkauft+Bestand ": stock ÷ sold over the stock on the top axis, per price group.
class TPreisBestChartBFr : public TBestandChartBaseFr
{
    Q_OBJECT

public:
    explicit TPreisBestChartBFr(QWidget *owner = nullptr);
    using TBestandChartBaseFr::Init;
    void Init(MemTable &ds) override;
    TBestandFigures Figures() const override { return TBestandFigures::Preisgruppen; }

    QBarSet *Series2;
    QBarSet *Series3;

private:
    QBarCategoryAxis *fleft;
    QValueAxis *fbottom;
    QValueAxis *ftop;
};

// Quantity sold and stock of each price group, stacked to 100 %.
class TPreisBestChartCFr : public TBestandChartBaseFr
{
    Q_OBJECT

public:
    explicit TPreisBestChartCFr(QWidget *owner = nullptr);
    using TBestandChartBaseFr::Init;
    void Init(MemTable &ds) override;
    TBestandFigures Figures() const override { return TBestandFigures::Preisgruppen; }

    QBarSet *Series4;
    QBarSet *Series5;

private:
    QBarCategoryAxis *fleft;
};

// Quantity sold as bars and stock as a line per price group (totals row left out).
class TPreisBestChartDFr : public TBestandChartBaseFr
{
    Q_OBJECT

public:
    explicit TPreisBestChartDFr(QWidget *owner = nullptr);
    using TBestandChartBaseFr::Init;
    void Init(MemTable &ds) override;
    TBestandFigures Figures() const override { return TBestandFigures::Preisgruppen; }

    QBarSet *Series2;
    QLineSeries *Series1;

private:
    QBarCategoryAxis *fbottom;
    QValueAxis *fleft;
};
