// The article search's requests: what each page asks the server for, the sort keys of the grid's
// columns, and how the options drawer and the group browser's option tiles change the filters.
#include "app/articles/ArtikelSucheFr.h"

#include "doors/articles/ArtikelSucheOptions.h"
#include "framework/Exception.h"
#include "gui/framework/MainFormServices.h"
#include "gui/framework/ScreenHost.h"
#include "shared/AuswertungDSShared.h"

#include <QLineEdit>

namespace {

// The statistics instance of the 90-day ranking.
constexpr qint32 kRang90Instance = ArtikelrankingFiliale[3];

} // namespace

void TArtikelSucheFr::AppendAdditionalFields()
{
    // Each list gets its default only while it is empty. Fields chosen in the drawer or on a tile
    // therefore stay, and composing page after page adds nothing twice.
    if (fAddFields->statisticsfilialeadditems.empty())
        fAddFields->Add(TSearchArtikelStatisticsFilialeField::sasffRangUmsatzGruppe,
                        kRang90Instance, QStringLiteral("rang"));
    if (fAddFields->additfields.empty())
        fAddFields->Add(TSearchArtikelAdditField::saafFarbe);
}

TPageDemand TArtikelSucheFr::ComposeSearchPage(const QString &AKritID, const QString &ASearchText,
                                               int APage)
{
    if (IsFeatureSuche())
        return ComposeFeaturePage(APage);
    // The callable owns the request through a shared pointer and captures nothing of the screen,
    // so it can run on a worker whatever the screen does by then.
    auto request = std::make_shared<const TArtikelSucheRequest>(
            ComposeRequest(AKritID, ASearchText, APage));
    return [request](int, bool &more) {
        return request->Run(more);
    };
}

std::unique_ptr<MemTable> TArtikelSucheFr::GetSearchResult(const QString &AKritID,
                                                           const QString &ASearchText, int APage,
                                                           bool &AMoreRes)
{
    // The paging composes each page on the GUI thread (ComposeSearchPage) and never calls this;
    // it serves a direct caller with the same request.
    return ComposeRequest(AKritID, ASearchText, APage).Run(AMoreRes);
}

// Builds the request from the members and changes some of them on the way: the row cache,
// FKriterium, the additional fields and, for a text search, the filters. It therefore belongs on
// the GUI thread and is not a mere query.
TArtikelSucheRequest TArtikelSucheFr::ComposeRequest(const QString &AKritID,
                                                     const QString &ASearchText, int APage)
{
    // The row cache follows the rows loaded, which this page changes.
    FArtikelList.clear();
    FKriterium = AKritID;
    AppendAdditionalFields();

    TArtikelSucheRequest request;
    request.page = APage;
    request.pagelength = kPageLength;
    request.kriteriumid = AKritID;
    request.searchtext = ASearchText;
    // Article numbers win over text: with fartnrs filled, the text is still stored in the request,
    // but Run does not send it.
    if (!fartnrs.empty()) {
        request.kind = TArtikelSucheRequest::TKind::Artnrs;
    } else if (!ASearchText.isEmpty()) {
        request.kind = TArtikelSucheRequest::TKind::Text;
        request.eanTransform = fDoEANTransformations;
        // A text search takes the drawer's filters afresh for each page, replacing whatever fPars
        // held in those lists.
        TakeDrawerPars();
        UpdateShownGridCols();
    } else {
        request.kind = TArtikelSucheRequest::TKind::Baum;
        UpdateShownGridCols();
    }
    // Copied last, because the steps above still change fPars and fAddFields.
    request.pars = CopyOf(*fPars);
    request.addfields = CopyOf(*fAddFields);
    request.orderby = CopyOf(*fsortkey);
    return request;
}

// Replaces five lists of fPars with the drawer's; artnrs is left as it is.
void TArtikelSucheFr::TakeDrawerPars()
{
    const TSearchArtikelSpecialFields &drawer = DrawerPars();
    fPars->stringitems = drawer.stringitems;
    fPars->floatitems = drawer.floatitems;
    fPars->statisticsfilialeitems = drawer.statisticsfilialeitems;
    fPars->promotionitems = drawer.promotionitems;
    fPars->fabrikate = drawer.fabrikate;
}

void TArtikelSucheFr::SetSortKey(const QString &AFieldName, bool AIsDesc)
{
    // The rank sort of the options drawer stays beside the column's sort.
    fsortkey->orderbyitems.clear();
    const std::optional<TArtikelOrderByField> field = ArtikelSucheRules::SortFieldOf(AFieldName);
    // A new sortable column needs its entry in the SortFieldOf table first, or a sort by it ends
    // here.
    if (!field)
        throw Exception(QStringLiteral("Sort type ") + AFieldName
                        + QStringLiteral(" is not implemented!"));
    fsortkey->Add(*field, AIsDesc);
    if (FSucheOptions)
        FSucheOptions->SetSort(*field);
}

