#pragma once

#include "gui/components/VelkoraFr.h"
#include "gui/framework/VelkoraInterfaces.h"
#include "platform/MemTable.h"

#include <QDate>
#include <QList>
#include <QPointF>

#include <vector>

class QChart;
class QChartView;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineSeries;
class QPushButton;
class QStackedWidget;
class TZOQFGrid;

// How the sale prices of one article developed over a period: one price list's gross prices
// (normal, promotion, current) and the gross prices actually charged, as two tables or as one
// line chart. The period starts as 1 January to today.
class TArtikelPreisentwicklungFr : public TVelkoraFr, public IFrameDetail
{
    Q_OBJECT

public:
    struct TPreisListe
    {
        int listennr = 0;
        QString name;
    };

    explicit TArtikelPreisentwicklungFr(QWidget *owner = nullptr);
    ~TArtikelPreisentwicklungFr() override;

    // IFrameDetail: the price lists of the article, then the first list's history.
    void Init(int artnr) override;
    bool FrameIsLoaded() override { return fArtNr != 0; }

    // The period the user chose in the period editor.
    void SetPeriod(const QDate &von, const QDate &bis);
    QDate Von() const { return fCurrentDateVon; }
    QDate Bis() const { return fCurrentDateBis; }
    // Sorts a grid's table by the field at a header section and redraws the chart.
    void SortGrid(TZOQFGrid *grid, int section);
    // The points of a line (0 normal, 1 promotion, 2 current, 3 actual sale prices) in order.
    QList<QPointF> LinePoints(int line) const;

    QComboBox *comboPreis = nullptr;
    QPushButton *btnTabellen = nullptr;
    QPushButton *btnGraph = nullptr;
    QPushButton *btnZeitraum = nullptr;
    QStackedWidget *TabControl1 = nullptr;
    TZOQFGrid *gridListenpreise = nullptr;
    TZOQFGrid *gridVerkaufspreise = nullptr;
    QChartView *ChartView1 = nullptr;
    MemTable VirtualTable1{QStringLiteral("VirtualTable1")};
    MemTable VirtualTable2{QStringLiteral("VirtualTable2")};

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void RefreshPeriodCaption();
    void ComboChange();
    void Load();
    void FillChart();
    void ArrangeGrids();
    void OpenPeriodEditor();

    int fArtNr = 0;
    int fPreislisteNr = 0;
    QDate fCurrentDateVon, fCurrentDateBis;
    std::vector<TPreisListe> fPreisListen;
    QChart *Chart1 = nullptr;
    std::vector<QLineSeries *> fLines;
    QGridLayout *fGridLayout = nullptr;
    QWidget *fListPanel = nullptr;
    QWidget *fSalesPanel = nullptr;
};
