#pragma once

#include "gui/components/VelkoraFr.h"
#include "gui/framework/VelkoraInterfaces.h"
#include "platform/MemTable.h"

#include <QStringList>

class QChart;
class QChartView;
class QCheckBox;
class QHorizontalStackedBarSeries;
class TZOQFGrid;

// What web shops ask for one article: one row per offer with price, currency, description,
// margin ("DB", confidential) and date, and a horizontal bar per offer below. Three switches add
// the store's own price lists, the retail group's prices and the current default price; they
// are kept in the article settings store for the next opening.
class TArtikelTivomarkMarktpreiseFr : public TVelkoraFr, public IFrameDetail, public ISecrets
{
    Q_OBJECT

public:
    struct TWebShop
    {
        QString url;
        QString name;
        double preis = 0;
    };

    explicit TArtikelTivomarkMarktpreiseFr(QWidget *owner = nullptr);
    ~TArtikelTivomarkMarktpreiseFr() override;

    // IFrameDetail: shows the offers of the article.
    void Init(int artnr) override;
    bool FrameIsLoaded() override { return fArtNr != 0; }
    // ISecrets: the "DB" column.
    void ToggleSecrets(bool aIsVisible) override;

    // A tap on a cell, counted as displayed (row 0 is the header): the "URL" cell of a data row
    // opens its offer's address when it is a web address.
    void CellTapped(int col, int row);
    // The bars from the top of the chart down: labels and values.
    QStringList BarLabels() const;
    QList<double> BarValues() const;
    const std::vector<TWebShop> &WebShops() const { return fWebShops; }

    QCheckBox *chkOwn = nullptr;
    QCheckBox *chkKorvanis = nullptr;
    QCheckBox *chkDefault = nullptr;
    TZOQFGrid *gridData = nullptr;
    QChartView *ChartView1 = nullptr;
    MemTable VirtualTable1{QStringLiteral("VirtualTable1")};

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void Load();
    void CheckChanged(QCheckBox *changed);
    void HeaderClicked(int section);
    void FillChart();

    int fArtNr = 0;
    std::vector<TWebShop> fWebShops;
    bool fSettingCheckBox = false;
    QChart *Chart1 = nullptr;
    QHorizontalStackedBarSeries *Series1 = nullptr;
};