// Leaves the artnrs of fPars and the column sort in fsortkey alone, so the user's sort outlives
// the reset. The emptied additional fields get their defaults back from AppendAdditionalFields
// when the next page is composed.
void TArtikelSucheFr::ResetSearchPars()
{
    fPars->floatitems.clear();
    fPars->statisticsfilialeitems.clear();
    fPars->stringitems.clear();
    fPars->promotionitems.clear();
    fPars->fabrikate.clear();
    fAddFields->statisticsfilialeadditems.clear();
    fAddFields->additfields.clear();
    fAddFields->langtextfields.clear();
    fsortkey->statisticsfilialeitems.clear();
}

void TArtikelSucheFr::SearchArtikel(const QString &searchtext, const QString &)
{
    ResetSearchPars();
    editSearch->setText(searchtext);
    // Started last, once the old filters are gone and the new text is in the edit field.
    StartSearch();
}

void TArtikelSucheFr::ArtikelSearched(const QString &searchtext, const QString &kriterium)
{
    // The card that asked is the current screen; the search shows again below it.
    if (NewLoginF)
        Host().CloseFree();
    SearchArtikel(searchtext, kriterium);
}

void TArtikelSucheFr::SucheOptionsSet(const TArtikelOrderBy &ASort,
                                      const TSearchArtikelSpecialFields &APars,
                                      const TArtikelAdditFields &AAddFields)
{
    HideSucheOptions();
    ProcessSucheOptions(ASort, APars, AAddFields);
    StartSearch();
}

void TArtikelSucheFr::ProcessSucheOptions(const TArtikelOrderBy &ASort,
                                          const TSearchArtikelSpecialFields &APars,
                                          const TArtikelAdditFields &AAddFields)
{
    // Tells whether the caller handed over anything at all. A group filter that merely stays in
    // fPars from before does not make the options active.
    bool active = false;
    // An empty sort keeps the current one; any other replaces the whole object, column sort and
    // statistics sort together.
    if (!ASort.orderbyitems.empty() || !ASort.statisticsfilialeitems.empty()) {
        fsortkey = CopyOf(ASort);
        active = true;
    }
    if (!AAddFields.statisticsfilialeadditems.empty()) {
        fAddFields->statisticsfilialeadditems = AAddFields.statisticsfilialeadditems;
        active = true;
    }
    if (!APars.stringitems.empty() || !APars.floatitems.empty()
        || !APars.statisticsfilialeitems.empty() || !APars.promotionitems.empty()
        || !APars.fabrikate.empty())
        active = true;
    // Runs for empty input as well, since that is how removed filters disappear: the lists below
    // are overwritten with empty ones, and of the float filters only a leading group filter
    // remains.
    ArtikelSucheRules::MergeFloatFilters(*fPars, APars);
    fPars->stringitems = APars.stringitems;
    fPars->promotionitems = APars.promotionitems;
    fPars->fabrikate = APars.fabrikate;
    SetOptionsActive(active);
}

void TArtikelSucheFr::OnSucheOptionsSelected(const TSearchArtikelSpecialFields &pars,
                                             const TArtikelAdditFields &addfields,
                                             const TArtikelOrderBy &sortkey)
{
    // Empty text keeps ComposeRequest out of its text branch, where TakeDrawerPars would overwrite
    // the filters put together here.
    editSearch->clear();
    ResetSearchPars();
    TakeDrawerPars();
    // A single make chosen on a tile joins the drawer's string filters.
    if (pars.stringitems.size() == 1
        && pars.stringitems.front().gettype() == TSearchArtikelStringField::sasfFabrikat)
        fPars->stringitems.push_back(pars.stringitems.front());
    else
        fPars->stringitems = pars.stringitems;
    bool active = true;
    // A lone group filter is combined with the drawer's float filters and goes in front, where
    // MergeFloatFilters looks for it later: tile [G] and drawer [a, b] give [G, a, b]. Any other
    // float list replaces the drawer's.
    if (pars.floatitems.size() == 1
        && ArtikelSucheRules::IsGroupFilter(pars.floatitems.front().gettype())) {
        const auto drawerFloats = DrawerPars().floatitems;
        fPars->floatitems = {pars.floatitems.front()};
        fPars->floatitems.insert(fPars->floatitems.end(), drawerFloats.begin(), drawerFloats.end());
        // Choosing a group is not an option by itself; the options show as active only if string
        // filters came with it.
        active = !pars.stringitems.empty();
    } else {
        fPars->floatitems = pars.floatitems;
    }
    // An empty promotion list leaves the drawer's in place, unlike the statistics lists below,
    // which are taken over even when empty.
    if (!pars.promotionitems.empty())
        fPars->promotionitems = pars.promotionitems;
    fPars->statisticsfilialeitems = pars.statisticsfilialeitems;
    fAddFields->statisticsfilialeadditems = addfields.statisticsfilialeadditems;
    fsortkey->statisticsfilialeitems = sortkey.statisticsfilialeitems;
    SetOptionsActive(active);
    StartSearch();
}

// Takes the filters over as SucheOptionsSet does but starts no search itself; the merge comes
// first so that it is done when the options are opened.
void TArtikelSucheFr::FilterSorted(const TSearchArtikelSpecialFields &pars,
                                   const TArtikelAdditFields &addfields,
                                   const TArtikelOrderBy &sortkey)
{
    // The group browser closes itself; the drawer opens with the sort chosen there.
    ProcessSucheOptions(sortkey, pars, addfields);
    rectOptionsClick();
}
