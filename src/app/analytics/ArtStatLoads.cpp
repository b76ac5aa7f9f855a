/*
 * Sends one article statistics request, plain or filtered by the request's own flag, and looks up
 * day counts of ranking periods.
 */
#include "app/analytics/ArtStatLoads.h"

#include "api/ClientModule2.h"
#include "shared/AuswertungDSShared.h"

QString TArtStatRequest::MethodName() const
{
    return filtered ? QStringLiteral("ArtikelstatistikenFilter")
                    : QStringLiteral("Artikelstatistiken");
}

std::unique_ptr<MemTable> FetchArtikelstatistiken(const TArtStatRequest &r)
{
    auto *proxy = ClientModule2->GetAuswertungMethodsDMClient();
    // The plain call carries no filter flags, so any that are set have no effect here.
    if (!r.filtered)
        return proxy->Artikelstatistiken(r.level, r.id, r.top, r.filiale, r.tage, r.orderby);
    return proxy->ArtikelstatistikenFilter(r.level, r.id, r.top, r.filiale, r.tage, r.orderby,
                                           r.numsatzfilter, r.bestandfilter, r.verfbestandfilter,
                                           r.mengefilter, r.lbalterfilter);
}

int RankingDayCount(int tage)
{
    // The range check comes first because the cast would turn -1 into a huge index.
    return tage >= 0 && tage < int(ArtikelrankingTage.size()) ? ArtikelrankingTage[size_t(tage)]
                                                              : 0;
}
