#pragma once

#include "app/analytics/AnalyseChartFr.h"
#include "shared/AuswertungDSShared.h"

#include <QColor>

#include <functional>

class MemTable;
class QBarCategoryAxis;
class QBarSet;
class QLineSeries;
class QPieSeries;
class QValueAxis;

// The charts of the period charts screen. Five show this year's month figures against the
// previous year, labelled with the months' long names on the bottom axis; three show a group's
// share of turnover per quarter, per month and for the year, and load themselves.

// A chart of month rows ("monat" 1 to 12), filled from the month figures (PeriodenCharts) or
// from the stock turnover (Lagerumschlag).
class TMonthChartBaseFr : public TAnalyseChartFr
{
    Q_OBJECT

public:
    using TAnalyseChartFr::TAnalyseChartFr;

    // Loads the chart's figures of the group (level 0: all groups) for firm and branch; the
    // period charts screen loads them once for several charts instead.
    void Init(TGruppenLevelAllesGruppe level, int id, int firma, int filiale);
    virtual void Init(MemTable &ds) = 0;
    // Whether the chart shows the stock turnover rather than the month figures.
    virtual bool ShowsStockTurnover() const { return false; }

protected:
    // Clears the series, walks the rows (appending each month's name to axislabels) and labels
    // the bottom axis with them.
    void FillMonths(MemTable &ds, const std::function<void(MemTable &row, int index)> &row);
    QBarCategoryAxis *fbottom = nullptr;
    QValueAxis *fleft = nullptr;

private:
    virtual void ClearSeries() = 0;
    virtual void FitAxis() = 0;
};

// Two lines, this year and the previous year.
class TYearLinesChartFr : public TMonthChartBaseFr
{
    Q_OBJECT

public:
    TYearLinesChartFr(QWidget *owner, const QString &title, const char *field,
                      const char *previousField, bool pointers, bool marks);
    using TMonthChartBaseFr::Init;
    void Init(MemTable &ds) override;

    QLineSeries *SeriesJahr;
    QLineSeries *SeriesVorjahr;

private:
    void ClearSeries() override;
    void FitAxis() override;
    const char *ffield;
    const char *fpreviousField;
};

// "Preisentwicklung": price development with circle pointers and value marks.
class TPreisentChartFr : public TYearLinesChartFr
{
    Q_OBJECT

public:
    explicit TPreisentChartFr(QWidget *owner = nullptr);
};

// "DB": contribution margin, plain lines.
class TDBChartFr : public TYearLinesChartFr
{
    Q_OBJECT

public:
    explicit TDBChartFr(QWidget *owner = nullptr);
};

// "Lagerumschlag": stock turnover, value marks on every third point.
class TLagumschChartFr : public TYearLinesChartFr
{
    Q_OBJECT

public:
    explicit TLagumschChartFr(QWidget *owner = nullptr);
    bool ShowsStockTurnover() const override { return true; }
    bool ShowVorjahr() const;
    void SetShowVorjahr(bool value);
    // The colour of the marks (the period charts screen draws them in white).
    void SetMarksColor(const QColor &color);
};

// Bars per month: "Umsatz" (this year and the previous year) or "Umsatzveränderung in %".
class TMonthBarsChartFr : public TMonthChartBaseFr
{
    Q_OBJECT

public:
    struct TBar
    {
        QString name;
        quint32 argb;
        const char *field;
    };
    TMonthBarsChartFr(QWidget *owner, const QString &title, bool legend, const QList<TBar> &bars);
    using TMonthChartBaseFr::Init;
    void Init(MemTable &ds) override;

    QList<QBarSet *> Sets;

private:
    void ClearSeries() override;
    void FitAxis() override;
    QList<TBar> fbars;
};

class TUmsatzChartFr : public TMonthBarsChartFr
{
    Q_OBJECT

public:
    explicit TUmsatzChartFr(QWidget *owner = nullptr);
};

class TUmsatzVerChartFr : public TMonthBarsChartFr
{
    Q_OBJECT

public:
    explicit TUmsatzVerChartFr(QWidget *owner = nullptr);
};

// "Umsatzanteil" per quarter or per month as bars in the kind's colour; the title names the
// kind.
class TUmsaantChartFr : public TAnalyseChartFr
{
    Q_OBJECT

public:
    explicit TUmsaantChartFr(QWidget *owner = nullptr);

    // Loads the shares of the group (nonalleslevel 0 business area to 3 goods group).
    void Init(TPeriodenUmsatzanteilTyp typ, int level, int id, int firma, int filiale);
    void Init(MemTable &ds);

    TPeriodenUmsatzanteilTyp fCurrentTyp = TPeriodenUmsatzanteilTyp::putQuartal;
    QBarSet *Series1;

private:
    QString fbaseTitle;
    QBarCategoryAxis *fbottom;
    QValueAxis *fleft;
};

// "Umsatzanteil" of the year as a pie: the share labelled with its rounded percentage, and the
// rest of the hundred unlabelled; nothing for a share of 0.
class TUmsaantPieChartFr : public TAnalyseChartFr
{
    Q_OBJECT

public:
    explicit TUmsaantPieChartFr(QWidget *owner = nullptr);

    void Init(int level, int id, int firma, int filiale);
    void Init(MemTable &ds);

    QPieSeries *Series1;

private:
};

// The label of a year share: the share rounded half to even, then " %".
QString ShareLabel(double share);
