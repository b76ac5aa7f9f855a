#pragma once

#include "gui/blocks/kartei/KarteiFr.h"

class QCheckBox;

// One row per sales-document position, 100 to a page, sortable by column or by the group
// options, with the value filters of the group options, the "Meine" switch and the customer map.
// The sales hub shows it on a tab, the turnover detail for one group; other areas' position cards
// derive from it.
class TKarteiPositionFr : public TKarteiFr
{
    Q_OBJECT

public:
    static constexpr int kPageLength = 100;

    explicit TKarteiPositionFr(QWidget *owner = nullptr);

    // A sort by the grid column (real index): its code goes to the server for this search, and
    // into the group options for the later ones.
    void gridDataColumnSorted(int ACol, bool descending);

    bool FIsSortingByOption = true;
    QCheckBox *chkMeine;

protected:
    void PrepareSortierung() override;
    TPageDemand SearchWork(const KarteiRules::TKarteiRequest &request) override;
    void ProcessResult(MemTable &ds) override;
    std::function<std::unique_ptr<MemTable>()>
    GeoWork(const KarteiRules::TKarteiRequest &request) override;
    std::optional<int> VnrRestriction() const override;
};
