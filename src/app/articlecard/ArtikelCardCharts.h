#pragma once

#include "app/articlecard/ArtikelCardChartView.h"
#include "platform/MemTable.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <map>
#include <memory>
#include <vector>

class TChartData;
class QListWidgetItem;
class QWidget;
class TArtikelCardHistoryPager;
class TArtikelDetailNewFr;
class TMainOptionsFr;

// The small comparison charts in the figure cells of the card's "Kompakt" and "Erweitert" tabs:
// the articles of the shown article's goods group drawn as bars (gross price, profit, margin,
// stock, orders, quantities, stock age), a turnover pie and two rank lists, with the shown
// article highlighted. A chart maximised over the card takes taps: a bar opens a new card that
// swipes through the chart's articles in the chart's order.
//
// The card owns one; it builds the charts into the card's cells, holds their tables and draws
// them. The card's chart operations (LoadCharts, ChartMaximized, ...) drive it.
class TArtikelCardCharts
{
public:
    // What a chart shows and where its rows come from.
    enum class TKind { Bars, Pie, RankList };
    enum TTable { vtGroup, vt90, vtAge, vtTurnover, vtRanks, vt30, vt60, kTableCount };
    struct TChartDef
    {
        const char *name; // "Chart10"
        bool erweitert;   // the tab
        const char *cell; // the cell's caption
        TKind kind;
        TTable table;
        const char *field; // the drawn field
    };
    // One bar, slice or rank segment as drawn: for tests and the tap.
    using TBar = TCardChartBar;
    static const std::vector<TChartDef> &Defs();

    explicit TArtikelCardCharts(TArtikelDetailNewFr &card);
    ~TArtikelCardCharts();

    TArtikelCardChartView *View(const QString &name) const;
    const TChartDef &DefOf(const TArtikelCardChartView *view) const;
    QList<TArtikelCardChartView *> Views() const;
    // The bars of a chart in drawing order (left to right, the pie's slices in order, the rank
    // list's segments in order).
    QList<TBar> Bars(const QString &name) const;
    // The order field a group chart was drawn in; empty for the others.
    QString OrderField(const QString &name) const { return fOrderFields.value(name); }
    MemTable &Table(TTable table) { return *fTables[table]; }

    // Fills the tables from the seven answers (null: no rows) and draws every chart.
    struct TShownArticle
    {
        int artnr = 0;
        double verfbestand = 0, brutto = 0, rohertrag = 0, db = 0;
        QString artbez;
    };
    void Show(std::array<MemTable *, kTableCount> answers, const TShownArticle &article,
              bool orderByBrutto);
    void SetVisible(bool visible, bool rohdb);
    // A chart's title, which shows while the chart is maximised (a cell has no room for it).
    void SetTitle(const QString &name, const QString &title);
    QString Title(const QString &name) const { return fTitles.value(name); }
    // Axes, value marks and title of a maximised chart, or none in its cell.
    void SetMaximizedLook(TArtikelCardChartView *view, bool maximized, bool rohdb);

    // The main-options entries "Benchmark " and " - Nach Brutto sortieren ".
    void AddOptions(TMainOptionsFr *options, bool visible, bool orderByBrutto);
    QListWidgetItem *VisibilityItem() const { return fVisibilityItem.get(); }
    QListWidgetItem *OrderItem() const { return fOrderItem.get(); }

    // The sales history by month and by week, on a pager in the "Top Roh" cell of "Erweitert".
    // The card fills them but does not show them.
    void BindHistory(bool months, const TChartData *data);
    QStringList HistoryLabels(bool months) const;
    TArtikelCardHistoryPager *HistoryPager() const { return fHistory; }

    // Puts a maximised chart back into its cell.
    void ReturnHome(TArtikelCardChartView *view);
    // Whether the chart sits in its cell.
    bool AtHome(const TArtikelCardChartView *view) const;
    // A chart's bars as the table its menu's "Grid" shows: label, article and value.
    static std::shared_ptr<MemTable> BarFigures(const QList<TBar> &bars);

private:
    void Build();
    void AttachMenu(TArtikelCardChartView *view);
    void DrawField(const QString &name, MemTable &table, const QString &field, int shownArtnr);
    // The table's rows in its current order, or from the last row to the first.
    static QList<TBar> RowsAsBars(MemTable &table, const QString &field, int shownArtnr,
                                  bool lastFirst);

    TArtikelDetailNewFr &fCard;
    std::map<QString, TArtikelCardChartView *> fViews;
    QMap<TArtikelCardChartView *, QWidget *> fHomes;
    QMap<QString, QString> fOrderFields;
    QMap<QString, QString> fTitles;
    std::array<std::unique_ptr<MemTable>, kTableCount> fTables;
    TArtikelCardHistoryPager *fHistory = nullptr; // owned by its cell
    QPointer<TMainOptionsFr> fOptions;
    std::unique_ptr<QListWidgetItem> fVisibilityItem, fOrderItem;
};
