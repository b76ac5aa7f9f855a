/*
 * Shows the sales of one article over a period, on top of a base screen that runs the searches.
 * Init stores the article, sets the period and only then hands over to the base. ComposeRequest
 * adds the article and the chosen firms to the base's request, and SearchWork and GeoWork each
 * wrap such a request in a callable that asks the server, one for the sales, one for the buyers'
 * positions. ProcessResult appends a sales answer to the table and formats its fields the first
 * time.
 */
#include "app/articlecard/ArtikelKarteiFr.h"

#include "api/ClientModule2.h"
#include "framework/PeriodRules.h"
#include "gui/blocks/pickers/KarteiOptions.h"
#include "gui/components/Grids.h"
#include "shared/AuswertungDSShared.h"
#include "shared/BaseDSShared.h"

TArtikelKarteiFr::TArtikelKarteiFr(QWidget *owner)
    : TKarteiFr(owner)
{
    FOrderBy = kSortByRechnr;
    ShowListTab(tabListe);
    gridData->SetColumns({{QStringLiteral("rechnr"), QStringLiteral("Beleg-Nr.")},
                          {QStringLiteral("art"), QStringLiteral("Belegart")},
                          {QStringLiteral("vdatum"), QStringLiteral("Datum")},
                          {QStringLiteral("filiale"), QStringLiteral("Filiale")},
                          {QStringLiteral("erledigt"), QStringLiteral("Erledigt")},
                          {QStringLiteral("lieferart"), QStringLiteral("W.Aus.")},
                          {QStringLiteral("nachname"), QStringLiteral("Name")},
                          {QStringLiteral("vorname"), QStringLiteral("Vorname")},
                          {QStringLiteral("menge"), QStringLiteral("Menge")},
                          {QStringLiteral("brutto"), QStringLiteral("Brutto")},
                          {QStringLiteral("netto"), QStringLiteral("Netto")},
                          {QStringLiteral("nabw"), QStringLiteral("N-Abw.")},
                          {QStringLiteral("erohertrag"), QStringLiteral("Rohertrag")},
                          {QStringLiteral("db"), QStringLiteral("DB")},
                          {QStringLiteral("vnr"), QStringLiteral("V.-Nr.")},
                          {QStringLiteral("strasse"), QStringLiteral("Straße")},
                          {QStringLiteral("plz"), QStringLiteral("PLZ")},
                          {QStringLiteral("ort"), QStringLiteral("Ort")},
                          {QStringLiteral("land"), QStringLiteral("Land")},
                          {QStringLiteral("kundnr"), QStringLiteral("Kd.-Nr.")}});
    ToggleSecrets(RohDBVisible());
}

void TArtikelKarteiFr::Init(int aartnr, int aperiod)
{
    // Article and period are in place before the base's Init starts the first search.
    fartnr = aartnr;
    const QDate today = PeriodRules::Today();
    // Both ends carry midnight, because an empty QTime on a valid date counts as 00:00. With
    // aperiod 30 on 31 March the period runs from 1 March to 31 March; with 0 both ends are today.
    SetOpenerPeriod(QDateTime(today.addDays(-aperiod), QTime()), QDateTime(today, QTime()));
    TKarteiFr::Init();
}

KarteiRules::TKarteiRequest TArtikelKarteiFr::ComposeRequest()
{
    KarteiRules::TKarteiRequest r = TKarteiFr::ComposeRequest();
    r.artnr = fartnr;
    // Read anew for each request, so a changed choice of firms takes effect with the next search.
    r.firmen = KarteiOptions::CurrentSelection().firmen;
    return r;
}

TPageDemand TArtikelKarteiFr::SearchWork(const KarteiRules::TKarteiRequest &request)
{
    // The request is captured by value, so the callable neither needs this frame nor sees later
    // changes to its fields. The page number is ignored.
    return [request](int, bool &more) {
        // One answer holds the whole period.
        more = false;
        // The arrays are handed over as raw pointers, so these owners must live until the call has
        // returned.
        const auto firmen = TIntegerArray::CreateFrom(request.firmen);
        const auto filialen = TIntegerArray::CreateFrom(request.filialen);
        return CurrentClientModule2().GetArtikelMethodsDMClient()->KarteiOB(
                request.artnr, firmen.get(), filialen.get(), request.filter.get(), request.von,
                request.bis, request.orderby, request.orderbydesc);
    };
}

std::function<std::unique_ptr<MemTable>()>
TArtikelKarteiFr::GeoWork(const KarteiRules::TKarteiRequest &request)
{
    // Takes the same restrictions as SearchWork, but passes no sort order.
    return [request] {
        const auto firmen = TIntegerArray::CreateFrom(request.firmen);
        const auto filialen = TIntegerArray::CreateFrom(request.filialen);
        return CurrentClientModule2().GetArtikelMethodsDMClient()->KundenGeoPosition(
                request.artnr, firmen.get(), filialen.get(), request.filter.get(), request.von,
                request.bis);
    };
}

void TArtikelKarteiFr::ProcessResult(MemTable &ds)
{
    if (ds.IsEmpty())
        return;
    // Must be read before AppendPage: a table without fields marks the first answer that has rows,
    // and the formats are set just for that one. An empty answer has already returned above and so
    // doesn't use up this first time.
    const bool first = VirtualTable1.FieldCount() == 0;
    AppendPage(ds);
    if (first)
        FormatFields(
                {QStringLiteral("brutto"), QStringLiteral("nabw"), QStringLiteral("erohertrag")},
                {QStringLiteral("db")}, QStringLiteral("vdatum"));
    SizeColumns();
}
