#pragma once

#include "gui/blocks/article/StockRules.h"
#include "gui/components/VelkoraFr.h"
#include "gui/framework/VelkoraInterfaces.h"
#include "platform/MemTable.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class TZOQFGrid;
class TZoqGridBase;
struct TCellLayout;

// The stock of one article in every branch of a firm ("Filialübersicht"): a compact and an
// extended view of the branches (one table behind both) and a view per store, which is loaded
// the first time its tab is shown. The user's own branch is bold, stock that can be sold at once
// is green, the age of the stock is a bar behind its figure, confidential figures follow the
// "rohdbvisibility" switch, and the two transfer buttons check the user's right for the
// selected branch (a transfer itself is not booked from here).
class TBestaendeFr : public TVelkoraFr, public IFrameDetail, public ISecrets
{
    Q_OBJECT

public:
    explicit TBestaendeFr(QWidget *owner = nullptr);
    ~TBestaendeFr() override;

    // Loads the firms and with them the article's stock; the transfer rights once per frame.
    void Init(int nr) override;
    bool FrameIsLoaded() override { return floaded; }
    // Shows or hides the purchase price, stock value, margin and gross profit columns.
    void ToggleSecrets(bool aIsVisible) override;

    void btnUmlagernAnClick();
    void btnUmlagernVonClick();

    // The scale of the stock-age bars of the current table.
    const StockRules::TStockAgeScale &LBAlterScale() const { return fLBAlterScale; }
    int ArtNr() const { return FArtNr; }

    QComboBox *cbFirmen;
    QPushButton *btnUmlagernAn;
    QPushButton *btnUmlagernVon;
    QTabWidget *TabControl1;
    TZOQFGrid *gridDataKompakt;
    TZOQFGrid *gridData;
    TZOQFGrid *gridLager;
    MemTable vtData{QStringLiteral("vtData")};
    MemTable vtLager{QStringLiteral("vtLager")};
    MemTable vtFirmen{QStringLiteral("vtFirmen")};
    MemTable vtUmlagerungRights{QStringLiteral("vtUmlagerungRights")};

private:
    void LoadFirmen();
    void FillFirmen(MemTable &firms, bool alleErlaubt);
    void LoadUmlagerungRights();
    void LoadData();
    void ShowData(MemTable *res);
    void LoadLager();
    void TabChanged(int index);
    // Bold own branch and green available stock, for every grid from its own table.
    void CellLayout(TZoqGridBase *grid, int col, int row, TCellLayout &layout) const;
    void DrawStockAge(QPainter *painter, const QRectF &rect, int col, int row) const;
    // The branch of the selected row of the extended view; false without one.
    bool SelectedFiliale(int &filiale) const;
    void CheckTransfer(StockRules::TTransferDirection direction);
    bool RohDBVisible() const;

    bool floaded = false;
    bool fLagerRequested = false;
    bool fRightsRequested = false;
    StockRules::TTransferRights fRights;
    StockRules::TStockAgeScale fLBAlterScale;
    int FArtNr = 0;
};
