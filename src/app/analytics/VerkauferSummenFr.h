#pragma once

#include "gui/blocks/kartei/KarteiFr.h"

// The card-index list per salesperson: the salespeople with their net and gross sales for the
// period, group, document types and branches, and beside them the sales positions of the one the
// user taps (the position grid's columns and order codes). The sales hub shows it on a tab.
class TVerkauferSummenFr : public TKarteiFr
{
    Q_OBJECT

public:
    explicit TVerkauferSummenFr(QWidget *owner = nullptr);

    void LoadVerkaufer();
    void lvVerkauferItemClick(int index);
    void btnVerkauferClick();
    void gridDataColumnSorted(int ACol, bool descending);

    bool FIsSelectingVerkaufer = false;
    TMListView *lvVerkaufer;
    QPushButton *btnVerkaufer;

protected:
    void StartSearch() override { LoadVerkaufer(); }
    void LoadExtraData() override;
    TPageDemand SearchWork(const KarteiRules::TKarteiRequest &request) override;
    void ProcessResult(MemTable &ds) override;
    std::function<std::unique_ptr<MemTable>()>
    GeoWork(const KarteiRules::TKarteiRequest &request) override;

private:
    void CreateItem(const QString &komName, double netto, double brutto, int vnr);
    void PaintItem(QPainter *painter, const QRect &rect, int index);
};
