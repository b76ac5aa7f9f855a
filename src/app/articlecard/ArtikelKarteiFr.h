#pragma once

#include "doors/articlecard/ArtikelCardFrames.h"
#include "gui/blocks/kartei/KarteiFr.h"
#include "shared/ArtikelDSShared.h"

// The sales of one article over a period: the document positions that sold it, with customer,
// quantity, price and margin, as a grid, as a list and as the buyers on the map. The server
// answers the whole period at once, sorted by document number first.
class TArtikelKarteiFr : public TKarteiFr, public IArtikelKarteiScreen
{
    Q_OBJECT

public:
    static constexpr int kSortByRechnr = int(TArtikelKarteiOrderBy::akobRechnr);

    explicit TArtikelKarteiFr(QWidget *owner = nullptr);

    using TKarteiFr::Init;
    // The article's sales of the last aperiod days up to today; then the first search.
    void Init(int aartnr, int aperiod) override;

    int ArtNr() const { return fartnr; }

protected:
    KarteiRules::TKarteiRequest ComposeRequest() override;
    TPageDemand SearchWork(const KarteiRules::TKarteiRequest &request) override;
    std::function<std::unique_ptr<MemTable>()>
    GeoWork(const KarteiRules::TKarteiRequest &request) override;
    void ProcessResult(MemTable &ds) override;

private:
    int fartnr = 0;
};
