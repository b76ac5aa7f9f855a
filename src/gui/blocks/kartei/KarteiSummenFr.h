#pragma once

#include "gui/blocks/kartei/KarteiFr.h"

class QCheckBox;

// One row per article (per branch with "Pro Filiale"), with summed quantities and amounts and
// their averages, in one page. The sales hub shows it on a tab; other areas' sums cards derive
// from it.
class TKarteiSummenFr : public TKarteiFr
{
    Q_OBJECT

public:
    explicit TKarteiSummenFr(QWidget *owner = nullptr);

    // A sort by the grid column (real index); the averages cannot be sorted by the server.
    void gridDataColumnSorted(int ACol, bool descending);
    void ToggleSecrets(bool aIsVisible) override;

    QCheckBox *chkMeine;
    QCheckBox *chkProFil;

protected:
    void PrepareSortierung() override;
    KarteiRules::TKarteiRequest ComposeRequest() override;
    TPageDemand SearchWork(const KarteiRules::TKarteiRequest &request) override;
    void ProcessResult(MemTable &ds) override;
    std::optional<int> VnrRestriction() const override;

private:
    // Set by a column sort: that search takes the column's order, not the group options'.
    bool fColumnSortPending = false;
};
