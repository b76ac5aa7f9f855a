#pragma once

#include "doors/articlecard/ArtikelCardFrames.h"
#include "gui/blocks/kartei/KarteiFr.h"
#include "shared/ArtikelDSShared.h"
#include "shared/VelkoraTypen.h"

#include <vector>

// The procurement history of one article in the session's branch over a period: the purchase
// movements (receipts, orders, order wishes, price requests and the other kinds) page by page,
// filtered by the pressed kind buttons. A row's document opens the purchase document. The
// server returns fifteen columns in the order of its sort keys, so a column's position is its
// sort key.
class TBeschaffungKarteiFr : public TKarteiFr, public IBeschaffungKarteiScreen
{
    Q_OBJECT

public:
    static constexpr int kPageLength = 100;
    static constexpr int kKindButtonWidth = 100;
    static constexpr int kDays = 90;

    explicit TBeschaffungKarteiFr(QWidget *owner = nullptr);

    // The kind buttons in their order.
    static const std::vector<TEinkaufsArt> &Kinds();
    // The sort key of grid column 0 to 14; any other column raises "Column Index Falsch!".
    static TArtikelBeschaffungNeuOrderBy SortKeyOfColumn(int ACol);

    using TKarteiFr::Init;
    // That kind alone pressed, the last 90 days up to today; then the first search.
    void Init(int aartnr, TEinkaufsArt atyp) override;
    // A sort by grid column ACol, then a search from the first page.
    void gridDataColumnSorted(int ACol, bool descending);

    int ArtNr() const { return fartnr; }

protected:
    void AddTypButtons() override;
    KarteiRules::TKarteiRequest ComposeRequest() override;
    TPageDemand SearchWork(const KarteiRules::TKarteiRequest &request) override;
    void ProcessResult(MemTable &ds) override;

private:
    int fartnr = 0;
};
